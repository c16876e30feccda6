// TypeScript types, type parameters and type arguments.
//
// Precedence, loosest first: function and constructor types, conditional
// types (`A extends B ? C : D`), unions, intersections, type operators
// (`keyof`, `unique`, `readonly`, `infer`), postfix array and indexed access
// types, primary types.

#include <string>

#include "js/lexer/byte_scan.h"
#include "js/parser/parser_impl.h"

namespace rsc::js {

namespace {

// Words that parse_primary_type reads as a type name or keyword type and no
// level above it treats otherwise (`keyof T`, `infer U`, `typeof x`, ...).
bool starts_plain_type_name(TokenKind kind) {
  return is_word(kind) && !is_reserved_word(kind) && kind != TokenKind::Keyof && kind != TokenKind::Unique &&
         kind != TokenKind::Readonly && kind != TokenKind::Infer;
}

// Words that name a keyword type unless a `.` follows.
bool is_keyword_type(TokenKind kind) {
  switch (kind) {
    case TokenKind::Any:
    case TokenKind::Unknown:
    case TokenKind::Number:
    case TokenKind::Object:
    case TokenKind::Boolean:
    case TokenKind::Bigint:
    case TokenKind::String:
    case TokenKind::Symbol:
    case TokenKind::Undefined:
    case TokenKind::Never: return true;
    default: return false;
  }
}

// A reserved word that starts no type. Where a type must stand, TypeScript's
// parser reads any word as a type name (`type A = default` names a type);
// where a list may end instead (an index type, a tuple element, a type
// argument), such a word ends it, and the list's closing token is missing.
bool is_reserved_non_type_word(TokenKind kind) {
  switch (kind) {
    case TokenKind::This:
    case TokenKind::Typeof:
    case TokenKind::Void:
    case TokenKind::Null:
    case TokenKind::New:
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Import:
    case TokenKind::Function: return false;
    default: return is_reserved_word(kind);
  }
}

// The operand `unique` takes. TypeScript's checker wants `symbol`; its
// parser takes any type, and code it reads with another keyword type there
// (`unique number`) is valid TypeScript to its parser's users, so only a type
// that is no keyword type is an error.
bool is_unique_operand(const Node* type) {
  switch (type->kind) {
    case Kind::TSSymbolKeyword:
    case Kind::TSAnyKeyword:
    case Kind::TSUnknownKeyword:
    case Kind::TSNumberKeyword:
    case Kind::TSObjectKeyword:
    case Kind::TSBooleanKeyword:
    case Kind::TSBigIntKeyword:
    case Kind::TSStringKeyword:
    case Kind::TSUndefinedKeyword:
    case Kind::TSNeverKeyword: return true;
    default: return false;
  }
}

// Whether a `?` right after a type of this kind is a postfix of the whole
// type: every kind but those whose last part is a type of its own.
bool takes_postfix_question(Kind kind) {
  switch (kind) {
    case Kind::TSUnionType:
    case Kind::TSIntersectionType:
    case Kind::TSTypeOperator:
    case Kind::TSInferType:
    case Kind::TSFunctionType:
    case Kind::TSConstructorType:
    case Kind::TSConditionalType:
    case Kind::TSTypePredicate: return false;
    default: return true;
  }
}

// `key: value`, not a method, accessor, shorthand or computed key.
bool is_key_colon_value(const ObjectProperty& property) {
  return !property.computed && !property.shorthand && !property.method && property.property_kind == PropertyKind::Init;
}

// How a tuple element counts in the order of its tuple, by TypeScript's
// reading: a rest element spreads an array type it spells out (`...T[]`);
// a variadic one (`...T`) spreads a type that only names and types tell
// apart, and the order rules pass over it.
enum class TupleElementKind { Required, Optional, Rest, Variadic };

// Whether a spread type spells out an array type, looking through
// parentheses and one-element tuples of a spread (`...[...T[]]`).
bool spells_out_an_array_type(const Node* type) {
  for (;;) {
    if (type->is<TSArrayType>()) return true;
    if (const auto* parenthesized = type->try_as<TSParenthesizedType>()) {
      type = parenthesized->type_annotation;
      continue;
    }
    const auto* tuple = type->try_as<TSTupleType>();
    if (tuple == nullptr || tuple->element_types.size() != 1) return false;
    const auto* rest = tuple->element_types[0]->try_as<TSRestType>();
    if (rest == nullptr) return false;
    type = rest->type_annotation;
    if (const auto* named = type->try_as<TSNamedTupleMember>()) type = named->element_type;
  }
}

TupleElementKind tuple_element_kind(const Node* element) {
  if (element->is<TSOptionalType>()) return TupleElementKind::Optional;
  if (const auto* named = element->try_as<TSNamedTupleMember>()) {
    return named->optional ? TupleElementKind::Optional : TupleElementKind::Required;
  }
  const auto* rest = element->try_as<TSRestType>();
  if (rest == nullptr) return TupleElementKind::Required;
  const Node* spread = rest->type_annotation;
  if (const auto* named = spread->try_as<TSNamedTupleMember>()) {
    if (named->optional) return TupleElementKind::Optional;
    spread = named->element_type;
  }
  return spells_out_an_array_type(spread) ? TupleElementKind::Rest : TupleElementKind::Variadic;
}

// TypeScript reserves `await` as a name at a module's top level, in types
// too; a function's signature and body, a namespace, and a class, type or
// enum member (but not its computed key) are no longer the top level.
bool await_is_reserved(const Parser::Context& context) {
  return context.await_is_operator && !context.in_function && !context.in_static_block &&
         !context.in_member_or_signature && !context.ambient;
}

}  // namespace

TSTypeAnnotation* Parser::parse_type_annotation_after_colon(uint32_t start_offset) {
  auto* annotation = make<TSTypeAnnotation>(start_offset);
  annotation->type_annotation = parse_type();
  return finish(annotation);
}

TSTypeAnnotation* Parser::try_parse_type_annotation() {
  if (!at(TokenKind::Colon)) return nullptr;
  uint32_t start_offset = token_.start;
  advance();
  return parse_type_annotation_after_colon(start_offset);
}

TSTypeAnnotation* Parser::try_parse_return_type() {
  if (!at(TokenKind::Colon)) return nullptr;
  uint32_t start_offset = token_.start;
  advance();
  auto* annotation = make<TSTypeAnnotation>(start_offset);
  annotation->type_annotation = parse_type_predicate_or_type();
  return finish(annotation);
}

// `x is T`, `asserts x`, `asserts x is T`, `this is T`, or a plain type.
// As in TypeScript, `asserts is T` names a parameter `asserts`; after
// `asserts` any word on the same line is the name (a reserved word one in
// error), and the `is` of an assertion may follow a line break.
TSType* Parser::parse_type_predicate_or_type() {
  uint32_t start_offset = token_.start;
  bool names_a_parameter = (is_word(token_.kind) && !is_reserved_word(token_.kind)) || at(TokenKind::This);
  bool is_predicate = false;
  if (names_a_parameter) {
    if (char byte = next_token_byte().byte; byte == 'i' || byte == '\0') {
      Token next = peek();
      is_predicate = next.kind == TokenKind::Is && !next.escaped && !next.newline_before;
    }
  }
  bool asserts = false;
  if (!is_predicate && at_contextual(TokenKind::Asserts)) {
    Token next = peek();
    asserts = !next.newline_before && is_word(next.kind);
  }
  if (!is_predicate && !asserts) return parse_type();
  auto* predicate = make<TSTypePredicate>(start_offset);
  predicate->asserts = asserts;
  if (asserts) advance();
  if (at(TokenKind::This)) {
    if (token_.escaped) error(token_span(), "Keywords cannot contain escape characters");
    auto* this_type = make<TSThisType>(token_.start);
    advance();
    predicate->parameter_name = finish(this_type);
  } else {
    check_predicate_parameter_name();
    predicate->parameter_name = make_identifier_name(token_);
    advance();
  }
  if (at_contextual(TokenKind::Is) && (asserts || !token_.newline_before)) {
    uint32_t annotation_start = token_.start;
    advance();
    predicate->type_annotation_or_null = parse_type_annotation_after_colon(annotation_start);
  }
  return finish(predicate);
}

// TypeScript's checker, where it visits the type, takes a type predicate as
// the return type of a function, method or call signature only: not of a
// constructor type, a construct signature or an accessor.
void Parser::reject_type_predicate(const TSTypeAnnotation* return_type_or_null) {
  if (return_type_or_null == nullptr || context_.in_import_type_arguments) return;
  if (return_type_or_null->type_annotation->is<TSTypePredicate>()) {
    error(return_type_or_null->type_annotation->span,
          "A type predicate is only allowed in return type position for functions and methods");
  }
}

// TypeScript's checker: a predicate narrows one argument, never the array
// a rest parameter collects (`(...x): x is T`). The rest parameter is the
// last one; another after it is an error already.
void Parser::reject_predicate_on_rest_parameter(const ArenaVector<FormalParameter*>& params,
                                                const TSTypeAnnotation* return_type_or_null) {
  if (return_type_or_null == nullptr || params.empty() || context_.in_import_type_arguments) return;
  const auto* predicate = return_type_or_null->type_annotation->try_as<TSTypePredicate>();
  const auto* rest = params.back()->pattern->try_as<RestElement>();
  if (predicate == nullptr || rest == nullptr) return;
  const auto* name = predicate->parameter_name->try_as<IdentifierName>();
  const auto* rest_name = rest->argument->try_as<BindingIdentifier>();
  if (name != nullptr && rest_name != nullptr && name->name == rest_name->name)
    error(name->span, "A type predicate cannot reference a rest parameter");
}

TSType* Parser::parse_type() {
  if (nesting_too_deep()) {
    return make<TSAnyKeyword>(token_.start);
  }
  // Nested types (in parentheses, type arguments, members, return types)
  // allow conditional types again.
  ContextScope scope(*this);
  context_.yield_is_operator = false;
  context_.no_conditional_types = false;
  context_.in_type = true;
  return parse_type_inner();
}

TSType* Parser::parse_type_inner() {
  uint32_t start_offset = token_.start;
  if (is_start_of_function_type()) return parse_function_type(start_offset, FunctionTypeKind::Function);
  if (at(TokenKind::New)) return parse_function_type(start_offset, FunctionTypeKind::Constructor);
  if (at_contextual(TokenKind::Abstract) && peek().kind == TokenKind::New) {
    advance();
    return parse_function_type(start_offset, FunctionTypeKind::AbstractConstructor);
  }
  TSType* check;
  if (starts_plain_type_name(token_.kind)) {
    // The usual type, a name, is read here without the union, intersection,
    // operator and primary levels on the way down (the guard stands in for
    // the operator level's: conditional types recurse through here).
    if (nesting_too_deep()) return make<TSAnyKeyword>(token_.start);
    TSType* name = parse_postfix_type_rest(parse_keyword_or_reference_type(), start_offset);
    check = parse_union_type(parse_intersection_type(name));
  } else {
    check = parse_union_type(nullptr);
  }
  if (context_.no_conditional_types || !at(TokenKind::Extends) || token_.newline_before) return check;
  auto* conditional = make<TSConditionalType>(start_offset);
  conditional->check_type = check;
  advance();
  {
    ContextScope scope(*this);
    context_.no_conditional_types = true;
    context_.in_conditional_extends = true;
    conditional->extends_type = parse_type_inner();
  }
  expect(TokenKind::Question);
  {
    ContextScope scope(*this);
    context_.no_conditional_types = false;
    conditional->true_type = parse_type_inner();
  }
  expect(TokenKind::Colon);
  {
    ContextScope scope(*this);
    context_.no_conditional_types = false;
    conditional->false_type = parse_type_inner();
  }
  return finish(conditional);
}

TSType* Parser::parse_union_type(TSType* first_or_null) {
  uint32_t start_offset = first_or_null ? first_or_null->span.start : token_.start;
  TSType* first = first_or_null;
  if (first == nullptr) {
    // A leading `|` is allowed.
    first = eat(TokenKind::Pipe) ? try_parse_unparenthesized_function_type_member(true) : nullptr;
    if (first == nullptr) first = parse_intersection_type(nullptr);
  }
  if (!at(TokenKind::Pipe)) return first;
  auto* union_type = make<TSUnionType>(start_offset);
  Scratch types(*this);
  types.push(first);
  while (eat(TokenKind::Pipe)) {
    TSType* member = try_parse_unparenthesized_function_type_member(true);
    types.push(member != nullptr ? member : parse_intersection_type(nullptr));
  }
  union_type->types = types.take<Node>();
  return finish(union_type);
}

TSType* Parser::parse_intersection_type(TSType* first_or_null) {
  uint32_t start_offset = first_or_null ? first_or_null->span.start : token_.start;
  TSType* first = first_or_null;
  if (first == nullptr) {
    first = eat(TokenKind::Amp) ? try_parse_unparenthesized_function_type_member(false) : nullptr;
    if (first == nullptr) first = parse_type_operator();
  }
  if (!at(TokenKind::Amp)) return first;
  auto* intersection = make<TSIntersectionType>(start_offset);
  Scratch types(*this);
  types.push(first);
  while (eat(TokenKind::Amp)) {
    TSType* member = try_parse_unparenthesized_function_type_member(false);
    types.push(member != nullptr ? member : parse_type_operator());
  }
  intersection->types = types.take<Node>();
  return finish(intersection);
}

// After a union's or an intersection's `|` or `&` (a leading one too),
// TypeScript reads a function or constructor type as the member, which it
// wants in parentheses (TS1385 to TS1388): `x | () => y`, `| new () => x`,
// `& (a) => b`; its return type takes the rest of the type. Null when no
// such type starts here.
TSType* Parser::try_parse_unparenthesized_function_type_member(bool in_union) {
  uint32_t start_offset = token_.start;
  FunctionTypeKind kind;
  if (is_start_of_function_type()) {
    kind = FunctionTypeKind::Function;
  } else if (at(TokenKind::New)) {
    kind = FunctionTypeKind::Constructor;
  } else if (at_contextual(TokenKind::Abstract) && peek().kind == TokenKind::New) {
    kind = FunctionTypeKind::AbstractConstructor;
    advance();
  } else {
    return nullptr;
  }
  TSType* type = parse_function_type(start_offset, kind);
  error(type->span, concat({kind == FunctionTypeKind::Function ? "Function" : "Constructor",
                            " type notation must be parenthesized when used in ",
                            in_union ? "a union" : "an intersection", " type"}));
  return type;
}

TSType* Parser::parse_type_operator() {
  if (nesting_too_deep()) {
    return make<TSAnyKeyword>(token_.start);
  }
  uint32_t start_offset = token_.start;
  TSTypeOperatorKind op;
  if (at_contextual(TokenKind::Keyof)) {
    op = TSTypeOperatorKind::Keyof;
  } else if (at_contextual(TokenKind::Unique)) {
    op = TSTypeOperatorKind::Unique;
  } else if (at_contextual(TokenKind::Readonly)) {
    op = TSTypeOperatorKind::Readonly;
  } else if (at_contextual(TokenKind::Infer)) {
    Token next = peek();
    if (is_word(next.kind)) {
      // An `infer` declares a type parameter of the conditional type whose
      // `extends` clause holds it, however deeply.
      if (!context_.in_conditional_extends) {
        error({start_offset, next.end},
              "'infer' declarations are only permitted in the 'extends' clause of a conditional type");
      }
      auto* infer = make<TSInferType>(start_offset);
      advance();
      auto* parameter = make<TSTypeParameter>(token_.start);
      parameter->name = parse_type_declaration_name(false);
      if (at(TokenKind::Extends)) {
        // `infer U extends C ? X : Y` inside a conditional's extends clause
        // keeps `extends C` as the conditional only when nothing else fits.
        // Unlike a conditional's `extends`, the constraint may follow a line
        // break (`infer U\nextends C`), as TypeScript reads it.
        State state = save_state();
        advance();
        TSType* constraint;
        {
          ContextScope scope(*this);
          context_.no_conditional_types = true;
          constraint = parse_type_inner();
        }
        if (stopped() || (!context_.no_conditional_types && at(TokenKind::Question))) {
          restore_state(state);
        } else {
          parameter->constraint_or_null = constraint;
        }
      }
      infer->type_parameter = finish(parameter);
      return finish(infer);
    }
    // As in TypeScript, `infer` in a type is always the operator.
    error({next.start, next.end}, "Expected a type parameter name after 'infer'");
    return parse_postfix_type();
  } else {
    return parse_postfix_type();
  }
  // In a type, `keyof`, `unique` and `readonly` are always operators and need
  // an operand (`type A = keyof;` is an error, as TypeScript reads it).
  auto* type_operator = make<TSTypeOperator>(start_offset);
  type_operator->operator_ = op;
  advance();
  type_operator->type_annotation = parse_type_operator();
  if (op == TSTypeOperatorKind::Unique && !is_unique_operand(type_operator->type_annotation)) {
    error(type_operator->type_annotation->span, "Expected 'symbol' after 'unique'");
  }
  // TypeScript's checker holds `readonly` to its operands where it visits a
  // type (not in an import type's type arguments).
  if (op == TSTypeOperatorKind::Readonly && !context_.in_import_type_arguments &&
      !type_operator->type_annotation->is<TSArrayType>() && !type_operator->type_annotation->is<TSTupleType>()) {
    error(type_operator->type_annotation->span,
          "'readonly' type modifier is only permitted on array and tuple literal types");
  }
  return finish(type_operator);
}

TSType* Parser::parse_postfix_type() {
  uint32_t start_offset = token_.start;
  return parse_postfix_type_rest(parse_primary_type(), start_offset);
}

TSType* Parser::parse_postfix_type_rest(TSType* type, uint32_t start_offset) {
  while (!token_.newline_before && !stopped()) {
    // A `?` before what starts no type is JSDoc's `T?` to TypeScript
    // (`x as T ? +a : b` is no conditional), except on a whole tuple
    // element, which it makes optional (parse_tuple_element_type).
    if (at(TokenKind::Bang) ||
        (at(TokenKind::Question) && start_offset != context_.tuple_element_start && !question_is_followed_by_type())) {
      type = parse_jsdoc_postfix_type(type, start_offset);
      continue;
    }
    if (!at(TokenKind::LeftBracket)) break;
    advance();
    if (at(TokenKind::RightBracket)) {
      advance();
      auto* array = make<TSArrayType>(start_offset);
      array->element_type = type;
      type = finish(array);
      continue;
    }
    auto* indexed = make<TSIndexedAccessType>(start_offset);
    indexed->object_type = type;
    if (is_reserved_non_type_word(token_.kind)) error(token_span(), "Expected `]` or an index type");
    indexed->index_type = parse_type();
    expect(TokenKind::RightBracket);
    type = finish(indexed);
  }
  return type;
}

TSLiteralType* Parser::parse_literal_type() {
  auto* literal = make<TSLiteralType>(token_.start);
  if (at(TokenKind::Minus)) {
    auto* unary = make<UnaryExpression>(token_.start);
    unary->operator_ = UnaryOperator::Minus;
    advance();
    if (!at(TokenKind::NumericLiteral) && !at(TokenKind::BigIntLiteral)) {
      fatal(token_span(), "Expected a number after `-` in a literal type");
      return literal;
    }
    unary->argument = parse_numeric_literal();
    literal->literal = finish(unary);
  } else {
    literal->literal = parse_primary_expression();
  }
  return finish(literal);
}

TSType* Parser::parse_primary_type() {
  uint32_t start_offset = token_.start;
  switch (token_.kind) {
    case TokenKind::StringLiteral:
    case TokenKind::NumericLiteral:
    case TokenKind::BigIntLiteral:
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Minus: return parse_literal_type();
    case TokenKind::NoSubstitutionTemplate: return parse_literal_type();
    case TokenKind::TemplateHead: return parse_template_literal_type();
    case TokenKind::Null: {
      auto* type = make<TSNullKeyword>(start_offset);
      advance();
      return finish(type);
    }
    case TokenKind::Void: {
      auto* type = make<TSVoidKeyword>(start_offset);
      advance();
      return finish(type);
    }
    case TokenKind::This: {
      if (token_.escaped) error(token_span(), "Keywords cannot contain escape characters");
      auto* type = make<TSThisType>(start_offset);
      advance();
      return finish(type);
    }
    case TokenKind::Typeof:
      if (peek().kind == TokenKind::Import) {
        advance();
        return parse_import_type(start_offset);
      }
      return parse_type_query();
    case TokenKind::Import: return parse_import_type(std::nullopt);
    case TokenKind::LeftBracket: return parse_tuple_type();
    case TokenKind::LeftBrace: return parse_type_literal_or_mapped_type();
    case TokenKind::LeftParen: {
      auto* parenthesized = make<TSParenthesizedType>(start_offset);
      advance();
      parenthesized->type_annotation = parse_type();
      expect(TokenKind::RightParen);
      return finish(parenthesized);
    }
    case TokenKind::Bang: return parse_jsdoc_non_null_prefix_type();
    case TokenKind::Question:
    case TokenKind::Star: {
      // JSDoc `?` and `*` types are not TypeScript syntax.
      fatal(token_span(), "Type expected");
      return make<TSAnyKeyword>(start_offset);
    }
    default:
      if (is_word(token_.kind)) return parse_keyword_or_reference_type();
      fatal(token_span(), "Type expected", "a type is expected here");
      return make<TSAnyKeyword>(start_offset);
  }
}

// JSDoc's `!T`, `T!` and `T?` are types to TypeScript's parser, so they end
// no type and leave its reading of type arguments as it is (`f<T!>(x)` is a
// call); its checker rejects them wherever it visits the type, which is
// everywhere but in an import type's type arguments.
void Parser::reject_jsdoc_type_mark(std::string_view where) {
  if (!context_.in_import_type_arguments && !jsdoc_type_mark_reported_) {
    jsdoc_type_mark_reported_ = true;
    error(token_span(), concat({"'", source_.substr(token_.start, 1), "' at the ", where,
                                " of a type is not valid TypeScript syntax"}));
  }
  advance();
}

// `T!` or `T?`, at the current `!` or `?`.
TSType* Parser::parse_jsdoc_postfix_type(TSType* type, uint32_t start_offset) {
  auto* jsdoc = make<TSJSDocNullabilityType>(start_offset);
  jsdoc->type_annotation = type;
  jsdoc->non_null = at(TokenKind::Bang);
  jsdoc->postfix = true;
  reject_jsdoc_type_mark("end");
  return finish(jsdoc);
}

// `!T`: the `!` takes the primary type after it, as in TypeScript.
TSType* Parser::parse_jsdoc_non_null_prefix_type() {
  auto* jsdoc = make<TSJSDocNullabilityType>(token_.start);
  jsdoc->non_null = true;
  reject_jsdoc_type_mark("start");
  jsdoc->type_annotation = nesting_too_deep() ? make<TSAnyKeyword>(token_.start) : parse_primary_type();
  return finish(jsdoc);
}

namespace {

// The tokens that start a type to TypeScript's parser, but for `(` and `-`,
// which depend on the token after them.
bool starts_type_by_itself(TokenKind kind) {
  switch (kind) {
    case TokenKind::StringLiteral:
    case TokenKind::NumericLiteral:
    case TokenKind::BigIntLiteral:
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateHead:
    case TokenKind::LeftBrace:
    case TokenKind::LeftBracket:
    case TokenKind::Less:
    case TokenKind::Pipe:
    case TokenKind::Amp:
    case TokenKind::Star:
    case TokenKind::Question:
    case TokenKind::Bang:
    case TokenKind::Ellipsis: return true;
    default: return is_word(kind) && !is_reserved_non_type_word(kind);
  }
}

}  // namespace

// Whether the token after the current `?` starts a type, as TypeScript's
// isStartOfType has it: then the `?` is the next production's (a
// conditional's), not a JSDoc postfix. After `(` a type or a parameter may
// start (`(a, b) => c`, `(...x) => c`, `()`).
bool Parser::question_is_followed_by_type() {
  Token next = peek();
  if (next.kind != TokenKind::LeftParen && next.kind != TokenKind::Minus) return starts_type_by_itself(next.kind);
  State state = save_state();
  advance();
  bool in_parentheses = false;
  while (at(TokenKind::LeftParen) && !stopped()) {
    in_parentheses = true;
    advance();
  }
  bool result;
  if (at(TokenKind::Minus)) {
    TokenKind after = peek().kind;
    result = after == TokenKind::NumericLiteral || after == TokenKind::BigIntLiteral;
  } else {
    result = starts_type_by_itself(token_.kind) ||
             (in_parentheses &&
              (at(TokenKind::RightParen) || at(TokenKind::PrivateName) || at(TokenKind::At) || at(TokenKind::Const) ||
               at(TokenKind::Default) || at(TokenKind::Export) || at(TokenKind::In)));
  }
  restore_state(state);
  return result;
}

TSType* Parser::parse_keyword_or_reference_type() {
  uint32_t start_offset = token_.start;
  // Only a keyword type's word needs the peek for a `.` (`string.x` names a
  // type in a namespace).
  if (is_keyword_type(token_.kind) && !token_.escaped && !next_token_is(TokenKind::Dot, '.')) {
    Node* keyword = nullptr;
    switch (token_.kind) {
      case TokenKind::Any: keyword = make<TSAnyKeyword>(start_offset); break;
      case TokenKind::Unknown: keyword = make<TSUnknownKeyword>(start_offset); break;
      case TokenKind::Number: keyword = make<TSNumberKeyword>(start_offset); break;
      case TokenKind::Object: keyword = make<TSObjectKeyword>(start_offset); break;
      case TokenKind::Boolean: keyword = make<TSBooleanKeyword>(start_offset); break;
      case TokenKind::Bigint: keyword = make<TSBigIntKeyword>(start_offset); break;
      case TokenKind::String: keyword = make<TSStringKeyword>(start_offset); break;
      case TokenKind::Symbol: keyword = make<TSSymbolKeyword>(start_offset); break;
      case TokenKind::Undefined: keyword = make<TSUndefinedKeyword>(start_offset); break;
      default: keyword = make<TSNeverKeyword>(start_offset); break;  // `never`, the last of is_keyword_type
    }
    advance();
    return finish(keyword);
  }
  return parse_type_reference();
}

// A reserved word names no parameter (`this` is a type of its own).
void Parser::check_predicate_parameter_name() {
  if (is_reserved_word(token_.kind)) {
    error(token_span(),
          concat({"Identifier expected. '", token_.value, "' is a reserved word that cannot be used here"}));
  }
  check_word_as_type_name();
}

// Modules are strict code: a word reserved there names no type, and no
// parameter in a type predicate, either (outside ambient code), and `await`
// none at the top level.
void Parser::check_word_as_type_name() {
  if (is_strict_reserved_word(token_.kind) && !at(TokenKind::Await) && !context_.ambient) {
    error(token_span(), concat({"'", token_.value, "' is a reserved word in strict mode"}));
  }
  if (at(TokenKind::Await) && await_is_reserved(context_)) {
    error(token_span(), "'await' is a reserved word at the top level of a module");
  }
}

Node* Parser::parse_type_name() {
  uint32_t start_offset = token_.start;
  if (!is_word(token_.kind)) {
    fatal(token_span(), "Expected a type name");
    return placeholder_expression();
  }
  check_word_as_type_name();
  auto* identifier = make<IdentifierReference>(start_offset);
  identifier->name = token_.value;
  advance();
  Node* name = finish(identifier);
  while (at(TokenKind::Dot)) {
    advance();
    if (!is_word(token_.kind)) {
      fatal(token_span(), "Expected a name after `.`");
      break;
    }
    auto* qualified = make<TSQualifiedName>(start_offset);
    qualified->left = name;
    qualified->right = make_identifier_name(token_);
    advance();
    name = finish(qualified);
  }
  return name;
}

TSType* Parser::parse_type_reference() {
  uint32_t start_offset = token_.start;
  auto* reference = make<TSTypeReference>(start_offset);
  reference->type_name = parse_type_name();
  if ((at(TokenKind::Less) || at(TokenKind::ShiftLeft)) && !token_.newline_before)
    reference->type_arguments_or_null = parse_type_arguments_list(TypeArgumentsIn::Type);
  return finish(reference);
}

TSType* Parser::parse_type_query() {
  auto* query = make<TSTypeQuery>(token_.start);
  advance();
  uint32_t name_start = token_.start;
  if (at(TokenKind::This)) {
    auto* this_type = make<TSThisType>(token_.start);
    advance();
    Node* name = finish(this_type);
    while (eat(TokenKind::Dot)) {
      auto* qualified = make<TSQualifiedName>(name_start);
      qualified->left = name;
      qualified->right = make_identifier_name(token_);
      if (!is_word(token_.kind) && !at(TokenKind::PrivateName)) unexpected();
      advance();
      name = finish(qualified);
    }
    query->expr_name = name;
  } else {
    query->expr_name = parse_type_name();
  }
  // Unlike a type reference's, a query's arguments never open with `<<`
  // (TypeScript splits none here: `typeof f<<T>() => T>` is an error).
  if (at(TokenKind::Less) && !token_.newline_before)
    query->type_arguments_or_null = parse_type_arguments_list(TypeArgumentsIn::Type);
  return finish(query);
}

TSType* Parser::parse_import_type(std::optional<uint32_t> typeof_start) {
  uint32_t start_offset = token_.start;
  auto* import = make<TSImportType>(start_offset);
  expect(TokenKind::Import);
  expect(TokenKind::LeftParen);
  import->argument = parse_type();
  auto* literal = import->argument->try_as<TSLiteralType>();
  if (literal == nullptr || !literal->literal->is<StringLiteral>()) {
    error(import->argument->span, "The argument of an import type must be a string literal");
  }
  // After a comma only the options may follow, and no comma after them.
  if (eat(TokenKind::Comma)) {
    if (at(TokenKind::LeftBrace)) {
      import->options_or_null = parse_object_expression();
      check_import_type_options(*import->options_or_null->as<ObjectExpression>());
    } else {
      expect(TokenKind::LeftBrace);
    }
  }
  expect(TokenKind::RightParen);
  if (eat(TokenKind::Dot)) {
    uint32_t qualifier_start = token_.start;
    if (!is_word(token_.kind)) unexpected();
    if (at(TokenKind::Await) && await_is_reserved(context_)) {
      error(token_span(), "'await' is a reserved word at the top level of a module");
    }
    Node* qualifier = make_identifier_name(token_);
    advance();
    while (eat(TokenKind::Dot)) {
      auto* qualified = make<TSQualifiedName>(qualifier_start);
      qualified->left = qualifier;
      qualified->right = make_identifier_name(token_);
      if (!is_word(token_.kind)) unexpected();
      advance();
      qualifier = finish(qualified);
    }
    import->qualifier_or_null = qualifier;
  }
  if ((at(TokenKind::Less) || at(TokenKind::ShiftLeft)) && !token_.newline_before) {
    ContextScope scope(*this);
    context_.in_import_type_arguments = true;
    import->type_arguments_or_null = parse_type_arguments_list(TypeArgumentsIn::ImportType);
  }
  finish(import);
  if (!typeof_start) return import;
  auto* query = new_node<TSTypeQuery>(arena_, {*typeof_start, previous_end_});
  query->expr_name = import;
  return query;
}

// The options of an import type are one `with` (or the older `assert`)
// property whose value holds attributes, each a name or string, a colon and
// a value. TypeScript's checker, where it visits the type, wants exactly one
// attribute. It also wants a key written as a string to be
// 'resolution-mode', and such a value 'import' or 'require', but code it
// reads with others there is valid TypeScript to its parser's users.
void Parser::check_import_type_options(const ObjectExpression& options) {
  const auto* property = options.properties.size() == 1 ? options.properties[0]->try_as<ObjectProperty>() : nullptr;
  const auto* key = property && is_key_colon_value(*property) ? property->key->try_as<IdentifierName>() : nullptr;
  // An escaped keyword's span is longer than its name.
  bool keyword = key != nullptr && (key->name == "with" || key->name == "assert") &&
                 key->span.end - key->span.start == key->name.size();
  const auto* attributes = keyword ? property->value->try_as<ObjectExpression>() : nullptr;
  if (attributes == nullptr) {
    error(options.span, "The options of an import type must be `{ with: { ... } }`");
    return;
  }
  for (const Node* attribute : attributes->properties) {
    const auto* entry = attribute->try_as<ObjectProperty>();
    if (entry == nullptr || !is_key_colon_value(*entry) ||
        !(entry->key->is<IdentifierName>() || entry->key->is<StringLiteral>())) {
      error(attribute->span, "An import attribute is a name or string, a colon and a value");
      return;
    }
  }
  if (!context_.in_import_type_arguments && attributes->properties.size() != 1) {
    error(attributes->span, "An import type's attributes have exactly one key, 'resolution-mode'");
  }
}

TSType* Parser::parse_tuple_type() {
  auto* tuple = make<TSTupleType>(token_.start);
  advance();
  Scratch elements(*this);
  while (!at(TokenKind::RightBracket) && !at(TokenKind::EndOfFile)) {
    uint32_t element_start = token_.start;
    if (is_reserved_non_type_word(token_.kind)) error(token_span(), "Type expected");
    bool rest = eat(TokenKind::Ellipsis);
    TSType* element = nullptr;
    // `name: T`, `name?: T` (named members).
    if (is_word(token_.kind)) {
      Token next = peek();
      bool named = next.kind == TokenKind::Colon;
      if (!named && next.kind == TokenKind::Question) {
        State state = save_state();
        advance();
        advance();
        named = at(TokenKind::Colon);
        restore_state(state);
      }
      if (named) {
        auto* member = make<TSNamedTupleMember>(rest ? token_.start : element_start);
        member->label = make_identifier_name(token_);
        advance();
        if (eat(TokenKind::Question)) member->optional = true;
        expect(TokenKind::Colon);
        // A `?` or `...` on the type rather than the name reads, and is an
        // error of its own (check_tuple_elements).
        member->element_type = parse_tuple_element_type();
        element = finish(member);
      }
    }
    if (element == nullptr) element = rest ? parse_type() : parse_tuple_element_type();
    if (rest) {
      auto* rest_type = make<TSRestType>(element_start);
      rest_type->type_annotation = element;
      element = finish(rest_type);
    }
    elements.push(element);
    if (!at(TokenKind::RightBracket)) expect(TokenKind::Comma);
  }
  tuple->element_types = elements.take<Node>();
  expect(TokenKind::RightBracket);
  if (!context_.in_import_type_arguments) check_tuple_elements(*tuple);
  return finish(tuple);
}

// `...T`, or `T` with an optional `?`: a tuple element without a name, or
// the type of a named one.
TSType* Parser::parse_tuple_element_type() {
  uint32_t start_offset = token_.start;
  if (eat(TokenKind::Ellipsis)) {
    auto* rest = make<TSRestType>(start_offset);
    rest->type_annotation = parse_type();
    return finish(rest);
  }
  bool leading_operator = at(TokenKind::Pipe) || at(TokenKind::Amp);
  TSType* type;
  {
    ContextScope scope(*this);
    context_.tuple_element_start = start_offset;
    type = parse_type();
  }
  if (!at(TokenKind::Question) || token_.newline_before) return type;
  // TypeScript reads a `?` after a type as a postfix of the innermost type
  // that ends there (`keyof x?` is `keyof (x?)`, `| x?` a union of `x?`);
  // only on the whole element does it make the element optional.
  if (leading_operator || !takes_postfix_question(type->kind)) {
    error(token_span(), "'?' at the end of a type is not valid TypeScript syntax");
  }
  auto* optional = make<TSOptionalType>(start_offset);
  optional->type_annotation = type;
  advance();
  return finish(optional);
}

// The order of a tuple's elements and the modifiers of its named members,
// which TypeScript's checker holds to wherever it visits a type: no required
// element after an optional one, nothing optional after a rest element, one
// rest element at most.
void Parser::check_tuple_elements(const TSTupleType& tuple) {
  bool seen_optional = false;
  bool seen_rest = false;
  for (const Node* element : tuple.element_types) {
    const auto* rest = element->try_as<TSRestType>();
    const auto* named = (rest ? rest->type_annotation : element)->try_as<TSNamedTupleMember>();
    if (named != nullptr) {
      if (rest != nullptr && named->optional) {
        error(element->span, "A tuple member cannot be both optional and rest");
        return;
      }
      if (named->element_type->is<TSOptionalType>()) {
        error(named->element_type->span,
              "A labeled tuple element is optional with a `?` after its name, before the colon, not after its type");
        return;
      }
      if (named->element_type->is<TSRestType>()) {
        error(named->element_type->span,
              "A labeled tuple element is rest with a `...` before its name, not before its type");
        return;
      }
    }
    switch (tuple_element_kind(element)) {
      case TupleElementKind::Required:
        if (seen_optional) {
          error(element->span, "A required element cannot follow an optional element");
          return;
        }
        break;
      case TupleElementKind::Optional:
        if (seen_rest) {
          error(element->span, "An optional element cannot follow a rest element");
          return;
        }
        seen_optional = true;
        break;
      case TupleElementKind::Rest:
        if (seen_rest) {
          error(element->span, "A rest element cannot follow another rest element");
          return;
        }
        seen_rest = true;
        break;
      case TupleElementKind::Variadic: break;
    }
  }
}

TSType* Parser::parse_template_literal_type() {
  auto* type = make<TSTemplateLiteralType>(token_.start);
  Scratch quasis(*this);
  std::vector<Node*> types;
  quasis.push(make_template_element(token_, false));
  advance();
  while (!stopped()) {
    types.push_back(parse_type());
    if (!at(TokenKind::RightBrace)) {
      fatal(token_span(), "Expected `}` in a template literal type");
      break;
    }
    take_token(lexer_.rescan_template_continuation(token_));
    if (!at(TokenKind::TemplateMiddle) && !at(TokenKind::TemplateTail)) break;
    quasis.push(make_template_element(token_, false));
    bool done = at(TokenKind::TemplateTail);
    advance();
    if (done) break;
  }
  type->quasis = quasis.take<TemplateElement>();
  type->types = ArenaVector<TSType*>::from(arena_, types);
  return finish(type);
}

// Whether `(` or `<` here starts a function type rather than a
// parenthesized type.
bool Parser::is_start_of_function_type() {
  if (at(TokenKind::Less)) return true;
  if (!at(TokenKind::LeftParen)) return false;
  State state = save_state();
  advance();
  bool result = false;
  if (at(TokenKind::RightParen) || at(TokenKind::Ellipsis)) {
    result = true;
  } else if (skip_parameter_start()) {
    if (at(TokenKind::Colon) || at(TokenKind::Comma) || at(TokenKind::Question) || at(TokenKind::Equal)) {
      result = true;
    } else if (at(TokenKind::RightParen)) {
      advance();
      result = at(TokenKind::Arrow);
    }
  }
  restore_state(state);
  return result;
}

bool Parser::skip_parameter_start() {
  while (is_word(token_.kind) &&
         (at(TokenKind::Public) || at(TokenKind::Private) || at(TokenKind::Protected) || at(TokenKind::Readonly))) {
    Token next = peek();
    if (!is_word(next.kind) && next.kind != TokenKind::LeftBrace && next.kind != TokenKind::LeftBracket) break;
    advance();
  }
  if (is_word(token_.kind) || at(TokenKind::This)) {
    advance();
    return true;
  }
  if (at(TokenKind::LeftBracket) || at(TokenKind::LeftBrace)) {
    // Skip a balanced binding pattern.
    int depth = 0;
    do {
      if (at(TokenKind::LeftBracket) || at(TokenKind::LeftBrace)) ++depth;
      if (at(TokenKind::RightBracket) || at(TokenKind::RightBrace)) --depth;
      advance();
    } while (depth > 0 && !at(TokenKind::EndOfFile));
    return depth == 0;
  }
  return false;
}

TSType* Parser::parse_function_type(uint32_t start_offset, FunctionTypeKind kind) {
  bool is_constructor = kind != FunctionTypeKind::Function;
  if (is_constructor) expect(TokenKind::New);
  TSTypeParameterDeclaration* type_parameters =
      try_parse_type_parameters(TypeParametersOf::Function, await_is_keyword());
  TSThisParameter* this_param = nullptr;
  ArenaVector<FormalParameter*> params;
  {
    ContextScope scope(*this);
    context_.no_conditional_types = false;
    parse_formal_parameters(&params, &this_param, false);
  }
  reject_parameter_decorators(params);
  uint32_t arrow_start = token_.start;
  expect(TokenKind::Arrow);
  auto* return_type = make<TSTypeAnnotation>(arrow_start);
  {
    ContextScope scope(*this);
    return_type->type_annotation = parse_type_predicate_or_type();
  }
  finish(return_type);
  if (is_constructor)
    reject_type_predicate(return_type);
  else
    reject_predicate_on_rest_parameter(params, return_type);
  if (is_constructor) {
    auto* type = make<TSConstructorType>(start_offset);
    type->abstract = kind == FunctionTypeKind::AbstractConstructor;
    type->type_parameters_or_null = type_parameters;
    type->params = params;
    type->return_type = return_type;
    return finish(type);
  }
  auto* type = make<TSFunctionType>(start_offset);
  type->type_parameters_or_null = type_parameters;
  type->this_param_or_null = this_param;
  type->params = params;
  type->return_type = return_type;
  return finish(type);
}

TSType* Parser::parse_type_literal_or_mapped_type() {
  uint32_t start_offset = token_.start;
  // `{ [K in T]: V }`, `{ readonly [K in T]: V }`, `{ -readonly [K in T]-?: V }`.
  State state = save_state();
  advance();
  if (at(TokenKind::Plus) || at(TokenKind::Minus)) advance();
  if (at_contextual(TokenKind::Readonly)) advance();
  bool is_mapped = false;
  if (at(TokenKind::LeftBracket)) {
    advance();
    if (is_word(token_.kind)) {
      advance();
      is_mapped = at(TokenKind::In);
    }
  }
  restore_state(state);
  if (is_mapped) return parse_mapped_type(start_offset);

  auto* literal = make<TSTypeLiteral>(start_offset);
  advance();
  Scratch members(*this);
  while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
    members.push(parse_type_member());
    parse_type_member_terminator();
  }
  literal->members = members.take<Node>();
  expect(TokenKind::RightBrace);
  return finish(literal);
}

