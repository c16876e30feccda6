#pragma once
// What the planners share: the facts about one module that the analysis
// found, and the plan they fill in (edits, references, diagnostics), all in
// byte offsets of the source. compile.cpp turns offsets into positions.

#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile.h"
#include "compiler/edit_list.h"
#include "compiler/generated_names.h"
#include "compiler/module_exports.h"
#include "compiler/module_walk.h"
#include "js/ast/ast.h"
#include "js/diagnostics/diagnostic.h"

namespace rsc::compiler {

struct ModuleFacts {
  std::string_view source;
  js::Program& program;
  const CompileOptions& options;
  const ModuleExports& exports;
  const ModuleIndex* index;  // made for "use server" modules and modules with inline server functions
  ModuleWalk& walk;
  bool use_client = false;  // module-level directives
  bool use_server = false;
};

struct PlannedReference {
  Reference::Kind kind;
  std::string export_name;
  std::string local_name;
  std::string id;
  uint32_t offset;  // of the declaration
  bool inline_function = false;
};

struct PlannedDiagnostic {
  std::string_view code;
  js::Diagnostic diagnostic;
};

struct Plan {
  EditList edits;
  std::vector<PlannedReference> references;
  std::vector<PlannedDiagnostic> diagnostics;
  GeneratedNames names;

  void error(std::string_view code, std::string message, js::Span span, std::string label = {}) {
    js::Diagnostic diagnostic;
    diagnostic.message = std::move(message);
    diagnostic.labels.push_back(js::Label{span, std::move(label)});
    diagnostics.push_back(PlannedDiagnostic{code, std::move(diagnostic)});
  }
  bool has_errors() const {
    for (const PlannedDiagnostic& planned : diagnostics) {
      if (planned.diagnostic.severity == js::Severity::Error) return true;
    }
    return false;
  }
};

// Where generated module-level code goes: after the hashbang and the
// directive prologue, on the line where the prologue ends, so no line moves.
// `prefix` and `suffix` separate it from what stands around it.
struct TopInsertion {
  uint32_t offset;
  std::string_view prefix;
  std::string_view suffix;
};
TopInsertion top_insertion(const ModuleFacts& facts);

// `import { a as $$rsc_a, ... } from "<runtime>/<side>";`
struct ImportedName {
  std::string_view imported;
  std::string local;
};
std::string runtime_import(const CompileOptions& options, std::string_view side,
                           const std::vector<ImportedName>& names);

// The whole module as a list of generated lines: replaces every byte of the
// source. Each line maps to the offset given with it.
struct GeneratedLine {
  std::string text;
  uint32_t origin;
};
void replace_module(const ModuleFacts& facts, Plan& plan, const std::vector<GeneratedLine>& lines);

// `export const <name> = <value>;`, `export default <value>;`, or for a name
// that is no identifier `const $$rsc_export = <value>; export { $$rsc_export as "<name>" };`.
std::string export_statement(Plan& plan, std::string_view name, std::string_view value);

// What a "use server" module's export holds, as far as the text shows.
struct ExportVerdict {
  enum class Value : uint8_t { AsyncFunction, Unknown, NotAction };
  Value value = Value::Unknown;
  std::string_view what;                 // NotAction: "a class", "a number", ...
  js::Node* function_or_null = nullptr;  // AsyncFunction: the function itself
};
ExportVerdict judge_export(const ModuleFacts& facts, const ModuleExport& entry);

// server, "use client" module: a client reference per export.
void plan_client_references(const ModuleFacts& facts, Plan& plan);
// client, "use server" module: a server reference stub per export.
void plan_server_stubs(const ModuleFacts& facts, Plan& plan);
// server, any other module: registers the exports of a "use server" module
// and the inline server functions, hoisting those inside functions.
void plan_server_functions(const ModuleFacts& facts, Plan& plan);
// Both environments: the rules about inline server functions that hold for
// every module (async, no methods, none in a "use client" module).
void check_inline_functions(const ModuleFacts& facts, Plan& plan);
// Both environments: what a "use server" module may export.
void check_server_exports(const ModuleFacts& facts, Plan& plan);

}  // namespace rsc::compiler
