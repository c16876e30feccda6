/*
 * Answers the parser's TypeScript hooks in a build that reads plain JavaScript: the speculative
 * ones report no match so that the caller carries on, while those entered on definite type syntax
 * raise a fatal error at the current token.
 */
#include "js/parser/parser_impl.h"
namespace rsc::js {
namespace { }
// Null comes back on both paths, so only the fatal error tells `x: T` from a plain `x`; without a
// colon no token is consumed.
TSTypeAnnotation* Parser::try_parse_type_annotation() { if (at(TokenKind::Colon)) fatal(token_span(), "TypeScript types are not supported yet"); return nullptr; }
TSTypeAnnotation* Parser::try_parse_return_type() { return try_parse_type_annotation(); }
TSTypeParameterDeclaration* Parser::try_parse_type_parameters() { if (at(TokenKind::Less)) fatal(token_span(), "TypeScript types are not supported yet"); return nullptr; }
// Stays silent on `<`, since in an expression such as `a < b` it is an ordinary comparison.
TSTypeParameterInstantiation* Parser::try_parse_type_arguments_in_expression() { return nullptr; }
TSTypeParameterInstantiation* Parser::parse_type_arguments() { fatal(token_span(), "TypeScript types are not supported yet"); return nullptr; }
TSType* Parser::parse_type() { fatal(token_span(), "TypeScript types are not supported yet"); return placeholder_expression(); }
Node* Parser::parse_type_name(bool) { fatal(token_span(), "TypeScript types are not supported yet"); return placeholder_expression(); }
TSIndexSignature* Parser::try_parse_index_signature(uint32_t, bool, bool) { return nullptr; }
Statement* Parser::try_parse_ts_declaration(uint32_t, bool) { return nullptr; }
bool Parser::at_ts_declaration_start() { return false; }
// `fatal` returns here, so an empty statement at the current token gives the caller a node rather
// than null.
Statement* Parser::parse_enum_declaration(uint32_t, bool, bool) { fatal(token_span(), "TypeScript is not supported yet"); return make<EmptyStatement>(token_.start); }
Statement* Parser::parse_interface_declaration(uint32_t, bool) { fatal(token_span(), "TypeScript is not supported yet"); return make<EmptyStatement>(token_.start); }
Statement* Parser::parse_abstract_class(uint32_t, ArenaVector<Decorator*>, bool) { fatal(token_span(), "TypeScript is not supported yet"); return make<EmptyStatement>(token_.start); }
Statement* Parser::parse_import_equals(uint32_t, BindingIdentifier*, ImportOrExportKind, bool) { fatal(token_span(), "TypeScript is not supported yet"); return make<EmptyStatement>(token_.start); }
Expression* Parser::parse_ts_type_assertion() { fatal(token_span(), "TypeScript is not supported yet"); return placeholder_expression(); }
}
