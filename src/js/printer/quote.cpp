#include "js/printer/quote.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace rsc::js {

// Literals chosen by a condition stay views, whose lengths are known here.
using namespace std::string_view_literals;

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void append_hex_escape(OutputBuffer& out, char prefix, uint32_t value, int digits) {
  char text[6] = {'\\', prefix};
  for (int i = 0; i < digits; ++i) text[2 + i] = kHexDigits[(value >> ((digits - 1 - i) * 4)) & 0xF];
  out.write(std::string_view(text, 2 + digits));
}

// Bytes that may need an escape: control characters, the backslash, DEL and
// the lead bytes of U+2028/U+2029 (E2) and of surrogates (ED). Quotes are
// checked apart, as the quote in use depends on the value.
constexpr std::array<bool, 256> kMayEscape = [] {
  std::array<bool, 256> table{};
  for (int byte = 0; byte < 0x20; ++byte) table[byte] = true;
  table['\\'] = table[0x7F] = table[0xE2] = table[0xED] = true;
  return table;
}();

// Whether any of the eight bytes at `at` may need an escape: a byte of
// kMayEscape, the quote, or any byte from 0x7F up (UTF-8 text goes by the
// byte loop). One 64-bit word at a time, by the usual bit tricks: the
// result has a byte's high bit set when that byte is below `n` or equal to `c`.
bool word_may_need_escape(const char* at, char quote) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  auto bytes_below = [](uint64_t x, uint8_t n) { return (x - kOnes * n) & ~x & kHighBits; };
  auto bytes_equal = [&](uint8_t c) { return bytes_below(word ^ (kOnes * c), 1); };
  return ((word & kHighBits) | bytes_below(word, 0x20) | bytes_equal('\\') | bytes_equal(0x7F) |
          bytes_equal(static_cast<uint8_t>(quote))) != 0;
}

// Whether `value` holds no single quote and no byte that may need an escape:
// such a value (most are) is written in single quotes as it stands.
bool is_plain_for_single_quotes(std::string_view value) {
  size_t i = 0;
  for (; i + 8 <= value.size(); i += 8) {
    if (word_may_need_escape(value.data() + i, '\'')) return false;
  }
  for (; i < value.size(); ++i) {
    auto byte = static_cast<unsigned char>(value[i]);
    if (byte == '\'' || byte >= 0x7F || kMayEscape[byte]) return false;
  }
  return true;
}

}  // namespace

char choose_quote(std::string_view value) {
  size_t singles = 0;
  size_t doubles = 0;
  for (char c : value) {
    singles += c == '\'';
    doubles += c == '"';
  }
  return singles > doubles ? '"' : '\'';
}

void append_quoted(OutputBuffer& out, std::string_view value) {
  if (is_plain_for_single_quotes(value)) {
    out.write('\'');
    out.write(value);
    out.write('\'');
    return;
  }
  char quote = choose_quote(value);
  out.write(quote);
  // Bytes that need no escape are copied in runs, not one by one.
  size_t run_start = 0;
  auto escape = [&](size_t at, size_t length, std::string_view replacement) {
    out.write(value.substr(run_start, at - run_start));
    out.write(replacement);
    run_start = at + length;
  };
  for (size_t i = 0; i < value.size(); ++i) {
    // Most strings are plain ASCII: their runs are passed over a word at a time.
    while (i + 8 <= value.size() && !word_may_need_escape(value.data() + i, quote)) i += 8;
    if (i == value.size()) break;
    auto byte = static_cast<unsigned char>(value[i]);
    if (byte == static_cast<unsigned char>(quote)) {
      escape(i, 1, quote == '"' ? "\\\""sv : "\\'"sv);
      continue;
    }
    if (!kMayEscape[byte]) continue;
    switch (byte) {
      case '\\': escape(i, 1, "\\\\"); continue;
      case '\n': escape(i, 1, "\\n"); continue;
      case '\r': escape(i, 1, "\\r"); continue;
      case '\t': escape(i, 1, "\\t"); continue;
      case '\b': escape(i, 1, "\\b"); continue;
      case '\f': escape(i, 1, "\\f"); continue;
      case '\v': escape(i, 1, "\\v"); continue;
      case '\0':
        // `\0` followed by a digit would read as a legacy octal escape.
        escape(i, 1, i + 1 < value.size() && value[i + 1] >= '0' && value[i + 1] <= '9' ? "\\x00"sv : "\\0"sv);
        continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      escape(i, 1, {});
      append_hex_escape(out, 'x', byte, 2);
    } else if (byte == 0xE2 && i + 2 < value.size() && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(value[i + 2]) == 0xA8 || static_cast<unsigned char>(value[i + 2]) == 0xA9)) {
      escape(i, 3, static_cast<unsigned char>(value[i + 2]) == 0xA8 ? "\\u2028"sv : "\\u2029"sv);
      i += 2;
    } else if (byte == 0xED && i + 2 < value.size() && static_cast<unsigned char>(value[i + 1]) >= 0xA0) {
      // ED A0..BF xx: a surrogate code point (WTF-8).
      uint32_t unit = 0xD000 | ((static_cast<unsigned char>(value[i + 1]) & 0x3F) << 6) |
                      (static_cast<unsigned char>(value[i + 2]) & 0x3F);
      escape(i, 3, {});
      append_hex_escape(out, 'u', unit, 4);
      i += 2;
    }
  }
  out.write(value.substr(run_start));
  out.write(quote);
}

void append_directive(OutputBuffer& out, std::string_view value, std::string_view raw_inner, bool has_raw) {
  if (!has_raw) {
    append_quoted(out, value);
    return;
  }
  char quote = choose_quote(value);
  out.write(quote);
  for (size_t i = 0; i < raw_inner.size(); ++i) {
    char c = raw_inner[i];
    if (c == '\\' && i + 1 < raw_inner.size()) {
      // An escape is copied whole, so `\'` and `\\` stay what they were.
      out.write(raw_inner.substr(i, 2));
      ++i;
      continue;
    }
    if (c == quote) out.write('\\');
    out.write(c);
  }
  out.write(quote);
}

}  // namespace rsc::js
