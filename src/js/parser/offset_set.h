#pragma once
// A set of source offsets as a bit per byte of source, sized on first use:
// one allocation per parse however many offsets go in.

#include <cstdint>
#include <vector>

namespace rsc::js {

class OffsetSet {
 public:
  explicit OffsetSet(uint32_t source_size) : source_size_(source_size) {}

  void insert(uint32_t offset) {
    if (bits_.empty()) bits_.assign(source_size_ / 64 + 1, 0);
    bits_[offset / 64] |= uint64_t{1} << (offset % 64);
  }
  bool contains(uint32_t offset) const { return !bits_.empty() && (bits_[offset / 64] >> (offset % 64) & 1) != 0; }

 private:
  uint32_t source_size_;
  std::vector<uint64_t> bits_;
};

}  // namespace rsc::js
