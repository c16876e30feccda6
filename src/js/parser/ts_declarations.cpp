// TypeScript declarations: interfaces, type aliases, enums, namespaces and
// modules, `declare`, abstract classes, `import x = ...`, and the `<T>x`
// type assertion.

#include <charconv>
#include <cmath>
#include <string>

#include "js/parser/parser_impl.h"

namespace rsc::js {

namespace {

// The text JavaScript gives a finite number (Number.prototype.toString):
// the shortest digits that read back as it, with the decimal point or
// exponent where JavaScript puts them.
std::string_view number_text(double value, char (&out)[40]) {
  if (value == 0) return "0";
  char scientific[32];  // d[.ddd]e±x
  auto written =
      std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value), std::chars_format::scientific);
  std::string_view text(scientific, static_cast<size_t>(written.ptr - scientific));
  size_t e = text.find('e');
  char digits[20];
  size_t k = 0;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits[k++] = c;
  }
  int exponent = 0;
  std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
  if (text[e + 1] == '-') exponent = -exponent;
  int n = exponent + 1;  // where the decimal point goes, counted from the first digit
  size_t size = 0;
  auto put = [&](char c) { out[size++] = c; };
  if (value < 0) put('-');
  if (static_cast<int>(k) <= n && n <= 21) {
    for (size_t i = 0; i < k; ++i) put(digits[i]);
    for (int i = static_cast<int>(k); i < n; ++i) put('0');
  } else if (0 < n && n <= 21) {
    for (size_t i = 0; i < k; ++i) {
      if (static_cast<int>(i) == n) put('.');
      put(digits[i]);
    }
  } else if (-6 < n && n <= 0) {
    put('0');
    put('.');
    for (int i = n; i < 0; ++i) put('0');
    for (size_t i = 0; i < k; ++i) put(digits[i]);
  } else {
    put(digits[0]);
    if (k > 1) put('.');
    for (size_t i = 1; i < k; ++i) put(digits[i]);
    put('e');
    put(n - 1 < 0 ? '-' : '+');
    std::string_view rest = text.substr(e + 2);
    while (rest.size() > 1 && rest.front() == '0') rest.remove_prefix(1);
    for (char c : rest) put(c);
  }
  return {out, size};
}

// TypeScript's numeric name of an enum member (TS2452): a string that is
// the text of a finite number ('1', '-1.5', '1e+21'; not '01', '1e3',
// '-0' or 'Infinity').
[[gnu::noinline]] bool is_number_text(std::string_view text) {
  if (text.empty() || text.size() > 32) return false;
  double value = 0;
  auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value)) return false;
  char out[40];
  return number_text(value, out) == text;
}

// A namespace is no module: it cannot import from a module or export from
// one, nor take `export =` or `export default`. The error for `item`, with
// its place in `span`, or null. (TypeScript's checker also rejects
// `export { x }` outside ambient code, but its parser reads it, and the
// typescript corpus holds it as valid: multipleExports.ts.)
const char* misplaced_in_namespace(Statement* item, Span* span) {
  *span = item->span;
  if (auto* import = item->try_as<ImportDeclaration>()) {
    *span = import->source->span;
    return "Import declarations in a namespace cannot reference a module";
  }
  if (auto* import_equals = item->try_as<TSImportEqualsDeclaration>()) {
    if (!import_equals->module_reference->is<TSExternalModuleReference>()) return nullptr;
    *span = import_equals->module_reference->span;
    return "Import declarations in a namespace cannot reference a module";
  }
  if (item->is<ExportAllDeclaration>()) return "Export declarations are not permitted in a namespace";
  if (auto* named = item->try_as<ExportNamedDeclaration>())
    return named->source_or_null != nullptr ? "Export declarations are not permitted in a namespace" : nullptr;
  if (item->is<TSExportAssignment>()) return "An export assignment cannot be used in a namespace";
  if (item->is<ExportDefaultDeclaration>()) return "A default export can only be used in a module";
  return nullptr;
}

