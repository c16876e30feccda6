// Import and export declarations.

#include <string>

#include "js/parser/parser_impl.h"
#include "js/parser/repeat_finder.h"

namespace rsc::js {

namespace {

// A lone surrogate from a \u escape is kept as ED A0..BF xx (WTF-8).
bool has_lone_surrogate(std::string_view text) {
  // The bound `i + 1 < size` fails at once for a text of zero or one byte. The mask E0 keeps the
  // top three bits, which A0 to BF share: U+D800 is ED A0 80 and matches, while U+D7FF is ED 9F
  // BF, and 9F masked gives 80, so it does not.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) == 0xED && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0xA0)
      return true;
  }
  return false;
}

}  // namespace

// Returns a literal even on failure, so the source slot of an import or export is filled in a
// failed parse's tree as well.
StringLiteral* Parser::parse_module_specifier() {
  if (!at(TokenKind::StringLiteral)) {
    fatal(token_span(), "Expected a module specifier string");
    auto* placeholder = make<StringLiteral>(token_.start);
    return placeholder;
  }
  StringLiteral* literal = make_string_literal(token_);
  advance();
  return literal;
}

// Accepts a string or any word, keywords included, because `default` is a legal name in `import {
// default as x }` and `export { default } from 'm'`. Where a keyword or a string is not allowed,
// the caller checks it, with is_string and the token it saved beforehand.
Node* Parser::parse_module_export_name(bool* is_string) {
  *is_string = false;
  if (at(TokenKind::StringLiteral)) {
    *is_string = true;
    StringLiteral* literal = make_string_literal(token_);
    if (has_lone_surrogate(literal->value)) {
      error(literal->span, "An export name cannot include a lone surrogate");
    }
    advance();
    return literal;
  }
  if (!is_word(token_.kind)) {
    unexpected();
    return make<IdentifierName>(token_.start);
  }
  IdentifierName* name = make_identifier_name(token_);
  advance();
  return name;
}

// Leaves both outputs untouched when there is no clause. has_with_clause is set as soon as the
// keyword is seen, so `with {}` can be told from no clause although both give zero attributes.
void Parser::parse_with_clause(ArenaVector<ImportAttribute*>* attributes, bool* has_with_clause) {
  // TypeScript still accepts the older `assert { ... }` spelling.
  bool is_assert = typescript() && at_contextual(TokenKind::Assert) && !token_.newline_before;
  // `assert` is an ordinary identifier as well, so on a new line it starts a statement of its own,
  // such as `assert(x)`. `with` is taken across a line break too.
  if (!at(TokenKind::With) && !is_assert) return;
  *has_with_clause = true;
  advance();
  expect(TokenKind::LeftBrace);
  Scratch collected(*this);
  RepeatFinder keys;
  while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
    auto* attribute = make<ImportAttribute>(token_.start);
    std::string_view key_value;
    if (at(TokenKind::StringLiteral)) {
      StringLiteral* key = make_string_literal(token_);
      key_value = key->value;
      attribute->key = key;
      advance();
    } else if (is_word(token_.kind)) {
      IdentifierName* key = make_identifier_name(token_);
      key_value = key->name;
      attribute->key = key;
      advance();
    } else {
      unexpected();
      break;
    }
    // Keys are compared by value, however they are written: `{ type: 'json', 'type': 'json' }` is
    // a duplicate.
    if (keys.seen_before(key_value)) {
      error(attribute->key->span, concat({"Duplicate import attribute '", key_value, "'"}));
    }
    expect(TokenKind::Colon);
    if (!at(TokenKind::StringLiteral)) {
      fatal(token_span(), "The value of an import attribute must be a string");
      break;
    }
    attribute->value = make_string_literal(token_);
    advance();
    collected.push(finish(attribute));
    if (!at(TokenKind::RightBrace)) expect(TokenKind::Comma);
  }
  *attributes = collected.take<ImportAttribute>();
  expect(TokenKind::RightBrace);
}

