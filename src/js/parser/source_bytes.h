#pragma once
// Byte classes for the parser's cheap looks ahead, which read the source
// directly where only ASCII white space and names stand before what they
// look for, and leave everything else (comments, escapes, non-ASCII text) to
// the lexer.

#include <array>
#include <cstdint>

namespace rsc::js::source_bytes {

enum Class : uint8_t { kBlank = 1, kNameStart = 2, kNamePart = 4, kNeedsLexer = 8 };

inline constexpr auto kClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (char c : {' ', '\t', '\n', '\r', '\v', '\f'}) classes[static_cast<uint8_t>(c)] = kBlank;
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$') classes[c] = kNameStart | kNamePart;
    if (c >= '0' && c <= '9') classes[c] = kNamePart;
    if (c == '/' || c == '\\' || c >= 0x80) classes[c] = kNeedsLexer;
  }
  return classes;
}();

inline bool has_class(char c, uint8_t byte_class) { return (kClasses[static_cast<uint8_t>(c)] & byte_class) != 0; }

}  // namespace rsc::js::source_bytes
