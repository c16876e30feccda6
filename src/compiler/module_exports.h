#pragma once
// The exports of a module as its top-level statements declare them, one
// entry per exported name, in source order.

#include <cstdint>
#include <string_view>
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
  bool type_only = false;      // exists only for the type checker
  std::string_view name;       // the exported name, "default" for the default export
  std::string_view local;      // empty when the export has no local binding
  js::Node* value_or_null;     // the function, class or expression exported, if written there
  js::Statement* statement;    // the export statement
  js::Span span;               // where it is declared: for references and diagnostics
};

struct ModuleExports {
  std::vector<ModuleExport> exports;
  std::vector<js::Statement*> export_stars;  // `export * from "x"`
  bool has_module_syntax = false;            // any import or export declaration
  js::Statement* export_assignment_or_null = nullptr;  // TypeScript `export = x`
};

ModuleExports list_exports(js::Program& program);

// The declaration of a module-level name, as far as the compiler needs it.
struct LocalDeclaration {
  enum class Form : uint8_t { None, Function, Variable, Class, Import, Other };
  Form form = Form::None;
  js::Node* value_or_null = nullptr;  // the function, or the variable's initializer
  js::Statement* statement = nullptr;  // the top-level statement that declares it
};

// Looks `name` up among the top-level declarations (exported or not).
LocalDeclaration find_local_declaration(js::Program& program, std::string_view name);

// Strips parentheses and TypeScript's `as`, `satisfies`, `!` and `<T>x`.
js::Node* unwrap_expression(js::Node* expression);

}  // namespace rsc::compiler
