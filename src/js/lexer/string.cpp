// String literals, template chunks and their escape sequences.

#include "js/lexer/byte_scan.h"
#include "js/lexer/lexer.h"
#include "js/unicode/unicode.h"

namespace rsc::js {

namespace {

// Decodes string literals and template chunks. Both scanners first look for a stretch that needs
// no decoding and return it as a slice of the source; otherwise they copy what they have passed
// into the shared `scratch_` buffer and continue character by character, with one escape reader
// serving both. The context decides whether legacy octal escapes are decoded and flagged, as in
// strings, or refused, as in templates. Strings report bad escapes at once, while template chunks
// only record the first one in the token.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// On entry `position_` is just past the backslash. On success the decoded bytes are appended to
// `out` and `position_` is past the escape. On failure `out` is unchanged and `*problem` holds the
// message. `*legacy_octal` is only ever set to true, so the caller must initialize it.
bool Lexer::read_escape(EscapeContext context, std::string& out, const char** problem, bool* legacy_octal) {
  if (position_ >= source_.size()) {
    *problem = "Unterminated escape sequence";
    return false;
  }
  char c = source_[position_];
  int terminator_length = 0;
  if (at_line_terminator(position_, &terminator_length)) {
    // Line continuation: contributes nothing.
    position_ += terminator_length;
    if (c == '\r' && position_ < source_.size() && source_[position_] == '\n') ++position_;
    return true;
  }
  auto peek = [&](uint32_t offset) -> char {
    return position_ + offset < source_.size() ? source_[position_ + offset] : '\0';
  };
  switch (c) {
    case 'n':
      out += '\n';
      ++position_;
      return true;
    case 't':
      out += '\t';
      ++position_;
      return true;
    case 'r':
      out += '\r';
      ++position_;
      return true;
    case 'b':
      out += '\b';
      ++position_;
      return true;
    case 'f':
      out += '\f';
      ++position_;
      return true;
    case 'v':
      out += '\v';
      ++position_;
      return true;
    case 'x': {
      int high = hex_value(peek(1));
      // A bad first digit makes `low` negative too, so one test covers both digits.
      int low = high < 0 ? -1 : hex_value(peek(2));
      if (low < 0) {
        *problem = "Invalid hexadecimal escape sequence";
        ++position_;
        return false;
      }
      // `\x41` is 4 * 16 + 1 = 65, the letter A. The value is a code point, not a byte, so `\xE9`
      // is appended as two bytes of UTF-8.
      unicode::append_utf8(out, static_cast<char32_t>(high * 16 + low));
      position_ += 3;
      return true;
    }
    case 'u': {
      // `read_unicode_escape` takes the offset of the backslash, one before the `u` that
      // `position_` is on.
      uint32_t backslash = position_ - 1;
      int32_t value = read_unicode_escape(backslash);
      if (value < 0) {
        *problem = "Invalid Unicode escape sequence";
        // Resumes right after the `u`, so the rest of the bad escape is read as ordinary text.
        position_ = backslash + 2;
        return false;
      }
      // A high surrogate escape followed by a low one is one code point.
      if (value >= 0xD800 && value <= 0xDBFF && peek(0) == '\\' && peek(1) == 'u') {
        uint32_t saved = position_;
        int32_t low = read_unicode_escape(position_);
        if (low >= 0xDC00 && low <= 0xDFFF)
          value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
        else
          position_ = saved;
      }
      unicode::append_utf8(out, static_cast<char32_t>(value));
      return true;
    }
    case '0':
      // `\0` is a NUL only when no digit follows. Before 8 or 9 it still counts as a legacy octal
      // escape: `\08` in a string is a NUL and then the character 8.
      if (!(peek(1) >= '0' && peek(1) <= '9')) {
        out += '\0';
        ++position_;
        return true;
      }
      [[fallthrough]];
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7': {
      if (context == EscapeContext::Template) {
        *problem = "Octal escape sequences are not allowed in template strings";
        ++position_;
        return false;
      }
      *legacy_octal = true;
      int value = c - '0';
      ++position_;
      // Keeps the value within 255: three digits reach `\377`, while a first digit of 4 to 7
      // allows one more, so `\400` is `\40` followed by the character 0. `\101` goes 1, 8, 65.
      int max_digits = c <= '3' ? 2 : 1;
      for (int i = 0; i < max_digits && peek(0) >= '0' && peek(0) <= '7'; ++i, ++position_)
        value = value * 8 + (peek(0) - '0');
      unicode::append_utf8(out, static_cast<char32_t>(value));
      return true;
    }
    case '8':
    case '9':
      if (context == EscapeContext::Template) {
        *problem = "\\8 and \\9 are not allowed in template strings";
        ++position_;
        return false;
      }
      *legacy_octal = true;
      out += c;
      ++position_;
      return true;
    default: {
      // Any other character stands for itself, quotes and the backslash included. A non-ASCII one
      // is copied with all its bytes, so no UTF-8 sequence is split.
      int length = 1;
      if (static_cast<unsigned char>(c) >= 0x80) {
        peek_code_point(position_, &length);
        if (length == 0) length = 1;
      }
      out.append(source_.data() + position_, length);
      position_ += length;
      return true;
    }
  }
}

// `start` is the offset of the opening quote, and `quote` is the character that must close the
// string.
Token Lexer::scan_string(uint32_t start, char quote) {
  // Fast path: no escapes, the value is a slice of the source.
  const char* text = source_.data();
  uint32_t p =
      static_cast<uint32_t>(byte_scan::find_string_stop(text + start + 1, text + source_.size(), quote) - text);
  // Any stop other than the closing quote leads to the slow loop, which also handles unterminated
  // strings.
  if (p < source_.size() && source_[p] == quote) {
    position_ = p + 1;
    Token token = make(TokenKind::StringLiteral, start);
    token.value = source_.substr(start + 1, p - start - 1);
    return token;
  }
  // The text before the stop needs no decoding and is copied whole. The assignment also discards
  // what an earlier literal left in `scratch_`.
  scratch_.assign(source_.data() + start + 1, p - start - 1);
  position_ = p;
  Token token;
  bool legacy_octal = false;
  uint32_t legacy_octal_offset = 0;
  while (true) {
    // Only LF and CR end the string here; U+2028 and U+2029 may stand in a JavaScript string and
    // are copied like other text.
    if (position_ >= source_.size() || source_[position_] == '\n' || source_[position_] == '\r') {
      fatal_error({start, position_}, "Unterminated string", "string starts here");
      return make(TokenKind::EndOfFile, position_);
    }
    char c = source_[position_];
    if (c == quote) break;
    if (c == '\\') {
      uint32_t escape_start = position_;
      ++position_;
      const char* problem = nullptr;
      bool octal = false;
      if (!read_escape(EscapeContext::String, scratch_, &problem, &octal)) {
        error({escape_start, position_}, problem);
      }
      // Keeps the offset of the first legacy escape only, for the token's `invalid_escape_offset`.
      if (octal && !legacy_octal) {
        legacy_octal = true;
        legacy_octal_offset = escape_start;
      }
      continue;
    }
    scratch_ += c;
    ++position_;
  }
  ++position_;
  token = make(TokenKind::StringLiteral, start);
  token.escaped = true;
  token.invalid_escape = legacy_octal;
  token.invalid_escape_offset = legacy_octal_offset;
  // `scratch_` is overwritten by the next literal that needs decoding, so the token must not hold
  // a view of it.
  token.value = save_string(scratch_);
  return token;
}

// `start` is the opening backtick, or the `}` that ends a substitution when `is_head` is false.
// Both are one byte, so the text begins at `start + 1`.
Token Lexer::scan_template_chunk(uint32_t start, bool is_head) {
  position_ = start + 1;
  uint32_t p = position_;
  while (p < source_.size()) {
    char c = source_[p];
    // A `$` ends the chunk only together with a `{`; alone it is text.
    if (c == '`' || c == '\\' || c == '\r' || (c == '$' && p + 1 < source_.size() && source_[p + 1] == '{')) break;
    ++p;
  }
  // Reaching the end of the source counts as not simple: the decoding loop then stops at once and
  // the check after it reports the unterminated template.
  bool simple = p < source_.size() && source_[p] != '\\' && source_[p] != '\r';
  // Only a chunk with escapes or carriage returns needs a decoded copy.
  if (!simple) scratch_.assign(source_.data() + position_, p - position_);
  position_ = p;
  bool invalid = false;
  uint32_t invalid_offset = 0;
  while (!simple) {
    if (position_ >= source_.size()) break;
    char c = source_[position_];
    if (c == '`' || (c == '$' && position_ + 1 < source_.size() && source_[position_ + 1] == '{')) break;
    if (c == '\\') {
      uint32_t escape_start = position_;
      ++position_;
      const char* problem = nullptr;
      bool octal = false;
      // The message in `problem` is not reported here, because a tagged template may hold an
      // invalid escape. The token carries the first offset, so the decision can be made later.
      if (!read_escape(EscapeContext::Template, scratch_, &problem, &octal) && !invalid) {
        invalid = true;
        invalid_offset = escape_start;
      }
      continue;
    }
    if (c == '\r') {
      // CR LF and CR are LF in the cooked value.
      scratch_ += '\n';
      ++position_;
      if (position_ < source_.size() && source_[position_] == '\n') ++position_;
      continue;
    }
    scratch_ += c;
    ++position_;
  }
  if (position_ >= source_.size()) {
    fatal_error({start, start + 1}, "Unterminated template", "template starts here");
    return make(TokenKind::EndOfFile, position_);
  }
  bool ends = source_[position_] == '`';
  // Steps over one backtick or the two characters of `${`.
  position_ += ends ? 1 : 2;
  TokenKind kind = is_head ? (ends ? TokenKind::NoSubstitutionTemplate : TokenKind::TemplateHead)
                           : (ends ? TokenKind::TemplateTail : TokenKind::TemplateMiddle);
  Token token = make(kind, start);
  token.invalid_escape = invalid;
  token.invalid_escape_offset = invalid_offset;
  token.value = simple ? source_.substr(start + 1, p - start - 1) : save_string(scratch_);
  return token;
}

// Scans again from the brace's own offset, whatever `position_` was. The brace's line-break flag
// is carried over, as the new token starts at the same place.
Token Lexer::rescan_template_continuation(const Token& right_brace) {
  Token token = scan_template_chunk(right_brace.start, false);
  token.newline_before = right_brace.newline_before;
  return token;
}

}  // namespace rsc::js
