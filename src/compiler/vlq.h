#pragma once
// Base64 VLQ, the number format of a source map's "mappings": a value's sign
// in the lowest bit, then five bits per base64 digit, lowest first, with the
// digit's sixth bit saying that more follow.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rsc::compiler {

// Writes `value` at `out` (room for 8 digits: any 32-bit value and its sign)
// and returns the end.
inline char* write_vlq(char* out, int64_t value) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Most steps between neighbouring segments fit one digit: -15..15 by table.
  static constexpr char kOneDigit[] = "fdbZXVTRPNLJHFDACEGIKMOQSUWYace";
  if (static_cast<uint64_t>(value + 15) < 31) {
    *out++ = kOneDigit[value + 15];
    return out;
  }
  uint64_t rest = value < 0 ? ((uint64_t(0) - uint64_t(value)) << 1) | 1 : uint64_t(value) << 1;
  do {
    unsigned digit = static_cast<unsigned>(rest & 31);
    rest >>= 5;
    if (rest != 0) digit |= 32;
    *out++ = kDigits[digit];
  } while (rest != 0);
  return out;
}

inline void append_vlq(std::string& out, int64_t value) {
  char digits[16];
  out.append(digits, static_cast<size_t>(write_vlq(digits, value) - digits));
}

enum class VlqRead { Value, Invalid };

// Reads one value at text[*position] and moves past it. Invalid: no digit at
// all, a character outside the base64 alphabet, a last digit that says more
// follow, or a value outside the 32-bit range a map may hold.
VlqRead read_vlq(std::string_view text, size_t* position, int32_t* value);

}  // namespace rsc::compiler
