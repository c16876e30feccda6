// Statements, blocks, declarations of variables, and the directive prologue.

#include "js/parser/parser_impl.h"

namespace rsc::js {

namespace {

// An import or export declaration in a block, a function or a single
// statement's place.
const char* misplaced_module_item(TokenKind keyword, bool typescript) {
  // Namespaces are TypeScript syntax, so they are mentioned just in its messages. A keyword other
  // than `import` is taken to be `export`.
  if (keyword == TokenKind::Import)
    return typescript ? "'import' declarations may only appear at the top level of a module or namespace"
                      : "'import' declarations may only appear at the top level of a module";
  return typescript ? "'export' declarations may only appear at the top level of a module or namespace"
                    : "'export' declarations may only appear at the top level of a module";
}

// In a declaration file, whether a top-level statement is a declaration
// that says neither `declare` nor `export`. Interfaces and type aliases need
// neither; nor, here, does an enum: TypeScript's checker wants `declare`
// there too, but its parser reads the enum, and the typescript corpus holds
// `enum E {}` in a declaration file as valid (parserEnumDeclaration3.d.ts).
bool lacks_declare_or_export(Statement* statement) {
  // Kinds not listed here answer false, which lets them pass. A declaration that opens with
  // `export` is not asked about, since the top-level loop reads it and continues before this
  // check.
  if (auto* function = statement->try_as<Function>()) return !function->declare;
  if (auto* class_ = statement->try_as<Class>()) return !class_->declare;
  if (auto* variables = statement->try_as<VariableDeclaration>()) return !variables->declare;
  if (auto* module = statement->try_as<TSModuleDeclaration>()) return !module->declare;
  return false;
}

}  // namespace

void Parser::report_cover_errors_from(size_t mark) {
  // Callers note the size of the list before they parse something and pass it as `mark`. Entries
  // below it belong to an enclosing literal that is still being read and may yet become a pattern.
  for (size_t i = mark; i < pending_cover_errors_.size(); ++i) {
    const CoverError& cover = pending_cover_errors_[i];
    if (cover.duplicate_proto)
      error(cover.span, "Redefinition of __proto__ property");
    else
      error(cover.span, "Invalid assignment in object literal", "`=` is only allowed here in a pattern",
            "did you mean `:`?");
  }
  // Dropping what was reported keeps an outer call with a lower mark from reporting it again.
  pending_cover_errors_.resize(mark);
}

// The directives that open a program or function body, and the statement
// after them when a string starts it (or null). A declaration file keeps its
// directives ("use client" classifies the module), though they are
// statements to TypeScript's checker; a string that starts any other
// statement there is one.
Statement* Parser::parse_directive_prologue(ArenaVector<Directive*>* directives, bool top_level, bool* has_use_strict) {
  Statement* first_statement = nullptr;
  Scratch collected(*this);
  bool ambient = context_.ambient;
  // A string may also open a longer expression, as in `"a" + b`, so a whole statement is parsed
  // first and judged afterwards. The first one that is no directive ends the prologue and is
  // handed back, as its tokens are already consumed.
  while (at(TokenKind::StringLiteral) && !stopped()) {
    Token string_token = token_;
    // Turned off for this one statement, since parse_statement_inner would otherwise report the
    // directive as a statement in ambient code. It is restored right after the call.
    context_.ambient = false;
    Statement* statement = parse_statement_list_item();
    context_.ambient = ambient;
    if (top_level && stopped()) break;  // an incomplete statement is dropped, as after the prologue
    auto* expression_statement = statement->try_as<ExpressionStatement>();
    StringLiteral* literal = expression_statement ? expression_statement->expression->try_as<StringLiteral>() : nullptr;
    // The expression has to be exactly the string token that opened the statement; `"a".length`
    // starts with a string but is no StringLiteral.
    if (literal == nullptr || literal->span.start != string_token.start || literal->span.end != string_token.end) {
      // Parsing with the ambient flag off held this error back, so it is given here once the
      // string turns out to be no directive.
      if (ambient && typescript())
        error({string_token.start, string_token.end}, "Statements are not allowed in ambient contexts");
      first_statement = statement;
      break;
    }
    auto* directive = new_node<Directive>(arena_, statement->span);
    directive->expression = literal;
    // Takes the raw source between the quotes: `"use strict"` at 0 to 12 gives ten characters from
    // offset 1. Escapes are not decoded, so a string that spells the same words with an escape
    // does not count as `use strict`.
    directive->directive = source_.substr(literal->span.start + 1, literal->span.end - literal->span.start - 2);
    // The flag is set but never cleared, so the caller has to initialize it. A null pointer means
    // the caller does not ask.
    if (directive->directive == "use strict" && has_use_strict != nullptr) *has_use_strict = true;
    collected.push(directive);
  }
  *directives = collected.take<Directive>();
  return first_statement;
}

void Parser::parse_directives_and_statements(ArenaVector<Directive*>* directives, ArenaVector<Statement*>* body,
                                             TokenKind end, bool top_level, bool* has_use_strict) {
  // After a fatal error the statement being read is incomplete (some of its
  // slots may be empty); the program keeps only the statements before it, so
  // every tree the parser returns can be walked.
  auto complete = [&]() { return !(top_level && stopped()); };
  // A null `directives` means the body has no prologue, so a string at its start is read as an
  // ordinary statement.
  Statement* first_statement =
      directives != nullptr ? parse_directive_prologue(directives, top_level, has_use_strict) : nullptr;
  Scratch statements(*this);
  // The prologue already consumed this statement, so it has to go in before the loop reads what
  // follows.
  if (first_statement != nullptr) statements.push(first_statement);
  while (!at(end) && !stopped()) {
    // The input ended before the closing token, and expect reports that. When `end` is itself
    // EndOfFile, the loop condition stops first and nothing is reported.
    if (at(TokenKind::EndOfFile)) {
      expect(end);
      break;
    }
    // Below the top level these keywords go on to parse_statement_list_item and from there to
    // parse_statement_inner, which reports the misplacement.
    if (top_level && (at(TokenKind::Import) || at(TokenKind::Export))) {
      // Module items; `import(` and `import.meta` are expressions.
      if (at(TokenKind::Import)) {
        if (!next_token_is(TokenKind::LeftParen, '(') && !next_token_is(TokenKind::Dot, '.')) {
          Statement* statement = parse_import_declaration();
          if (complete()) statements.push(statement);
          continue;
        }
      } else {
        Statement* statement = parse_export_declaration({});
        if (complete()) statements.push(statement);
        continue;
      }
    }
    // Saved before parsing, because the error below points at the first token of a declaration
    // that has been consumed by then.
    Span first_token = token_span();
    Statement* statement = parse_statement_list_item();
    if (top_level && source_type_.is_definition() && lacks_declare_or_export(statement))
      error(first_token, "Top-level declarations in declaration files must start with 'declare' or 'export'");
    if (complete()) statements.push(statement);
  }
  *body = statements.take<Statement>();
}

// Answers by looking ahead and consumes nothing. `using` is an ordinary name unless another word
// follows on the same line, so `using = 1`, `using(x)` and a `using` before a line break are
// expressions.
bool Parser::at_using_declaration(bool in_for_head) {
  if (!at_contextual(TokenKind::Using)) return false;
  Token next = peek();
  if (next.newline_before || !is_word(next.kind)) return false;
  // `using in obj` tests for a property and declares nothing.
  if (next.kind == TokenKind::In) return false;
  // One token ahead is not enough to tell here. An escaped `of` cannot be the keyword of the loop,
  // so it skips this test and counts as a declared name.
  if (in_for_head && next.kind == TokenKind::Of && !next.escaped) {
    // `for (using of x)` iterates over `using`; only `for (using of = ...;;)`
    // declares `of`.
    State state = save_state();
    // The first step reaches `of` and the second the token behind it, which decides. The saved
    // state is then restored, so the caller still stands at `using`.
    advance();
    advance();
    bool declares = at(TokenKind::Equal);
    restore_state(state);
    return declares;
  }
  return true;
}

bool Parser::at_await_using_declaration(bool in_for_head) {
  // Where `await` is no operator, or is written with an escape, it cannot start this declaration.
  if (!at(TokenKind::Await) || token_.escaped || !context_.await_is_operator) return false;
  State state = save_state();
  advance();
  bool result = false;
  if (at_contextual(TokenKind::Using) && !token_.newline_before) {
    advance();
    // The declared name must be a word on the line of `using`. In a `for` head, `await using in x`
    // is left to be read as an expression.
    result = is_word(token_.kind) && !token_.newline_before && !(in_for_head && at(TokenKind::In));
    if (in_for_head && at_contextual(TokenKind::Of) && !token_.newline_before) {
      // Unlike `using`, `await using of of x` declares `of` (which, like any
      // name here, must be on the line of `using`).
      advance();
      // In `for (await using of of xs)` the token after the first `of` is another `of`, so that
      // first one is the declared name. In `for (await using of xs)` it is `xs`, so the first `of`
      // belongs to the loop.
      result = at(TokenKind::Equal) || at_contextual(TokenKind::Of);
    }
  }
  restore_state(state);
  return result;
}

Statement* Parser::parse_decorated_statement(uint32_t start_offset) {
  ArenaVector<Decorator*> decorators = parse_decorators();
  bool is_override = false;
  eat_class_override(&is_override);
  if (at(TokenKind::Export)) {
    // The misplacement is reported, and the declaration is then read as usual so that parsing
    // continues behind it.
    if (in_nested_statement_list()) error(token_span(), misplaced_module_item(TokenKind::Export, typescript()));
    return parse_export_declaration(decorators, is_override);
  }
  if (typescript() && at_contextual(TokenKind::Abstract))
    return parse_abstract_class(start_offset, decorators, {.is_override = is_override});
  if (at_declare_class()) return parse_decorated_declare_class(start_offset, decorators, is_override);
  if (at(TokenKind::Class))
    return parse_class(start_offset, decorators, {.is_declaration = true, .is_override = is_override});
  // The empty statement gives the caller a node to work with after the fatal error.
  fatal(token_span(), "Decorators must be followed by a class declaration");
  return make<EmptyStatement>(start_offset);
}

Statement* Parser::parse_statement_list_item() {
  if (nesting_too_deep()) {
    return make<EmptyStatement>(token_.start);
  }
  // Errors recorded before this statement must stay pending. In `({ a = 1, f() { g(); } } = x)`
  // the statement `g();` ends while the outer literal still waits for its `=`, and reporting from
  // zero would reject a valid pattern.
  size_t cover_mark = pending_cover_errors_.size();
  uint32_t start_offset = token_.start;
  Statement* statement = nullptr;
  // A case that finds no declaration after its lookahead leaves `statement` null. `async () =>
  // {}`, `using(x)` and `await f()` thus pass on to the TypeScript check and then to
  // parse_statement_inner.
  switch (token_.kind) {
    case TokenKind::Function: statement = parse_function(start_offset, {.is_declaration = true}); break;
    case TokenKind::Class: statement = parse_class(start_offset, {}, {.is_declaration = true}); break;
    case TokenKind::At: statement = parse_decorated_statement(start_offset); break;
    case TokenKind::Let:
    case TokenKind::Const:
      // TypeScript's `const enum` shares its first keyword with a constant, so it has to be told
      // apart before the keyword is consumed.
      if (at(TokenKind::Const) && typescript() && next_token_is(TokenKind::Enum, 'e')) {
        advance();
        statement = parse_enum_declaration(start_offset, true, false);
        break;
      }
      {
        VariableDeclarationKind kind =
            at(TokenKind::Let) ? VariableDeclarationKind::Let : VariableDeclarationKind::Const;
        advance();
        statement = parse_variable_statement(kind, start_offset);
      }
      break;
    case TokenKind::Async:
      if (!token_.escaped) {
        Token next = peek();
        // With a line break between them, `async` is an expression statement of its own and the
        // function after it is an ordinary one.
        if (next.kind == TokenKind::Function && !next.newline_before) {
          advance();
          statement = parse_function(start_offset, {.is_async = true, .is_declaration = true});
        }
      }
      break;
    case TokenKind::Using:
      if (at_using_declaration(false)) {
        advance();
        statement = parse_variable_statement(VariableDeclarationKind::Using, start_offset);
      }
      break;
    case TokenKind::Await:
      if (at_await_using_declaration(false)) {
        // Two steps, one for `await` and one for `using`; the lookahead restored the position, so
        // neither has been consumed yet.
        advance();
        advance();
        statement = parse_variable_statement(VariableDeclarationKind::AwaitUsing, start_offset);
      }
      break;
    default: break;
  }
  // This may still yield null, for instance when a word that can open a declaration is used as a
  // name. The statement is then read the ordinary way.
  if (statement == nullptr && typescript() && at_ts_declaration_start()) {
    statement = try_parse_ts_declaration(start_offset, false);
  }
  if (statement == nullptr) statement = parse_statement_inner();
  // Once the statement has ended, no `=` can come to turn its literals into patterns, so the
  // errors still pending since the mark are real.
  report_pending_cover_errors(cover_mark);
  return statement;
}

// A statement in a single-statement position (if / loop bodies, labels):
// declarations are not allowed there.
Statement* Parser::parse_statement() {
  if (nesting_too_deep()) {
    return make<EmptyStatement>(token_.start);
  }
  size_t cover_mark = pending_cover_errors_.size();
  // A declaration met here is reported and then mostly read by parse_statement_list_item, so one
  // misplaced keyword does not derail what follows. The function and class cases break out of the
  // switch and get there through the test below it.
  switch (token_.kind) {
    case TokenKind::Function:
      error(token_span(), "Function declarations are not allowed in a single-statement context", {},
            "wrap the function in a block");
      break;
    case TokenKind::Class:
    case TokenKind::At:  // decorators start a class declaration here
      error(token_span(), "Class declarations are not allowed in a single-statement context");
      break;
    case TokenKind::Let:
    case TokenKind::Const:
      // A `const enum` is let through without the error about lexical declarations, in line with
      // how a plain enum is treated in this position.
      if (typescript() && at(TokenKind::Const) && next_token_is(TokenKind::Enum, 'e'))
        return parse_statement_list_item();
      error(token_span(), "Lexical declarations are not allowed in a single-statement context", {},
            "wrap the declaration in a block");
      return parse_statement_list_item();
    case TokenKind::Async:
      if (!token_.escaped && peek().kind == TokenKind::Function) {
        error(token_span(), "Async functions can only be declared at the top level or inside a block");
        return parse_statement_list_item();
      }
      break;
    case TokenKind::Using:
      // `using` as a plain name is a valid start of an expression statement, so the lookahead has
      // to confirm a declaration before anything is reported.
      if (at_using_declaration(false)) {
        error(token_span(), "Using declarations are not allowed in a single-statement context");
        return parse_statement_list_item();
      }
      break;
    default: break;
  }
  // Going straight to parse_statement_inner would read `function` or `class` as the start of an
  // expression.
  if (at(TokenKind::Function) || at(TokenKind::Class)) return parse_statement_list_item();
  if (typescript() && at_ts_declaration_start()) return parse_ts_declaration_as_statement();
  Statement* statement = parse_statement_inner();
  report_pending_cover_errors(cover_mark);
  return statement;
}

// TypeScript reads any declaration in a single statement's place; its
// checker lets an enum stand there (`if (a) enum E {}`), but no interface,
// type alias, namespace or `declare`. An abstract class is a class.
Statement* Parser::parse_ts_declaration_as_statement() {
  // An enum matches neither test and passes without an error. In the other cases the declaration
  // is still read after the report.
  if (at_abstract_class())
    error(token_span(), "Class declarations are not allowed in a single-statement context");
  else if (!at(TokenKind::Enum))
    error(token_span(), "This declaration is not allowed in a single-statement context", {},
          "wrap the declaration in a block");
  return parse_statement_list_item();
}

Statement* Parser::parse_statement_inner() {
  uint32_t start_offset = token_.start;
  // Ambient code declares and does nothing (`var` is a declaration); only
  // a declaration file's directive prologue is read before this (see
  // parse_directive_prologue).
  if (context_.ambient && typescript() && !at(TokenKind::Var) && !at(TokenKind::Import) && !at(TokenKind::Export)) {
    error(token_span(), "Statements are not allowed in ambient contexts");
  }
  if (token_.escaped && is_reserved_word(token_.kind) && token_.kind != TokenKind::This &&
      token_.kind != TokenKind::Null && token_.kind != TokenKind::True && token_.kind != TokenKind::False) {
    error(token_span(), "Keywords cannot contain escape characters");
  }
  switch (token_.kind) {
    case TokenKind::LeftBrace: return parse_block_statement();
    case TokenKind::Semicolon: {
      auto* empty = make<EmptyStatement>(start_offset);
      advance();
      return finish(empty);
    }
    // The keyword is consumed here, and the saved offset keeps it within the statement's span.
    case TokenKind::Var: advance(); return parse_variable_statement(VariableDeclarationKind::Var, start_offset);
    case TokenKind::If: return parse_if_statement();
    case TokenKind::For: return parse_for_statement();
    case TokenKind::While: return parse_while_statement();
    case TokenKind::Do: return parse_do_while_statement();
    case TokenKind::Continue: return parse_break_or_continue(false);
    case TokenKind::Break: return parse_break_or_continue(true);
    case TokenKind::Return: return parse_return_statement();
    case TokenKind::Switch: return parse_switch_statement();
    case TokenKind::Throw: return parse_throw_statement();
    case TokenKind::Try: return parse_try_statement();
    case TokenKind::Debugger: {
      auto* statement = make<DebuggerStatement>(start_offset);
      advance();
      consume_semicolon();
      return finish(statement);
    }
    case TokenKind::With: {
      // Reported every time, since this parser takes its input as strict mode code. The statement
      // is still read in full, which lets errors in its body show up too.
      error(token_span(), "'with' statements are not allowed in strict mode");
      auto* statement = make<WithStatement>(start_offset);
      advance();
      expect(TokenKind::LeftParen);
      statement->object = parse_expression();
      expect(TokenKind::RightParen);
      statement->body = parse_statement();
      return finish(statement);
    }
    case TokenKind::Import:
      // `import(x)` and `import.meta` are expressions, so they leave the switch and are read as an
      // expression statement.
      if (TokenKind next = peek().kind; next != TokenKind::LeftParen && next != TokenKind::Dot) {
        error(token_span(), misplaced_module_item(TokenKind::Import, typescript()));
        return parse_import_declaration();
      }
      break;
    case TokenKind::Export:
      // TypeScript's parser takes `export` before a nested declaration for a
      // modifier and leaves the misplacement to its checker; the typescript
      // corpus holds `export var` in a function and `export function` in a
      // block as valid (parserModifierOnStatementInBlock1.ts and 4.ts).
      if (!typescript() || !(next_token_is(TokenKind::Var, 'v') || next_token_is(TokenKind::Function, 'f')))
        error(token_span(), misplaced_module_item(TokenKind::Export, typescript()));
      return parse_export_declaration({});
    default: break;
  }
  // What no case has claimed is an expression, or a label in front of a statement.
  return parse_labeled_or_expression_statement();
}

BlockStatement* Parser::parse_block_statement() {
  auto* block = make<BlockStatement>(token_.start);
  expect(TokenKind::LeftBrace);
  // The flag holds for the statements inside, and the scope restores the outer context when the
  // block has been read.
  ContextScope scope(*this);
  context_.in_block = true;
  Scratch statements(*this);
  while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) statements.push(parse_statement_list_item());
  block->body = statements.take<Statement>();
  expect(TokenKind::RightBrace);
  return finish(block);
}

