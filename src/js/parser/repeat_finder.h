#pragma once
// Finds the names of a list that were seen before in it (parameters, import
// attribute keys). A short list compares each name with the earlier ones; a
// longer one moves to a hash table, so a generated list of any length costs
// linear time.

#include <array>
#include <cstdint>
#include <string_view>

#include "js/semantic/name_table.h"

namespace rsc::js {

class RepeatFinder {
 public:
  // Whether `name` came before; records it either way.
  bool seen_before(std::string_view name) {
    if (count_ < kPairwiseLimit) {
      for (size_t i = 0; i < count_; ++i) {
        if (first_[i] == name) return true;
      }
      first_[count_++] = name;
      if (count_ == kPairwiseLimit) {
        for (std::string_view earlier : first_) table_.intern(earlier);
      }
      return false;
    }
    uint32_t before = table_.size();
    return table_.intern(name) < before;
  }

 private:
  static constexpr size_t kPairwiseLimit = 8;
  // The first few names, in place; then the table, which allocates.
  std::array<std::string_view, kPairwiseLimit> first_;
  size_t count_ = 0;
  NameTable table_;
};

}  // namespace rsc::js
