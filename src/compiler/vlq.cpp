/*
 * Decodes one base64 VLQ number: a compile-time table maps each character to its digit, the low
 * five bits are gathered lowest first, and the lowest gathered bit is split off as the sign.
 */
#include "compiler/vlq.h"

#include <array>

namespace rsc::compiler {

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Digit value of every byte, -1 for bytes outside the alphabet.
constexpr std::array<int8_t, 256> kDigitValues = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kDigits[i])] = static_cast<int8_t>(i);
  return values;
}();

constexpr int kContinue = 32;

}  // namespace

// Both outputs are written only after the last check, so Invalid leaves them as they were. "gB"
// gives digits 32 and 1, hence bits 32 and value 16.
VlqRead read_vlq(std::string_view text, size_t* position, int32_t* value) {
  uint64_t bits = 0;
  int shift = 0;
  size_t i = *position;
  for (;;) {
    if (i == text.size()) return VlqRead::Invalid;
    int digit = kDigitValues[static_cast<unsigned char>(text[i++])];
    if (digit < 0) return VlqRead::Invalid;
    bits |= uint64_t(digit & 31) << shift;
    shift += 5;
    if ((digit & kContinue) == 0) break;
    // 33 bits hold every 32-bit value with its sign; seven digits give 35.
    if (shift >= 35) return VlqRead::Invalid;
  }
  uint64_t magnitude = bits >> 1;
  bool negative = (bits & 1) != 0;
  // The negative side reaches one further, to 2^31, which is why the negation below is done in 64
  // bits.
  if (magnitude > (negative ? uint64_t(1) << 31 : (uint64_t(1) << 31) - 1)) return VlqRead::Invalid;
  *value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  *position = i;
  return VlqRead::Value;
}

}  // namespace rsc::compiler
