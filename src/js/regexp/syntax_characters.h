#pragma once

// Character classes of the pattern grammar, on single bytes or code points.

#include <string_view>

namespace rsc::js::regexp {

constexpr bool is_decimal_digit(char32_t c) { return c >= '0' && c <= '9'; }
constexpr bool is_octal_digit(char32_t c) { return c >= '0' && c <= '7'; }
constexpr bool is_ascii_letter(char32_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
constexpr bool is_hex_digit(char32_t c) { return is_decimal_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
constexpr char32_t hex_value(char32_t c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

constexpr bool is_one_of(char32_t c, std::string_view set) {
  return c < 0x80 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

// ^ $ \ . * + ? ( ) [ ] { } |
constexpr bool is_syntax_character(char32_t c) { return is_one_of(c, "^$\\.*+?()[]{}|"); }

// Characters that must be escaped inside a v-mode class.
constexpr bool is_class_set_syntax_character(char32_t c) { return is_one_of(c, "()[]{}/-\\|"); }

// Punctuators that may be escaped inside a v-mode class.
constexpr bool is_class_set_reserved_punctuator(char32_t c) { return is_one_of(c, "&-!#%,:;<=>@`~"); }

// A v-mode class may not hold two of these in a row ("&&", "!!", ...).
constexpr bool is_class_set_reserved_double_punctuator(char32_t c) { return is_one_of(c, "&!#$%*+,.:;<=>?@^`~"); }

constexpr bool is_lead_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool is_trail_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace rsc::js::regexp