Statement* Parser::parse_variable_statement(VariableDeclarationKind kind, uint32_t start_offset) {
  VariableDeclaration* declaration = parse_variable_declaration(kind, start_offset, false);
  consume_semicolon();
  // The declaration was already finished at its last declarator, and finishing it again takes in
  // the semicolon. `let a = 1;` at offset 0 ends at 9 first and at 10 after this.
  return finish(declaration);
}

// Expects the keyword to be consumed already and leaves the semicolon alone, because in a `for`
// head that semicolon is part of the loop. Initializers are checked here together with the types,
// since what is allowed depends on both.
VariableDeclaration* Parser::parse_variable_declaration(VariableDeclarationKind kind, uint32_t start_offset,
                                                        bool in_for_head) {
  auto* declaration = make<VariableDeclaration>(start_offset);
  declaration->declaration_kind = kind;
  declaration->declare = false;  // set by `declare`, not by an ambient context
  Scratch declarators(*this);
  bool is_using = kind == VariableDeclarationKind::Using || kind == VariableDeclarationKind::AwaitUsing;
  do {
    auto* declarator = make<VariableDeclarator>(token_.start);
    // The pattern is still parsed after the report, so the declarator gets its target.
    if (is_using && !is_word(token_.kind)) {
      error(token_span(), "Using declarations may not have binding patterns");
    }
    if (kind != VariableDeclarationKind::Var && at(TokenKind::Let)) {
      error(token_span(), "'let' cannot be used as a lexically bound name");
    }
    // The type is not read here, because a `!` may stand between the name and the type, as in `let
    // a!: number`.
    declarator->id = parse_binding_pattern(false);
    bool has_type = false;
    if (typescript()) {
      // TypeScript takes a definite-assignment `!` after a name in
      // declarations only, never in a `for` head.
      if (at(TokenKind::Bang) && !token_.newline_before && !in_for_head && declarator->id->is<BindingIdentifier>()) {
        advance();
        // Only noted at this point; whether it is allowed depends on the type and the initializer,
        // which are read next.
        declarator->definite = true;
      }
      if (TSTypeAnnotation* annotation = try_parse_type_annotation()) {
        has_type = true;
        annotate_pattern(declarator->id, annotation);
      }
    }
    if (eat(TokenKind::Equal)) {
      // In a `for` head the caller has turned allow_in off, so in `for (var a = b in c)` the
      // initializer ends at `b` and leaves the `in` to the loop.
      Expression* init = parse_assignment_expression();
      declarator->init_or_null = init;
      // Ambient code declares without running anything: only a constant
      // without a type may have a value, a literal that gives its type.
      if (context_.ambient && typescript()) {
        // In ambient code `const a = 1` passes, while `let a = 1` and `const a: number = 1` are
        // both reported here. The kind of value matters only once this test is passed.
        if (kind != VariableDeclarationKind::Const || has_type)
          error(init->span, "Initializers are not allowed in ambient contexts");
        else if (!is_ambient_constant_value(init))
          error(init->span,
                "A 'const' initializer in an ambient context must be a string or numeric literal or an enum member");
      }
    } else if (!in_for_head || !(at(TokenKind::In) || at_contextual(TokenKind::Of))) {
      // A missing initializer is no error before `in` or `of`, where the loop supplies the values,
      // nor in ambient code. The tests form one chain, so `const { a };` gets the destructuring
      // message alone.
      bool ambient = context_.ambient || declaration->declare;
      if (!declarator->id->is<BindingIdentifier>() && !ambient) {
        error(declarator->id->span, "Missing initializer in destructuring declaration");
      } else if (kind == VariableDeclarationKind::Const && !ambient) {
        error(declarator->id->span, "Missing initializer in const declaration");
      } else if (is_using && !ambient) {
        error(declarator->id->span, "Missing initializer in using declaration");
      }
    }
    // The `!` promises an assignment the type checker cannot see: it needs
    // a type, and no initializer or ambient context.
    if (declarator->definite) {
      // One declarator gets at most one of these errors. The cast to BindingIdentifier below holds
      // because `definite` is set only after the target was found to be one.
      if (declarator->init_or_null != nullptr)
        error(declarator->id->span, "Declarations with initializers cannot also have definite assignment assertions");
      else if (declarator->id->as<BindingIdentifier>()->type_annotation_or_null == nullptr)
        error(declarator->id->span, "Declarations with definite assignment assertions must also have type annotations");
      else if (context_.ambient || declaration->declare)
        error(declarator->id->span, "A definite assignment assertion '!' is not permitted in this context");
    }
    declarators.push(finish(declarator));
  } while (eat(TokenKind::Comma));
  declaration->declarations = declarators.take<VariableDeclarator>();
  return finish(declaration);
}