TSType* Parser::parse_mapped_type(uint32_t start_offset) {
  auto* mapped = make<TSMappedType>(start_offset);
  expect(TokenKind::LeftBrace);
  if (at(TokenKind::Plus) || at(TokenKind::Minus)) {
    mapped->readonly = at(TokenKind::Plus) ? TSMappedTypeModifier::Plus : TSMappedTypeModifier::Minus;
    advance();
    expect_contextual(TokenKind::Readonly);
  } else if (at_contextual(TokenKind::Readonly)) {
    mapped->readonly = TSMappedTypeModifier::True;
    advance();
  }
  expect(TokenKind::LeftBracket);
  auto* parameter = make<TSTypeParameter>(token_.start);
  parameter->name = parse_type_declaration_name(false);
  expect(TokenKind::In);
  parameter->constraint_or_null = parse_type();
  mapped->type_parameter = finish(parameter);
  if (at_contextual(TokenKind::As)) {
    advance();
    mapped->name_type_or_null = parse_type();
  }
  expect(TokenKind::RightBracket);
  if (at(TokenKind::Plus) || at(TokenKind::Minus)) {
    mapped->optional = at(TokenKind::Plus) ? TSMappedTypeModifier::Plus : TSMappedTypeModifier::Minus;
    advance();
    expect(TokenKind::Question);
  } else if (eat(TokenKind::Question)) {
    mapped->optional = TSMappedTypeModifier::True;
  }
  if (eat(TokenKind::Colon)) mapped->type_annotation_or_null = parse_type();
  if (!eat(TokenKind::Semicolon)) eat(TokenKind::Comma);
  expect(TokenKind::RightBrace);
  return finish(mapped);
}

