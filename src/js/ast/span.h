#pragma once
// A range of the source text, in byte offsets: [start, end).

#include <cstdint>

namespace rsc::js {

struct Span {
  uint32_t start = 0;
  uint32_t end = 0;
};

}  // namespace rsc::js