Statement* Parser::parse_if_statement() {
  auto* statement = make<IfStatement>(token_.start);
  advance();
  expect(TokenKind::LeftParen);
  statement->test = parse_expression();
  expect(TokenKind::RightParen);
  statement->consequent = parse_statement();
  // In `if (a) if (b) x; else y;` the inner call returns here first and takes the `else`, so it
  // belongs to the nearest `if`.
  if (eat(TokenKind::Else)) statement->alternate_or_null = parse_statement();
  return finish(statement);
}

Statement* Parser::parse_loop_body() {
  // The two counters differ because of `switch`, which raises only the breakable depth: an
  // unlabeled `break` may leave a loop or a switch, an unlabeled `continue` needs a loop. Both are
  // lowered again once the body is read, so they describe the current position.
  ++jump_targets_.loop_depth;
  ++jump_targets_.breakable_depth;
  Statement* body = parse_statement();
  --jump_targets_.loop_depth;
  --jump_targets_.breakable_depth;
  return body;
}

Statement* Parser::parse_for_statement() {
  // The kind of loop is known only after the head's first part, so that part is read into `init`
  // first and the node is made later from this offset. A declaration, a target and a plain
  // expression share the one variable, and init_is_declaration tells them apart.
  uint32_t start_offset = token_.start;
  advance();
  bool is_await = false;
  if (at(TokenKind::Await)) {
    if (!context_.await_is_operator || context_.in_static_block) {
      error(token_span(), "'for await' is only allowed in async functions and at the top level of a module");
    }
    // Set even after the error, so the rest of the head is read as that of a `for await`.
    is_await = true;
    advance();
  }
  expect(TokenKind::LeftParen);

  Node* init = nullptr;
  bool init_is_declaration = false;
  bool init_is_plain_async = false;
  {
    ContextScope scope(*this);
    // Without this, `x in y` in `for (x in y)` would be read as one binary expression and the loop
    // would find no `in`. The scope ends with this block, so the right side and the body may use
    // the operator again.
    context_.allow_in = false;
    uint32_t init_start = token_.start;
    if (at(TokenKind::Semicolon)) {
      // no init
    } else if (at(TokenKind::Var)) {
      advance();
      init = parse_variable_declaration(VariableDeclarationKind::Var, init_start, true);
      init_is_declaration = true;
    } else if (at(TokenKind::Let) || at(TokenKind::Const)) {
      bool is_let = at(TokenKind::Let);
      advance();
      init = parse_variable_declaration(is_let ? VariableDeclarationKind::Let : VariableDeclarationKind::Const,
                                        init_start, true);
      init_is_declaration = true;
    } else if (at_using_declaration(true)) {
      advance();
      init = parse_variable_declaration(VariableDeclarationKind::Using, init_start, true);
      init_is_declaration = true;
    } else if (at_await_using_declaration(true)) {
      advance();
      advance();
      init = parse_variable_declaration(VariableDeclarationKind::AwaitUsing, init_start, true);
      init_is_declaration = true;
    } else {
      // ECMAScript forbids `for (async of xs)`, which looks like the start of an arrow function.
      // Starting with `async` is not enough: `async.x` is allowed, so the flag is cleared below
      // unless the whole expression is that bare name of five characters.
      init_is_plain_async = at(TokenKind::Async) && !token_.escaped;
      size_t cover_mark = pending_cover_errors_.size();
      init = parse_expression();
      if (init_is_plain_async && !(init->is<IdentifierReference>() && init->span.end - init->span.start == 5))
        init_is_plain_async = false;
      // Before `in` or `of` the head is a target, which settles its cover
      // errors when it is made one.
      if (!at(TokenKind::In) && !at_contextual(TokenKind::Of)) report_pending_cover_errors(cover_mark);
    }
  }

  bool is_of = at_contextual(TokenKind::Of);
  if (is_of || at(TokenKind::In)) {
    // The loop is still read as a for-in statement after this error.
    if (is_await && !is_of) error(token_span(), "'for await' requires 'of'");
    if (init_is_declaration) {
      auto* declaration = init->as<VariableDeclaration>();
      // `for (let a, b of xs)` is reported once for the whole declaration; the initializer is
      // looked at only when there is a single declarator.
      if (declaration->declarations.size() != 1) {
        error(declaration->span, "Only a single variable declaration is allowed in a for-in or for-of statement");
      } else if (declaration->declarations[0]->init_or_null != nullptr) {
        error(declaration->declarations[0]->span, is_of
                                                      ? "for-of loop variable declaration may not have an initializer"
                                                      : "for-in loop variable declaration may not have an initializer");
      }
      if (!is_of && (declaration->declaration_kind == VariableDeclarationKind::Using ||
                     declaration->declaration_kind == VariableDeclarationKind::AwaitUsing)) {
        error(declaration->span, "Using declarations are not allowed in for-in loops");
      }
    } else {
      // `for await (async of xs)` is valid, because after `await` no arrow function could be
      // meant.
      if (is_of && init_is_plain_async && !is_await) {
        error(init->span, "The left-hand side of a for-of loop may not be 'async'");
      }
      // This is where `[a, b]` in `for ([a, b] of xs)` turns from an array literal into a pattern,
      // and where the cover errors left pending above are settled.
      init = to_assignment_target(init, false);
    }
    advance();
    // The right side of `of` is a single assignment expression, while that of `in` may hold
    // commas: `for (a in b, c)` is valid and `for (a of b, c)` fails at the closing parenthesis.
    Expression* right = is_of ? parse_assignment_expression() : parse_expression();
    expect(TokenKind::RightParen);
    Statement* body = parse_loop_body();
    if (is_of) {
      auto* statement = make<ForOfStatement>(start_offset);
      statement->await = is_await;
      statement->left = init;
      statement->right = right;
      statement->body = body;
      return finish(statement);
    }
    auto* statement = make<ForInStatement>(start_offset);
    statement->left = init;
    statement->right = right;
    statement->body = body;
    return finish(statement);
  }
  // Neither `of` nor `in` followed, so this is a loop with semicolons. The error runs from `for`
  // to the last token consumed, and the loop is then read as a normal ForStatement.
  if (is_await) error({start_offset, previous_end_}, "'for await' requires 'of'");
  if (init_is_declaration) {
    for (VariableDeclarator* declarator : init->as<VariableDeclaration>()->declarations) {
      if (declarator->init_or_null == nullptr && !declarator->id->is<BindingIdentifier>()) {
        error(declarator->id->span, "Missing initializer in destructuring declaration");
      } else if (declarator->init_or_null == nullptr &&
                 init->as<VariableDeclaration>()->declaration_kind == VariableDeclarationKind::Const) {
        error(declarator->id->span, "Missing initializer in const declaration");
      }
    }
  }
  auto* statement = make<ForStatement>(start_offset);
  // Stays null when the head starts with a semicolon. The test and the update may be missing as
  // well, so `for (;;)` leaves all three slots null.
  statement->init_or_null = init;
  expect(TokenKind::Semicolon);
  if (!at(TokenKind::Semicolon)) statement->test_or_null = parse_expression();
  expect(TokenKind::Semicolon);
  if (!at(TokenKind::RightParen)) statement->update_or_null = parse_expression();
  expect(TokenKind::RightParen);
  statement->body = parse_loop_body();
  return finish(statement);
}

