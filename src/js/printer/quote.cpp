#include "js/printer/quote.h"

#include <cstdint>

namespace rsc::js {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void append_hex_escape(std::string& out, char prefix, uint32_t value, int digits) {
  out += '\\';
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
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

void append_quoted(std::string& out, std::string_view value) {
  char quote = choose_quote(value);
  out += quote;
  for (size_t i = 0; i < value.size(); ++i) {
    auto byte = static_cast<unsigned char>(value[i]);
    switch (byte) {
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\v': out += "\\v"; continue;
      case '\0':
        // `\0` followed by a digit would read as a legacy octal escape.
        if (i + 1 < value.size() && value[i + 1] >= '0' && value[i + 1] <= '9')
          out += "\\x00";
        else
          out += "\\0";
        continue;
      default: break;
    }
    if (byte == static_cast<unsigned char>(quote)) {
      out += '\\';
      out += quote;
    } else if (byte < 0x20 || byte == 0x7F) {
      append_hex_escape(out, 'x', byte, 2);
    } else if (byte == 0xE2 && i + 2 < value.size() && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(value[i + 2]) == 0xA8 || static_cast<unsigned char>(value[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(value[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else if (byte == 0xED && i + 2 < value.size() && static_cast<unsigned char>(value[i + 1]) >= 0xA0) {
      // ED A0..BF xx: a surrogate code point (WTF-8).
      uint32_t unit = 0xD000 | ((static_cast<unsigned char>(value[i + 1]) & 0x3F) << 6) |
                      (static_cast<unsigned char>(value[i + 2]) & 0x3F);
      append_hex_escape(out, 'u', unit, 4);
      i += 2;
    } else {
      out += static_cast<char>(byte);
    }
  }
  out += quote;
}

void append_directive(std::string& out, std::string_view value, std::string_view raw_inner, bool has_raw) {
  if (!has_raw) {
    append_quoted(out, value);
    return;
  }
  char quote = choose_quote(value);
  out += quote;
  for (size_t i = 0; i < raw_inner.size(); ++i) {
    char c = raw_inner[i];
    if (c == '\\' && i + 1 < raw_inner.size()) {
      // An escape is copied whole, so `\'` and `\\` stay what they were.
      out += c;
      out += raw_inner[++i];
      continue;
    }
    if (c == quote) out += '\\';
    out += c;
  }
  out += quote;
}

}  // namespace rsc::js