void Parser::parse_type_member_terminator() {
  if (eat(TokenKind::Semicolon) || eat(TokenKind::Comma)) return;
  if (at(TokenKind::RightBrace) || token_.newline_before) return;
  if (!stopped()) fatal(token_span(), "Expected `;` or `,` between type members");
}

TSIndexSignature* Parser::try_parse_index_signature(uint32_t start_offset, bool readonly, bool is_static) {
  // `[name: T]: U`; a computed member name otherwise.
  if (!at(TokenKind::LeftBracket)) return nullptr;
  // A written string or number literal type as the key: alone, or in a union
  // with no `string` or `number` beside it to take it in; a boolean or bigint
  // literal type is never a key. What a type reference names is left to a
  // checker.
  auto is_literal_key_type = [](TSType* type) {
    auto bare = [](TSType* t) {
      while (auto* parenthesized = t->try_as<TSParenthesizedType>()) t = parenthesized->type_annotation;
      return t;
    };
    auto literal_kind = [](TSType* t) -> char {
      auto* literal = t->try_as<TSLiteralType>();
      Expression* value = literal == nullptr ? nullptr : literal->literal;
      if (auto* unary = value == nullptr ? nullptr : value->try_as<UnaryExpression>()) value = unary->argument;
      if (value == nullptr) return 0;
      if (value->is<StringLiteral>() || value->is<TemplateLiteral>()) return 's';
      if (value->is<BooleanLiteral>() || value->is<BigIntLiteral>()) return 'b';
      return value->is<NumericLiteral>() ? 'n' : 0;
    };
    type = bare(type);
    auto* union_type = type->try_as<TSUnionType>();
    if (union_type == nullptr) return literal_kind(type) != 0;
    bool string_key = false, number_key = false, string_literal = false, number_literal = false;
    for (TSType* member : union_type->types) {
      member = bare(member);
      if (member->is<TSStringKeyword>()) {
        string_key = true;
      } else if (member->is<TSNumberKeyword>()) {
        number_key = true;
      } else if (!member->is<TSSymbolKeyword>()) {
        char kind = literal_kind(member);
        if (kind == 0) return false;
        if (kind == 'b') return true;
        (kind == 's' ? string_literal : number_literal) = true;
      }
    }
    return (string_literal && !string_key) || (number_literal && !number_key);
  };
  State state = save_state();
  advance();
  bool is_signature = false;
  if (is_word(token_.kind)) {
    advance();
    is_signature = at(TokenKind::Colon) || at(TokenKind::Comma);
  }
  restore_state(state);
  if (!is_signature) return nullptr;
  ContextScope scope(*this);
  context_.in_member_or_signature = true;
  auto* signature = make<TSIndexSignature>(start_offset);
  signature->readonly = readonly;
  signature->static_ = is_static;
  advance();
  Scratch parameters(*this);
  while (!at(TokenKind::RightBracket) && !at(TokenKind::EndOfFile)) {
    BindingIdentifier* name = parse_binding_identifier();
    name->type_annotation_or_null = try_parse_type_annotation();
    if (name->type_annotation_or_null == nullptr)
      error(name->span, "An index signature parameter must have a type annotation");
    name->span.end = previous_end_;
    parameters.push(name);
    if (at(TokenKind::RightBracket)) break;
    Span comma = token_span();
    expect(TokenKind::Comma);
    if (at(TokenKind::RightBracket)) error(comma, "An index signature cannot have a trailing comma");
  }
  signature->parameters = parameters.take<BindingIdentifier>();
  if (signature->parameters.size() > 1)
    error(signature->parameters[1]->span, "An index signature must have exactly one parameter");
  TSTypeAnnotation* key =
      signature->parameters.size() == 1 ? signature->parameters[0]->type_annotation_or_null : nullptr;
  if (key != nullptr && is_literal_key_type(key->type_annotation))
    error(key->span, "An index signature parameter type cannot be a literal type; a mapped type takes literal keys");
  expect(TokenKind::RightBracket);
  signature->type_annotation = try_parse_type_annotation();
  if (signature->type_annotation == nullptr) {
    error({start_offset, previous_end_}, "An index signature must have a type annotation");
    // Keep the tree well formed: an empty `any` stands in.
    signature->type_annotation = new_node<TSTypeAnnotation>(arena_, {previous_end_, previous_end_});
    signature->type_annotation->type_annotation = new_node<TSAnyKeyword>(arena_, {previous_end_, previous_end_});
  }
  finish(signature);
  return signature;
}