// A string or a number as TypeScript writes a literal value: a template
// without substitutions is a string, a negated number a number.
bool is_string_or_number_literal(Expression* expression) {
  if (auto* unary = expression->try_as<UnaryExpression>())
    return unary->operator_ == UnaryOperator::Minus && unary->argument->is<NumericLiteral>();
  if (auto* template_literal = expression->try_as<TemplateLiteral>()) return template_literal->expressions.empty();
  return expression->is<StringLiteral>() || expression->is<NumericLiteral>();
}

// A name or a chain of `.name` on one: what may name an enum.
bool is_entity_name(Expression* expression) {
  while (auto* member = expression->try_as<StaticMemberExpression>()) expression = member->object;
  return expression->is<IdentifierReference>();
}

}  // namespace

// The value of a `declare const` or of a readonly field in ambient code.
bool is_ambient_constant_value(Expression* value) {
  if (auto* chain = value->try_as<ChainExpression>()) value = chain->expression;  // `E?.A`, as TypeScript allows
  if (is_string_or_number_literal(value) || value->is<BooleanLiteral>() || value->is<BigIntLiteral>()) return true;
  if (auto* unary = value->try_as<UnaryExpression>())
    return unary->operator_ == UnaryOperator::Minus && unary->argument->is<BigIntLiteral>();
  if (auto* member = value->try_as<StaticMemberExpression>()) return is_entity_name(member->object);
  if (auto* member = value->try_as<ComputedMemberExpression>())
    return is_entity_name(member->object) && is_string_or_number_literal(member->expression);
  return false;
}

bool Parser::at_ts_declaration_start() {
  if (!is_word(token_.kind) || token_.escaped) return at(TokenKind::Enum);
  switch (token_.kind) {
    case TokenKind::Enum: return true;
    case TokenKind::Interface:
    case TokenKind::Type: {
      // A reserved word names nothing: `type in x` is a comparison.
      Token next = peek();
      return is_word(next.kind) && !is_reserved_word(next.kind) && !next.newline_before;
    }
    case TokenKind::Namespace:
    case TokenKind::Module: {
      Token next = peek();
      return !next.newline_before && ((is_word(next.kind) && !is_reserved_word(next.kind)) ||
                                      (next.kind == TokenKind::StringLiteral && at(TokenKind::Module)));
    }
    case TokenKind::Abstract: return at_abstract_class();
    case TokenKind::Declare: {
      Token next = peek();
      if (next.newline_before) return false;
      switch (next.kind) {
        case TokenKind::Var:
        case TokenKind::Let:
        case TokenKind::Const:
        case TokenKind::Function:
        case TokenKind::Class:
        case TokenKind::Enum:
        case TokenKind::Interface:
        case TokenKind::Type:
        case TokenKind::Namespace:
        case TokenKind::Module:
        case TokenKind::Abstract:
        case TokenKind::Async:
        case TokenKind::Using:
        case TokenKind::Await: return true;
        case TokenKind::Global: {
          State state = save_state();
          advance();
          bool result = at_ts_declaration_start();
          restore_state(state);
          return result;
        }
        default: return false;
      }
    }
    case TokenKind::Global: {
      // `global {}` augments the global scope, a line break between the two
      // or not (TypeScript reads it so in any context); so does a `global`
      // without a body before a plain name (escaped or not: `\u0061`, but no
      // word that TypeScript counts as a keyword, such as `type` or `let`) or
      // `export`. Before anything else, `;` too, `global` is a name.
      Token next = peek();
      return next.kind == TokenKind::LeftBrace || next.kind == TokenKind::Export ||
             next.kind == TokenKind::Identifier || next.kind == TokenKind::Meta || next.kind == TokenKind::Source ||
             next.kind == TokenKind::Target;
    }
    default: return false;
  }
}

Statement* Parser::try_parse_ts_declaration(uint32_t start_offset, bool is_declare) {
  switch (token_.kind) {
    case TokenKind::Interface: return parse_interface_declaration(start_offset, is_declare);
    case TokenKind::Type: return parse_type_alias_declaration(start_offset, is_declare);
    case TokenKind::Enum: return parse_enum_declaration(start_offset, false, is_declare);
    case TokenKind::Namespace:
    case TokenKind::Module:
    case TokenKind::Global: return parse_module_declaration(start_offset, is_declare);
    case TokenKind::Abstract: return parse_abstract_class(start_offset, {}, {.is_declare = is_declare});
    case TokenKind::Declare: return parse_ts_declare_statement();
    default: return nullptr;
  }
}

