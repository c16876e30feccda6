// Classes, class members, decorators and private names.

#include <algorithm>
#include <string>
#include <unordered_set>

#include "js/parser/parser_impl.h"

namespace rsc::js {

namespace {

std::string_view static_key_name(Node* key) {
  if (auto* identifier = key->try_as<IdentifierName>()) return identifier->name;
  if (auto* string = key->try_as<StringLiteral>()) return string->value;
  return {};
}

// The name `constructor` written as a name, not as a string: TypeScript
// takes it for the constructor whatever modifiers come before it.
bool is_constructor_word(Node* key, bool computed) {
  auto* identifier = key->try_as<IdentifierName>();
  return !computed && identifier != nullptr && identifier->name == "constructor";
}

// The key of an abstract class member other than a constructor (which has
// an error of its own), or null.
Node* abstract_member_key(Node* member) {
  if (auto* method = member->try_as<MethodDefinition>()) {
    return method->abstract && method->method_kind != MethodDefinitionKind::Constructor ? method->key : nullptr;
  }
  if (auto* property = member->try_as<PropertyDefinition>()) return property->abstract ? property->key : nullptr;
  if (auto* accessor = member->try_as<AccessorProperty>()) return accessor->abstract ? accessor->key : nullptr;
  return nullptr;
}

// What TypeScript takes for the computed name of a method without a body
// to bind it: a literal, a signed number, or a name or dotted name (whose
// type, a literal or a unique symbol, only its checker knows).
bool is_bindable_computed_key(Node* key) {
  if (auto* unary = key->try_as<UnaryExpression>()) {
    return (unary->operator_ == UnaryOperator::Minus || unary->operator_ == UnaryOperator::Plus) &&
           unary->argument->is<NumericLiteral>();
  }
  if (auto* template_literal = key->try_as<TemplateLiteral>()) return template_literal->expressions.empty();
  if (key->is<StringLiteral>() || key->is<NumericLiteral>()) return true;
  if (auto* chain = key->try_as<ChainExpression>()) key = chain->expression;
  while (auto* member = key->try_as<StaticMemberExpression>()) key = member->object;
  return key->is<IdentifierReference>();
}

}  // namespace

// An ambient method, an overload or an abstract method (not an accessor)
// has a computed name only of the form TypeScript can bind without running it.
void Parser::check_bodiless_method_key(const MethodDefinition* method) {
  if (!typescript() || !method->computed || method->method_kind != MethodDefinitionKind::Method ||
      is_bindable_computed_key(method->key)) {
    return;
  }
  if (context_.ambient) {
    error(method->key->span,
          "A computed property name in an ambient context must refer to an expression whose type is a literal type "
          "or a 'unique symbol' type");
  } else if (method->value->body_or_null == nullptr) {
    error(method->key->span,
          "A computed property name in a method overload must refer to an expression whose type is a literal type "
          "or a 'unique symbol' type");
  }
}

void Parser::declare_private_name(PrivateIdentifier* name, PrivateMember member, bool is_static) {
  if (private_scopes_.empty()) return;
  uint8_t accessors = member == PrivateMember::Getter ? 1 : member == PrivateMember::Setter ? 2 : 3;
  bool is_method = member == PrivateMember::Method || member == PrivateMember::MethodSignature;
  PrivateNameScope& scope = private_scopes_.back();
  uint32_t id = scope.names.intern(name->name);
  if (id == scope.declared.size()) {
    uint32_t open_id = open_private_names_.intern(name->name);
    if (open_id == open_private_name_counts_.size()) open_private_name_counts_.push_back(0);
    ++open_private_name_counts_[open_id];
    scope.declared.push_back({open_id, accessors, is_static, is_method, member == PrivateMember::MethodSignature});
    return;
  }
  PrivateNameScope::Declared& declared = scope.declared[id];
  // Overloads: signatures share the name with each other and with the one
  // method of the same staticness that has a body.
  if (declared.is_method && is_method && declared.is_static == is_static) {
    if (member == PrivateMember::MethodSignature) return;
    if (declared.signatures_only) {
      declared.signatures_only = false;
      return;
    }
  }
  bool pair = declared.accessors != 3 && accessors != 3 && (declared.accessors & accessors) == 0 &&
              declared.is_static == is_static;
  if (!pair) {
    error(name->span, concat({"Identifier '#", name->name, "' has already been declared"}));
  }
  declared.accessors |= accessors;
}

void Parser::reference_private_name(PrivateIdentifier* name) {
  if (private_scopes_.empty()) {
    error(name->span, concat({"Private field '#", name->name, "' must be declared in an enclosing class"}));
    return;
  }
  private_scopes_.back().unresolved.push_back(name);
}

void Parser::close_private_name_scope() {
  PrivateNameScope scope = std::move(private_scopes_.back());
  private_scopes_.pop_back();
  for (const PrivateNameScope::Declared& declared : scope.declared) --open_private_name_counts_[declared.open_id];
  if (scope.unresolved.empty()) return;
  // The uses left unresolved here resolve alike in the enclosing classes,
  // name by name: one use of each name goes on (its representative), the
  // others wait as its followers. So a use moves out through one class at
  // most, whatever the nesting.
  NameTable names_left;
  std::vector<PrivateIdentifier*> representatives;
  std::vector<PrivateIdentifier*> undeclared;
  for (PrivateIdentifier* name : scope.unresolved) {
    if (scope.names.find(name->name) != NameTable::kNoName) continue;
    uint32_t open_id = open_private_names_.find(name->name);
    if (open_id != NameTable::kNoName && open_private_name_counts_[open_id] > 0) continue;
    uint32_t before = names_left.size();
    uint32_t id = names_left.intern(name->name);
    if (id < before) {
      private_name_followers_.push_back({name, representatives[id]});
      continue;
    }
    representatives.push_back(name);
    if (private_scopes_.empty()) {
      undeclared.push_back(name);
    } else {
      private_scopes_.back().unresolved.push_back(name);
    }
  }
  if (!private_scopes_.empty()) return;
  // The outermost class has ended: every follower of an undeclared use is
  // undeclared too. A follower's pair comes before its representative's
  // own, so a walk from the end meets each representative first.
  if (!undeclared.empty()) {
    std::unordered_set<const PrivateIdentifier*> failed(undeclared.begin(), undeclared.end());
    for (size_t i = private_name_followers_.size(); i-- > 0;) {
      auto [follower, representative] = private_name_followers_[i];
      if (failed.contains(representative)) {
        failed.insert(follower);
        undeclared.push_back(follower);
      }
    }
    std::sort(undeclared.begin(), undeclared.end(),
              [](const PrivateIdentifier* a, const PrivateIdentifier* b) { return a->span.start < b->span.start; });
    for (PrivateIdentifier* name : undeclared) {
      error(name->span, concat({"Private field '#", name->name, "' must be declared in an enclosing class"}));
    }
  }
  private_name_followers_.clear();
}

ArenaVector<Decorator*> Parser::parse_decorators() {
  Scratch decorators(*this);
  while (at(TokenKind::At)) {
    auto* decorator = make<Decorator>(token_.start);
    advance();
    uint32_t expression_start = token_.start;
    Expression* expression;
    if (at(TokenKind::LeftParen)) {
      expression = parse_parenthesized_expression();
    } else {
      // TypeScript's non-null `!` may follow any part of the name or the
      // call: `@x!`, `@x!.y`, `@x.y!()`, `@x()!`.
      auto non_null_suffixes = [&] {
        while (typescript() && at(TokenKind::Bang) && !token_.newline_before) {
          auto* non_null = make<TSNonNullExpression>(expression_start);
          non_null->expression = expression;
          advance();
          expression = finish(non_null);
        }
      };
      expression = parse_identifier_reference();
      non_null_suffixes();
      while (at(TokenKind::Dot)) {
        advance();
        if (at(TokenKind::PrivateName)) {
          auto* field = make<PrivateFieldExpression>(expression_start);
          field->object = expression;
          auto* name = make<PrivateIdentifier>(token_.start);
          name->name = token_.value;
          advance();
          field->field = finish(name);
          reference_private_name(field->field);
          expression = finish(field);
          non_null_suffixes();
          continue;
        }
        if (!is_word(token_.kind)) {
          fatal(token_span(), "Expected a property name after `.`");
          break;
        }
        auto* member = make<StaticMemberExpression>(expression_start);
        member->object = expression;
        member->property = make_identifier_name(token_);
        advance();
        expression = finish(member);
        non_null_suffixes();
      }
      if (typescript() && at(TokenKind::Less)) {
        if (TSTypeParameterInstantiation* arguments = try_parse_type_arguments_in_expression()) {
          auto* call = make<CallExpression>(expression_start);
          call->callee = expression;
          call->type_arguments_or_null = arguments;
          parse_arguments(&call->arguments);
          expression = finish(call);
        }
      }
      if (at(TokenKind::LeftParen) && !expression->is<CallExpression>()) {
        auto* call = make<CallExpression>(expression_start);
        call->callee = expression;
        parse_arguments(&call->arguments);
        expression = finish(call);
      }
      non_null_suffixes();
    }
    decorator->expression = expression;
    decorators.push(finish(decorator));
  }
  return decorators.take<Decorator>();
}

Class* Parser::parse_class(uint32_t start_offset, ArenaVector<Decorator*> decorators, ClassOptions options) {
  auto [is_declaration, allow_anonymous, is_abstract, is_declare, is_override] = options;
  Class* node = is_declaration ? static_cast<Class*>(make<ClassDeclaration>(start_offset))
                               : static_cast<Class*>(make<ClassExpression>(start_offset));
  node->decorators = decorators;
  node->abstract = is_abstract;
  node->declare = is_declare;
  node->override = is_override;
  if (is_override && is_declare) error(token_span(), "'override' modifier cannot be used with 'declare' modifier");
  expect(TokenKind::Class);
  if (is_word(token_.kind) && !at(TokenKind::Extends) && !at(TokenKind::LeftBrace) &&
      !(typescript() && at_contextual(TokenKind::Implements))) {
    node->id_or_null = parse_binding_identifier();
  } else if (is_declaration && !allow_anonymous) {
    error(token_span(), "A class declaration requires a name");
  }
  if (typescript())
    node->type_parameters_or_null = try_parse_type_parameters(TypeParametersOf::Class, await_is_keyword());
  if (eat(TokenKind::Extends)) {
    ContextScope scope(*this);
    context_.allow_in = true;
    Expression* super_class = parse_left_hand_side_expression();
    if (auto* instantiation = super_class->try_as<TSInstantiationExpression>()) {
      node->super_type_arguments_or_null = instantiation->type_arguments;
      super_class = instantiation->expression;
    }
    if (typescript() && at(TokenKind::Less)) node->super_type_arguments_or_null = parse_type_arguments();
    node->super_class_or_null = super_class;
  }
  if (typescript() && at(TokenKind::Implements)) {
    advance();
    Scratch implements(*this);
    do {
      auto* clause = make<TSClassImplements>(token_.start);
      clause->expression = parse_type_name();
      if (at(TokenKind::Less)) clause->type_arguments_or_null = parse_type_arguments();
      implements.push(finish(clause));
    } while (eat(TokenKind::Comma));
    node->implements = implements.take<TSClassImplements>();
  }
  {
    ContextScope scope(*this);
    if (is_declare) context_.ambient = true;
    context_.in_class_expression = !is_declaration;
    node->body = parse_class_body(node->super_class_or_null != nullptr);
  }
  // TypeScript: only an abstract class has abstract members.
  if (typescript() && !node->abstract) {
    for (Node* member : node->body->body) {
      if (Node* key = abstract_member_key(member)) {
        error(key->span, member->is<MethodDefinition>()
                             ? "Abstract methods can only appear within an abstract class"
                             : "Abstract properties can only appear within an abstract class");
      }
    }
  }
  return finish(node);
}

ClassBody* Parser::parse_class_body(bool is_derived) {
  auto* body = make<ClassBody>(token_.start);
  expect(TokenKind::LeftBrace);
  private_scopes_.emplace_back();
  Scratch members(*this);
  bool has_constructor = false;
  while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
    if (eat(TokenKind::Semicolon)) continue;
    if (nesting_too_deep()) {
      break;
    }
    if (Node* member = parse_class_member(is_derived, &has_constructor)) members.push(member);
  }
  close_private_name_scope();
  body->body = members.take<Node>();
  expect(TokenKind::RightBrace);
  return finish(body);
}

