#include "transform/module_scanner.h"

#include "transform/directives.h"

namespace rsc::transform {

void ModuleScanner::visit_ImportDeclaration(js::ImportDeclaration& node) {
  std::string_view specifier = node.source->value;
  if (specifier == "client-only") {
    use_client = true;
  } else if (specifier == "server-only") {
    use_server = true;
  }
  // Every declaration counts, side-effect and type-only imports included;
  // the imported bindings are of no interest.
  imports.push_back(ImportInfo{std::string(specifier)});
}

bool ModuleScanner::enter_function(bool async, const js::FunctionBody* body_or_null) {
  if (body_or_null != nullptr && has_directive(body_or_null->directives, kUseServer) && !async) {
    // A server action that is not async: nothing inside it is looked at.
    error = RSCError::ServerActionMustBeAsync;
    return false;
  }
  if (async) has_async_function = true;
  return true;
}

void ModuleScanner::visit_function(js::Function& function) {
  if (enter_function(function.async, function.body_or_null)) walk_function(function);
}

void ModuleScanner::visit_ArrowFunctionExpression(js::ArrowFunctionExpression& arrow) {
  if (enter_function(arrow.async, arrow.body)) walk_ArrowFunctionExpression(arrow);
}

}  // namespace rsc::transform