Statement* Parser::parse_while_statement() {
  auto* statement = make<WhileStatement>(token_.start);
  advance();
  expect(TokenKind::LeftParen);
  statement->test = parse_expression();
  expect(TokenKind::RightParen);
  // The condition is read before the loop depths are raised, and the body is read with them
  // raised.
  statement->body = parse_loop_body();
  return finish(statement);
}

Statement* Parser::parse_do_while_statement() {
  auto* statement = make<DoWhileStatement>(token_.start);
  advance();
  // Unlike a `while` loop, the body comes first, and the depths are back to their old values
  // before the condition is read.
  statement->body = parse_loop_body();
  expect(TokenKind::While);
  expect(TokenKind::LeftParen);
  statement->test = parse_expression();
  expect(TokenKind::RightParen);
  // A semicolon is optional after do-while even on the same line.
  eat(TokenKind::Semicolon);
  return finish(statement);
}

Statement* Parser::parse_break_or_continue(bool is_break) {
  uint32_t start_offset = token_.start;
  Span keyword = token_span();
  advance();
  LabelIdentifier* label = nullptr;
  // A label has to be on the line of its keyword. After a line break the statement ends at
  // `break`, and the name opens the next statement.
  if (is_word(token_.kind) && !token_.newline_before && !is_reserved_word(token_.kind)) {
    label = make<LabelIdentifier>(token_.start);
    label->name = token_.value;
    advance();
    finish(label);
    if (LabelEntry* entry = find_label(label->name)) {
      // Leaving a labeled block with `break a` is fine, but `a: { continue a; }` is an error even
      // if a loop surrounds the block, because `a` does not label that loop.
      if (!is_break && !entry->is_loop) {
        error(label->span, "A 'continue' statement can only jump to a label of an enclosing loop");
      }
    } else {
      error(label->span, concat({"Use of undefined label '", label->name, "'"}));
    }
  } else if (is_break && jump_targets_.breakable_depth == 0) {
    error(keyword, "'break' is only allowed inside a loop or switch statement, or with a label");
  } else if (!is_break && jump_targets_.loop_depth == 0) {
    error(keyword, "'continue' is only allowed inside a loop");
  }
  consume_semicolon();
  if (is_break) {
    auto* statement = make<BreakStatement>(start_offset);
    statement->label_or_null = label;
    return finish(statement);
  }
  auto* statement = make<ContinueStatement>(start_offset);
  statement->label_or_null = label;
  return finish(statement);
}