// `declare` in front of any declaration: an ambient declaration.
Statement* Parser::parse_ts_declare_statement() {
  uint32_t start_offset = token_.start;
  if (in_nested_statement_list())
    error(token_span(), "'declare' declarations may only appear at the top level of a module or namespace");
  check_declare_context();
  advance();
  ContextScope scope(*this);
  context_.ambient = true;
  Statement* declaration = nullptr;
  switch (token_.kind) {
    case TokenKind::Var:
    case TokenKind::Let:
    case TokenKind::Const: {
      if (at(TokenKind::Const) && next_token_is(TokenKind::Enum, 'e')) {
        advance();
        return parse_enum_declaration(start_offset, true, true);
      }
      VariableDeclarationKind kind = at(TokenKind::Var)   ? VariableDeclarationKind::Var
                                     : at(TokenKind::Let) ? VariableDeclarationKind::Let
                                                          : VariableDeclarationKind::Const;
      advance();
      VariableDeclaration* variables = parse_variable_declaration(kind, start_offset, false);
      variables->declare = true;
      consume_semicolon();
      return finish(variables);
    }
    case TokenKind::Function: {
      Function* function = parse_function(start_offset, {.is_declaration = true, .is_declare = true});
      function->declare = true;
      return function;
    }
    case TokenKind::Async:
      if (peek().kind == TokenKind::Function && !peek().newline_before) {
        advance();
        return parse_function(start_offset, {.is_async = true, .is_declaration = true, .is_declare = true});
      }
      break;
    case TokenKind::Class: return parse_class(start_offset, {}, {.is_declaration = true, .is_declare = true});
    case TokenKind::Global: return parse_module_declaration(start_offset, true);
    default:
      declaration =
          at_ts_declaration_start() || at(TokenKind::Global) ? try_parse_ts_declaration(start_offset, true) : nullptr;
      break;
  }
  if (declaration == nullptr) {
    fatal(token_span(), "Expected a declaration after 'declare'");
    return make<EmptyStatement>(start_offset);
  }
  return declaration;
}

// Decorators stand before the modifiers: `@d declare class C {}` and
// `export @d declare abstract class C {}`, never `declare @d class C {}`
// (there `declare` is an expression, missing its semicolon).
bool Parser::at_declare_class() {
  if (!typescript() || !at_contextual(TokenKind::Declare)) return false;
  Token next = peek();
  return !next.newline_before && (next.kind == TokenKind::Class || next.kind == TokenKind::Abstract);
}

// Inside `declare namespace` or `declare module 'x'` (or any namespace of a
// declaration file) everything is ambient already.
void Parser::check_declare_context() {
  if (context_.ambient && context_.in_namespace)
    error(token_span(), "A 'declare' modifier cannot be used in an already ambient context");
}

Statement* Parser::parse_decorated_declare_class(uint32_t start_offset, ArenaVector<Decorator*> decorators,
                                                 bool is_override) {
  check_declare_context();
  advance();  // declare
  ContextScope scope(*this);
  context_.ambient = true;
  if (at_contextual(TokenKind::Abstract))
    return parse_abstract_class(start_offset, decorators, {.is_declare = true, .is_override = is_override});
  return parse_class(start_offset, decorators,
                     {.is_declaration = true, .is_declare = true, .is_override = is_override});
}

// TypeScript's parser takes any modifier after a decorator, and its checker
// has no rule against `override` on a class at the top level of a module or
// namespace: `@d override class C {}`, `@d export override class C {}` and
// `@d abstract override class C {}` are TypeScript, though `override class
// C {}` is not. The caller has read decorators.
void Parser::eat_class_override(bool* is_override) {
  if (!typescript() || !at_contextual(TokenKind::Override) || peek().newline_before) return;
  if (*is_override)
    error(token_span(), "'override' modifier already seen");
  else if (in_nested_statement_list())
    error(token_span(), "Modifiers cannot appear here");
  *is_override = true;
  advance();
}

