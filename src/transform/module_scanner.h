#pragma once
// The module scan of a validation: one walk over the module body that lists
// the imported module specifiers, takes imports of "client-only" and
// "server-only" as markers, and looks at every function for async-ness and a
// "use server" directive of its own.

#include <optional>
#include <vector>

#include "js/walk/visitor.h"
#include "transform/validation_result.h"

namespace rsc::transform {

class ModuleScanner : public js::Visitor<ModuleScanner> {
 public:
  explicit ModuleScanner(bool is_server) : is_server(is_server) {}

  // The findings. Flags only go from false to true; an error, once recorded, stays.
  std::vector<ImportInfo> imports;
  bool is_server;  // the caller's flag, read only by the classification
  bool use_client = false;
  bool use_server = false;
  bool has_async_function = false;
  std::optional<RSCError> error;

  // Overrides of the generic walk. Names, literals and keyword types hold
  // no import and no function.
  void visit_expression(js::Expression*& slot) {
    if (!is_leaf_expression(slot->kind)) Visitor::visit_expression(slot);
  }
  void visit_ts_type(js::TSType*& slot) {
    if (!is_leaf_type(slot->kind)) Visitor::visit_ts_type(slot);
  }
  void visit_ImportDeclaration(js::ImportDeclaration& node);
  void visit_function(js::Function& function);
  void visit_ArrowFunctionExpression(js::ArrowFunctionExpression& arrow);
  void visit_AccessorProperty(js::AccessorProperty&) {}  // its initializer is not looked at

 private:
  // Whether to walk into a function with this async flag and body prologue.
  bool enter_function(bool async, const js::FunctionBody* body_or_null);
};

}  // namespace rsc::transform