Statement* Parser::parse_return_statement() {
  auto* statement = make<ReturnStatement>(token_.start);
  if (!context_.in_function) {
    error(token_span(), "A 'return' statement can only be used within a function body");
  }
  advance();
  // After a line break `return` stands alone, and an expression on the next line is a statement of
  // its own.
  if (!can_insert_semicolon()) statement->argument_or_null = parse_expression();
  consume_semicolon();
  return finish(statement);
}

Statement* Parser::parse_switch_statement() {
  auto* statement = make<SwitchStatement>(token_.start);
  advance();
  expect(TokenKind::LeftParen);
  statement->discriminant = parse_expression();
  expect(TokenKind::RightParen);
  expect(TokenKind::LeftBrace);
  // Raised after the discriminant is read and lowered after the last clause. The loop depth is
  // left alone, so a `continue` inside a clause still needs an enclosing loop.
  ++jump_targets_.breakable_depth;
  Scratch cases(*this);
  bool seen_default = false;
  while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
    auto* switch_case = make<SwitchCase>(token_.start);
    if (at(TokenKind::Default)) {
      if (seen_default) error(token_span(), "A switch statement may only have one 'default' clause");
      // A second `default` is reported but still read and kept as a clause.
      seen_default = true;
      advance();
    } else {
      expect(TokenKind::Case);
      switch_case->test_or_null = parse_expression();
    }
    expect(TokenKind::Colon);
    {
      // Closed before the case is pushed: its destructor trims the scratch
      // buffer back to where it began.
      Scratch consequent(*this);
      ContextScope scope(*this);
      context_.in_block = true;
      // A clause ends where the next one starts, so in `case 1: case 2: f();` the first clause has
      // no statements and falls through.
      while (!at(TokenKind::Case) && !at(TokenKind::Default) && !at(TokenKind::RightBrace) &&
             !at(TokenKind::EndOfFile)) {
        Statement* item = parse_statement_list_item();
        // Looks only at statements directly in the clause. A `using` inside braces arrives as part
        // of a BlockStatement and passes.
        if (auto* declaration = item->try_as<VariableDeclaration>();
            declaration && (declaration->declaration_kind == VariableDeclarationKind::Using ||
                            declaration->declaration_kind == VariableDeclarationKind::AwaitUsing)) {
          error(declaration->span, "Using declarations are not allowed directly in a case clause", {},
                "wrap the case body in a block");
        }
        consequent.push(item);
      }
      switch_case->consequent = consequent.take<Statement>();
    }
    cases.push(finish(switch_case));
  }
  --jump_targets_.breakable_depth;
  statement->cases = cases.take<SwitchCase>();
  expect(TokenKind::RightBrace);
  return finish(statement);
}