TSInterfaceBody* Parser::parse_interface_body() {
  auto* body = make<TSInterfaceBody>(token_.start);
  expect(TokenKind::LeftBrace);
  Scratch members(*this);
  while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
    if (nesting_too_deep()) {
      break;
    }
    members.push(parse_type_member());
    parse_type_member_terminator();
  }
  body->body = members.take<Node>();
  expect(TokenKind::RightBrace);
  return finish(body);
}

Statement* Parser::parse_interface_declaration(uint32_t start_offset, bool is_declare) {
  auto* declaration = make<TSInterfaceDeclaration>(start_offset);
  declaration->declare = is_declare;
  expect_contextual(TokenKind::Interface);
  declaration->id = parse_type_declaration_name(await_is_keyword());
  declaration->type_parameters_or_null =
      try_parse_type_parameters(TypeParametersOf::InterfaceOrAlias, await_is_keyword());
  if (eat(TokenKind::Extends)) {
    Scratch heritage(*this);
    do {
      auto* clause = make<TSInterfaceHeritage>(token_.start);
      clause->expression = parse_type_name();
      if (at(TokenKind::Less)) clause->type_arguments_or_null = parse_type_arguments();
      heritage.push(finish(clause));
    } while (eat(TokenKind::Comma));
    declaration->extends = heritage.take<TSInterfaceHeritage>();
  }
  if (at(TokenKind::Implements)) {
    error(token_span(), "Interface declaration cannot have an 'implements' clause");
    advance();
    do {
      parse_type_name();
      if (at(TokenKind::Less)) parse_type_arguments();
    } while (eat(TokenKind::Comma));
  }
  declaration->body = parse_interface_body();
  return finish(declaration);
}

Statement* Parser::parse_type_alias_declaration(uint32_t start_offset, bool is_declare) {
  auto* declaration = make<TSTypeAliasDeclaration>(start_offset);
  declaration->declare = is_declare;
  expect_contextual(TokenKind::Type);
  declaration->id = parse_type_declaration_name(await_is_keyword());
  declaration->type_parameters_or_null =
      try_parse_type_parameters(TypeParametersOf::InterfaceOrAlias, await_is_keyword());
  expect(TokenKind::Equal);
  // `intrinsic<T>` names a generic type; across a line break the `<` starts
  // the next statement, as after any type.
  Token next = peek();
  if (at_contextual(TokenKind::Intrinsic) && next.kind != TokenKind::Dot &&
      (next.kind != TokenKind::Less || next.newline_before)) {
    auto* intrinsic = make<TSIntrinsicKeyword>(token_.start);
    advance();
    declaration->type_annotation = finish(intrinsic);
  } else {
    declaration->type_annotation = parse_type();
  }
  consume_semicolon();
  return finish(declaration);
}

Statement* Parser::parse_enum_declaration(uint32_t start_offset, bool is_const, bool is_declare) {
  auto* declaration = make<TSEnumDeclaration>(start_offset);
  declaration->const_ = is_const;
  declaration->declare = is_declare;
  expect(TokenKind::Enum);
  declaration->id = parse_binding_identifier();
  expect(TokenKind::LeftBrace);
  Scratch members(*this);
  while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
    auto* member = make<TSEnumMember>(token_.start);
    if (at(TokenKind::StringLiteral)) {
      StringLiteral* name = make_string_literal(token_);
      if (is_number_text(name->value)) error(token_span(), "An enum member cannot have a numeric name");
      member->id = name;
      advance();
    } else if (is_word(token_.kind)) {
      member->id = make_identifier_name(token_);
      advance();
    } else if (at(TokenKind::LeftBracket)) {
      error(token_span(), "Computed property names are not allowed in enums");
      bool computed = false;
      member->id = parse_property_key(&computed, false);
    } else if (at(TokenKind::NumericLiteral) || at(TokenKind::BigIntLiteral)) {
      // A number too large for a double is named by its text, `Infinity`.
      Expression* name = parse_numeric_literal();
      auto* number = name->try_as<NumericLiteral>();
      if (!number || !std::isinf(number->value)) error(name->span, "An enum member cannot have a numeric name");
      member->id = name;
    } else {
      unexpected();
      break;
    }
    if (eat(TokenKind::Equal)) {
      ContextScope scope(*this);
      context_.in_member_or_signature = true;  // TypeScript's `await` as a type name
      // The members are set up in a function of the enum's own, as a
      // namespace body is (so TypeScript compiles both): no await or yield
      // operator there, at the module's top level or in an async function
      // or generator.
      context_.await_is_operator = false;
      context_.yield_is_operator = false;
      context_.in_namespace = true;
      member->initializer_or_null = parse_assignment_expression();
    }
    members.push(finish(member));
    if (!at(TokenKind::RightBrace)) expect(TokenKind::Comma);
  }
  declaration->members = members.take<TSEnumMember>();
  expect(TokenKind::RightBrace);
  return finish(declaration);
}