// Settles the modifier word first, then a bare string, a default binding, and last `* as ns` or
// braces. The order matters because `type`, `source` and `defer` are legal binding names, and once
// consumed as a modifier the word can no longer be read as the default import.
Statement* Parser::parse_import_declaration() {
  uint32_t start_offset = token_.start;
  expect(TokenKind::Import);
  auto* declaration = make<ImportDeclaration>(start_offset);

  // `import source x from`, `import defer * as ns from`, TypeScript's
  // `import type ...`: the word is a modifier only when a binding follows
  // (`from` is a binding before `from` or, for `type`, before the `=` of
  // `import type from = require('m')`).
  auto word_is_modifier = [&](bool is_type) {
    // Runs ahead on the real token stream and restores it whatever the outcome, so the caller
    // still has to consume the word. `import type from 'm'` finds `from` and then a string, so
    // `type` is the binding; `import type from from 'm'` finds a second `from`, so it is a
    // modifier.
    State state = save_state();
    advance();
    bool result = false;
    if (at(TokenKind::LeftBrace) || at(TokenKind::Star)) {
      result = is_type;
    } else if (is_word(token_.kind)) {
      if (at_contextual(TokenKind::From)) {
        advance();
        result = at_contextual(TokenKind::From) || (is_type && at(TokenKind::Equal));
      } else {
        result = true;
      }
    }
    restore_state(state);
    return result;
  };
  // TypeScript 5.9 has no source phase imports: `source` is a name there.
  if (!typescript() && at_contextual(TokenKind::Source) && word_is_modifier(false)) {
    declaration->phase = ImportPhase::Source;
    advance();
  } else if (at_contextual(TokenKind::Defer) && peek().kind == TokenKind::Star) {
    // Only a `*` right after it makes `defer` a phase: `import defer from 'm'` and `import defer,
    // * as ns from 'm'` both bind the name `defer`.
    declaration->phase = ImportPhase::Defer;
    advance();
  } else if (typescript() && at_contextual(TokenKind::Type) && word_is_modifier(true)) {
    declaration->import_kind = ImportOrExportKind::Type;
    advance();
  }

  if (at(TokenKind::StringLiteral)) {
    if (declaration->import_kind == ImportOrExportKind::Type)
      error(token_span(), "Expected bindings after 'import type'");
    declaration->source = parse_module_specifier();
    parse_with_clause(&declaration->attributes, &declaration->has_with_clause);
    consume_semicolon();
    return finish(declaration);
  }

  // Tells `import {} from 'm'` from `import 'm'`, which returned above: both end up with no
  // specifiers.
  declaration->has_bindings_clause = true;
  Scratch specifiers(*this);
  bool needs_more = true;
  if (is_word(token_.kind) && !at(TokenKind::LeftBrace)) {
    auto* specifier = make<ImportDefaultSpecifier>(token_.start);
    specifier->local = parse_binding_identifier();
    finish(specifier);
    // `import x = require('m')` looks like a default import up to the `=`. The binding and the
    // kind are handed on, and the ImportDeclaration begun above is dropped.
    if (typescript() && at(TokenKind::Equal) && declaration->phase == ImportPhase::None) {
      return parse_import_equals(start_offset, specifier->local, declaration->import_kind, false);
    }
    specifiers.push(specifier);
    needs_more = eat(TokenKind::Comma);
    if (needs_more && declaration->import_kind == ImportOrExportKind::Type)
      error(specifier->span, "A type-only import can specify a default import or named bindings, but not both");
  }
  if (needs_more) {
    if (at(TokenKind::Star)) {
      auto* specifier = make<ImportNamespaceSpecifier>(token_.start);
      advance();
      expect_contextual(TokenKind::As);
      specifier->local = parse_binding_identifier();
      specifiers.push(finish(specifier));
    } else if (at(TokenKind::LeftBrace) && declaration->phase == ImportPhase::None) {
      advance();
      while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
        auto* specifier = make<ImportSpecifier>(token_.start);
        if (typescript() && at_contextual(TokenKind::Type)) {
          // `type A`, `type A as B`, `type as as x`; but `type as x` and a
          // lone `type` name the binding `type` itself.
          State state = save_state();
          // The words after `type` decide. `{ type as }` imports `as` as a type; `{ type as x }`
          // binds the name `type` to `x`; `{ type as as }` binds `type` to `as`; and `{ type as as
          // x }` imports `as` as a type under the name `x`.
          advance();
          bool is_modifier = false;
          if (at_contextual(TokenKind::As)) {
            advance();
            if (at_contextual(TokenKind::As)) {
              advance();
              is_modifier = is_word(token_.kind);  // `type as as x`
            } else {
              is_modifier = !is_word(token_.kind);  // `type as`
            }
          } else {
            is_modifier = is_word(token_.kind) || at(TokenKind::StringLiteral);
          }
          restore_state(state);
          if (is_modifier) {
            specifier->import_kind = ImportOrExportKind::Type;
            advance();
          }
        }
        // Saved because parse_module_export_name moves past it, and without `as` the local name
        // and the keyword check need its text and kind.
        Token imported_token = token_;
        bool is_string = false;
        Node* imported = parse_module_export_name(&is_string);
        specifier->imported = imported;
        if (at_contextual(TokenKind::As)) {
          advance();
          specifier->local = parse_binding_identifier();
        } else {
          if (is_string) error(imported->span, "A string import name must be followed by 'as' and a local name");
          auto* local = new_node<BindingIdentifier>(arena_, imported->span);
          local->name = imported_token.value;
          // `{ default }` is refused, since the name would also have to serve as a binding; `{
          // default as x }` does not come here.
          if (!is_string && !check_binding_name(imported_token)) {
            error(imported->span, concat({"Unexpected keyword '", imported_token.value, "'"}));
          }
          specifier->local = local;
        }
        specifiers.push(finish(specifier));
        if (!at(TokenKind::RightBrace)) expect(TokenKind::Comma);
      }
      expect(TokenKind::RightBrace);
    } else {
      // Reached after a comma with nothing usable behind it, as in `import a, from 'm'`, and by
      // braces in a phase import, as in `import source x, { y } from 'm'`.
      unexpected();
    }
  }
  declaration->specifiers = specifiers.take<Node>();
  if (declaration->phase != ImportPhase::None) {
    // A phase import has exactly one binding: a default for `source`, a namespace for `defer`.
    // `import source x, * as ns from 'm'` has two and is reported here.
    bool ok = declaration->specifiers.size() == 1 &&
              (declaration->phase == ImportPhase::Source ? declaration->specifiers[0]->is<ImportDefaultSpecifier>()
                                                         : declaration->specifiers[0]->is<ImportNamespaceSpecifier>());
    if (!ok) error(declaration->span, "Invalid bindings for a phase import");
  }
  expect_contextual(TokenKind::From);
  declaration->source = parse_module_specifier();
  parse_with_clause(&declaration->attributes, &declaration->has_with_clause);
  consume_semicolon();
  return finish(declaration);
}