// One member of a type literal or interface body.
// `readonly`, `get` or `set` in a type member is a modifier when a name or
// key follows on the same line, and the member's own name otherwise.
bool Parser::member_modifier_applies() {
  NextByte byte = next_token_byte();
  if (byte_scan::is_ascii_identifier_start(byte.byte)) return !byte.newline_before;
  Token next = peek();
  return next.kind != TokenKind::Colon && next.kind != TokenKind::Question && next.kind != TokenKind::LeftParen &&
         next.kind != TokenKind::Semicolon && next.kind != TokenKind::Comma && next.kind != TokenKind::RightBrace &&
         next.kind != TokenKind::Less && !next.newline_before;
}

// `get` or `set` starts an accessor signature where a modifier would apply,
// and before a name or key on the next line too: an accessor's name may
// follow a line break, as in a class.
bool Parser::accessor_word_applies() {
  if (member_modifier_applies()) return true;
  Token next = peek();
  return next.newline_before &&
         (is_word(next.kind) || next.kind == TokenKind::LeftBracket || next.kind == TokenKind::StringLiteral ||
          next.kind == TokenKind::NumericLiteral || next.kind == TokenKind::BigIntLiteral);
}

Node* Parser::parse_type_member() {
  uint32_t start_offset = token_.start;
  // The member's key is read where the type stands; all else inside it.
  ContextScope scope(*this);
  bool outer_member_or_signature = context_.in_member_or_signature;
  context_.in_member_or_signature = true;
  if (at(TokenKind::LeftParen) || at(TokenKind::Less)) {
    auto* signature = make<TSCallSignatureDeclaration>(start_offset);
    signature->type_parameters_or_null = try_parse_type_parameters(TypeParametersOf::Function, await_is_keyword());
    parse_formal_parameters(&signature->params, &signature->this_param_or_null, false);
    reject_parameter_decorators(signature->params);
    signature->return_type_or_null = try_parse_return_type();
    reject_predicate_on_rest_parameter(signature->params, signature->return_type_or_null);
    return finish(signature);
  }
  if (at(TokenKind::New)) {
    Token next = peek();
    if (next.kind == TokenKind::LeftParen || next.kind == TokenKind::Less) {
      auto* signature = make<TSConstructSignatureDeclaration>(start_offset);
      advance();
      signature->type_parameters_or_null = try_parse_type_parameters(TypeParametersOf::Function, await_is_keyword());
      TSThisParameter* this_param = nullptr;
      parse_formal_parameters(&signature->params, &this_param, false);
      reject_parameter_decorators(signature->params);
      signature->return_type_or_null = try_parse_return_type();
      reject_type_predicate(signature->return_type_or_null);
      return finish(signature);
    }
  }
  bool readonly = false;
  Span readonly_span = token_span();
  if (at_contextual(TokenKind::Readonly) && member_modifier_applies()) {
    readonly = true;
    advance();
  }
  if (TSIndexSignature* signature = try_parse_index_signature(start_offset, readonly, false)) return signature;

  TSMethodSignatureKind method_kind = TSMethodSignatureKind::Method;
  if ((at_contextual(TokenKind::Get) || at_contextual(TokenKind::Set)) && accessor_word_applies()) {
    method_kind = at(TokenKind::Get) ? TSMethodSignatureKind::Get : TSMethodSignatureKind::Set;
    advance();
  }
  bool computed = false;
  Node* key;
  {
    ContextScope key_scope(*this);
    context_.in_member_or_signature = outer_member_or_signature;
    key = parse_property_key(&computed, false);
  }
  // An accessor is never optional: its parameters follow the name.
  bool optional = method_kind == TSMethodSignatureKind::Method && eat(TokenKind::Question);
  if (at(TokenKind::LeftParen) || at(TokenKind::Less) || method_kind != TSMethodSignatureKind::Method) {
    if (readonly) {
      error(readonly_span, "'readonly' modifier can only appear on a property declaration or index signature");
    }
    auto* method = make<TSMethodSignature>(start_offset);
    method->key = key;
    method->computed = computed;
    method->optional = optional;
    method->method_kind = method_kind;
    method->type_parameters_or_null = try_parse_type_parameters(TypeParametersOf::Function, await_is_keyword());
    parse_formal_parameters(&method->params, &method->this_param_or_null, false);
    Span params_span{start_offset, previous_end_};
    reject_parameter_decorators(method->params);
    method->return_type_or_null = try_parse_return_type();
    reject_predicate_on_rest_parameter(method->params, method->return_type_or_null);
    if (method_kind != TSMethodSignatureKind::Method) {
      check_accessor(method_kind == TSMethodSignatureKind::Get, params_span, method->type_parameters_or_null,
                     method->params, method->return_type_or_null);
    }
    return finish(method);
  }
  auto* property = make<TSPropertySignature>(start_offset);
  property->key = key;
  property->computed = computed;
  property->optional = optional;
  property->readonly = readonly;
  property->type_annotation_or_null = try_parse_type_annotation();
  return finish(property);
}