Statement* Parser::parse_throw_statement() {
  auto* statement = make<ThrowStatement>(token_.start);
  advance();
  // `return` may end at a line break, but `throw` needs its expression. The error is placed with
  // zero width right behind the keyword, and the next line is then read as the argument.
  if (token_.newline_before) {
    error({previous_end_, previous_end_}, "No line break is allowed after 'throw'");
  }
  statement->argument = parse_expression();
  consume_semicolon();
  return finish(statement);
}

Statement* Parser::parse_try_statement() {
  auto* statement = make<TryStatement>(token_.start);
  advance();
  statement->block = parse_block_statement();
  if (at(TokenKind::Catch)) {
    auto* handler = make<CatchClause>(token_.start);
    advance();
    // The parameter is optional, so `catch { }` leaves it null.
    if (eat(TokenKind::LeftParen)) {
      // The annotation is read along with the pattern, as in TypeScript's `catch (e: unknown)`.
      handler->param_or_null = parse_binding_pattern(true);
      expect(TokenKind::RightParen);
    }
    handler->body = parse_block_statement();
    statement->handler_or_null = finish(handler);
  }
  if (eat(TokenKind::Finally)) statement->finalizer_or_null = parse_block_statement();
  // One of the two clauses must be there. After an earlier fatal error both may be missing just
  // because reading stopped, so no second error is raised.
  if (statement->handler_or_null == nullptr && statement->finalizer_or_null == nullptr && !stopped()) {
    fatal(token_span(), "Missing catch or finally clause", "expected `catch` or `finally`");
  }
  return finish(statement);
}

