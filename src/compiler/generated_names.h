#pragma once
// Names of generated locals and exports: the prefix, then a readable stem,
// with a number appended when the module already uses that name. Modules
// that use the prefix at all are rare, so the names taken are a plain list.

#include <string>
#include <string_view>
#include <vector>

namespace rsc::compiler {

inline constexpr std::string_view kGeneratedPrefix = "$$rsc_";

class GeneratedNames {
 public:
  // A name the module binds, references or exports; ignored without the prefix.
  void reserve(std::string_view name) {
    if (name.starts_with(kGeneratedPrefix)) taken_.emplace_back(name);
  }

  // "$$rsc_" + stem, or "$$rsc_" + stem + "_N" for the first N that is free.
  // Each call returns a new name.
  std::string make(std::string_view stem) {
    std::string name = std::string(kGeneratedPrefix) + std::string(stem);
    std::string candidate = name;
    for (unsigned n = 1; is_taken(candidate); ++n) candidate = name + "_" + std::to_string(n);
    taken_.push_back(candidate);
    return candidate;
  }

 private:
  bool is_taken(std::string_view name) const {
    for (const std::string& taken : taken_) {
      if (taken == name) return true;
    }
    return false;
  }

  std::vector<std::string> taken_;
};

}  // namespace rsc::compiler
