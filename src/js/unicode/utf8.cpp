/*
 * Converts between UTF-8 bytes and code points, one at a time. The two directions are not
 * symmetric: decoding refuses surrogates, while appending writes them in three bytes. Text holding
 * an appended lone surrogate therefore fails to decode at that point.
 */
#include "js/unicode/unicode.h"

namespace rsc::js::unicode {

int decode_utf8(const char* p, const char* end, char32_t& cp) {
  auto byte = [&](int i) { return static_cast<unsigned char>(p[i]); };
  auto continuation = [&](int i) { return (byte(i) & 0xC0) == 0x80; };
  const unsigned char lead = byte(0);
  const auto available = end - p;

  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  if (lead < 0xC2) return 0;  // Stray continuation byte or overlong 2-byte form.
  if (lead < 0xE0) {
    // The length test comes first, so the short circuit keeps continuation() from reading at or
    // past end.
    if (available < 2 || !continuation(1)) return 0;
    // C3 A9 gives 0x03 << 6 | 0x29, which is U+00E9.
    cp = (char32_t(lead & 0x1F) << 6) | (byte(1) & 0x3F);
    return 2;
  }
  if (lead < 0xF0) {
    if (available < 3 || !continuation(1) || !continuation(2)) return 0;
    cp = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    // cp is already overwritten when this check or a later one returns 0, so callers must go by
    // the result.
    if (cp < 0x800) return 0;                    // Overlong.
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;  // Surrogates are not scalar values.
    return 3;
  }
  if (lead < 0xF5) {
    if (available < 4 || !continuation(1) || !continuation(2) || !continuation(3)) return 0;
    cp = (char32_t(lead & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) | (char32_t(byte(2) & 0x3F) << 6) |
         (byte(3) & 0x3F);
    // F4 90 80 80 gives 0x110000 and is refused here, though its lead byte passed.
    if (cp < 0x10000 || cp > 0x10FFFF) return 0;
    return 4;
  }
  return 0;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace rsc::js::unicode
