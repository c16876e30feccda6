#pragma once
// Names of generated locals and exports: the prefix, then a readable stem,
// with a number appended when the module already uses that name.

#include <string>
#include <string_view>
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
  // Each call returns a new name.
  std::string make(std::string_view stem) {
    std::string name = std::string(kGeneratedPrefix) + std::string(stem);
    std::string candidate = name;
    for (unsigned n = 1; is_taken(candidate); ++n) candidate = name + "_" + std::to_string(n);
    taken_.insert(candidate);
    return candidate;
  }

 private:
  bool is_taken(const std::string& name) const { return taken_.contains(name); }

  std::unordered_set<std::string> taken_;
};

}  // namespace rsc::compiler
