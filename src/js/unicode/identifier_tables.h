#pragma once

#include <span>

namespace rsc::js::unicode {

// An inclusive range of code points.
struct CodePointRange {
  char32_t first;
  char32_t last;
};

// Sorted, non-overlapping, non-adjacent ranges above U+007F (generated).
extern const std::span<const CodePointRange> id_start_ranges;
extern const std::span<const CodePointRange> id_continue_ranges;

}  // namespace rsc::js::unicode
