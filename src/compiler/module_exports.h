#pragma once
// The exports of a module as its top-level statements declare them, one
// entry per exported name, in source order.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "js/ast/ast.h"

namespace rsc::compiler {

struct ModuleExport {
  enum class Form : uint8_t {
    FunctionDeclaration,  // `export [default] function f() {}`: local f, hoisted
    Variable,             // `export const f = ...`: value is the initializer (null for none or a pattern)
    Class,                // `export [default] class C {}`, also without a name
    Local,                // `export { f as g }`, `export default f`
    ReExport,             // `export { f } from "x"`, `export * as ns from "x"`
    DefaultFunction,      // `export default function () {}`: no local name
    DefaultExpression,    // `export default <expression>` other than a plain name
    OtherValue,           // enums, namespaces, `export import A = B`
  };
  Form form;
  bool type_only = false;    // exists only for the type checker
  std::string_view name;     // the exported name, "default" for the default export
  std::string_view local;    // empty when the export has no local binding
  js::Node* value_or_null;   // the function, class or expression exported, if written there
  js::Statement* statement;  // the export statement
  js::Span span;             // where it is declared: for references and diagnostics
};

struct ModuleExports {
  std::vector<ModuleExport> exports;
  std::vector<js::Statement*> export_stars;            // `export * from "x"`
  bool has_module_syntax = false;                      // any import or export declaration
  js::Statement* export_assignment_or_null = nullptr;  // TypeScript `export = x`
};

ModuleExports list_exports(js::Program& program);

// The declaration of a module-level name, as far as the compiler needs it.
struct LocalDeclaration {
  enum class Form : uint8_t { None, Function, Variable, Class, Import, Other };
  Form form = Form::None;
  js::Node* value_or_null = nullptr;   // the function, or the variable's initializer
  js::Statement* statement = nullptr;  // the top-level statement that declares it
  bool initialized = true;             // false for `let x;` / `var x;`, set later if at all
};

// Lookups over the top-level declarations and the exports of a module, made
// once for the planners that need them.
class ModuleIndex {
 public:
  ModuleIndex(js::Program& program, const ModuleExports& exports);

  // The top-level declaration of `name` (exported or not).
  LocalDeclaration find(std::string_view name) const;

  // The export name a "use server" export is registered under: its own, or
  // for a local exported under several names the first of them (React gives
  // a function one id).
  std::string_view registered_name(const ModuleExport& entry) const;

 private:
  // Whether the export is registered through its local name.
  static bool registers_local(const ModuleExport& entry);

  std::unordered_map<std::string_view, LocalDeclaration> locals_;
  std::unordered_map<std::string_view, std::string_view> first_export_;  // local -> export name
};

// Strips parentheses and TypeScript's `as`, `satisfies`, `!` and `<T>x`.
js::Node* unwrap_expression(js::Node* expression);

}  // namespace rsc::compiler
