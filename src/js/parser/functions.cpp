// Functions, arrow functions, parameters and function bodies.

#include <string>
#include <string_view>

#include "js/lexer/byte_scan.h"
#include "js/parser/parser_impl.h"
#include "js/parser/repeat_finder.h"
#include "js/parser/source_bytes.h"

namespace rsc::js {

namespace {

// What the bytes after a `(` show about a parameter list when white space
// and plain ASCII names are all there is; anything else (a comment, an
// escape, non-ASCII text, a `.`, a TypeScript name with its modifiers, `:`
// and `?`) is for the lexer to read.
enum class ParameterHint { No, Maybe, AskLexer };

using byte_scan::is_ascii_identifier_start;
using source_bytes::needs_lexer;

ParameterHint parameter_hint(std::string_view source, size_t position, bool typescript) {
  auto next_visible = [&]() -> char {
    while (position < source.size() && source_bytes::is_blank(source[position])) ++position;
    return position < source.size() ? source[position] : '\0';
  };
  char first = next_visible();
  if (first == ')' || first == '[' || first == '{' || first == '@') return ParameterHint::Maybe;
  if (first == '.' || needs_lexer(first)) return ParameterHint::AskLexer;
  if (!is_ascii_identifier_start(first)) return ParameterHint::No;
  if (typescript) return ParameterHint::AskLexer;
  position = byte_scan::skip_identifier_part(source.data() + position, source.data() + source.size()) - source.data();
  if (position < source.size() && needs_lexer(source[position])) return ParameterHint::AskLexer;
  char second = next_visible();
  if (second == ')' || second == ',') return ParameterHint::Maybe;
  if (second == '=') {
    // `=`, but not `==`, `===` or `=>`.
    char after = position + 1 < source.size() ? source[position + 1] : '\0';
    return after == '=' || after == '>' ? ParameterHint::No : ParameterHint::Maybe;
  }
  return needs_lexer(second) ? ParameterHint::AskLexer : ParameterHint::No;
}

// TypeScript's `?` on a parameter: `a?`, `{ a }?: T`.
bool has_question_mark(const Node* pattern) {
  switch (pattern->kind) {
    case Kind::BindingIdentifier: return pattern->as<BindingIdentifier>()->optional;
    case Kind::ObjectPattern: return pattern->as<ObjectPattern>()->optional;
    case Kind::ArrayPattern: return pattern->as<ArrayPattern>()->optional;
    default: return false;
  }
}

bool is_simple_parameter_list(const ArenaVector<FormalParameter*>& params) {
  for (FormalParameter* param : params)
    if (!param->pattern->is<BindingIdentifier>()) return false;
  return true;
}

}  // namespace

void Parser::check_parameters(const ArenaVector<FormalParameter*>& params) {
  // Module code is strict: a parameter name may appear only once.
  bound_names_.clear();
  for (FormalParameter* param : params) collect_bound_names(param->pattern, bound_names_);
  if (bound_names_.size() < 2) return;
  RepeatFinder names;
  for (BindingIdentifier* name : bound_names_) {
    if (names.seen_before(name->name)) {
      error(name->span, concat({"Duplicate parameter name '", name->name, "'"}), "redeclared here");
    }
  }
}

// TypeScript evaluates a parameter's decorators where the class stands: a
// top-level class's are at the module's top level, where `await` names no
// type (`m(@(x as await) a)`). Out of line: parameters nest deeply.
ArenaVector<Decorator*> Parser::parse_parameter_decorators() {
  ContextScope scope(*this);
  if (context_.parameter_decorators_at_top_level) {
    context_.await_is_operator = true;
    context_.in_function = false;
    context_.in_member_or_signature = false;
  }
  return parse_decorators();
}

// A parameter property's modifiers come once each, in a class member's
// order: accessibility, then `override`, then `readonly`.
void Parser::check_parameter_modifier(const FormalParameter* param) {
  TokenKind kind = token_.kind;
  bool is_accessibility = kind != TokenKind::Readonly && kind != TokenKind::Override;
  if (is_accessibility && param->accessibility != Accessibility::None) {
    error(token_span(), "Accessibility modifier already seen");
  } else if ((kind == TokenKind::Readonly && param->readonly) || (kind == TokenKind::Override && param->override)) {
    error(token_span(), concat({"'", token_.value, "' modifier already seen"}));
  } else if (is_accessibility && param->override) {
    error(token_span(), concat({"'", token_.value, "' modifier must precede 'override' modifier"}));
  } else if (kind != TokenKind::Readonly && param->readonly) {
    error(token_span(), concat({"'", token_.value, "' modifier must precede 'readonly' modifier"}));
  }
}

FormalParameter* Parser::parse_formal_parameter(bool allow_modifiers) {
  auto* param = make<FormalParameter>(token_.start);
  if (at(TokenKind::At)) param->decorators = parse_parameter_decorators();
  if (typescript()) {
    // Parameter properties: `constructor(private readonly x: T)`.
    while (is_word(token_.kind)) {
      TokenKind kind = token_.kind;
      if (!is_parameter_modifier(kind)) break;
      // A modifier and the parameter it applies to share a line.
      Token next = peek();
      if (!(is_word(next.kind) || next.kind == TokenKind::LeftBrace || next.kind == TokenKind::LeftBracket ||
            next.kind == TokenKind::Ellipsis) ||
          next.kind == TokenKind::In || next.newline_before)
        break;
      if (!allow_modifiers) error(token_span(), "A parameter property is only allowed in a constructor implementation");
      check_parameter_modifier(param);
      if (kind == TokenKind::Readonly) {
        param->readonly = true;
      } else if (kind == TokenKind::Override) {
        param->override = true;
      } else {
        param->accessibility = kind == TokenKind::Public    ? Accessibility::Public
                               : kind == TokenKind::Private ? Accessibility::Private
                                                            : Accessibility::Protected;
      }
      advance();
    }
  }
  if (at(TokenKind::Ellipsis)) {
    auto* rest = make<RestElement>(token_.start);
    advance();
    rest->argument = parse_binding_pattern(false);
    if (typescript()) {
      if (at(TokenKind::Question)) {
        error(token_span(), "A rest parameter cannot be optional");
        advance();
      }
      rest->type_annotation_or_null = try_parse_type_annotation();
    }
    if (at(TokenKind::Equal)) {
      error(token_span(), "A rest parameter cannot have an initializer");
      advance();
      parse_assignment_expression();
    }
    param->pattern = finish(rest);
  } else {
    param->pattern = parse_binding_element(true);
  }
  return finish(param);
}

void Parser::parse_formal_parameters(ArenaVector<FormalParameter*>* params, TSThisParameter** this_param,
                                     bool allow_modifiers) {
  expect(TokenKind::LeftParen);
  ContextScope scope(*this);
  context_.in_parameters = true;
  context_.allow_in = true;
  Scratch collected(*this);
  while (!at(TokenKind::RightParen) && !at(TokenKind::EndOfFile)) {
    if (typescript() && at(TokenKind::This) && collected.size() == 0 && this_param != nullptr) {
      auto* parameter = make<TSThisParameter>(token_.start);
      advance();
      parameter->type_annotation_or_null = try_parse_type_annotation();
      *this_param = finish(parameter);
    } else {
      FormalParameter* param = parse_formal_parameter(allow_modifiers);
      collected.push(param);
      if (param->pattern->is<RestElement>() && at(TokenKind::Comma)) check_comma_after_rest_parameter();
    }
    if (!at(TokenKind::RightParen)) expect(TokenKind::Comma);
  }
  *params = collected.take<FormalParameter>();
  expect(TokenKind::RightParen);
  if (typescript()) check_optional_parameters(*params);
}

// A comma ends no rest parameter. TypeScript reports a trailing one,
// `(...x,)`, only from its checker, which leaves ambient code alone.
void Parser::check_comma_after_rest_parameter() {
  if (typescript() && context_.ambient && peek().kind == TokenKind::RightParen) return;
  error(token_span(), "A rest parameter must be last in a parameter list");
}

// TypeScript: once a parameter is optional (`a?`), every later one is too,
// or has a default value, or is the rest parameter. A `?` and a default
// value exclude each other.
void Parser::check_optional_parameters(const ArenaVector<FormalParameter*>& params) {
  bool seen_optional = false;
  for (FormalParameter* param : params) {
    Node* pattern = param->pattern;
    if (auto* assignment = pattern->try_as<AssignmentPattern>()) {
      if (has_question_mark(assignment->left))
        error(assignment->left->span, "Parameter cannot have question mark and initializer");
    } else if (has_question_mark(pattern)) {
      seen_optional = true;
    } else if (seen_optional && !pattern->is<RestElement>()) {
      error(pattern->span, "A required parameter cannot follow an optional parameter");
    }
  }
}

FunctionBody* Parser::parse_function_body(bool simple_parameters) {
  auto* body = make<FunctionBody>(token_.start);
  expect(TokenKind::LeftBrace);
  bool has_use_strict = false;
  {
    JumpTargetsScope jump_targets(*this);
    parse_directives_and_statements(&body->directives, &body->statements, TokenKind::RightBrace, false,
                                    &has_use_strict);
  }
  if (has_use_strict && !simple_parameters) {
    for (Directive* directive : body->directives) {
      if (directive->directive == "use strict") {
        error(directive->span, "Illegal 'use strict' directive in function with non-simple parameter list");
        break;
      }
    }
  }
  expect(TokenKind::RightBrace);
  return finish(body);
}

Function* Parser::parse_function(uint32_t start_offset, FunctionOptions options) {
  auto [is_async, is_declaration, allow_anonymous, is_declare] = options;
  expect(TokenKind::Function);
  Span star = token_span();
  bool is_generator = eat(TokenKind::Star);
  BindingIdentifier* id = nullptr;
  if (is_word(token_.kind) && !at(TokenKind::LeftParen)) {
    if (!is_declaration && (is_generator && at(TokenKind::Yield))) {
      error(token_span(), "A generator function expression cannot be named 'yield'");
    }
    id = parse_binding_identifier();
  } else if (is_declaration && !allow_anonymous) {
    error(token_span(), "A function declaration requires a name");
  }
  // The type parameters stand where the function does, for `await`.
  bool await_is_keyword_outside = await_is_keyword();
  FunctionScope scope(*this, {.await_is_operator = is_async, .yield_is_operator = is_generator});
  if (is_declare) context_.ambient = true;

  TSTypeParameterDeclaration* type_parameters =
      typescript() ? try_parse_type_parameters(TypeParametersOf::Function, await_is_keyword_outside) : nullptr;
  TSThisParameter* this_param = nullptr;
  ArenaVector<FormalParameter*> params;
  parse_formal_parameters(&params, &this_param, false);
  TSTypeAnnotation* return_type = typescript() ? try_parse_return_type() : nullptr;
  if (typescript()) reject_predicate_on_rest_parameter(params, return_type);

  Function* function;
  FunctionBody* body = nullptr;
  if (at(TokenKind::LeftBrace)) {
    if (context_.ambient && typescript())
      error(token_span(), "An implementation cannot be declared in ambient contexts");
    body = parse_function_body(is_simple_parameter_list(params));
  }
  if (is_generator && typescript()) check_generator_has_body(star, body != nullptr);
  reject_parameter_decorators(params);
  if (body == nullptr && typescript() && is_declaration) {
    function = make<TSDeclareFunction>(start_offset);
    consume_semicolon();
  } else if (body == nullptr) {
    expect(TokenKind::LeftBrace);
    function = is_declaration ? static_cast<Function*>(make<FunctionDeclaration>(start_offset))
                              : static_cast<Function*>(make<FunctionExpression>(start_offset));
  } else {
    function = is_declaration ? static_cast<Function*>(make<FunctionDeclaration>(start_offset))
                              : static_cast<Function*>(make<FunctionExpression>(start_offset));
  }
  function->id_or_null = id;
  function->generator = is_generator;
  function->async = is_async;
  function->declare = is_declare;
  function->type_parameters_or_null = type_parameters;
  function->this_param_or_null = this_param;
  function->params = params;
  function->return_type_or_null = return_type;
  function->body_or_null = body;
  check_parameters(function->params);
  return finish(function);
}

// A getter takes no parameter and a setter one, not a rest parameter.
// TypeScript also wants no type parameters, and a setter's parameter
// neither optional nor with a default value (which JavaScript allows), and
// no return type; for accessor signatures of types too.
void Parser::check_accessor(bool is_getter, Span params_span, TSTypeParameterDeclaration* type_parameters,
                            const ArenaVector<FormalParameter*>& params, TSTypeAnnotation* return_type) {
  if (type_parameters != nullptr) error(type_parameters->span, "An accessor cannot have type parameters");
  if (is_getter) {
    if (!params.empty()) error(params_span, "A 'get' accessor must not have parameters");
    if (typescript()) reject_type_predicate(return_type);
    return;
  }
  if (params.size() != 1) {
    error(params_span, "A 'set' accessor must have exactly one parameter");
  } else if (params[0]->pattern->is<RestElement>()) {
    error(params[0]->span, "A 'set' accessor cannot have a rest parameter");
  } else if (typescript() && has_question_mark(params[0]->pattern)) {
    error(params[0]->span, "A 'set' accessor cannot have an optional parameter");
  } else if (typescript() && params[0]->pattern->is<AssignmentPattern>()) {
    error(params[0]->span, "A 'set' accessor parameter cannot have an initializer");
  }
  if (return_type != nullptr) error(return_type->span, "A 'set' accessor cannot have a return type annotation");
}

Function* Parser::parse_method_function(uint32_t start_offset, MethodDefinitionKind kind, MethodOptions options) {
  auto [is_async, is_generator, is_constructor, is_derived, allow_no_body] = options;
  bool class_at_top_level =
      context_.await_is_operator && !context_.in_function && !context_.in_static_block && !context_.ambient;
  bool await_is_keyword_outside = await_is_keyword();
  FunctionScope scope(*this, {.await_is_operator = is_async,
                              .yield_is_operator = is_generator,
                              .super_call = is_constructor && is_derived,
                              .super_property = true});
  context_.parameter_decorators_at_top_level = class_at_top_level;

  TSTypeParameterDeclaration* type_parameters =
      typescript() ? try_parse_type_parameters(TypeParametersOf::Function, await_is_keyword_outside) : nullptr;
  TSThisParameter* this_param = nullptr;
  ArenaVector<FormalParameter*> params;
  parse_formal_parameters(&params, &this_param, is_constructor);
  TSTypeAnnotation* return_type = typescript() ? try_parse_return_type() : nullptr;
  if (typescript()) reject_predicate_on_rest_parameter(params, return_type);
  Span params_span{start_offset, previous_end_};

  if (kind == MethodDefinitionKind::Get || kind == MethodDefinitionKind::Set)
    check_accessor(kind == MethodDefinitionKind::Get, params_span, type_parameters, params, return_type);

  FunctionBody* body = nullptr;
  if (at(TokenKind::LeftBrace)) {
    if (context_.ambient && typescript())
      error(token_span(), "An implementation cannot be declared in ambient contexts");
    body = parse_function_body(is_simple_parameter_list(params));
  } else if (!(allow_no_body && typescript())) {
    expect(TokenKind::LeftBrace);
  }
  // (`allow_no_body` marks a TypeScript class member.)
  if (!allow_no_body || body == nullptr || context_.in_class_expression) reject_parameter_decorators(params);
  if (typescript()) {
    if (is_generator) check_generator_has_body(params_span, body != nullptr);
    if (is_constructor) {
      // Parameter properties are fields the constructor's body assigns, one
      // a parameter, so each needs a body and names one binding.
      for (FormalParameter* param : params) {
        if (param->accessibility == Accessibility::None && !param->readonly && !param->override) continue;
        auto* with_default = param->pattern->try_as<AssignmentPattern>();
        Node* target = with_default != nullptr ? with_default->left : param->pattern;
        if (body == nullptr) {
          error(param->span, "A parameter property is only allowed in a constructor implementation");
        } else if (target->is<RestElement>()) {
          error(param->span, "A parameter property cannot be declared using a rest parameter");
        } else if (target->is<ObjectPattern>() || target->is<ArrayPattern>()) {
          error(param->span, "A parameter property may not be declared using a binding pattern");
        }
      }
    }
  }
  Function* function = body == nullptr ? static_cast<Function*>(make<TSEmptyBodyFunctionExpression>(start_offset))
                                       : static_cast<Function*>(make<FunctionExpression>(start_offset));
  function->generator = is_generator;
  function->async = is_async;
  function->type_parameters_or_null = type_parameters;
  function->this_param_or_null = this_param;
  function->params = params;
  function->return_type_or_null = return_type;
  function->body_or_null = body;
  check_parameters(function->params);
  return finish(function);
}

// Only the methods, accessors and constructors with a body of a TypeScript
// class declaration take parameter decorators; there are none in JavaScript.
void Parser::reject_parameter_decorators(const ArenaVector<FormalParameter*>& params) {
  for (FormalParameter* param : params) {
    if (!param->decorators.empty()) error(param->decorators[0]->span, "Decorators are not valid here");
  }
}

// TypeScript: an async arrow in ambient code (an enum member's value, a
// decorator, a computed key, a heritage clause) is an error. Its checker
// never visits the parameter initializers of ambient functions, so one
// there goes unreported.
void Parser::reject_async_arrow_in_ambient_context(const ArrowFunctionExpression* arrow) {
  if (typescript() && context_.ambient && !context_.in_parameters) {
    error({arrow->span.start, arrow->span.start + 5}, "'async' modifier cannot be used in an ambient context");
  }
}

// TypeScript: a generator is never an overload signature or ambient.
void Parser::check_generator_has_body(Span star, bool has_body) {
  if (context_.ambient)
    error(star, "Generators are not allowed in an ambient context");
  else if (!has_body)
    error(star, "An overload signature cannot be declared as a generator");
}

// TypeScript takes some heads for an arrow function without trying another
// reading: `()` before `=>`, `:` or `{`; `(...`; `(x:`; `(x?` before `:`,
// `,`, `=` or `)`; a parameter modifier before a name. Such an arrow may have
// a return type even in the true branch of a conditional, and so may one in
// its concise body: `a ? () => (b): c => d` lacks the conditional's `:`.
bool Parser::at_definite_arrow_head() {
  State state = save_state();
  if (at_contextual(TokenKind::Async)) advance();
  bool definite = false;
  if (at(TokenKind::LeftParen)) {
    advance();
    if (at(TokenKind::RightParen)) {
      advance();
      definite = at(TokenKind::Arrow) || at(TokenKind::Colon) || at(TokenKind::LeftBrace);
    } else if (at(TokenKind::Ellipsis)) {
      definite = true;
    } else if (is_word(token_.kind)) {
      bool modifier = at_contextual(TokenKind::Public) || at_contextual(TokenKind::Private) ||
                      at_contextual(TokenKind::Protected) || at_contextual(TokenKind::Readonly) ||
                      at_contextual(TokenKind::Override);
      advance();
      if (modifier && is_word(token_.kind)) {
        definite = !at_contextual(TokenKind::As);
      } else if (at(TokenKind::Colon)) {
        definite = true;
      } else if (at(TokenKind::Question)) {
        advance();
        definite = at(TokenKind::Colon) || at(TokenKind::Comma) || at(TokenKind::Equal) || at(TokenKind::RightParen);
      }
    }
  }
  restore_state(state);
  return definite;
}

// Arrow functions are read speculatively: from `(`, `async (`, `async x` or
// (TypeScript) `<`, try the parameter list up to `=>`; on failure rewind and
// remember the offset so the same reading is never tried twice.
Expression* Parser::try_parse_arrow_function(bool allow_return_type) {
  bool is_async = false;
  bool async_identifier = false;
  if (at_contextual(TokenKind::Async)) {
    Token next = peek();
    if (next.newline_before) return nullptr;
    if (next.kind == TokenKind::LeftParen || (typescript() && next.kind == TokenKind::Less)) {
      is_async = true;
    } else if (is_word(next.kind) && next.kind != TokenKind::Function) {
      is_async = true;
      async_identifier = true;
    } else {
      return nullptr;
    }
  } else if (!at(TokenKind::LeftParen) && !(typescript() && at(TokenKind::Less))) {
    return nullptr;
  }
  // In .tsx, TypeScript reads `<T extends U` as type parameters, not as an
  // element with an attribute `extends` (`<T extends />`, `<T extends>` and
  // `<T extends=...` are elements): only a generic arrow function fits.
  bool only_arrow_fits = false;
  if (typescript() && jsx() && at(TokenKind::Less)) {
    // In .tsx `<T>` starts an element; `<T,>` and `<T extends U>` start a
    // generic arrow function.
    State lookahead = save_state();
    advance();
    if (at(TokenKind::Const)) advance();
    bool generic = is_word(token_.kind);
    if (generic) {
      advance();
      generic = at(TokenKind::Comma) || at(TokenKind::Extends);
      if (at(TokenKind::Extends)) {
        // What follows `extends`, from the bytes: a comment leaves the
        // reading to the speculation alone.
        size_t next = token_.end;
        while (next < source_.size() && source_bytes::is_blank(source_[next])) ++next;
        char byte = next < source_.size() ? source_[next] : '\0';
        char after = next + 1 < source_.size() ? source_[next + 1] : '\0';
        bool comment = byte == '/' && (after == '/' || after == '*');
        only_arrow_fits = !comment && byte != '\0' && byte != '=' && byte != '>' && byte != '/';
      }
    }
    restore_state(lookahead);
    if (!generic) return nullptr;
  }
  uint32_t start_offset = token_.start;
  auto report_no_arrow = [&] {
    if (only_arrow_fits)
      error({start_offset, start_offset + 1}, "Expected a generic arrow function after `<T extends` in a .tsx file");
  };
  if (failed_arrow_starts_.contains(start_offset)) {
    report_no_arrow();
    return nullptr;
  }
  if (!is_async && at(TokenKind::LeftParen) && (!may_start_arrow_parameters() || !paren_may_open_arrow_head())) {
    return nullptr;
  }
  if (!allow_return_type && typescript() && at_definite_arrow_head()) allow_return_type = true;

  State state = save_state();
  if (async_identifier) {
    advance();
    Token name = token_;
    advance();
    if (!at(TokenKind::Arrow) || token_.newline_before) {
      restore_state(state);
      failed_arrow_starts_.insert(start_offset);
      return nullptr;
    }
    if (name.kind == TokenKind::Await)
      error({name.start, name.end}, "'await' cannot be the parameter of an async arrow function");
    auto* identifier = new_node<IdentifierReference>(arena_, {name.start, name.end});
    identifier->name = name.value;
    if (!check_identifier_reference(name)) error({name.start, name.end}, "Unexpected keyword");
    return parse_arrow_from_identifier(identifier, start_offset, true, allow_return_type);
  }

  auto* arrow = make<ArrowFunctionExpression>(start_offset);
  arrow->async = is_async;
  if (is_async) advance();
  bool ok = parse_arrow_head(arrow, is_async);
  if (!ok || stopped()) {
    bool was_too_deep = stopped() && stopped_too_deep_;
    restore_state(state);
    failed_arrow_starts_.insert(start_offset);
    if (was_too_deep) too_deep();
    report_no_arrow();
    return nullptr;
  }
  if (token_.newline_before) error(token_span(), "Line terminator not permitted before arrow");
  if (arrow->return_type_or_null != nullptr && !allow_return_type) {
    // `a ? (b): c => d : e` keeps the arrow with its return type only when
    // the conditional's `:` follows; otherwise `(b)` is the true branch. The
    // body is read speculatively to see what follows it; such readings nest
    // only a few deep, or `a ? (b): c => a ? (b): c => ...` would take
    // quadratic time and memory.
    if (speculative_arrow_bodies_ >= kMaxSpeculativeArrowBodies) {
      restore_state(state);
      failed_arrow_starts_.insert(start_offset);
      return nullptr;
    }
    ++speculative_arrow_bodies_;
    parse_arrow_body(arrow, allow_return_type);
    --speculative_arrow_bodies_;
    if (!at(TokenKind::Colon) || stopped()) {
      restore_state(state);
      failed_arrow_starts_.insert(start_offset);
      return nullptr;
    }
    return arrow;
  }
  parse_arrow_body(arrow, allow_return_type);
  return arrow;
}

// Most parenthesized expressions show in their first two tokens that they
// are no parameter list: `(` then a token no parameter starts with, or a
// name followed by what cannot follow a parameter's name (`(a + b)`,
// `(x.y)`). For those the speculative reading, which would fail there with
// a fatal error, is skipped; everything else is left to it. The usual cases
// are told from the bytes, without scanning the two tokens.
bool Parser::may_start_arrow_parameters() {
  switch (parameter_hint(source_, token_.end, typescript())) {
    case ParameterHint::No: return false;
    case ParameterHint::Maybe: return true;
    case ParameterHint::AskLexer: break;
  }
  Lexer::Checkpoint checkpoint = lexer_.checkpoint();
  Token first = lexer_.next();
  bool may = true;
  if (!is_word(first.kind)) {
    may = first.kind == TokenKind::RightParen || first.kind == TokenKind::Ellipsis ||
          first.kind == TokenKind::LeftBracket || first.kind == TokenKind::LeftBrace || first.kind == TokenKind::At;
  } else if (!(typescript() && is_parameter_modifier(first.kind))) {
    TokenKind second = lexer_.next().kind;
    may = second == TokenKind::RightParen || second == TokenKind::Comma || second == TokenKind::Equal ||
          (typescript() && (second == TokenKind::Colon || second == TokenKind::Question));
  }
  lexer_.rewind(checkpoint);
  return may;
}

bool Parser::parse_arrow_head(ArrowFunctionExpression* arrow, bool is_async) {
  bool await_is_keyword_outside = await_is_keyword();
  ContextScope scope(*this);
  if (is_async) context_.await_is_operator = true;
  context_.in_member_or_signature = true;
  if (typescript() && at(TokenKind::Less)) {
    arrow->type_parameters_or_null = try_parse_type_parameters(TypeParametersOf::Function, await_is_keyword_outside);
    if (arrow->type_parameters_or_null == nullptr || stopped()) return false;
  }
  if (!at(TokenKind::LeftParen)) return false;
  parse_formal_parameters(&arrow->params, nullptr, false);
  if (stopped()) return false;
  reject_parameter_decorators(arrow->params);
  if (typescript() && at(TokenKind::Colon)) {
    arrow->return_type_or_null = try_parse_return_type();
    if (stopped()) return false;
    reject_predicate_on_rest_parameter(arrow->params, arrow->return_type_or_null);
  }
  // A line break before `=>` is reported once the reading is chosen.
  return at(TokenKind::Arrow);
}

ArrowFunctionExpression* Parser::parse_arrow_from_identifier(Expression* identifier, uint32_t start_offset,
                                                             bool is_async, bool allow_return_type) {
  auto* reference = identifier->as<IdentifierReference>();
  auto* arrow = make<ArrowFunctionExpression>(start_offset);
  arrow->async = is_async;
  auto* binding = new_node<BindingIdentifier>(arena_, reference->span);
  binding->name = reference->name;
  if (binding->name == "eval" || binding->name == "arguments") {
    error(binding->span, concat({"Cannot assign to '", binding->name, "' in strict mode"}));
  }
  auto* param = new_node<FormalParameter>(arena_, reference->span);
  param->pattern = binding;
  FormalParameter* params[] = {param};
  arrow->params = ArenaVector<FormalParameter*>::from(arena_, params);
  if (token_.newline_before) error(token_span(), "Line terminator not permitted before arrow");
  parse_arrow_body(arrow, allow_return_type);
  return arrow;
}

// `allow_return_type` passes the conditional-expression rule (see
// arrow_return_type_allowed_) on to a concise body, as TypeScript does.
void Parser::parse_arrow_body(ArrowFunctionExpression* arrow, bool allow_return_type) {
  expect(TokenKind::Arrow);
  check_parameters(arrow->params);
  if (arrow->async) reject_async_arrow_in_ambient_context(arrow);
  ContextScope scope(*this);
  context_.await_is_operator = arrow->async;
  context_.yield_is_operator = false;
  context_.in_parameters = false;
  context_.in_function = true;
  if (arrow->async) context_.in_static_block = false;
  if (at(TokenKind::LeftBrace)) {
    ContextScope body_scope(*this);
    context_.allow_in = true;
    arrow->body = parse_function_body(is_simple_parameter_list(arrow->params));
    finish(arrow);
    return;
  }
  arrow->expression = true;
  uint32_t body_start = token_.start;
  arrow_return_type_allowed_ = allow_return_type;
  Expression* expression = parse_assignment_expression();
  auto* statement = new_node<ExpressionStatement>(arena_, expression->span);
  statement->expression = expression;
  auto* body = new_node<FunctionBody>(arena_, {body_start, previous_end_});
  Statement* statements[] = {statement};
  body->statements = ArenaVector<Statement*>::from(arena_, statements);
  arrow->body = body;
  finish(arrow);
}

}  // namespace rsc::js
