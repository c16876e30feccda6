// JSX text, tag names and attribute strings.

#include <cstring>

#include "js/lexer/lexer.h"
#include "js/unicode/unicode.h"

namespace rsc::js {

namespace {

struct Entity {
  const char* name;
  char32_t code_point;
};

// The named character references that JSX text uses in practice.
constexpr Entity kEntities[] = {
    {"amp", '&'},       {"lt", '<'},        {"gt", '>'},       {"quot", '"'},      {"apos", '\''},    {"nbsp", 0xA0},
    {"copy", 0xA9},     {"reg", 0xAE},      {"trade", 0x2122}, {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013},
    {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"ldquo", 0x201C}, {"rdquo", 0x201D},  {"laquo", 0xAB},   {"raquo", 0xBB},
    {"middot", 0xB7},   {"bull", 0x2022},   {"times", 0xD7},   {"divide", 0xF7},   {"deg", 0xB0},     {"plusmn", 0xB1},
    {"para", 0xB6},     {"sect", 0xA7},     {"euro", 0x20AC},  {"pound", 0xA3},    {"yen", 0xA5},     {"cent", 0xA2},
    {"larr", 0x2190},   {"rarr", 0x2192},   {"uarr", 0x2191},  {"darr", 0x2193},   {"harr", 0x2194},  {"le", 0x2264},
    {"ge", 0x2265},     {"ne", 0x2260},     {"infin", 0x221E}, {"minus", 0x2212},  {"zwj", 0x200D},   {"zwnj", 0x200C},
    {"thinsp", 0x2009}, {"ensp", 0x2002},   {"emsp", 0x2003},  {"shy", 0xAD},      {"iexcl", 0xA1},   {"iquest", 0xBF},
    {"check", 0x2713},  {"hearts", 0x2665},
};

// Decodes the character reference at text[i] ('&'); returns its length, or 0
// when it is none (the '&' then stands for itself).
size_t decode_entity(std::string_view text, size_t i, std::string& out) {
  // A reference counts only when its ';' lies at most 10 bytes after the '&', so a name has at
  // most 9 bytes. For "&amp;" at i = 0 the semicolon is at 4, the name is "amp" and the returned
  // length is 5, both delimiters included.
  size_t semicolon = text.find(';', i + 1);
  if (semicolon == std::string_view::npos || semicolon - i > 10) return 0;
  std::string_view name = text.substr(i + 1, semicolon - i - 1);
  // "&#x41;" gives the name "#x41", digits from index 2, and 4 * 16 + 1 = 65, which is 'A'. "&#x;"
  // has no digits and is refused below; "&#;" is too short for this branch and matches no table
  // name.
  if (name.size() >= 2 && name[0] == '#') {
    char32_t value = 0;
    bool hex = name[1] == 'x' || name[1] == 'X';
    size_t digits_start = hex ? 2 : 1;
    if (digits_start >= name.size()) return 0;
    for (size_t k = digits_start; k < name.size(); ++k) {
      char c = name[k];
      int digit = c >= '0' && c <= '9'          ? c - '0'
                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                : -1;
      if (digit < 0) return 0;
      value = value * (hex ? 16 : 10) + digit;
      // Checked after each digit, so the value is at most 0x10FFFF before the next multiplication
      // and cannot overflow 32 bits, however many digits follow.
      if (value > 0x10FFFF) return 0;
    }
    unicode::append_utf8(out, value);
    return semicolon - i + 1;
  }
  for (const Entity& entity : kEntities) {
    if (name == entity.name) {
      unicode::append_utf8(out, entity.code_point);
      return semicolon - i + 1;
    }
  }
  return 0;
}

}  // namespace

// Without an '&' the result is a view of raw itself, with no allocation, so it lives only as long
// as the text behind raw. Otherwise the decoded text is built in a local string and must be copied
// into the arena to outlive this call. Decoded output is not scanned again: "&amp;lt;" becomes
// "&lt;", not "<".
std::string_view decode_jsx_entities(Arena& arena, std::string_view raw) {
  if (raw.find('&') == std::string_view::npos) return raw;
  std::string out;
  for (size_t i = 0; i < raw.size();) {
    if (raw[i] == '&') {
      size_t length = decode_entity(raw, i, out);
      if (length > 0) {
        i += length;
        continue;
      }
    }
    out += raw[i++];
  }
  return arena.copy_string(out);
}

// Skips no trivia: between tags, blanks, line breaks and comment-like text are all content, so
// newline_before_ is simply cleared.
Token Lexer::next_jsx_child() {
  newline_before_ = false;
  if (position_ >= source_.size() || stopped_) {
    position_ = static_cast<uint32_t>(source_.size());
    return make(TokenKind::EndOfFile, position_);
  }
  uint32_t start = position_;
  char c = source_[start];
  if (c == '{') {
    ++position_;
    return make(TokenKind::LeftBrace, start);
  }
  if (c == '<') {
    ++position_;
    return make(TokenKind::Less, start);
  }
  // The byte at start is neither '{' nor '<', so the text token holds at least one byte and the
  // caller moves forward.
  return scan_jsx_text(start);
}

Token Lexer::scan_jsx_text(uint32_t start) {
  while (position_ < source_.size()) {
    char c = source_[position_];
    if (c == '{' || c == '<') break;
    // A stray '>' or '}' is a recoverable error: it is reported, stays in the text, and the scan
    // goes on unless the error cap has stopped the lexer.
    if (c == '>' || c == '}') {
      error({position_, position_ + 1}, std::string("Unexpected token '") + c + "' in JSX text", {},
            c == '>' ? "write {'>'} or &gt;" : "write {'}'} or &rbrace;");
    }
    ++position_;
  }
  Token token = make(TokenKind::JSXText, start);
  // If the cap was hit in the loop, position_ may be one past the end; substr cuts the count to
  // what the source holds.
  token.value = decode_jsx_entities(arena_, source_.substr(start, position_ - start));
  return token;
}

// A backslash is an ordinary character here and line breaks are allowed; only the same quote ends
// the string.
Token Lexer::scan_jsx_string(uint32_t start, char quote) {
  position_ = start + 1;
  while (position_ < source_.size() && source_[position_] != quote) ++position_;
  if (position_ >= source_.size()) {
    fatal_error({start, start + 1}, "Unterminated string", "string starts here");
    return make(TokenKind::EndOfFile, position_);
  }
  ++position_;
  Token token = make(TokenKind::StringLiteral, start);
  // The 2 takes off both quotes: for "a" at start 0, position_ is 3 and the value is the 1 byte at
  // offset 1.
  token.value = decode_jsx_entities(arena_, source_.substr(start + 1, position_ - start - 2));
  return token;
}

Token Lexer::scan_jsx_identifier(uint32_t start) {
  // ASCII fast path: letters, digits, `_`, `$` and `-`.
  uint32_t p = start;
  auto ascii_part = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '-';
  };
  if (p < source_.size() && !(source_[p] >= '0' && source_[p] <= '9') && source_[p] != '-') {
    while (p < source_.size() && ascii_part(source_[p])) ++p;
    // A name that runs into a backslash or a non-ASCII byte is not finished, so the slow path
    // reads it again from its first byte.
    if (p > start && (p >= source_.size() || (source_[p] != '\\' && static_cast<unsigned char>(source_[p]) < 0x80))) {
      position_ = p;
      Token token = make(TokenKind::Identifier, start);
      token.value = source_.substr(start, p - start);
      return token;
    }
  }
  position_ = start;
  scratch_.clear();
  bool escaped = false;
  if (!read_identifier_part(true, &scratch_, &escaped)) return make(TokenKind::EndOfFile, position_);
  while (true) {
    // Hyphens are stepped over here because they are no ordinary identifier characters; the value
    // is cut from the source, so it still contains them.
    if (position_ < source_.size() && source_[position_] == '-') {
      ++position_;
      continue;
    }
    if (!read_identifier_part(false, &scratch_, &escaped)) break;
  }
  Token token = make(TokenKind::Identifier, start);
  token.escaped = escaped;
  token.value = source_.substr(start, position_ - start);
  return token;
}

Token Lexer::next_jsx_tag() {
  newline_before_ = skip_any_trivia();
  if (position_ >= source_.size() || stopped_) {
    position_ = static_cast<uint32_t>(source_.size());
    return make(TokenKind::EndOfFile, position_);
  }
  uint32_t start = position_;
  char c = source_[start];
  if (c == '"' || c == '\'') return scan_jsx_string(start, c);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
      static_cast<unsigned char>(c) >= 0x80) {
    Token token = scan_jsx_identifier(start);
    // An empty token means no name starts here. The cursor then goes back, because the ordinary
    // scan reads from position_.
    if (token.end > start) return token;
    position_ = start;
  }
  Token token = make(TokenKind::EndOfFile, start);
  scan_token_out_of_line(token);
  return token;
}

// The rescan begins on the token's first byte and passes no trivia, so next_jsx_tag would report
// no line break; the flag of the first scan is put back.
Token Lexer::rescan_jsx_tag(const Token& token) {
  position_ = token.start;
  bool newline = token.newline_before;
  Token rescanned = next_jsx_tag();
  rescanned.newline_before = newline;
  return rescanned;
}

}  // namespace rsc::js
