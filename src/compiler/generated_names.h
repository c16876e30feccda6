#pragma once
// Names of generated locals and exports: the prefix, then a readable stem,
// with a number appended when the module already uses that name.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace rsc::compiler {

inline constexpr std::string_view kGeneratedPrefix = "$$rsc_";

class GeneratedNames {
 public:
  // A name the module binds, references or exports; ignored without the prefix.
  void reserve(std::string_view name) {
    if (name.starts_with(kGeneratedPrefix)) taken_.emplace(name);
  }

  // "$$rsc_" + stem, or "$$rsc_" + stem + "_N" for the first N that is free.
  // Each call returns a new name; the numbers tried for a stem go on from
  // where its last call stopped, so many names of one stem cost no more
  // than one each.
  std::string make(std::string_view stem) {
    std::string name = std::string(kGeneratedPrefix) + std::string(stem);
    if (!is_taken(name)) {
      taken_.insert(name);
      return name;
    }
    unsigned& n = next_number_[name];
    std::string candidate;
    do {
      candidate = name + "_" + std::to_string(++n);
    } while (is_taken(candidate));
    taken_.insert(candidate);
    return candidate;
  }

 private:
  bool is_taken(const std::string& name) const { return taken_.contains(name); }

  std::unordered_set<std::string> taken_;
  std::unordered_map<std::string, unsigned> next_number_;  // per name: the last number tried
};

}  // namespace rsc::compiler
