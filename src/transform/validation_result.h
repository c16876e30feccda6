#pragma once
// The outcome of validating one module. Owns its strings: it outlives the
// syntax tree it was read from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rsc::transform {

enum class FileType : uint8_t { Client = 0, Server = 1, Isomorphic = 2 };

// Rule violations; the numbers are what callers compare against.
enum class RSCError : uint8_t { CannotUseBothClientAndServer = 0, ServerActionMustBeAsync = 1 };

struct ImportInfo {
  std::string name;  // the module specifier, as its string value
};

struct ValidationResult {
  FileType file_type = FileType::Isomorphic;
  bool is_server_action = false;
  std::optional<RSCError> error;
  std::vector<ImportInfo> imports;  // one per import declaration, in the order met
};

}  // namespace rsc::transform
