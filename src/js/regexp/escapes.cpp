// Character escapes and property escapes, shared by atoms and classes.

#include "js/regexp/pattern_validator.h"
#include "js/regexp/syntax_characters.h"
#include "js/unicode/unicode.h"

namespace rsc::js::regexp {

// Up to three octal digits with a value of at most 0377 (Annex B).
char32_t PatternValidator::parse_legacy_octal() {
  const char first = src_[pos_++];
  char32_t value = first - '0';
  if (!at_end() && is_octal_digit(src_[pos_])) {
    value = value * 8 + (src_[pos_++] - '0');
    if (first <= '3' && !at_end() && is_octal_digit(src_[pos_])) {
      value = value * 8 + (src_[pos_++] - '0');
    }
  }
  return value;
}

// At the 'u' of "\u". Accepts \uXXXX and, when unicode, \u{X...} up to
// U+10FFFF and a \uLead\uTrail pair as one code point. Leaves pos_ alone and
// returns false when the text is not such an escape.
bool PatternValidator::parse_unicode_escape(bool unicode, char32_t& value) {
  auto hex4 = [&](uint32_t at, char32_t& out) {
    if (at + 4 > src_.size()) return false;
    out = 0;
    for (uint32_t i = at; i < at + 4; ++i) {
      if (!is_hex_digit(src_[i])) return false;
      out = out * 16 + hex_value(src_[i]);
    }
    return true;
  };

  if (unicode && next_is('{', 1)) {
    uint32_t at = pos_ + 2;
    char32_t code_point = 0;
    while (at < src_.size() && is_hex_digit(src_[at])) {
      code_point = code_point * 16 + hex_value(src_[at]);
      if (code_point > 0x10FFFF) return false;
      ++at;
    }
    if (at == pos_ + 2 || at >= src_.size() || src_[at] != '}') return false;
    value = code_point;
    pos_ = at + 1;
    return true;
  }
  char32_t unit = 0;
  if (!hex4(pos_ + 1, unit)) return false;
  pos_ += 5;
  value = unit;
  char32_t trail = 0;
  if (unicode && is_lead_surrogate(unit) && next_is('\\') && next_is('u', 1) && hex4(pos_ + 2, trail) &&
      is_trail_surrogate(trail)) {
    value = 0x10000 + ((unit - 0xD800) << 10) + (trail - 0xDC00);
    pos_ += 6;
  }
  return true;
}

// CharacterEscape, at the character after '\'. The callers have already taken
// the escapes that mean something else where they stand (\b, \d, \k, \1...).
bool PatternValidator::parse_character_escape(EscapeContext context, uint32_t escape_start, char32_t& value) {
  const char c = src_[pos_];
  switch (c) {
    case 'f':
      value = 0x0C;
      ++pos_;
      return true;
    case 'n':
      value = 0x0A;
      ++pos_;
      return true;
    case 'r':
      value = 0x0D;
      ++pos_;
      return true;
    case 't':
      value = 0x09;
      ++pos_;
      return true;
    case 'v':
      value = 0x0B;
      ++pos_;
      return true;
    case 'c': {
      const char letter = pos_ + 1 < src_.size() ? src_[pos_ + 1] : '\0';
      const bool legacy_class_letter =
          context == EscapeContext::legacy_class && (is_decimal_digit(letter) || letter == '_');
      if (is_ascii_letter(letter) || legacy_class_letter) {
        value = letter % 32;
        pos_ += 2;
        return true;
      }
      if (unicode_mode_) return fail(escape_start, message::invalid_escape);
      // Annex B: the backslash stands for itself and the 'c' is read next.
      value = '\\';
      return true;
    }
    case 'x':
      if (pos_ + 2 < src_.size() && is_hex_digit(src_[pos_ + 1]) && is_hex_digit(src_[pos_ + 2])) {
        value = hex_value(src_[pos_ + 1]) * 16 + hex_value(src_[pos_ + 2]);
        pos_ += 3;
        return true;
      }
      if (unicode_mode_) return fail(escape_start, message::invalid_escape);
      value = 'x';
      ++pos_;
      return true;
    case 'u':
      if (parse_unicode_escape(unicode_mode_, value)) return true;
      if (unicode_mode_) return fail(escape_start, message::invalid_unicode_escape);
      value = 'u';
      ++pos_;
      return true;
    default: break;
  }

  if (is_decimal_digit(c)) {
    const bool followed_by_digit = pos_ + 1 < src_.size() && is_decimal_digit(src_[pos_ + 1]);
    if (c == '0' && !followed_by_digit) {
      value = 0;
      ++pos_;
      return true;
    }
    if (unicode_mode_) {
      return fail(escape_start, c == '0' ? message::invalid_decimal_escape : message::invalid_class_escape);
    }
    if (is_octal_digit(c)) {
      value = parse_legacy_octal();
    } else {
      value = c;  // \8 and \9 are the digits themselves
      ++pos_;
    }
    return true;
  }

  // IdentityEscape.
  int length = 0;
  const char32_t cp = peek_code_point(length);
  if (unicode_mode_) {
    const bool allowed = is_syntax_character(cp) || cp == '/' ||
                         (context == EscapeContext::unicode_class && cp == '-') ||
                         (context == EscapeContext::class_set && is_class_set_reserved_punctuator(cp));
    if (!allowed) return fail(escape_start, message::invalid_escape);
  } else if (cp == 'k' && named_groups_) {
    // With named groups, "\k" must start a named back reference.
    return fail(escape_start, message::invalid_escape);
  }
  pos_ += length;
  value = cp;
  if (context == EscapeContext::legacy_class && cp > 0xFFFF) {
    value = 0xD800 + ((cp - 0x10000) >> 10);
    pending_trail_surrogate_ = 0xDC00 + ((cp - 0x10000) & 0x3FF);
  }
  return true;
}

// \p{...} or \P{...} in unicode mode, at the 'p' or 'P'.
bool PatternValidator::parse_property_escape(uint32_t escape_start, bool& may_contain_strings) {
  const bool negated = src_[pos_] == 'P';
  ++pos_;
  if (!next_is('{')) return fail(escape_start, message::invalid_property_name);
  const uint32_t body_start = ++pos_;
  uint32_t equals = 0;
  while (!at_end() && src_[pos_] != '}') {
    const char c = src_[pos_];
    if (c == '=' && equals == 0) {
      equals = pos_;
    } else if (!is_ascii_letter(c) && !is_decimal_digit(c) && c != '_') {
      return fail(escape_start, message::invalid_property_name);
    }
    ++pos_;
  }
  if (at_end()) return fail(escape_start, message::invalid_property_name);
  const std::string_view body = src_.substr(body_start, pos_ - body_start);
  ++pos_;

  may_contain_strings = false;
  if (equals != 0) {
    const std::string_view name = body.substr(0, equals - body_start);
    const std::string_view value = body.substr(equals - body_start + 1);
    if (!unicode::is_property_value(name, value)) {
      return fail(escape_start, message::invalid_property_name);
    }
    return true;
  }
  switch (unicode::lone_property_kind(body)) {
    case unicode::PropertyKind::binary: return true;
    case unicode::PropertyKind::string_property:
      // Properties of strings exist only in v mode, and cannot be complemented.
      if (!unicode_sets_mode_ || negated) return fail(escape_start, message::invalid_property_name);
      may_contain_strings = true;
      return true;
    case unicode::PropertyKind::unknown: break;
  }
  return fail(escape_start, message::invalid_property_name);
}

}  // namespace rsc::js::regexp