Node* Parser::parse_class_member(bool is_derived, bool* has_constructor) {
  uint32_t start_offset = token_.start;
  ArenaVector<Decorator*> decorators = parse_decorators();
  MemberModifiers modifiers;

  // A modifier word is a modifier only when a member name follows it;
  // otherwise it is the member's own name (`static() {}`, `get = 1`). Only
  // `static`, `get` and `set` may have a line break after them: after the
  // others (TypeScript's modifiers, `async`, `accessor`) the word ends a
  // field (`public\n a` is two fields).
  auto next_starts_name = [&](bool same_line_required) {
    Token next = peek();
    if (same_line_required && next.newline_before) return false;
    switch (next.kind) {
      case TokenKind::LeftParen:
      case TokenKind::Equal:
      case TokenKind::Semicolon:
      case TokenKind::RightBrace:
      case TokenKind::Colon:
      case TokenKind::Question:
      case TokenKind::Bang:
      case TokenKind::Less:
      case TokenKind::EndOfFile:
      case TokenKind::Comma:
      case TokenKind::At:  // a decorator starts the next member
        return false;
      default: return !(next.newline_before && (next.kind == TokenKind::Equal));
    }
  };
  // TypeScript's order: accessibility, `static`, `abstract`, `override`,
  // `readonly`; a modifier read after one it must precede is an error.
  auto must_precede = [&](bool seen, std::string_view later) {
    if (seen) error(token_span(), concat({"'", token_.value, "' modifier must precede '", later, "' modifier"}));
    return seen;
  };
  // Pairs of modifiers that exclude each other, whatever their order.
  auto cannot_be_used_with = [&](bool seen, std::string_view modifier, std::string_view other) {
    if (seen) error(token_span(), concat({"'", modifier, "' modifier cannot be used with '", other, "' modifier"}));
  };
  bool is_generator = false;
  PropertyKind accessor_kind = PropertyKind::Init;
  // `async` and `accessor` come last: a word after them is the name
  // (`async get() {}` is a method named `get`).
  while (is_word(token_.kind) && !token_.escaped && !modifiers.is_async && !modifiers.is_accessor) {
    TokenKind kind = token_.kind;
    if (kind == TokenKind::Static && !modifiers.is_static) {
      Token next = peek();
      if (next.kind == TokenKind::LeftBrace) {
        // static { ... }
        if (!decorators.empty()) error(decorators[0]->span, "Decorators are not valid on static blocks");
        if (modifiers.accessibility != Accessibility::None || modifiers.is_abstract || modifiers.is_override ||
            modifiers.is_readonly || modifiers.is_declare) {
          error(token_span(), "Modifiers cannot appear on a static block");
        }
        auto* block = make<StaticBlock>(start_offset);
        advance();
        advance();
        {
          FunctionScope scope(
              *this, {.in_function = false, .super_property = true, .in_class_field = true, .in_static_block = true});
          JumpTargetsScope jump_targets(*this);
          Scratch statements(*this);
          while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) statements.push(parse_statement_list_item());
          block->body = statements.take<Statement>();
        }
        expect(TokenKind::RightBrace);
        return finish(block);
      }
      if (!next_starts_name(false)) break;
      must_precede(modifiers.is_override, "override") || must_precede(modifiers.is_readonly, "readonly");
      cannot_be_used_with(modifiers.is_abstract, "static", "abstract");
      modifiers.is_static = true;
    } else if (typescript() &&
               (kind == TokenKind::Public || kind == TokenKind::Private || kind == TokenKind::Protected) &&
               modifiers.accessibility == Accessibility::None) {
      if (!next_starts_name(true)) break;
      must_precede(modifiers.is_static, "static") || must_precede(modifiers.is_abstract, "abstract") ||
          must_precede(modifiers.is_override, "override") || must_precede(modifiers.is_readonly, "readonly");
      modifiers.accessibility = kind == TokenKind::Public    ? Accessibility::Public
                                : kind == TokenKind::Private ? Accessibility::Private
                                                             : Accessibility::Protected;
    } else if (typescript() && kind == TokenKind::Abstract && !modifiers.is_abstract) {
      if (!next_starts_name(true)) break;
      must_precede(modifiers.is_override, "override");
      cannot_be_used_with(modifiers.is_static, "static", "abstract");
      cannot_be_used_with(modifiers.accessibility == Accessibility::Private, "private", "abstract");
      modifiers.is_abstract = true;
    } else if (typescript() && kind == TokenKind::Override && !modifiers.is_override) {
      if (!next_starts_name(true)) break;
      must_precede(modifiers.is_readonly, "readonly");
      cannot_be_used_with(modifiers.is_declare, "override", "declare");
      modifiers.is_override = true;
    } else if (typescript() && kind == TokenKind::Readonly && !modifiers.is_readonly) {
      if (!next_starts_name(true)) break;
      modifiers.is_readonly = true;
    } else if (typescript() && kind == TokenKind::Declare && !modifiers.is_declare) {
      if (!next_starts_name(true)) break;
      cannot_be_used_with(modifiers.is_override, "override", "declare");
      modifiers.is_declare = true;
    } else if (kind == TokenKind::Accessor && !modifiers.is_accessor) {
      if (!next_starts_name(true)) break;
      modifiers.is_accessor = true;
    } else if (kind == TokenKind::Async && !modifiers.is_async) {
      if (!next_starts_name(true)) break;
      cannot_be_used_with(modifiers.is_abstract, "async", "abstract");
      if (context_.ambient) error(token_span(), "'async' modifier cannot be used in an ambient context");
      modifiers.is_async = true;
    } else if ((kind == TokenKind::Get || kind == TokenKind::Set) && accessor_kind == PropertyKind::Init) {
      if (!next_starts_name(false)) break;
      // `get\n *a() {}` is a field `get` and a generator method; on one line
      // it is an accessor that may not be a generator.
      Token next = peek();
      if (next.kind == TokenKind::Star) {
        if (next.newline_before) break;
        error({next.start, next.end}, "An accessor cannot be a generator");
      }
      accessor_kind = kind == TokenKind::Get ? PropertyKind::Get : PropertyKind::Set;
      advance();
      break;
    } else {
      break;
    }
    advance();
  }
  // `static` may have a line break after it, so TypeScript takes the one in
  // `accessor static\n a` for a modifier out of order; JavaScript reads a
  // field named static.
  if (typescript() && modifiers.is_accessor && at_contextual(TokenKind::Static) && next_starts_name(false)) {
    error(token_span(), "'static' modifier must precede 'accessor' modifier");
  }
  if (at(TokenKind::Star)) {
    is_generator = true;
    advance();
  }
  if (typescript() && at(TokenKind::LeftBracket) && accessor_kind == PropertyKind::Init && !is_generator) {
    if (TSIndexSignature* signature =
            try_parse_index_signature(start_offset, modifiers.is_readonly, modifiers.is_static)) {
      // Only `static` and `readonly` have a place on an index signature.
      if (!decorators.empty()) error(decorators[0]->span, "Decorators are not valid on an index signature");
      if (modifiers.accessibility != Accessibility::None || modifiers.is_abstract || modifiers.is_override ||
          modifiers.is_declare || modifiers.is_accessor || modifiers.is_async) {
        error(signature->span, "An index signature may only be 'static' or 'readonly'");
      }
      // As in a type, a comma may end it.
      if (!eat(TokenKind::Comma)) consume_semicolon();
      return signature;
    }
  }

  bool computed = false;
  Node* key = parse_property_key(&computed, true);
  // What follows the key is inside the member (TypeScript's `await` as a type name).
  ContextScope member_scope(*this);
  context_.in_member_or_signature = true;
  std::string_view key_name = computed ? std::string_view{} : static_key_name(key);
  auto* private_key = key->try_as<PrivateIdentifier>();
  if (private_key != nullptr && private_key->name == "constructor") {
    error(private_key->span, "Classes may not have a private field named '#constructor'");
  }
  if (private_key != nullptr && modifiers.is_abstract) {
    error(private_key->span, "'abstract' modifier cannot be used with a private identifier");
  }
  if (private_key != nullptr && modifiers.accessibility != Accessibility::None) {
    error(private_key->span, "An accessibility modifier cannot be used with a private identifier");
  }
  bool optional = false;
  // An accessor is never optional: its parameters follow the name.
  if (typescript() && at(TokenKind::Question) && accessor_kind == PropertyKind::Init) {
    // TypeScript reads the word `constructor` as the constructor, which has
    // no `?`.
    if (is_constructor_word(key, computed)) error(token_span(), "Class constructor may not be optional");
    optional = true;
    advance();
  }

  if (at(TokenKind::LeftParen) || at(TokenKind::Less) || is_generator || modifiers.is_async ||
      accessor_kind != PropertyKind::Init) {
    // A method has no place for these: kept silently, they would be lost.
    if (modifiers.is_declare) error(key->span, "'declare' modifier cannot appear on a method");
    if (modifiers.is_readonly) error(key->span, "'readonly' modifier cannot appear on a method");
    if (modifiers.is_accessor) error(key->span, "'accessor' modifier cannot appear on a method");
    auto* method = make<MethodDefinition>(start_offset);
    method->decorators = decorators;
    method->key = key;
    method->computed = computed;
    method->static_ = modifiers.is_static;
    method->override = modifiers.is_override;
    method->optional = optional;
    method->abstract = modifiers.is_abstract;
    method->accessibility = modifiers.accessibility;
    bool is_constructor = !modifiers.is_static && !computed && key_name == "constructor" &&
                          (key->is<IdentifierName>() || key->is<StringLiteral>());
    if (is_constructor) {
      method->method_kind = MethodDefinitionKind::Constructor;
      if (!decorators.empty()) error(decorators[0]->span, "Decorators are not valid on a constructor");
      if (accessor_kind != PropertyKind::Init) error(key->span, "Class constructor may not be an accessor");
      if (is_generator) error(key->span, "Class constructor may not be a generator");
      if (modifiers.is_async) error(key->span, "Class constructor may not be an async method");
      if (modifiers.is_abstract) error(key->span, "'abstract' modifier cannot appear on a constructor declaration");
      if (modifiers.is_override) error(key->span, "'override' modifier cannot appear on a constructor declaration");
    } else {
      // JavaScript allows a static accessor or generator method named
      // constructor; TypeScript takes the name for the constructor.
      if (typescript() && is_constructor_word(key, computed)) {
        if (accessor_kind != PropertyKind::Init) error(key->span, "Class constructor may not be an accessor");
        if (is_generator) error(key->span, "Class constructor may not be a generator");
      }
      method->method_kind = accessor_kind == PropertyKind::Get   ? MethodDefinitionKind::Get
                            : accessor_kind == PropertyKind::Set ? MethodDefinitionKind::Set
                                                                 : MethodDefinitionKind::Method;
    }
    if (modifiers.is_static && key_name == "prototype" && !computed && !context_.ambient) {
      error(key->span, "Classes may not have a static property named 'prototype'");
    }
    method->value = parse_method_function(token_.start, method->method_kind,
                                          {.is_async = modifiers.is_async,
                                           .is_generator = is_generator,
                                           .is_constructor = is_constructor,
                                           .is_derived = is_derived,
                                           .allow_no_body = typescript()});
    Function* function = method->value;
    if (is_constructor) {
      // TypeScript reads `'constructor'<T>()` as a method, the word
      // `constructor` as the constructor in any case.
      bool word = is_constructor_word(key, computed);
      if (function->type_parameters_or_null != nullptr && word) {
        error(function->type_parameters_or_null->span, "Type parameters cannot appear on a constructor declaration");
      }
      if (function->return_type_or_null != nullptr && (word || function->type_parameters_or_null == nullptr)) {
        error(function->return_type_or_null->span, "Type annotation cannot appear on a constructor declaration");
      }
    } else if (modifiers.is_abstract && function->body_or_null != nullptr) {
      error(key->span, accessor_kind != PropertyKind::Init ? "An abstract accessor cannot have an implementation"
                                                           : "An abstract method cannot have an implementation");
    }
    // Unlike a method, an accessor has no overloads: only an abstract or
    // ambient one goes without a body.
    if (accessor_kind != PropertyKind::Init && function->body_or_null == nullptr && !modifiers.is_abstract &&
        !context_.ambient) {
      error(key->span, "An accessor must have a body unless it is abstract or ambient");
    }
    // Without a body a method or accessor is a signature (an overload, or an
    // abstract or ambient member): decorators go on the implementation.
    if (!is_constructor && !decorators.empty() && function->body_or_null == nullptr) {
      error(decorators[0]->span, accessor_kind == PropertyKind::Init
                                     ? "A decorator can only decorate a method implementation, not an overload"
                                     : "Decorators are not valid here");
    }
    if (is_constructor && method->value->body_or_null != nullptr) {
      if (*has_constructor) error(key->span, "A class may only have one constructor");
      *has_constructor = true;
    }
    if (private_key != nullptr) {
      PrivateMember member = method->method_kind == MethodDefinitionKind::Get   ? PrivateMember::Getter
                             : method->method_kind == MethodDefinitionKind::Set ? PrivateMember::Setter
                             : method->value->body_or_null == nullptr           ? PrivateMember::MethodSignature
                                                                                : PrivateMember::Method;
      declare_private_name(private_key, member, modifiers.is_static);
    }
    check_bodiless_method_key(method);
    if (method->value->body_or_null == nullptr) consume_semicolon();
    return finish(method);
  }

  if (!computed && key_name == "constructor" && (key->is<IdentifierName>() || key->is<StringLiteral>())) {
    error(key->span, "Classes may not have a field named 'constructor'");
  }
  if (modifiers.is_static && !computed && key_name == "prototype" && !context_.ambient) {
    error(key->span, "Classes may not have a static property named 'prototype'");
  }
  if (private_key != nullptr) declare_private_name(private_key, PrivateMember::Field, modifiers.is_static);
  if (private_key != nullptr && modifiers.is_declare) {
    error(private_key->span, "'declare' modifier cannot be used with a private identifier");
  }

  bool definite = false;
  // As in a declaration, the definite-assignment `!` stands on the name's line.
  if (typescript() && at(TokenKind::Bang) && !token_.newline_before) {
    definite = true;
    advance();
  }
  TSTypeAnnotation* annotation = typescript() ? try_parse_type_annotation() : nullptr;
  Expression* value = nullptr;
  if (eat(TokenKind::Equal)) {
    // An initializer holds no statement: no jump targets to hide.
    FunctionScope scope(*this, {.in_function = false, .super_property = true, .in_class_field = true});
    value = parse_assignment_expression();
  }
  consume_semicolon();
  // TypeScript takes the `!` only on a typed field without an initializer,
  // of an instance, in code that runs.
  if (definite) {
    if (value != nullptr)
      error(key->span, "Declarations with initializers cannot also have definite assignment assertions");
    else if (annotation == nullptr)
      error(key->span, "Declarations with definite assignment assertions must also have type annotations");
    else if (context_.ambient || modifiers.is_static || modifiers.is_abstract || modifiers.is_declare || optional)
      error(key->span, "A definite assignment assertion '!' is not permitted in this context");
  }
  if (value != nullptr && modifiers.is_abstract) error(value->span, "An abstract property cannot have an initializer");
  // Ambient code (a `declare` field too) holds no code to run: only a
  // readonly field without a type may have a value, a constant one.
  if (value != nullptr && (context_.ambient || modifiers.is_declare)) {
    if (!modifiers.is_readonly || annotation != nullptr) {
      error(value->span, "Initializers are not allowed in ambient contexts");
    } else if (!is_ambient_constant_value(value)) {
      error(value->span, "A readonly field in an ambient context may only hold a literal or an enum member");
    }
  }
  if (modifiers.is_accessor) {
    // An accessor property has no place for these (TypeScript rejects them).
    if (optional) error(key->span, "An 'accessor' property cannot be declared optional");
    if (modifiers.is_declare) error(key->span, "'accessor' modifier cannot be used with 'declare' modifier");
    if (modifiers.is_readonly) error(key->span, "'accessor' modifier cannot be used with 'readonly' modifier");
    auto* accessor = make<AccessorProperty>(start_offset);
    accessor->decorators = decorators;
    accessor->key = key;
    accessor->value_or_null = value;
    accessor->type_annotation_or_null = annotation;
    accessor->computed = computed;
    accessor->static_ = modifiers.is_static;
    accessor->override = modifiers.is_override;
    accessor->definite = definite;
    accessor->abstract = modifiers.is_abstract;
    accessor->accessibility = modifiers.accessibility;
    return finish(accessor);
  }
  auto* property = make<PropertyDefinition>(start_offset);
  property->decorators = decorators;
  property->key = key;
  property->value_or_null = value;
  property->type_annotation_or_null = annotation;
  property->computed = computed;
  property->static_ = modifiers.is_static;
  property->declare = modifiers.is_declare;
  property->override = modifiers.is_override;
  property->optional = optional;
  property->definite = definite;
  property->readonly = modifiers.is_readonly;
  property->abstract = modifiers.is_abstract;
  property->accessibility = modifiers.accessibility;
  return finish(property);
}

}  // namespace rsc::js
