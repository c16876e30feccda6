#pragma once
// The source type of a module, chosen from its file name.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace rsc::js {

enum class Language : uint8_t { JavaScript, TypeScript, TypeScriptDefinition };
enum class ModuleKind : uint8_t { Script, Module };

struct SourceType {
  Language language = Language::JavaScript;
  ModuleKind module_kind = ModuleKind::Module;
  bool jsx = true;
  bool always_strict = false;

  bool is_typescript() const { return language != Language::JavaScript; }
  bool is_definition() const { return language == Language::TypeScriptDefinition; }
};

// Either the source type, or the error text that says why the name gives none.
using SourceTypeOrError = std::variant<SourceType, std::string>;

SourceTypeOrError source_type_from_file_name(std::string_view file_name);

}  // namespace rsc::js