TSModuleDeclaration* Parser::parse_namespace_body_chain(uint32_t start_offset, bool is_declare,
                                                        TSModuleDeclarationKind kind) {
  auto* declaration = make<TSModuleDeclaration>(start_offset);
  declaration->declare = is_declare;
  declaration->module_kind = kind;
  declaration->id = parse_binding_identifier();
  if (at(TokenKind::Dot)) {
    advance();
    // `namespace a.b.c` nests a declaration per name.
    if (!nesting_too_deep()) declaration->body_or_null = parse_namespace_body_chain(token_.start, false, kind);
    return finish(declaration);
  }
  auto* block = make<TSModuleBlock>(token_.start);
  expect(TokenKind::LeftBrace);
  parse_module_block_items(block);
  for (Statement* item : block->body) {
    Span span;
    if (const char* message = misplaced_in_namespace(item, &span)) error(span, message);
  }
  expect(TokenKind::RightBrace);
  declaration->body_or_null = finish(block);
  return finish(declaration);
}

// The body of a namespace or of an ambient module: statements, with module
// items allowed.
void Parser::parse_module_block_items(TSModuleBlock* block) {
  ContextScope scope(*this);
  context_.in_function = false;
  // A namespace body runs in a function of its own, which is not async: no
  // await operator there (nor, in a module, a name `await`).
  context_.await_is_operator = false;
  context_.in_namespace = true;
  Scratch statements(*this);
  while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
    Statement* statement = nullptr;
    if (at(TokenKind::Import) && peek().kind != TokenKind::LeftParen && peek().kind != TokenKind::Dot) {
      statement = parse_import_declaration();
    } else if (at(TokenKind::Export)) {
      statement = parse_export_declaration({});
    } else {
      statement = parse_statement_list_item();
    }
    if (statement->is<TSNamespaceExportDeclaration>())
      error(statement->span, "Global module exports may only appear at the top level of a file");
    statements.push(statement);
  }
  block->body = statements.take<Statement>();
}

// `declare global` and `declare module 'x'`: an ambient block, or a bare `;`
// for a module that is only named.
Statement* Parser::parse_ambient_module_body(TSModuleDeclaration* declaration) {
  if (at(TokenKind::LeftBrace)) {
    ContextScope scope(*this);
    context_.ambient = true;
    auto* block = make<TSModuleBlock>(token_.start);
    advance();
    parse_module_block_items(block);
    expect(TokenKind::RightBrace);
    declaration->body_or_null = finish(block);
  } else {
    consume_semicolon();
  }
  return finish(declaration);
}

