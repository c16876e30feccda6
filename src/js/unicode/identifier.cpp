/*
 * Answers the ID_Start and ID_Continue questions for one code point, from a flag table built at
 * compile time for ASCII and by binary search in the generated ranges for the rest.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "js/unicode/identifier_tables.h"
#include "js/unicode/unicode.h"

namespace rsc::js::unicode {
namespace {

enum : uint8_t { kStart = 1, kContinue = 2 };

constexpr std::array<uint8_t, 128> ascii_flags = [] {
  std::array<uint8_t, 128> flags{};
  for (int c = 'a'; c <= 'z'; ++c) flags[c] = kStart | kContinue;
  for (int c = 'A'; c <= 'Z'; ++c) flags[c] = kStart | kContinue;
  for (int c = '0'; c <= '9'; ++c) flags[c] = kContinue;
  flags['_'] = kContinue;  // Connector punctuation: ID_Continue, not ID_Start.
  return flags;
}();

bool in_ranges(std::span<const CodePointRange> ranges, char32_t cp) {
  // The first range whose last code point is >= cp is the only candidate.
  auto it = std::lower_bound(ranges.begin(), ranges.end(), cp,
                             [](const CodePointRange& r, char32_t c) { return r.last < c; });
  // A cp in a gap finds the range after the gap, which starts above it; a cp past the last range
  // finds end().
  return it != ranges.end() && it->first <= cp;
}

}  // namespace

bool is_id_start(char32_t cp) {
  // The ranges begin above U+007F, so ASCII has to be settled here.
  if (cp < 128) return ascii_flags[cp] & kStart;
  return in_ranges(id_start_ranges, cp);
}

bool is_id_continue(char32_t cp) {
  if (cp < 128) return ascii_flags[cp] & kContinue;
  return in_ranges(id_continue_ranges, cp);
}

}  // namespace rsc::js::unicode
