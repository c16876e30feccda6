#pragma once
// Builders of the nodes the rewriter creates. Every node lives in the tree's
// arena and has an empty span; names and values are copied into the arena,
// so the caller's strings may go away. String literals carry no raw text:
// the printer quotes their value.

#include <initializer_list>
#include <string_view>

#include "js/ast/ast.h"

namespace rsc::transform {

js::IdentifierReference* make_reference(js::Arena& arena, std::string_view name);
js::StringLiteral* make_string(js::Arena& arena, std::string_view value);

// `callee(arguments...)`: a plain call without type arguments.
js::CallExpression* make_call(js::Arena& arena, std::string_view callee, std::initializer_list<js::Node*> arguments);

// `const name = init;`
js::VariableDeclaration* make_const(js::Arena& arena, std::string_view name, js::Expression* init);

// `export <declaration>`, a value export.
js::ExportNamedDeclaration* make_export(js::Arena& arena, js::Statement* declaration);

// `export { local as 'exported' };`, naming the export by a string.
js::ExportNamedDeclaration* make_export_as_string(js::Arena& arena, std::string_view local, std::string_view exported);

// `function name() {}`, or `function name();` without a body: no parameters.
js::FunctionDeclaration* make_stub_function(js::Arena& arena, std::string_view name, bool with_body);

// Turns an export statement into `export {};` in place.
void empty_export(js::ExportNamedDeclaration& node);

}  // namespace rsc::transform
