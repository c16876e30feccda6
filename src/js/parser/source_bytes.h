#pragma once
// Byte classes for the parser's cheap looks ahead, which read the source
// directly where only ASCII white space and names stand before what they
// look for, and leave everything else (comments, escapes, non-ASCII text) to
// the lexer.

#include <array>
#include <cstdint>

namespace rsc::js::source_bytes {

// ASCII names are byte_scan's is_ascii_identifier_start/_part.
enum Class : uint8_t { kOther = 0, kBlank = 1, kNeedsLexer = 2 };

inline constexpr auto kClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (char c : {' ', '\t', '\n', '\r', '\v', '\f'}) classes[static_cast<uint8_t>(c)] = kBlank;
  for (int c = 0; c < 256; ++c) {
    if (c == '/' || c == '\\' || c >= 0x80) classes[c] = kNeedsLexer;  // comments, escapes, non-ASCII
  }
  return classes;
}();

inline bool is_blank(char c) { return kClasses[static_cast<uint8_t>(c)] == kBlank; }
inline bool needs_lexer(char c) { return kClasses[static_cast<uint8_t>(c)] == kNeedsLexer; }

}  // namespace rsc::js::source_bytes