TSTypeParameter* Parser::parse_type_parameter(TypeParametersOf owner, bool await_is_keyword) {
  auto* parameter = make<TSTypeParameter>(token_.start);
  // Modifiers: `const`, `in`, `out` (each a name too: `<in>`, `<out>`), on
  // the line of what they modify.
  while (at(TokenKind::Const) || at(TokenKind::In) || at_contextual(TokenKind::Out)) {
    Token next = peek();
    if (!is_word(next.kind) || next.newline_before) break;
    std::string_view word = token_.value;
    bool variance = !at(TokenKind::Const);
    bool& seen = at(TokenKind::Const) ? parameter->const_ : at(TokenKind::In) ? parameter->in : parameter->out;
    if (variance && owner == TypeParametersOf::Function) {
      error(token_span(),
            concat({"'", word, "' modifier can only appear on a type parameter of a class, interface or type alias"}));
    } else if (!variance && owner == TypeParametersOf::InterfaceOrAlias) {
      error(token_span(), "'const' modifier can only appear on a type parameter of a function, method or class");
    } else if (variance && seen) {
      error(token_span(), concat({"'", word, "' modifier already seen"}));
    } else if (at(TokenKind::In) && parameter->out) {
      error(token_span(), "'in' modifier must precede 'out' modifier");
    }
    seen = true;
    advance();
  }
  parameter->name = parse_type_declaration_name(await_is_keyword);
  if (eat(TokenKind::Extends)) parameter->constraint_or_null = parse_type();
  if (eat(TokenKind::Equal)) parameter->default_or_null = parse_type();
  return finish(parameter);
}

