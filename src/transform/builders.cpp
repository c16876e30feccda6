/*
 * Builds small syntax-tree fragments in the caller's arena: references, strings, calls, const
 * declarations, exports and stub functions. Larger builders compose smaller ones;
 * make_export_as_string, for instance, starts from make_export without a declaration and adds a
 * specifier. No state is kept between calls, and the caller links the returned node into a tree.
 * The exception is empty_export, which resets a node that already exists.
 */
#include "transform/builders.h"

namespace rsc::transform {

using namespace js;

// new_node leaves every slot empty (null, false, the first enumerator), which
// is what a generated node wants unless it is set below.

IdentifierReference* make_reference(Arena& arena, std::string_view name) {
  auto* node = new_node<IdentifierReference>(arena, {});
  node->name = arena.copy_string(name);
  return node;
}

StringLiteral* make_string(Arena& arena, std::string_view value) {
  auto* node = new_node<StringLiteral>(arena, {});
  node->value = arena.copy_string(value);
  return node;
}

// Declares a name, where make_reference uses one; the tree has a separate node type for each role.
static BindingIdentifier* make_binding(Arena& arena, std::string_view name) {
  auto* node = new_node<BindingIdentifier>(arena, {});
  node->name = arena.copy_string(name);
  return node;
}

CallExpression* make_call(Arena& arena, std::string_view callee, std::initializer_list<Node*> arguments) {
  auto* call = new_node<CallExpression>(arena, {});
  // The callee becomes one identifier, so a dotted text such as "a.b" would be a single odd name,
  // not a member access.
  call->callee = make_reference(arena, callee);
  // The initializer list's own array ends with the caller's expression, so the pointers are put in
  // an arena vector. The argument nodes are linked, not cloned.
  call->arguments = ArenaVector<Node*>::from(arena, arguments);
  return call;
}

VariableDeclaration* make_const(Arena& arena, std::string_view name, Expression* init) {
  auto* declarator = new_node<VariableDeclarator>(arena, {});
  declarator->id = make_binding(arena, name);
  declarator->init_or_null = init;
  auto* declaration = new_node<VariableDeclaration>(arena, {});
  declaration->declaration_kind = VariableDeclarationKind::Const;
  declaration->declarations.push_back(arena, declarator);
  return declaration;
}

ExportNamedDeclaration* make_export(Arena& arena, Statement* declaration) {
  auto* node = new_node<ExportNamedDeclaration>(arena, {});
  node->declaration_or_null = declaration;
  return node;
}

ExportNamedDeclaration* make_export_as_string(Arena& arena, std::string_view local, std::string_view exported) {
  auto* specifier = new_node<ExportSpecifier>(arena, {});
  specifier->local = make_reference(arena, local);
  // A string literal allows names that are not identifiers: local "a" and exported "b-c" give
  // `export { a as 'b-c' };`.
  specifier->exported = make_string(arena, exported);
  ExportNamedDeclaration* node = make_export(arena, nullptr);
  node->specifiers.push_back(arena, specifier);
  return node;
}

FunctionDeclaration* make_stub_function(Arena& arena, std::string_view name, bool with_body) {
  auto* function = new_node<FunctionDeclaration>(arena, {});
  function->id_or_null = make_binding(arena, name);
  // Without a body the slot stays null, which marks a bare signature; an empty FunctionBody stands
  // for `{}`.
  if (with_body) function->body_or_null = new_node<FunctionBody>(arena, {});
  return function;
}

// Clearing fields instead of replacing the node keeps pointers to it, such as the program body's,
// valid.
void empty_export(ExportNamedDeclaration& node) {
  node.span = {};
  node.declaration_or_null = nullptr;
  node.specifiers = {};
  node.source_or_null = nullptr;
  node.attributes = {};
  // Reset together with the attributes, so the flag does not announce a clause that is gone.
  node.has_with_clause = false;
  node.export_kind = ImportOrExportKind::Value;
}

}  // namespace rsc::transform