// After `export *` (or `export type *`): `as name`, the source, attributes.
Statement* Parser::parse_export_all_rest(ExportAllDeclaration* declaration) {
  if (at_contextual(TokenKind::As)) {
    advance();
    bool is_string = false;
    declaration->exported_or_null = parse_module_export_name(&is_string);
  }
  expect_contextual(TokenKind::From);
  declaration->source = parse_module_specifier();
  parse_with_clause(&declaration->attributes, &declaration->has_with_clause);
  consume_semicolon();
  return finish(declaration);
}

// Decorators read before `export` come in through the first parameter, and more may be read after
// `export` or `default`. The forms are tried in order: TypeScript's own, `*`, `default`, braces,
// then a declaration. Each returns from its own branch, so later code can count on the earlier
// forms being ruled out.
Statement* Parser::parse_export_declaration(ArenaVector<Decorator*> decorators, bool is_override) {
  // `@d export class A {}` starts at the `@`, while `export @d class A {}` starts at `export`.
  // This has to be read before the list is replaced below.
  uint32_t start_offset = decorators.empty() ? token_.start : decorators[0]->span.start;
  expect(TokenKind::Export);
  bool decorated_after_export = at(TokenKind::At);
  if (decorated_after_export) {
    if (!decorators.empty()) error(token_span(), "Decorators may not appear both before and after 'export'");
    decorators = parse_decorators();
  }
  if (!decorators.empty()) eat_class_override(&is_override);
  // Only a class declaration takes decorators: none of the forms that name
  // exports does.
  auto report_decorators = [&]() {
    if (!decorators.empty()) error(decorators[0]->span, "Decorators must be followed by a class");
  };

  if (typescript()) {
    if (at(TokenKind::Equal)) {
      report_decorators();
      auto* assignment = make<TSExportAssignment>(start_offset);
      advance();
      // TypeScript reads one assignment expression here: `export = a, b;` is an error.
      assignment->expression = parse_assignment_expression();
      consume_semicolon();
      return finish(assignment);
    }
    if (at_contextual(TokenKind::As)) {
      // `export as namespace x` names a module's exports for scripts that
      // see it as a global: a declaration file's statement.
      report_decorators();
      if (!source_type_.is_definition())
        error(token_span(), "Global module exports may only appear in declaration files");
      auto* declaration = make<TSNamespaceExportDeclaration>(start_offset);
      advance();
      expect_contextual(TokenKind::Namespace);
      declaration->id = make_identifier_name(token_);
      if (!is_word(token_.kind)) unexpected();
      advance();
      consume_semicolon();
      return finish(declaration);
    }
    if (at(TokenKind::Import)) {
      report_decorators();
      advance();
      ImportOrExportKind kind = ImportOrExportKind::Value;
      // In `export import type = N.b` the `=` shows that `type` is the alias itself; in `export
      // import type A = require('m')` it is a modifier.
      if (at_contextual(TokenKind::Type) && peek().kind != TokenKind::Equal) {
        kind = ImportOrExportKind::Type;
        advance();
      }
      BindingIdentifier* id = parse_binding_identifier();
      return parse_import_equals(start_offset, id, kind, true);
    }
  }

  if (at(TokenKind::Star)) {
    report_decorators();
    auto* declaration = make<ExportAllDeclaration>(start_offset);
    advance();
    return parse_export_all_rest(declaration);
  }

  if (at(TokenKind::Default)) {
    if (decorated_after_export) error(decorators[0]->span, "Decorators must come before 'export' or after 'default'");
    auto* declaration = make<ExportDefaultDeclaration>(start_offset);
    advance();
    uint32_t value_start = token_.start;
    if (at(TokenKind::At)) {
      if (!decorators.empty()) error(token_span(), "Decorators may not appear both before and after 'export'");
      decorators = parse_decorators();
      eat_class_override(&is_override);
    }
    // `abstract` is a modifier only when `class`, or `override` if there are decorators, follows
    // on the same line. Otherwise it is a plain name: `export default abstract` exports a
    // variable's value.
    bool abstract_class =
        typescript() && at_contextual(TokenKind::Abstract) && !peek().newline_before &&
        (peek().kind == TokenKind::Class || (peek().kind == TokenKind::Override && !decorators.empty()));
    if (!at(TokenKind::Class) && !abstract_class) report_decorators();
    if (at(TokenKind::Function)) {
      declaration->declaration = parse_function(value_start, {.is_declaration = true, .allow_anonymous = true});
    } else if (at_contextual(TokenKind::Async) && peek().kind == TokenKind::Function && !peek().newline_before) {
      // `async` counts only with `function` on the same line; `export default async () => {}`
      // falls to the expression branch below.
      advance();
      declaration->declaration =
          parse_function(value_start, {.is_async = true, .is_declaration = true, .allow_anonymous = true});
    } else if (at(TokenKind::Class)) {
      declaration->declaration =
          parse_class(decorators.empty() ? value_start : decorators[0]->span.start, decorators,
                      {.is_declaration = true, .allow_anonymous = true, .is_override = is_override});
    } else if (abstract_class) {
      declaration->declaration =
          parse_abstract_class(value_start, decorators, {.allow_anonymous = true, .is_override = is_override});
    } else if (typescript() && at_contextual(TokenKind::Interface) && is_word(peek().kind)) {
      declaration->declaration = parse_interface_declaration(value_start, false);
    } else {
      // Takes one assignment expression, so in `export default a, b` the comma is left over. This
      // is the one branch here that reads a semicolon; functions, classes and interfaces end at
      // their own `}`.
      declaration->declaration = parse_assignment_expression();
      consume_semicolon();
    }
    return finish(declaration);
  }

  auto* declaration = make<ExportNamedDeclaration>(start_offset);
  // Only `{` or `*` after `type` is handled here; `export type T = string` keeps its `type` token
  // and is left for the declaration part below.
  if (typescript() && at_contextual(TokenKind::Type) &&
      (peek().kind == TokenKind::LeftBrace || peek().kind == TokenKind::Star)) {
    declaration->export_kind = ImportOrExportKind::Type;
    advance();
    if (at(TokenKind::Star)) {
      report_decorators();
      auto* all = make<ExportAllDeclaration>(start_offset);
      all->export_kind = ImportOrExportKind::Type;
      advance();
      return parse_export_all_rest(all);
    }
  }
  if (at(TokenKind::LeftBrace)) {
    report_decorators();
    advance();
    Scratch specifiers(*this);
    // Runs parallel to the specifiers: one token per loop pass, so local_tokens[i] belongs to
    // specifier i. The tokens are kept because only the word after `}` tells whether the locals
    // name this module's bindings or another module's exports.
    std::vector<Token> local_tokens;
    while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
      auto* specifier = make<ExportSpecifier>(token_.start);
      if (typescript() && at_contextual(TokenKind::Type)) {
        // The same trial as for import specifiers, except that the exported name may be a string:
        // in `{ type as as 'x' }` the word `as` is exported as a type under the name `x`.
        State state = save_state();
        advance();
        bool is_modifier = false;
        if (at_contextual(TokenKind::As)) {
          advance();
          if (at_contextual(TokenKind::As)) {
            advance();
            is_modifier = is_word(token_.kind) || at(TokenKind::StringLiteral);
          } else {
            is_modifier = !is_word(token_.kind);
          }
        } else {
          is_modifier = is_word(token_.kind) || at(TokenKind::StringLiteral);
        }
        restore_state(state);
        if (is_modifier) {
          specifier->export_kind = ImportOrExportKind::Type;
          advance();
        }
      }
      local_tokens.push_back(token_);
      bool is_string = false;
      specifier->local = parse_module_export_name(&is_string);
      if (at_contextual(TokenKind::As)) {
        advance();
        bool exported_is_string = false;
        specifier->exported = parse_module_export_name(&exported_is_string);
      } else {
        // `export { a }`: the exported name is its own node, not the local.
        Node* local = specifier->local;
        if (auto* string = local->try_as<StringLiteral>()) {
          auto* copy = new_node<StringLiteral>(arena_, string->span);
          copy->value = string->value;
          copy->raw = string->raw;
          specifier->exported = copy;
        } else {
          specifier->exported = make_identifier_name(local_tokens.back());
        }
      }
      specifiers.push(finish(specifier));
      if (!at(TokenKind::RightBrace)) expect(TokenKind::Comma);
    }
    expect(TokenKind::RightBrace);
    declaration->specifiers = specifiers.take<ExportSpecifier>();
    if (at_contextual(TokenKind::From)) {
      // The locals stay plain names here because they belong to the other module, so `export {
      // default } from 'm'` and string names are accepted.
      advance();
      declaration->source_or_null = parse_module_specifier();
      parse_with_clause(&declaration->attributes, &declaration->has_with_clause);
    } else {
      // Without `from`, the locals are references to bindings of this module.
      for (uint32_t i = 0; i < declaration->specifiers.size(); ++i) {
        ExportSpecifier* specifier = declaration->specifiers[i];
        const Token& local = local_tokens[i];
        if (local.kind == TokenKind::StringLiteral) {
          error(specifier->local->span, "A string export name must be used with 'from'");
          continue;
        }
        // Module code is strict, so words like `static` are refused besides `if` and `default`.
        // The reference is still built after the error, so a local without `from` is an
        // IdentifierReference unless it was a string.
        if (is_reserved_word(local.kind) || is_strict_reserved_word(local.kind)) {
          error(specifier->local->span,
                concat({"'", local.value, "' is a reserved word and cannot be exported by name"}));
        }
        auto* reference = new_node<IdentifierReference>(arena_, specifier->local->span);
        reference->name = local.value;
        specifier->local = reference;
      }
    }
    consume_semicolon();
    return finish(declaration);
  }

  uint32_t declaration_start = token_.start;
  Statement* inner = nullptr;
  // Cases that do not apply leave inner null, which hands the token to the TypeScript forms and
  // then to the error below.
  switch (token_.kind) {
    case TokenKind::Var:
      advance();
      inner = parse_variable_statement(VariableDeclarationKind::Var, declaration_start);
      break;
    case TokenKind::Let:
      advance();
      inner = parse_variable_statement(VariableDeclarationKind::Let, declaration_start);
      break;
    case TokenKind::Const:
      if (typescript() && next_token_is(TokenKind::Enum, 'e')) {
        advance();
        inner = parse_enum_declaration(declaration_start, true, false);
        break;
      }
      advance();
      inner = parse_variable_statement(VariableDeclarationKind::Const, declaration_start);
      break;
    case TokenKind::Function: inner = parse_function(declaration_start, {.is_declaration = true}); break;
    case TokenKind::Class:
      inner = parse_class(decorators.empty() ? declaration_start : decorators[0]->span.start, decorators,
                          {.is_declaration = true, .is_override = is_override});
      // Clearing the list marks the decorators as taken by the class; whatever is left once the
      // forms have been tried is reported below.
      decorators = {};
      break;
    case TokenKind::Async:
      if (!token_.escaped && peek().kind == TokenKind::Function && !peek().newline_before) {
        advance();
        inner = parse_function(declaration_start, {.is_async = true, .is_declaration = true});
      }
      break;
    default: break;
  }
  if (inner == nullptr && typescript()) {
    if (at_abstract_class()) {
      inner = parse_abstract_class(declaration_start, decorators, {.is_override = is_override});
      decorators = {};
    } else if (!decorators.empty() && at_declare_class()) {
      inner = parse_decorated_declare_class(decorators[0]->span.start, decorators, is_override);
      decorators = {};
    } else if (at_ts_declaration_start()) {
      inner = try_parse_ts_declaration(declaration_start, false);
    }
  }
  if (inner == nullptr) {
    // fatal() is skipped when the parse has already stopped, so the first message stands. The
    // empty statement gives try_as below and the declaration slot a node to work on.
    if (!stopped()) fatal(token_span(), "Expected a declaration, `{`, `*` or `default` after 'export'");
    inner = make<EmptyStatement>(token_.start);
  }
  if (!decorators.empty()) error(decorators[0]->span, "Decorators must be followed by a class");
  if (auto* variables = inner->try_as<VariableDeclaration>()) {
    if (variables->declaration_kind == VariableDeclarationKind::Using ||
        variables->declaration_kind == VariableDeclarationKind::AwaitUsing) {
      error(inner->span, "Using declarations cannot be exported");
    }
  }
  declaration->declaration_or_null = inner;
  return finish(declaration);
}

}  // namespace rsc::js