// The name of a type parameter, an interface or a type alias, which binds
// no JavaScript name, so `eval` and `arguments` may be one; the words of
// strict code may not, nor `await` at a module's top level (a function's
// type parameters are in the function), as for a type name, nor where
// `await` is a keyword.
BindingIdentifier* Parser::parse_type_declaration_name(bool await_is_keyword) {
  if (!is_word(token_.kind) || is_reserved_word(token_.kind)) return parse_binding_identifier();
  if (at(TokenKind::Await) && await_is_keyword) {
    error(token_span(), "'await' cannot name a type or a type parameter in an async function or a static block");
  }
  check_word_as_type_name();
  auto* identifier = make<BindingIdentifier>(token_.start);
  identifier->name = token_.value;
  advance();
  return finish(identifier);
}

TSTypeParameterDeclaration* Parser::try_parse_type_parameters(TypeParametersOf owner, bool await_is_keyword) {
  if (!at(TokenKind::Less)) return nullptr;
  auto* declaration = make<TSTypeParameterDeclaration>(token_.start);
  advance();
  Scratch params(*this);
  while (!at(TokenKind::Greater) && !at(TokenKind::EndOfFile)) {
    params.push(parse_type_parameter(owner, await_is_keyword));
    if (!at(TokenKind::Greater)) expect(TokenKind::Comma);
  }
  if (params.size() == 0) error({declaration->span.start, token_.end}, "Type parameter list cannot be empty");
  declaration->params = params.take<TSTypeParameter>();
  expect(TokenKind::Greater);
  return finish(declaration);
}