Statement* Parser::parse_module_declaration(uint32_t start_offset, bool is_declare) {
  // (After `declare`, which is misplaced there itself.)
  if (in_nested_statement_list() && !is_declare) {
    bool ambient_module = at_contextual(TokenKind::Global) ||
                          (at_contextual(TokenKind::Module) && peek().kind == TokenKind::StringLiteral);
    error(token_span(), ambient_module
                            ? "An ambient module declaration is only allowed at the top level of a file"
                            : "A namespace declaration is only allowed at the top level of a module or namespace");
  }
  if (at_contextual(TokenKind::Global)) {
    auto* declaration = make<TSModuleDeclaration>(start_offset);
    declaration->declare = is_declare;
    declaration->module_kind = TSModuleDeclarationKind::Global;
    declaration->id = make_identifier_name(token_);
    if (!is_declare && !context_.ambient) {
      error(token_span(), "Augmentations for the global scope need 'declare' outside an ambient context");
    }
    advance();
    return parse_ambient_module_body(declaration);
  }
  bool is_namespace = at_contextual(TokenKind::Namespace);
  advance();
  if (!is_namespace && at(TokenKind::StringLiteral)) {
    // `declare module 'x' { ... }` or `declare module 'x';`
    if (!is_declare && !context_.ambient) error(token_span(), "Only ambient modules can use quoted names");
    auto* declaration = make<TSModuleDeclaration>(start_offset);
    declaration->declare = is_declare;
    declaration->module_kind = TSModuleDeclarationKind::Module;
    declaration->id = make_string_literal(token_);
    advance();
    return parse_ambient_module_body(declaration);
  }
  ContextScope scope(*this);
  if (is_declare) context_.ambient = true;
  return parse_namespace_body_chain(
      start_offset, is_declare, is_namespace ? TSModuleDeclarationKind::Namespace : TSModuleDeclarationKind::Module);
}

// `abstract class`, or `abstract declare class` (TypeScript takes the two
// modifiers in either order) or `abstract override class` (after a
// decorator), with no line break between the words: after one, `abstract` is
// an expression.
bool Parser::at_abstract_class() {
  if (!typescript() || !at_contextual(TokenKind::Abstract)) return false;
  Token next = peek();
  if (next.newline_before) return false;
  if (next.kind == TokenKind::Class) return true;
  if ((next.kind != TokenKind::Declare && next.kind != TokenKind::Override) || next.escaped) return false;
  State state = save_state();
  advance();
  Token after = peek();
  restore_state(state);
  return after.kind == TokenKind::Class && !after.newline_before;
}

Statement* Parser::parse_abstract_class(uint32_t start_offset, ArenaVector<Decorator*> decorators,
                                        ClassOptions options) {
  expect_contextual(TokenKind::Abstract);
  bool is_override = options.is_override;
  if (!decorators.empty()) eat_class_override(&is_override);
  bool is_declare = options.is_declare;
  if (at_contextual(TokenKind::Declare) && !token_.newline_before) {
    if (is_declare) error(token_span(), "'declare' modifier already seen");
    check_declare_context();
    is_declare = true;
    advance();
  }
  if (!at(TokenKind::Class) || token_.newline_before) {
    fatal(token_span(), "Expected 'class' after 'abstract', on its line");
    return make<EmptyStatement>(start_offset);
  }
  ContextScope scope(*this);
  if (is_declare) context_.ambient = true;
  return parse_class(decorators.empty() ? start_offset : decorators[0]->span.start, decorators,
                     {.is_declaration = true,
                      .allow_anonymous = options.allow_anonymous,
                      .is_abstract = true,
                      .is_declare = is_declare,
                      .is_override = is_override});
}

Statement* Parser::parse_import_equals(uint32_t start_offset, BindingIdentifier* id, ImportOrExportKind kind,
                                       bool is_export) {
  auto* declaration = make<TSImportEqualsDeclaration>(start_offset);
  declaration->id = id;
  declaration->import_kind = kind;
  declaration->is_export = is_export;
  expect(TokenKind::Equal);
  if (at_contextual(TokenKind::Require) && peek().kind == TokenKind::LeftParen) {
    auto* reference = make<TSExternalModuleReference>(token_.start);
    advance();
    expect(TokenKind::LeftParen);
    reference->expression = parse_module_specifier();
    expect(TokenKind::RightParen);
    declaration->module_reference = finish(reference);
  } else {
    declaration->module_reference = parse_type_name();
    // A type-only import names a module (`import type A = require('m')`);
    // an alias of a namespace or entity cannot be one.
    if (kind == ImportOrExportKind::Type)
      error(declaration->module_reference->span, "An import alias cannot use 'import type'");
  }
  consume_semicolon();
  return finish(declaration);
}

Expression* Parser::parse_ts_type_assertion() {
  auto* assertion = make<TSTypeAssertion>(token_.start);
  advance();
  assertion->type_annotation = parse_type();
  expect(TokenKind::Greater);
  assertion->expression = parse_prefix_operand();
  return finish(assertion);
}

}  // namespace rsc::js
