// Numeric and BigInt literals.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "js/lexer/byte_scan.h"
#include "js/lexer/lexer.h"
#include "js/unicode/unicode.h"

namespace rsc::js {

namespace {

// Scans numeric and BigInt literals into tokens and turns their text into doubles. The scanner
// settles plain decimal integers in one pass and otherwise starts again from the first digit,
// branching on base prefix, leading zero or ordinary decimal. The token keeps the literal's raw
// text, separators included, so conversion is a separate step that strips them. Misplaced
// separators and leading zeros are reported and scanning goes on, while a missing digit or a name
// glued to the number is fatal and yields an EndOfFile token.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

// Tries a plain digit loop first, then a copy without separators that is read by radix or by
// strtod. An empty `raw` gives 0.
double numeric_value(std::string_view raw) {
  // Most literals are short decimal integers: below 2^53 a double holds them
  // exactly, so they need no strtod.
  if (raw.size() <= 15) {
    // Fifteen digits reach at most 999,999,999,999,999, so neither the integer nor its conversion
    // to double loses anything. `1_000` stops at the `_` with i = 1 and falls through to the
    // general path.
    uint64_t value = 0;
    size_t i = 0;
    while (i < raw.size() && raw[i] >= '0' && raw[i] <= '9') value = value * 10 + static_cast<uint64_t>(raw[i++] - '0');
    if (i == raw.size()) return static_cast<double>(value);
  }
  std::string digits;
  digits.reserve(raw.size());
  for (char c : raw)
    if (c != '_') digits += c;
  if (digits.size() > 1 && digits[0] == '0') {
    int radix = 0;
    switch (digits[1]) {
      case 'x':
      case 'X': radix = 16; break;
      case 'o':
      case 'O': radix = 8; break;
      case 'b':
      case 'B': radix = 2; break;
      default: break;
    }
    if (radix != 0) {
      double value = 0;
      // Starts after the two prefix characters: `0x1F` gives 1, then 1 * 16 + 15 = 31. The digits
      // are not checked here, so the text must have passed the scanner.
      for (size_t i = 2; i < digits.size(); ++i) value = value * radix + digit_value(digits[i]);
      return value;
    }
  }
  return std::strtod(digits.c_str(), nullptr);
}

// `start` is the offset of the literal's first character, a digit or a `.`, and must lie inside
// the source.
Token Lexer::scan_number(uint32_t start) {
  // Most literals are short decimal integers (0, 1, 200): read them without
  // the general scan's separators, prefixes, fractions and exponents.
  const char* const text = source_.data();
  const char* const text_end = text + source_.size();
  const char* digits = text + start;
  const char* p = digits;
  while (p < text_end && *p >= '0' && *p <= '9') ++p;
  bool leading_zero = *digits == '0' && p - digits > 1;
  // A `.5` has no leading digits and `08` has a leading zero, so both go to the general scan. So
  // does any number whose next character could continue it or be wrongly joined to it, such as
  // `1n`, `1e3` or `3in`.
  if (p > digits && !leading_zero &&
      (p == text_end || !(byte_scan::is_ascii_identifier_part(*p) || *p == '.' || *p == '\\' ||
                          static_cast<unsigned char>(*p) >= 0x80))) {
    position_ = static_cast<uint32_t>(p - text);
    Token token = make(TokenKind::NumericLiteral, start);
    token.value = std::string_view(digits, p - digits);
    return token;
  }
  position_ = start;
  auto peek = [&](uint32_t offset = 0) -> char {
    return position_ + offset < source_.size() ? source_[position_ + offset] : '\0';
  };
  // Reads digits of the given radix with `_` separators between them.
  auto read_digits = [&](int radix) -> int {
    int count = 0;
    bool last_was_separator = false;
    while (true) {
      char c = peek();
      if (c == '_') {
        // A separator needs a digit before it: `0x_1` and `1__0` are reported at the offending
        // `_`, and the scan goes on. Separators do not add to `count`, so callers can still tell
        // that no digit was read.
        if (count == 0 || last_was_separator) {
          error({position_, position_ + 1}, "Numeric separators are only allowed between digits");
        }
        last_was_separator = true;
        ++position_;
        continue;
      }
      // Characters that are no digit have the value 99, as does the '\0' that `peek` gives at the
      // end of the source, so they stop the loop in every radix.
      if (digit_value(c) >= radix) break;
      last_was_separator = false;
      ++count;
      ++position_;
    }
    if (last_was_separator) error({position_ - 1, position_}, "Numeric separators are only allowed between digits");
    return count;
  };

  bool is_bigint_allowed = true;
  char first = peek();
  char second = peek(1);
  if (first == '0' &&
      (second == 'x' || second == 'X' || second == 'o' || second == 'O' || second == 'b' || second == 'B')) {
    int radix = (second == 'x' || second == 'X') ? 16 : (second == 'o' || second == 'O') ? 8 : 2;
    position_ += 2;
    // `0b2` ends here, because 2 is not below the radix and no digit was counted.
    if (read_digits(radix) == 0) {
      fatal_error({start, position_}, "Expected a digit after the number's base prefix");
      return make(TokenKind::EndOfFile, position_);
    }
  } else if (first == '0' && second >= '0' && second <= '9') {
    // Legacy octal (017) or decimal with a leading zero (08): sloppy-mode only.
    ++position_;
    bool octal = true;
    while (peek() >= '0' && peek() <= '9') {
      if (peek() >= '8') octal = false;
      ++position_;
    }
    if (peek() == '_') error({position_, position_ + 1}, "Numeric separators are not allowed here");
    // Only a decimal such as `08.5` takes a fraction. After an octal such as `017` the dot is left
    // for the next token.
    if (!octal && peek() == '.') {
      ++position_;
      while (peek() >= '0' && peek() <= '9') ++position_;
    }
    error({start, position_},
          octal ? "Legacy octal literals are not allowed in strict mode"
                : "Decimals with leading zeros are not allowed in strict mode",
          {}, octal ? "use the 0o prefix for an octal literal" : "");
    is_bigint_allowed = false;
  } else {
    // `read_digits` would accept `0_1`, as the zero counts as a digit before the `_`, so this case
    // needs its own check.
    if (first == '0' && second == '_') error({start + 1, start + 2}, "Numeric separators are not allowed here");
    if (first != '.') read_digits(10);
    if (peek() == '.') {
      is_bigint_allowed = false;
      ++position_;
      if (peek() == '_') error({position_, position_ + 1}, "Numeric separators are only allowed between digits");
      // The count is ignored because `1.` is a complete literal without fraction digits.
      read_digits(10);
    }
    if (peek() == 'e' || peek() == 'E') {
      is_bigint_allowed = false;
      ++position_;
      if (peek() == '+' || peek() == '-') ++position_;
      if (peek() == '_') error({position_, position_ + 1}, "Numeric separators are only allowed between digits");
      if (read_digits(10) == 0) {
        fatal_error({start, position_}, "Expected a digit in the exponent");
        return make(TokenKind::EndOfFile, position_);
      }
    }
  }
  TokenKind kind = TokenKind::NumericLiteral;
  if (peek() == 'n') {
    // `1.5n` and `1e3n` are reported, but the `n` is still consumed, so it is not taken for an
    // identifier that follows the number.
    if (!is_bigint_allowed) error({start, position_ + 1}, "Invalid BigInt literal");
    ++position_;
    kind = TokenKind::BigIntLiteral;
  }
  // `3in x` and `1x` are errors: no identifier may follow a number directly.
  char next = peek();
  bool identifier_follows = byte_scan::is_ascii_identifier_part(next) || next == '\\';
  if (!identifier_follows && static_cast<unsigned char>(next) >= 0x80) {
    int length = 0;
    char32_t cp = peek_code_point(position_, &length);
    // Only a character that can start an identifier is an error; a no-break space after the
    // number, for example, is fine.
    identifier_follows = length > 0 && unicode::is_id_start(cp);
  }
  if (identifier_follows) {
    fatal_error({position_, position_ + 1}, "Invalid characters after number");
    return make(TokenKind::EndOfFile, position_);
  }
  Token token = make(kind, start);
  token.value = source_.substr(start, position_ - start);
  return token;
}

}  // namespace rsc::js