TSTypeParameterInstantiation* Parser::parse_type_arguments_list(TypeArgumentsIn place) {
  uint32_t start_offset = token_.start;
  auto* instantiation = make<TSTypeParameterInstantiation>(start_offset);
  if (at(TokenKind::ShiftLeft)) {
    // `A<<T>() => T>`: the first `<` opens the arguments, the second a
    // generic function type.
    Lexer::Checkpoint checkpoint = lexer_.checkpoint();
    checkpoint.position = token_.start + 1;
    lexer_.rewind(checkpoint);
    token_.kind = TokenKind::Less;
    token_.end = token_.start + 1;
  }
  expect(TokenKind::Less);
  // TypeScript asks whether a type starts before it leaves the code's
  // context for the type's, so in an async function or a static block
  // `await`, a keyword there, starts none: `f<await>(x)` compares, `extends
  // C<await>` is an error. Inside a type `await` is a name (`f<[await]>(x)`).
  // At a module's top level `await` is reserved in types too.
  bool await_is_keyword = context_.await_is_operator || (context_.in_static_block && !context_.in_function);
  bool await_ends_list = place != TypeArgumentsIn::Type && place != TypeArgumentsIn::ImportType && await_is_keyword &&
                         !await_is_reserved(context_);
  bool import_type = place == TypeArgumentsIn::ImportType;
  Scratch params(*this);
  while (!at(TokenKind::Greater) && !at(TokenKind::EndOfFile) && !stopped()) {
    if (at(TokenKind::Await) && await_ends_list) {
      fatal(token_span(), "'await' cannot start a type argument in an async function or a static block");
      break;
    }
    if (is_reserved_non_type_word(token_.kind)) error(token_span(), "Type expected");
    params.push(parse_type());
    if (at(TokenKind::Greater)) break;
    Span comma = token_span();
    expect(TokenKind::Comma);
    // Unlike type parameters (`<T,>`), type arguments take no trailing comma.
    if (at(TokenKind::Greater) && !import_type) error(comma, "Trailing comma not allowed");
  }
  if (params.size() == 0 && !import_type && place != TypeArgumentsIn::Expression)
    error({start_offset, token_.end}, "Type argument list cannot be empty");
  instantiation->params = params.take<Node>();
  expect(TokenKind::Greater);
  // A failed list fails from every speculative reading too (see
  // try_parse_type_arguments_in_expression).
  if (stopped()) failed_type_argument_starts_.insert(start_offset);
  return finish(instantiation);
}