// Goes from name to id, from id to slot, and from slot to entry, so no search through the open
// labels is needed. Use the returned pointer before the next push or pop, which can invalidate it.
Parser::LabelEntry* Parser::find_label(std::string_view name) {
  uint32_t id = label_ids_.find(name);
  // A name can have an id without a place in innermost_label, which grows only when a label is
  // pushed, so the id has to be checked against its size.
  if (id == NameTable::kNoName || id >= jump_targets_.innermost_label.size()) return nullptr;
  uint32_t slot = jump_targets_.innermost_label[id];
  // Slots count from one: zero means that no label of this name is open, and slot 1 is
  // `labels[0]`.
  return slot == 0 ? nullptr : &jump_targets_.labels[slot - 1];
}

void Parser::push_label(std::string_view name, bool is_loop, uint32_t label_start, uint32_t body_start) {
  uint32_t id = label_ids_.intern(name);
  std::vector<uint32_t>& innermost = jump_targets_.innermost_label;
  if (id >= innermost.size()) innermost.resize(id + 1, 0);
  // The entry remembers the slot its name had before. With no labels open, pushing `a` stores 0
  // and sets its slot to 1; pushing `a` again inside stores 1 and sets it to 2, and popping that
  // one brings back 1.
  jump_targets_.labels.push_back({id, is_loop, label_start, body_start, innermost[id]});
  // Has to follow the push, since the new size is the entry's slot counted from one.
  innermost[id] = static_cast<uint32_t>(jump_targets_.labels.size());
}

