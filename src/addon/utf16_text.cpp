/*
 * Copies a JavaScript string into a buffer of its own, then encodes such a buffer as UTF-8 without
 * needing the environment. The encoder runs the same decoding loop twice, first to add up widths
 * and then to write bytes, so utf8_width and the writing branches must agree on the length of each
 * code point.
 */
#include "addon/utf16_text.h"

#include <cstdint>
#include <cstring>

#include "addon/error.h"

namespace rsc::addon {
namespace {

// Needs four readable units at `at`. The mask is the same in each 16-bit lane, so byte order does
// not matter.
bool is_ascii_quad(const char16_t* at) {
  uint64_t quad;
  std::memcpy(&quad, at, sizeof quad);
  return (quad & 0xFF80FF80FF80FF80u) == 0;
}

bool is_lead_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_trail_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

size_t utf8_width(uint32_t code_point) {
  if (code_point < 0x80) return 1;
  if (code_point < 0x800) return 2;
  return code_point < 0x10000 ? 3 : 4;
}

// Calls `take` with each code point of `units`, U+FFFD for a lone surrogate.
template <class Take>
void for_each_code_point(std::u16string_view units, Take take) {
  for (size_t at = 0; at < units.size();) {
    // Four ASCII units hold no surrogate, so this shortcut cannot split a pair.
    if (at + 4 <= units.size() && is_ascii_quad(units.data() + at)) {
      for (size_t end = at + 4; at < end; ++at) take(units[at]);
      continue;
    }
    uint32_t code_point = units[at++];
    if (is_lead_surrogate(static_cast<char16_t>(code_point)) && at < units.size() && is_trail_surrogate(units[at])) {
      // Takes the trail unit too: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code_point = 0x10000 + ((code_point - 0xD800) << 10) + (units[at++] - 0xDC00);
    } else if (code_point >= 0xD800 && code_point <= 0xDFFF) {
      code_point = 0xFFFD;
    }
    take(code_point);
  }
}

}  // namespace

Result<std::u16string> to_native_utf16(napi_env env, napi_value value) {
  size_t length = 0;
  // With a null buffer the call only reports the length, without the NUL.
  napi_status status = napi_get_value_string_utf16(env, value, nullptr, 0, &length);
  if (status != napi_ok) return napi_failure(status, "Expected `string`");
  // The host writes a terminating NUL, so the buffer needs one unit more.
  std::u16string units(length + 1, u'\0');
  status = napi_get_value_string_utf16(env, value, units.data(), units.size(), &length);
  if (status != napi_ok) return napi_failure(status, "Expected `string`");
  // Drops the unit that held the NUL.
  units.resize(length);
  return units;
}

std::string utf8_from_utf16(std::u16string_view units) {
  // Measured first, so that a large module takes no more than its own size.
  size_t length = 0;
  for_each_code_point(units, [&length](uint32_t code_point) { length += utf8_width(code_point); });
  std::string text(length, '\0');
  char* out = text.data();
  // Writes unchecked, relying on the measured length.
  auto put = [&out](uint32_t byte) { *out++ = static_cast<char>(byte); };
  for_each_code_point(units, [&put](uint32_t code_point) {
    if (code_point < 0x80) {
      put(code_point);
    } else if (code_point < 0x800) {
      put(0xC0 | (code_point >> 6));
      put(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
      // U+20AC becomes E2 82 AC.
      put(0xE0 | (code_point >> 12));
      put(0x80 | ((code_point >> 6) & 0x3F));
      put(0x80 | (code_point & 0x3F));
    } else {
      put(0xF0 | (code_point >> 18));
      put(0x80 | ((code_point >> 12) & 0x3F));
      put(0x80 | ((code_point >> 6) & 0x3F));
      put(0x80 | (code_point & 0x3F));
    }
  });
  return text;
}

}  // namespace rsc::addon