TSTypeParameterInstantiation* Parser::parse_type_arguments() {
  return parse_type_arguments_list(TypeArgumentsIn::Code);
}

// `f<T>(x)`, `f<T>` and `a < b > c`: read `<...>` as type arguments only
// when what follows fits, as the TypeScript compiler decides.
TSTypeParameterInstantiation* Parser::try_parse_type_arguments_in_expression() {
  // `<<` may open arguments whose first type is generic: `f<<T>() => T>()`.
  if (!at(TokenKind::Less) && !at(TokenKind::ShiftLeft)) return nullptr;
  uint32_t start_offset = token_.start;
  if (failed_type_argument_starts_.contains(start_offset)) return nullptr;
  State state = save_state();
  TSTypeParameterInstantiation* arguments = parse_type_arguments_list(TypeArgumentsIn::Expression);
  bool ok = !stopped() && !arguments->params.empty();
  // A closing `>` that runs on into `=` or `>` is `>=` or `>>`: `x<y>={}` is
  // `x < y >= {}`.
  if (ok && token_.start == previous_end_ && token_.start < source_.size() &&
      (source_[token_.start] == '=' || source_[token_.start] == '>'))
    ok = false;
  if (ok) {
    switch (token_.kind) {
      case TokenKind::LeftParen:
      case TokenKind::NoSubstitutionTemplate:
      case TokenKind::TemplateHead: break;
      case TokenKind::Less:
      case TokenKind::Greater:
      case TokenKind::Plus:
      case TokenKind::Minus: ok = false; break;
      default: {
        if (token_.newline_before) break;
        Token probe = token_;
        if (probe.kind == TokenKind::Greater) break;
        bool binary =
            (probe.kind >= TokenKind::Less && probe.kind <= TokenKind::Question2 && probe.kind != TokenKind::Bang &&
             probe.kind != TokenKind::Tilde && probe.kind != TokenKind::Plus2 && probe.kind != TokenKind::Minus2) ||
            probe.kind == TokenKind::In || probe.kind == TokenKind::Instanceof ||
            ((probe.kind == TokenKind::As || probe.kind == TokenKind::Satisfies) && !probe.escaped);
        bool starts_expression;
        switch (probe.kind) {
          case TokenKind::RightParen:
          case TokenKind::RightBracket:
          case TokenKind::RightBrace:
          case TokenKind::Semicolon:
          case TokenKind::Comma:
          case TokenKind::Colon:
          case TokenKind::Dot:
          case TokenKind::QuestionDot:
          case TokenKind::Question:
          case TokenKind::EndOfFile:
          case TokenKind::Arrow: starts_expression = false; break;
          default: starts_expression = !is_assignment_operator(probe.kind) && !binary; break;
        }
        ok = binary || !starts_expression;
        break;
      }
    }
  }
  if (!ok) {
    restore_state(state);
    failed_type_argument_starts_.insert(start_offset);
    return nullptr;
  }
  return arguments;
}

}  // namespace rsc::js
