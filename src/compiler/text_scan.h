#pragma once
// Small forward scans over source text between tokens the tree does not
// keep (a parameter list's parentheses, an arrow's `=>`): white space,
// line terminators and comments are skipped.

#include <cstdint>
#include <string_view>

namespace rsc::compiler {

// ASCII white space and line terminators.
inline bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The offset of the first byte at or after `at` that is neither white space
// nor inside a comment.
inline uint32_t skip_trivia(std::string_view text, uint32_t at) {
  auto byte = [&](uint32_t i) -> unsigned char { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
  while (at < text.size()) {
    unsigned char c = byte(at);
    if (is_white_space(static_cast<char>(c))) {
      ++at;
    } else if (c == '/' && byte(at + 1) == '/') {
      while (at < text.size() && byte(at) != '\n' && byte(at) != '\r') ++at;
    } else if (c == '/' && byte(at + 1) == '*') {
      size_t close = text.find("*/", at + 2);
      at = close == std::string_view::npos ? text.size() : static_cast<uint32_t>(close + 2);
    } else if (c == 0xC2 && byte(at + 1) == 0xA0) {  // no-break space
      at += 2;
    } else if (c == 0xEF && byte(at + 1) == 0xBB && byte(at + 2) == 0xBF) {  // byte order mark
      at += 3;
    } else if (c == 0xE2 && byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9)) {
      at += 3;  // line and paragraph separators
    } else {
      break;
    }
  }
  return at;
}

// The offset of the first `wanted` byte outside comments from `at` on, where
// only names, keywords, `*` and trivia stand before it (`async function* f(`).
inline uint32_t find_punctuator(std::string_view text, uint32_t at, char wanted) {
  for (at = skip_trivia(text, at); at < text.size() && text[at] != wanted; at = skip_trivia(text, at + 1)) {
  }
  return at;
}

}  // namespace rsc::compiler
