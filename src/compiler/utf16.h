#pragma once
// Positions in a module's source as JavaScript, editors and source maps count
// them: lines split at every ECMAScript line terminator (LF, CR, CRLF, U+2028,
// U+2029) and columns in UTF-16 code units. Offsets in C++ are UTF-8 bytes.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rsc::compiler {

// Bytes of the line terminator that starts at text[i] (CRLF is one terminator
// of two bytes), or 0 when none starts there.
inline size_t line_terminator_length(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c == '\n') return 1;
  if (c == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
  // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
  if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
      (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xA8)
    return 3;
  return 0;
}

// UTF-16 code units that a UTF-8 byte adds: a lead byte one unit, a four-byte
// lead two (a surrogate pair), a continuation byte none.
inline uint32_t utf16_units_of_byte(unsigned char c) { return c < 0x80 ? 1 : c < 0xC0 ? 0 : c < 0xF0 ? 1 : 2; }

inline uint32_t utf16_length(std::string_view text) {
  uint32_t units = 0;
  for (char c : text) units += utf16_units_of_byte(static_cast<unsigned char>(c));
  return units;
}

struct Utf16Position {
  uint32_t line;    // 1-based
  uint32_t column;  // 0-based, UTF-16 code units
  uint32_t offset;  // from the start of the text, UTF-16 code units
};

// The start of every line of a text and the UTF-16 units before every block
// of kBlockBytes bytes, found in one scan, so that any byte offset's position
// costs a binary search and a count of at most one block: lookups in any order
// stay linear in their number, even all over one long line. A lookup just
// after the previous one continues from it instead.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text) : text_(text) {
    starts_.push_back({0, 0});
    block_units_.reserve(text.size() / kBlockBytes + 1);
    uint32_t units = 0;
    for (size_t i = 0; i < text.size();) {
      size_t terminator = line_terminator_length(text, i);
      size_t step = terminator == 0 ? 1 : terminator;
      // A character's units are those of its bytes, each counted once, so a
      // block may start inside a character or a CRLF pair.
      for (size_t j = i; j < i + step; ++j) {
        if (j % kBlockBytes == 0) block_units_.push_back(units);
        units += utf16_units_of_byte(static_cast<unsigned char>(text[j]));
      }
      i += step;
      if (terminator != 0) starts_.push_back({static_cast<uint32_t>(i), units});
    }
    if (text.size() % kBlockBytes == 0) block_units_.push_back(units);
  }

  uint32_t line_count() const { return static_cast<uint32_t>(starts_.size()); }

  // The position of byte `offset` (clamped to the text). An offset inside a
  // multi-byte character or a CRLF pair counts the units before it.
  Utf16Position position_of(uint32_t offset) const {
    offset = std::min<uint32_t>(offset, static_cast<uint32_t>(text_.size()));
    uint32_t line = 0;
    if (last_.offset <= offset && (last_.line + 1 == starts_.size() || offset < starts_[last_.line + 1].offset)) {
      line = last_.line;
    } else {
      auto after = std::upper_bound(starts_.begin(), starts_.end(), offset,
                                    [](uint32_t value, const LineStart& start) { return value < start.offset; });
      line = static_cast<uint32_t>(after - starts_.begin()) - 1;
    }
    uint32_t block_start = offset / kBlockBytes * kBlockBytes;
    uint32_t from = block_start;
    uint32_t units = block_units_[offset / kBlockBytes];
    if (last_.offset <= offset && last_.offset > block_start) {
      from = last_.offset;
      units = last_.units;
    }
    for (uint32_t i = from; i < offset; ++i) units += utf16_units_of_byte(static_cast<unsigned char>(text_[i]));
    last_ = {line, offset, units};
    return {line + 1, units - starts_[line].units, units};
  }

 private:
  static constexpr uint32_t kBlockBytes = 256;

  struct LineStart {
    uint32_t offset;  // bytes
    uint32_t units;   // UTF-16 code units before it
  };
  struct LastLookup {
    uint32_t line = 0;  // 0-based
    uint32_t offset = 0;
    uint32_t units = 0;
  };

  std::string_view text_;
  std::vector<LineStart> starts_;
  std::vector<uint32_t> block_units_;  // units before byte k * kBlockBytes
  mutable LastLookup last_;
};

}  // namespace rsc::compiler