void Parser::pop_label() {
  // Labels close in the reverse order of opening. The slot is restored before pop_back, because
  // `entry` refers to the element that is about to go.
  const LabelEntry& entry = jump_targets_.labels.back();
  jump_targets_.innermost_label[entry.name_id] = entry.shadowed;
  jump_targets_.labels.pop_back();
}

Statement* Parser::parse_labeled_or_expression_statement() {
  uint32_t start_offset = token_.start;
  // A label and an expression can both start with a name, so an expression is read first and
  // becomes a label if it is a lone name with a colon behind it.
  Expression* expression = parse_expression();
  if (at(TokenKind::Colon) && is_lone_name(expression, start_offset)) {
    auto* statement = make<LabeledStatement>(start_offset);
    auto* label = new_node<LabelIdentifier>(arena_, expression->span);
    label->name = expression->as<IdentifierReference>()->name;
    statement->label = label;
    advance();
    // Must run before push_label, or the label would find itself. A repeated label is reported and
    // still pushed, hiding the outer one until it is popped.
    if (find_label(label->name) != nullptr) {
      error(label->span, concat({"Label '", label->name, "' has already been declared"}));
    }
    bool is_loop = at(TokenKind::For) || at(TokenKind::While) || at(TokenKind::Do);
    // The start of the body is stored so that a label further in can tell whether it directly
    // follows this one.
    push_label(label->name, is_loop, label->span.start, token_.start);
    // `a: b: while (...)`: every label directly in front of a loop is a loop
    // label.
    if (is_loop) {
      uint32_t chain_start = label->span.start;
      // In `a: b: while (x) {}` label `a` has its body at 3, which is where `b` starts, so `a`
      // becomes a loop label too. In `a: { b: while (x) {} }` the body of `a` starts at 3 but `b`
      // at 5, so the walk stops.
      for (size_t i = jump_targets_.labels.size() - 1; i-- > 0;) {
        if (jump_targets_.labels[i].body_start != chain_start) break;
        jump_targets_.labels[i].is_loop = true;
        chain_start = jump_targets_.labels[i].label_start;
      }
    }
    if (at(TokenKind::Function)) {
      error(token_span(), "In strict mode code, functions can only be declared at the top level or inside a block");
      // Read as a list item instead of through parse_statement, which would report the function a
      // second time.
      statement->body = parse_statement_list_item();
    } else {
      statement->body = parse_statement();
    }
    // TypeScript allows no label before a declaration in strict code (its
    // binder's TS1344); a `var` statement keeps its label, as ECMAScript has it.
    if (statement->body->is<TSEnumDeclaration>())
      error(label->span, "A label is not allowed before an enum declaration");
    // Popped only after the body, so that jumps inside could find the label. A later statement
    // beside this one may use the same name again.
    pop_label();
    return finish(statement);
  }
  auto* statement = make<ExpressionStatement>(start_offset);
  statement->expression = expression;
  consume_semicolon();
  return finish(statement);
}

}  // namespace rsc::js
