/*
 * Moves one cursor, position_, forward over JSON text and hands out values as the caller asks for
 * them. The caller opens a container, then alternates next_member or next_element with a call that
 * consumes the value, going on until false so that the cursor ends up past the closing bracket.
 * Strings are first tried as plain views of the text; those that cannot be go through scan_string,
 * which skip_value also uses as a mere check. The first failure is stored and sends the cursor to
 * the end, so such loops stop; failed() then tells a failure from a normal end.
 */
#include "compiler/json_reader.h"

#include <charconv>
#include <vector>

namespace rsc::compiler {

namespace {

// Gives -1 for anything but a hex digit; the caller must test for it before shifting the result
// into a number.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six bits go into each continuation byte and the rest into the lead byte: 0x20AC takes the third
// branch and gives E2 82 AC. Surrogates are not filtered here; scan_string replaces them first and
// passes at most 0x10FFFF.
void append_utf8(std::string& out, uint32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace

void JsonReader::skip_space() {
  while (position_ < text_.size()) {
    char c = text_[position_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
    ++position_;
  }
}

// Keeps the first message and offset only. The offset is taken before the cursor jumps to the end,
// so callers that have read ahead move position_ back to the faulty place first. The message must
// not be empty, because failed() tests just that. Returning false lets callers write `return
// fail(...)`.
bool JsonReader::fail(std::string_view message) {
  if (error_.empty()) {
    error_ = message;
    error_offset_ = position_;
  }
  position_ = text_.size();
  return false;
}

bool JsonReader::expect(char c) {
  if (failed()) return false;
  skip_space();
  if (position_ < text_.size() && text_[position_] == c) {
    ++position_;
    return true;
  }
  std::string message = "expected '";
  message += c;
  message += position_ < text_.size() ? "'" : "' before the end of the text";
  return fail(message);
}

// Judges by the first character alone and consumes nothing but white space, so Number or Literal
// does not mean that the token is well formed. End is returned after a failure as well as at the
// end of the text.
JsonReader::Next JsonReader::peek() {
  skip_space();
  if (failed() || position_ == text_.size()) return Next::End;
  char c = text_[position_];
  if (c == '{') return Next::Object;
  if (c == '[') return Next::Array;
  if (c == '"') return Next::String;
  if (c == '-' || (c >= '0' && c <= '9')) return Next::Number;
  if (c == 't' || c == 'f' || c == 'n') return Next::Literal;
  return Next::Other;
}

bool JsonReader::begin_object() {
  // One flag serves all nesting levels: the first next_member or next_element call clears it, so
  // it is already false when an inner container closes and the outer one goes on.
  first_in_container_ = true;
  return expect('{');
}

bool JsonReader::begin_array() {
  first_in_container_ = true;
  return expect('[');
}

bool JsonReader::next_element() {
  if (failed()) return false;
  skip_space();
  bool first = first_in_container_;
  first_in_container_ = false;
  if (position_ < text_.size() && text_[position_] == ']') {
    ++position_;
    return false;
  }
  // No comma is due before the first element. True does not prove that a value follows: in a text
  // that stops after '[', it is the next read_string, read_number or skip_value that fails.
  if (first) return true;
  if (!expect(',')) return false;
  skip_space();
  // Without this test `[1,]` would be reported as one more element.
  if (position_ < text_.size() && text_[position_] == ']') return fail("a ',' before ']'");
  return true;
}

bool JsonReader::next_member(std::string_view* key, std::string* scratch) {
  if (failed()) return false;
  skip_space();
  bool first = first_in_container_;
  first_in_container_ = false;
  if (position_ < text_.size() && text_[position_] == '}') {
    ++position_;
    return false;
  }
  if (!first && !expect(',')) return false;
  // A comma before '}' needs no test of its own, since read_string then finds no quote and fails.
  // The colon is consumed too, which leaves the cursor at the value.
  return read_string(key, scratch) && expect(':');
}

// False is not a failure here: the cursor stays at the value, and the caller can try another read.
bool JsonReader::read_null() {
  skip_space();
  if (text_.substr(position_, 4) != "null") return false;
  position_ += 4;
  return true;
}

bool JsonReader::read_string(std::string_view* value, std::string* scratch) {
  if (failed()) return false;
  skip_space();
  if (position_ == text_.size() || text_[position_] != '"') return fail("expected a string");
  size_t start = position_ + 1;
  size_t i = start;
  while (i < text_.size() && text_[i] != '"' && text_[i] != '\\' && static_cast<unsigned char>(text_[i]) >= 0x20) ++i;
  // No escape was met, so the bytes between the quotes are already the value and nothing is
  // copied.
  if (i < text_.size() && text_[i] == '"') {
    *value = text_.substr(start, i - start);
    position_ = i + 1;
    return true;
  }
  // position_ is still at the opening quote, so scan_string starts the string over and reports any
  // fault at its own place. The resulting view lasts until scratch changes: a key must be used or
  // copied before the same scratch reads its value.
  scratch->clear();
  if (!scan_string(scratch)) return false;
  *value = *scratch;
  return true;
}

// From the opening quote at position_ to past the closing one.
bool JsonReader::scan_string(std::string* decoded) {
  ++position_;
  size_t run_start = position_;
  // Plain characters are copied in runs: run_start marks the first one not yet copied, and each
  // escape or the closing quote flushes the run before it. After an escape run_start has to be set
  // anew, or the escape's raw text would be copied too.
  auto flush = [&] {
    if (decoded != nullptr) decoded->append(text_.substr(run_start, position_ - run_start));
  };
  while (position_ < text_.size()) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not count as control characters.
    unsigned char c = static_cast<unsigned char>(text_[position_]);
    if (c == '"') {
      flush();
      ++position_;
      return true;
    }
    if (c < 0x20) return fail("a control character in a string");
    if (c != '\\') {
      ++position_;
      continue;
    }
    flush();
    // A backslash as the last character leaves the loop and is reported as a missing closing
    // quote.
    if (position_ + 1 >= text_.size()) break;
    char escape = text_[position_ + 1];
    position_ += 2;
    char simple = 0;
    switch (escape) {
      case '"': simple = '"'; break;
      case '\\': simple = '\\'; break;
      case '/': simple = '/'; break;
      case 'b': simple = '\b'; break;
      case 'f': simple = '\f'; break;
      case 'n': simple = '\n'; break;
      case 'r': simple = '\r'; break;
      case 't': simple = '\t'; break;
      case 'u': break;
      default: position_ -= 2; return fail("an unknown escape in a string");
    }
    if (simple != 0) {
      if (decoded != nullptr) decoded->push_back(simple);
      run_start = position_;
      continue;
    }
    auto read_hex4 = [&](uint32_t* unit) {
      if (position_ + 4 > text_.size()) return false;
      uint32_t value = 0;
      for (int k = 0; k < 4; ++k) {
        int digit = hex_value(text_[position_ + k]);
        if (digit < 0) return false;
        value = value << 4 | static_cast<uint32_t>(digit);
      }
      // Moves only after four good digits, so a failure is reported where the digits should start.
      position_ += 4;
      *unit = value;
      return true;
    };
    uint32_t unit = 0;
    if (!read_hex4(&unit)) return fail("a \\u escape without four hex digits");
    uint32_t code_point = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && text_.substr(position_, 2) == "\\u") {
      size_t before = position_;
      position_ += 2;
      uint32_t low = 0;
      if (read_hex4(&low) && low >= 0xDC00 && low <= 0xDFFF) {
        code_point = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      } else {
        position_ = before;
      }
    }
    // A lone surrogate has no UTF-8 form; it becomes U+FFFD, as it would on the way from a JavaScript string.
    if (code_point >= 0xD800 && code_point <= 0xDFFF) code_point = 0xFFFD;
    if (decoded != nullptr) append_utf8(*decoded, code_point);
    run_start = position_;
  }
  return fail("a string without its closing quote");
}

// Checks the JSON grammar with a local index and moves position_ at the end, so faults are
// reported at the number's start. After a leading 0 no more digits are taken: `01` stops before
// the 1, which is left for the next call to meet.
bool JsonReader::scan_number() {
  size_t start = position_;
  size_t i = position_;
  auto digits = [&] {
    size_t from = i;
    while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') ++i;
    return i > from;
  };
  if (i < text_.size() && text_[i] == '-') ++i;
  if (i < text_.size() && text_[i] == '0') {
    ++i;
  } else if (!digits()) {
    return fail("expected a number");
  }
  if (i < text_.size() && text_[i] == '.') {
    ++i;
    if (!digits()) return fail("a number without digits after '.'");
  }
  if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
    ++i;
    if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
    if (!digits()) return fail("a number without digits in its exponent");
  }
  position_ = i;
  return i > start;
}

// Also the last resort of skip_value: a character that starts no other value, such as the ']' in
// `[1,]`, fails here.
bool JsonReader::scan_literal() {
  for (std::string_view word : {"true", "false", "null"}) {
    if (text_.substr(position_, word.size()) == word) {
      position_ += word.size();
      return true;
    }
  }
  return fail("expected a value");
}

bool JsonReader::read_number(double* value) {
  if (failed()) return false;
  skip_space();
  size_t start = position_;
  if (!scan_number()) return false;
  // from_chars follows a looser grammar, which takes `inf` for instance, so scan_number picks the
  // range first. What remains to fail is a size such as 1e999, reported at the number's start.
  auto [end, error] = std::from_chars(text_.data() + start, text_.data() + position_, *value);
  if (error != std::errc() || end != text_.data() + position_) {
    position_ = start;
    return fail("a number out of range");
  }
  return true;
}

bool JsonReader::skip_value(std::string_view* text) {
  if (failed()) return false;
  skip_space();
  size_t start = position_;
  // Open containers, innermost last: true for an object, whose next item is a key.
  std::vector<bool> open;
  // Alternates between the two states of the loop: true where a value must start, false where a
  // separator or closing bracket must come. In `[{"a":1},2]` the stack grows to false, true at the
  // 1 and is back to false at the 2.
  bool expect_value = true;
  for (;;) {
    skip_space();
    if (position_ == text_.size()) return fail("the text ends inside a value");
    char c = text_[position_];
    if (!expect_value) {
      // After a value: a separator, or the end of the innermost container.
      if (open.empty()) break;
      if (c == ',') {
        ++position_;
        if (open.back()) {
          skip_space();
          if (position_ == text_.size() || text_[position_] != '"') return fail("expected a string");
          if (!scan_string(nullptr) || !expect(':')) return false;
        }
        expect_value = true;
        continue;
      }
      if (c == (open.back() ? '}' : ']')) {
        ++position_;
        open.pop_back();
        continue;
      }
      return fail(open.back() ? "expected ',' or '}'" : "expected ',' or ']'");
    }
    if (c == '{' || c == '[') {
      ++position_;
      bool is_object = c == '{';
      open.push_back(is_object);
      skip_space();
      // An empty container is closed here, since the loop would next demand a value. After a comma
      // this test is not reached, so a trailing comma stays an error.
      if (position_ < text_.size() && text_[position_] == (is_object ? '}' : ']')) {
        ++position_;
        open.pop_back();
        expect_value = false;
        continue;
      }
      if (is_object) {
        if (position_ == text_.size() || text_[position_] != '"') return fail("expected a string");
        if (!scan_string(nullptr) || !expect(':')) return false;
      }
      continue;
    }
    bool ok = c == '"' ? scan_string(nullptr) : (c == '-' || (c >= '0' && c <= '9')) ? scan_number() : scan_literal();
    if (!ok) return false;
    expect_value = false;
  }
  if (text != nullptr) *text = text_.substr(start, position_ - start);
  return true;
}

// A failure also leaves the cursor at the end, hence the test of failed().
bool JsonReader::at_end() {
  skip_space();
  return !failed() && position_ == text_.size();
}

}  // namespace rsc::compiler
