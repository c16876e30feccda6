#pragma once
// Tells the scope analysis which expressions and types it may leave unwalked.
// A node inside an expression or a type that opens a scope or declares a
// name has one of these texts within its own source span:
//   `function`  function expressions
//   `class`     class expressions, and the methods of their bodies
//   `=>`        arrow functions, function and constructor types
//   `{`         object methods and accessors, type literals (whose
//               signatures open scopes), mapped types
//   `extends`   conditional types (TypeScript only: elsewhere it follows
//               `class`)
//   `infer`     the type parameter it declares in its conditional type
//               (TypeScript only)
// Keywords cannot be written with escapes, and `=>` is one token, so a
// subtree whose text holds none of these binds nothing. Strings, comments and
// longer names may hold them too; that only costs a walk that finds nothing.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "js/ast/ast.h"

namespace rsc::js {

class ScopeMarkers {
 public:
  ScopeMarkers(std::string_view source, bool typescript) : source_(source), typescript_(typescript) {}

  // False when the text under `span` holds no marker. Not inlined: its
  // registers would enlarge every frame of the recursive walk.
  [[gnu::noinline]] bool may_hold_scopes(Span span) {
    if (span.start >= clean_start_ && span.end <= clean_end_) return false;
    uint32_t marker = first_marker(span.start, span.end);
    // The walk goes on mostly forwards and inwards: the nodes inside this one
    // that end before its first marker are answered from here on without a
    // scan.
    clean_start_ = span.start;
    clean_end_ = marker;
    return marker < span.end;
  }

 private:
  // The first position in [start, end) where a marker starts, or `end`.
  uint32_t first_marker(uint32_t start, uint32_t end) const {
    uint32_t at = start;
    // 16 positions at a time while the block's farthest read, 7 bytes past
    // it, stays in the source.
    for (; at < end && at + kBlock + 7 <= source_.size(); at += kBlock) {
      // One bit per position that pairs like a marker; most blocks have none.
      for (uint32_t candidates = candidate_mask(at); candidates != 0; candidates &= candidates - 1) {
        uint32_t position = at + std::countr_zero(candidates);
        if (position >= end) break;
        if (marker_at(position)) return position;
      }
    }
    for (; at < end; ++at) {
      if (marker_at(at)) return at;
    }
    return end;
  }

  bool marker_at(uint32_t at) const {
    std::string_view rest = source_.substr(at);
    switch (rest[0]) {
      case '{': return true;
      case '=': return rest.starts_with("=>");
      case 'f': return rest.starts_with("function");
      case 'c': return rest.starts_with("class");
      case 'e': return typescript_ && rest.starts_with("extends");
      case 'i': return typescript_ && rest.starts_with("infer");
      default: return false;
    }
  }

  static constexpr uint32_t kBlock = 16;
  using Block = unsigned char __attribute__((vector_size(kBlock)));

  Block load(uint32_t at) const {
    Block block;
    std::memcpy(&block, source_.data() + at, sizeof block);
    return block;
  }

  // Bit i is set when a marker may start at `at + i`: each marker is matched
  // by its first byte and one further byte, which real code rarely pairs.
  uint32_t candidate_mask(uint32_t at) const {
    Block first = load(at);
    auto hits = (first == '{') | ((first == '=') & (load(at + 1) == '>')) | ((first == 'f') & (load(at + 7) == 'n')) |
                ((first == 'c') & (load(at + 4) == 's'));
    if (typescript_) hits |= ((first == 'e') & (load(at + 6) == 's')) | ((first == 'i') & (load(at + 4) == 'r'));
    uint64_t words[2];
    std::memcpy(words, &hits, sizeof words);
    return bits_of(words[0]) | bits_of(words[1]) << 8;
  }

  // The top bits of the 8 bytes of `word` (each 0x00 or 0xFF), gathered into
  // one byte by a multiplication that moves byte i's bit to bit 56 + i.
  static uint32_t bits_of(uint64_t word) {
    return static_cast<uint32_t>(((word & 0x8080808080808080ull) * 0x0002040810204081ull) >> 56);
  }

  std::string_view source_;
  bool typescript_;
  // Text known to hold no start of a marker.
  uint32_t clean_start_ = 0;
  uint32_t clean_end_ = 0;
};

}  // namespace rsc::js
