#pragma once
// The ServerActionRewriter: the tree visitor of the transform. The driver
// hands it each top-level statement; it rewrites the tree in place and
// collects the statements to append to the module:
//   - registrations: a function handed to `registerServerReference` with a
//     module id and a position id, bound to a generated name;
//   - references and stubs for code that lives on the other side of the
//     boundary: `registerClientReference(invalid_rsc_call, ...)`, the
//     `invalid_rsc_call_default` stub, and
//     `registerServerReference('name', callServerRSC)`.
//
// The generated name of a position is `filePath` followed by the position id.
// When that is no identifier (every real path holds '/' or '.'), the value
// is bound to `$$rsc_<position id>` and exported under the generated name as
// a string: `export { $$rsc_<id> as '<name>' };`, so no text of the path
// ever reaches the code outside a string literal.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "js/semantic/semantic_model.h"
#include "js/walk/visitor.h"
#include "transform/standard_output.h"
#include "transform/validation_result.h"

namespace rsc::transform {

struct ReferenceIds {
  std::string module_id;    // SHA-1 of the fileName bytes, 40 lower-case hex digits
  std::string position_id;  // SHA-1 of the decimal start offset
};

class ServerActionRewriter : public js::Visitor<ServerActionRewriter> {
 public:
  ServerActionRewriter(js::SemanticModel semantic_model, ValidationResult validation, std::string_view file_name,
                       std::string_view file_path, js::Arena& arena, bool is_server, bool is_definition_file,
                       LineWriter write_dump_line);

  // Appends the pending statements to the module, in creation order, once
  // every top-level statement has been visited.
  void append_pending_statements(js::Program& program);

  // Hooks of the walk.
  void visit_statement(js::Statement*& slot);
  void visit_declaration(js::Statement*& slot);
  void visit_VariableDeclarator(js::VariableDeclarator& declarator);
  void visit_expression(js::Expression*& slot);
  void visit_ts_type(js::TSType*& slot) {
    if (!is_leaf_type(slot->kind)) Visitor::visit_ts_type(slot);  // keyword types: nothing to walk
  }
  void visit_function(js::Function& function);

  ReferenceIds reference_ids(uint32_t offset) const;
  std::string generated_name(std::string_view position_id) const;

 private:
  bool is_client_module() const { return validation_.file_type == FileType::Client; }

  // The module items of the table of top-level statements; false for the
  // statements that get the standard walk.
  bool visit_module_item(js::Statement*& slot);
  void visit_export_named(js::ExportNamedDeclaration& node);
  // Replaces `async function f() { "use server"; ... }` by its call stub when
  // building for the client; false when the function is no such function.
  bool replace_by_server_stub(js::Statement*& slot);
  // Replaces every function-expression value of the object's properties (the
  // async ones only when `async_only`) by a reference to its registration.
  void hoist_property_values(js::ObjectExpression& object, bool async_only);
  void print_binding_dump(const js::Function& function) const;

  // Appends the registration of a moved function expression; returns the
  // name that now refers to its value.
  std::string hoist_function_expression(js::FunctionExpression& function);
  // Appends a registration export (server side) or a client reference
  // (client modules) for a declared name; `type_only` for a type alias or
  // interface, which binds no value of its own.
  void emit_reference_export(std::string_view name, const ReferenceIds& ids, bool type_only);
  // Notes a top-level namespace that binds its name as a value.
  void note_namespace(const js::Statement& declaration, js::ExportNamedDeclaration* export_or_null);
  bool has_instantiated_namespace(std::string_view name) const;
  // Whether a statement that stays in the module binds `name` as a value.
  using ModuleBindingFlags = std::unordered_map<std::string_view, uint32_t>;
  bool kept_value_binds(std::string_view name, const ModuleBindingFlags& module_bindings) const;
  // Appends `export const N = registerServerReference(function, M, P);`, in
  // its string-named form when N is no identifier; returns the local name.
  std::string emit_registration(js::Expression* function, const ReferenceIds& ids);

  js::SemanticModel semantic_model_;
  ValidationResult validation_;
  std::vector<js::Statement*> pending_statements_;
  std::string_view file_name_;
  std::string_view file_path_;
  js::Arena& arena_;
  bool is_server_;
  bool is_definition_file_;  // a .d.ts source: ambient, so no function bodies
  LineWriter write_dump_line_;
  // Cleared while the parts of a variable declarator are walked; top-level
  // functions are registered only while it is set.
  bool declarator_flag_ = true;
  uint32_t statement_depth_ = 0;  // 0 while a top-level statement is met
  // A declarator's object initializer is walked twice; a function met in both
  // walks is registered once (a second export of the same name would make
  // the module invalid).
  std::unordered_set<const js::Function*> registered_functions_;
  // A name exported by several declarations (overloads, merged TypeScript
  // declarations) gets one client reference, for the same reason.
  std::unordered_set<std::string_view> client_reference_names_;
  // Names of replaced value declarations (functions, classes, enums,
  // `export import`): a client reference binds them in the output.
  std::unordered_set<std::string_view> replaced_value_names_;
  // Client references made for type-only declarations. One whose name a
  // kept value declaration also binds (`export type X` beside
  // `export const X`) is dropped before the statements are appended.
  std::vector<std::pair<std::string_view, js::Statement*>> type_only_references_;
  // Top-level namespaces of a client module whose code runs, so that each
  // binds its name as a value, with their export statement if exported.
  std::vector<std::pair<std::string_view, js::ExportNamedDeclaration*>> instantiated_namespaces_;
  std::unordered_set<std::string_view> instantiated_namespace_names_;
  // The name of a named default function or class that the default stub
  // replaced, or "".
  std::string_view replaced_default_name_;
};

}  // namespace rsc::transform
