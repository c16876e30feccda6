// Binding patterns, and assignment targets made from the expression cover
// grammar (`[a, b] = c` is read as an array literal, then turned into a
// pattern when the `=` shows up).

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "js/parser/parser_impl.h"

namespace rsc::js {

namespace {

// The parts of an assignment pattern that stay expressions, in any order:
// computed keys, default values, and targets other than names. An object
// literal there is no pattern, so a `{ a = 1 }` in one is an error.
std::vector<Span> expression_parts_of(Node* pattern) {
  // Walks the pattern with a stack of its own instead of recursion. For `[x[0], b = f()]` it pops
  // the array, pushes `x[0]` and `b = f()`, and pops the latter first, so the result is `f()`,
  // then `x[0]`. A caller that needs source order has to sort.
  std::vector<Span> parts;
  std::vector<Node*> pending{pattern};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    switch (node->kind) {
      case Kind::ObjectPattern:
        for (Node* property : node->as<ObjectPattern>()->properties) {
          if (auto* binding = property->try_as<BindingProperty>()) {
            // The key is not pushed for a later visit, so a computed one such as `[k()]` has to be
            // recorded here. A plain key holds no expression that could contain a literal.
            if (binding->computed) parts.push_back(binding->key->span);
            pending.push_back(binding->value);
          } else {
            pending.push_back(property);
          }
        }
        break;
      case Kind::ArrayPattern:
        for (Node* element : node->as<ArrayPattern>()->elements) {
          // A hole would otherwise reach the default case and be listed as an expression.
          if (!element->is<Elision>()) pending.push_back(element);
        }
        break;
      case Kind::RestElement: pending.push_back(node->as<RestElement>()->argument); break;
      case Kind::AssignmentPattern:
        pending.push_back(node->as<AssignmentPattern>()->left);
        // The default value is taken whole, while the left side is walked further, since it may
        // itself be a pattern with expressions inside.
        parts.push_back(node->as<AssignmentPattern>()->right->span);
        break;
      case Kind::IdentifierReference: break;
      // Member expressions and parenthesized targets end up here, as does an element that was
      // already rejected as a target. Each is recorded whole, which covers a literal inside `x[{ a
      // = 1 }]`.
      default: parts.push_back(node->span); break;
    }
  }
  return parts;
}

}  // namespace

bool Parser::check_binding_name_in_context(const Token& token) {
  // A token that can never be a name answers false without an error; the report is left to the
  // caller. The names below that strict mode forbids get their error here and still answer true,
  // so parsing goes on with a usable identifier.
  if (!is_word(token.kind) || is_reserved_word(token.kind)) return false;
  Span span{token.start, token.end};
  // Declarations in ambient TypeScript code are never evaluated; the
  // TypeScript compiler accepts any non-reserved word there.
  if (context_.ambient && typescript()) return true;
  if (token.kind == TokenKind::Await) {
    error(span, "'await' cannot be used as a binding name in a module");
  } else if (token.kind == TokenKind::Yield) {
    error(span, "'yield' is a reserved word in strict mode");
  } else if (is_strict_reserved_word(token.kind)) {
    error(span, concat({"'", token.value, "' is a reserved word in strict mode"}));
  } else if (token.value == "eval" || token.value == "arguments") {
    error(span, concat({"Cannot bind '", token.value, "' in strict mode"}));
  }
  return true;
}

// The two failures differ in what they consume. A keyword is reported, kept as the name and
// skipped, so the parser moves past it; for something that is no word, unexpected() is called and
// the node comes back without a name.
BindingIdentifier* Parser::parse_binding_identifier() {
  auto* identifier = make<BindingIdentifier>(token_.start);
  if (!check_binding_name(token_)) {
    if (is_word(token_.kind)) {
      error(token_span(), concat({"Unexpected keyword '", token_.value, "'"}), "a name is expected here");
      identifier->name = token_.value;
      advance();
      return finish(identifier);
    }
    unexpected();
    return identifier;
  }
  identifier->name = token_.value;
  advance();
  return finish(identifier);
}

// A name, object or array pattern takes a type annotation, which ends it.
void Parser::annotate_pattern(Pattern* pattern, TSTypeAnnotation* annotation) {
  if (auto* identifier = pattern->try_as<BindingIdentifier>())
    identifier->type_annotation_or_null = annotation;
  else if (auto* object = pattern->try_as<ObjectPattern>())
    object->type_annotation_or_null = annotation;
  else if (auto* array = pattern->try_as<ArrayPattern>())
    array->type_annotation_or_null = annotation;
  // The pattern's span has to cover its type as well: `a: number` at offset 4 first ends at 5 and,
  // once annotated, at 13.
  pattern->span.end = annotation->span.end;
}

Pattern* Parser::parse_binding_pattern(bool allow_annotation) {
  // Nested patterns come back through this method, so the depth check here bounds their recursion.
  // An identifier without a name stands in for the pattern, which spares callers a null check.
  if (nesting_too_deep()) {
    return make<BindingIdentifier>(token_.start);
  }
  Pattern* pattern;
  if (at(TokenKind::LeftBrace)) {
    pattern = parse_object_binding_pattern();
  } else if (at(TokenKind::LeftBracket)) {
    pattern = parse_array_binding_pattern();
  } else {
    pattern = parse_binding_identifier();
  }
  // Callers that must read something between the pattern and its type pass false and annotate it
  // themselves: `?` in parse_binding_element, `!` in parse_variable_declaration.
  if (allow_annotation && typescript()) {
    if (TSTypeAnnotation* annotation = try_parse_type_annotation()) {
      annotate_pattern(pattern, annotation);
    }
  }
  return pattern;
}

// A parameter or pattern element: a pattern, TypeScript's `?` and type, and
// a default value.
Pattern* Parser::parse_binding_element(bool allow_annotation) {
  // Whether an AssignmentPattern is needed is known only at the `=`, yet it must begin where its
  // left side began.
  uint32_t start_offset = token_.start;
  Pattern* pattern = parse_binding_pattern(false);
  if (allow_annotation && typescript()) {
    // The `?` precedes the type, as in `a?: number`, so it is consumed first. The span is moved to
    // the end of the `?` here and moved again if an annotation follows.
    if (at(TokenKind::Question)) {
      advance();
      if (auto* identifier = pattern->try_as<BindingIdentifier>())
        identifier->optional = true;
      else if (auto* object = pattern->try_as<ObjectPattern>())
        object->optional = true;
      else if (auto* array = pattern->try_as<ArrayPattern>())
        array->optional = true;
      pattern->span.end = previous_end_;
    }
    if (TSTypeAnnotation* annotation = try_parse_type_annotation()) {
      annotate_pattern(pattern, annotation);
    }
  }
  if (!at(TokenKind::Equal)) return pattern;
  advance();
  auto* assignment = make<AssignmentPattern>(start_offset);
  assignment->left = pattern;
  // A default value may use the `in` operator even inside a `for` head, where allow_in is off:
  // `for (const { a = 'k' in o } of list)`. The scope puts the context back on return.
  ContextScope scope(*this);
  context_.allow_in = true;
  assignment->right = parse_assignment_expression();
  return finish(assignment);
}

// Reads `{ a, b: c = 1, ...d }` into a shorthand property, a property whose value is an
// AssignmentPattern, and a RestElement. A shorthand name is both key and binding, so its token is
// checked twice: as a key when read, as a binding once no `:` follows.
Pattern* Parser::parse_object_binding_pattern() {
  auto* pattern = make<ObjectPattern>(token_.start);
  advance();
  Scratch properties(*this);
  while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
    if (at(TokenKind::Ellipsis)) {
      auto* rest = make<RestElement>(token_.start);
      advance();
      // ECMAScript lets an object rest bind a plain name only, while the array form below takes a
      // nested pattern.
      rest->argument = parse_binding_identifier();
      properties.push(finish(rest));
      // The comma is reported but not consumed here. The expect at the end of the loop takes it,
      // so in `{ ...a, b }` the property `b` is still read.
      if (at(TokenKind::Comma)) error(token_span(), "A rest element must be last in an object pattern");
    } else {
      auto* property = make<BindingProperty>(token_.start);
      // Copied before parse_property_key moves on, because the shorthand form needs the key's text
      // and offsets again.
      Token key_token = token_;
      bool computed = false;
      property->key = parse_property_key(&computed, false);
      property->computed = computed;
      if (eat(TokenKind::Colon)) {
        property->value = parse_binding_element(false);
      } else {
        // `{ 'a' }`, `{ 1 }` and `{ [x] }` offer no name to bind. The loop is left without pushing
        // the property, whose value slot is still empty.
        if (computed || !is_word(key_token.kind)) {
          fatal(token_span(), "Expected `:` after the property name");
          break;
        }
        // A keyword is a valid key but no valid binding: `{ class: c }` passes and `{ class }` is
        // reported. Hence the check waits until the shorthand form is certain.
        if (!check_binding_name(key_token)) {
          error({key_token.start, key_token.end}, concat({"Unexpected keyword '", key_token.value, "'"}));
        }
        property->shorthand = true;
        auto* binding = new_node<BindingIdentifier>(arena_, {key_token.start, key_token.end});
        binding->name = key_token.value;
        if (at(TokenKind::Equal)) {
          advance();
          // In `{ a = 1 }` at offset 0, the property, the binding and this node all start at 2,
          // and this node ends at 7.
          auto* assignment = make<AssignmentPattern>(key_token.start);
          assignment->left = binding;
          ContextScope scope(*this);
          context_.allow_in = true;
          assignment->right = parse_assignment_expression();
          property->value = finish(assignment);
        } else {
          property->value = binding;
        }
      }
      properties.push(finish(property));
    }
    // A comma before the closing brace is consumed here and the loop then ends, so `{ a, }` has
    // one property.
    if (!at(TokenKind::RightBrace)) expect(TokenKind::Comma);
  }
  pattern->properties = properties.take<Node>();
  expect(TokenKind::RightBrace);
  return finish(pattern);
}

Pattern* Parser::parse_array_binding_pattern() {
  auto* pattern = make<ArrayPattern>(token_.start);
  advance();
  Scratch elements(*this);
  while (!at(TokenKind::RightBracket) && !at(TokenKind::EndOfFile)) {
    // A comma where an element should start is a hole, recorded with zero width. The comma after
    // an element is taken at the end of the loop instead, so `[a,]` has one element and `[a,,]`
    // has two, the second a hole.
    if (at(TokenKind::Comma)) {
      auto* hole = make<Elision>(token_.start);
      hole->span.end = token_.start;
      elements.push(hole);
      advance();
      continue;
    }
    if (at(TokenKind::Ellipsis)) {
      auto* rest = make<RestElement>(token_.start);
      advance();
      // Read as a pattern without a default, so that an `=` after it is left in place for the
      // check below to report.
      rest->argument = parse_binding_pattern(false);
      elements.push(finish(rest));
      if (at(TokenKind::Comma)) error(token_span(), "A rest element must be last in an array pattern");
      if (at(TokenKind::Equal)) error(token_span(), "A rest element cannot have an initializer");
    } else {
      elements.push(parse_binding_element(false));
    }
    if (!at(TokenKind::RightBracket)) expect(TokenKind::Comma);
  }
  pattern->elements = elements.take<Node>();
  expect(TokenKind::RightBracket);
  return finish(pattern);
}

// Appends the names in source order and leaves out keys and default values, which bind nothing: `{
// a, b: [c = d] }` gives `a` and `c`. The pointers refer to nodes of the tree, and `out` is not
// cleared first.
void Parser::collect_bound_names(Node* pattern, std::vector<BindingIdentifier*>& out) {
  switch (pattern->kind) {
    case Kind::BindingIdentifier: out.push_back(pattern->as<BindingIdentifier>()); break;
    case Kind::ObjectPattern:
      for (Node* property : pattern->as<ObjectPattern>()->properties) collect_bound_names(property, out);
      break;
    case Kind::ArrayPattern:
      for (Node* element : pattern->as<ArrayPattern>()->elements) collect_bound_names(element, out);
      break;
    case Kind::BindingProperty: collect_bound_names(pattern->as<BindingProperty>()->value, out); break;
    case Kind::AssignmentPattern: collect_bound_names(pattern->as<AssignmentPattern>()->left, out); break;
    case Kind::RestElement: collect_bound_names(pattern->as<RestElement>()->argument, out); break;
    case Kind::FormalParameter: collect_bound_names(pattern->as<FormalParameter>()->pattern, out); break;
    default: break;
  }
}

// Looks through parentheses and TypeScript's type wrappers, so `(a as T)!` counts because `a`
// does. Object and array literals do not, even in parentheses, which is why `({ a }) = b` is
// refused as a pattern.
bool Parser::is_simple_assignment_target(Node* expression) {
  switch (expression->kind) {
    case Kind::IdentifierReference:
    case Kind::StaticMemberExpression:
    case Kind::ComputedMemberExpression:
    case Kind::PrivateFieldExpression: return true;
    case Kind::ParenthesizedExpression:
      return is_simple_assignment_target(expression->as<ParenthesizedExpression>()->expression);
    case Kind::TSAsExpression: return is_simple_assignment_target(expression->as<TSAsExpression>()->expression);
    case Kind::TSSatisfiesExpression:
      return is_simple_assignment_target(expression->as<TSSatisfiesExpression>()->expression);
    case Kind::TSNonNullExpression:
      return is_simple_assignment_target(expression->as<TSNonNullExpression>()->expression);
    case Kind::TSTypeAssertion: return is_simple_assignment_target(expression->as<TSTypeAssertion>()->expression);
    default: return false;
  }
}

void Parser::check_strict_assignment_name(Node* target) {
  while (auto* parenthesized = target->try_as<ParenthesizedExpression>()) target = parenthesized->expression;
  if (auto* identifier = target->try_as<IdentifierReference>()) {
    if (identifier->name == "eval" || identifier->name == "arguments") {
      error(identifier->span, concat({"Cannot assign to '", identifier->name, "' in strict mode"}));
    }
  }
}

// Turns an expression into an assignment target. `simple_only` is for
// compound assignment and update operators, which take no patterns.
Node* Parser::to_assignment_target(Node* expression, bool simple_only) {
  // A literal is replaced by a new pattern node, while a simple or an invalid target comes back as
  // it was. Callers have to store the result, because the literal itself is not changed.
  Node* target = expression;
  if (is_simple_assignment_target(expression)) {
    check_strict_assignment_name(expression);
  } else if (!simple_only && (expression->is<ObjectExpression>() || expression->is<ArrayExpression>())) {
    target = to_pattern_element(expression);
  } else if (!stopped()) {
    error(expression->span, "Invalid assignment target", "this cannot be assigned to");
  }
  // The cover errors recorded while the target was read are the last ones,
  // and lie inside it. Those of the literals that became the pattern are
  // excused; those in what stays an expression (`[x[{ a = 1 }]] = y`) are
  // errors.
  size_t first = pending_cover_errors_.size();
  while (first > 0 && pending_cover_errors_[first - 1].span.start >= expression->span.start) --first;
  // With no cover error inside the target, the parts need not be collected at all.
  if (first == pending_cover_errors_.size()) return target;
  // A simple target stays an expression throughout, so it forms one part and keeps the errors
  // within it, as in `x[{ a = 1 }] = y`.
  std::vector<Span> parts = target->is<ObjectPattern>() || target->is<ArrayPattern>() ? expression_parts_of(target)
                                                                                      : std::vector<Span>{target->span};
  // The parts do not overlap: in order of their starts, a cover error lies
  // in the last part that starts at or before it, or in none.
  std::sort(parts.begin(), parts.end(), [](Span a, Span b) { return a.start < b.start; });
  // Kept errors are moved down over the excused ones in place. In `[{ a = 1 }] = y` the one part
  // is the default value at 7 to 8, so an error at offset 5 is excused. In `[a, x[{ b = 1 }]] = y`
  // the part is 4 to 16, and an error at 10 is kept.
  size_t kept = first;
  for (size_t i = first; i < pending_cover_errors_.size(); ++i) {
    Span span = pending_cover_errors_[i].span;
    // Finds the first part that starts after the error, so the part before it is the only one that
    // can contain the error. If that search stops at the beginning, no part starts early enough.
    auto after = std::upper_bound(parts.begin(), parts.end(), span.start,
                                  [](uint32_t offset, Span part) { return offset < part.start; });
    if (after != parts.begin() && span.end <= std::prev(after)->end)
      pending_cover_errors_[kept++] = pending_cover_errors_[i];
  }
  // Entries below `first` started before this target and stay pending, as they belong to an
  // enclosing literal that may still become a pattern.
  pending_cover_errors_.resize(kept);
  report_pending_cover_errors(first);
  return target;
}

// One element of a destructuring assignment pattern: a nested pattern, a
// simple target, or either with a default (`a = 1`).
Node* Parser::to_pattern_element(Node* expression) {
  // Bounds the recursion through nested literals by handing the expression back unconverted.
  if (nesting_too_deep()) {
    return expression;
  }
  switch (expression->kind) {
    case Kind::ObjectExpression: {
      auto* object = expression->as<ObjectExpression>();
      auto* pattern = new_node<ObjectPattern>(arena_, object->span);
      Scratch properties(*this);
      for (uint32_t i = 0; i < object->properties.size(); ++i) {
        Node* member = object->properties[i];
        if (auto* spread = member->try_as<SpreadElement>()) {
          // The literal's list does not show a trailing comma, so in `{ ...a, } = b` the spread
          // looks like the last member. The set of spreads that had a comma after them, keyed by
          // start offset, tells the two apart.
          if (i + 1 != object->properties.size() || spread_followed_by_comma_.contains(spread->span.start)) {
            error(spread->span, "A rest element must be last in an object pattern");
          }
          if (!is_simple_assignment_target(spread->argument)) {
            error(spread->argument->span, "Invalid rest element in an object pattern");
          }
          check_strict_assignment_name(spread->argument);
          auto* rest = new_node<RestElement>(arena_, spread->span);
          rest->argument = spread->argument;
          properties.push(rest);
          continue;
        }
        auto* property = member->as<ObjectProperty>();
        // Methods, getters and setters name no target. They are reported and left out, so the
        // pattern holds only properties and rest elements.
        if (property->method || property->property_kind != PropertyKind::Init) {
          error(property->span, "Invalid destructuring assignment target");
          continue;
        }
        auto* binding = new_node<BindingProperty>(arena_, property->span);
        binding->key = property->key;
        binding->computed = property->computed;
        binding->shorthand = property->shorthand;
        if (property->shorthand) {
          // `{ a }` or `{ a = 1 }`: the value is already a reference or an
          // AssignmentPattern around one.
          Node* value = property->value;
          Node* leaf = value->is<AssignmentPattern>() ? value->as<AssignmentPattern>()->left : value;
          // A shorthand value does not go through to_pattern_element, so `{ eval = 1 }` needs its
          // strict mode check here.
          check_strict_assignment_name(leaf);
          binding->value = value;
        } else {
          binding->value = to_pattern_element(property->value);
        }
        properties.push(binding);
      }
      pattern->properties = properties.take<Node>();
      return pattern;
    }
    case Kind::ArrayExpression: {
      auto* array = expression->as<ArrayExpression>();
      auto* pattern = new_node<ArrayPattern>(arena_, array->span);
      Scratch elements(*this);
      for (uint32_t i = 0; i < array->elements.size(); ++i) {
        Node* element = array->elements[i];
        if (auto* spread = element->try_as<SpreadElement>()) {
          if (i + 1 != array->elements.size() || spread_followed_by_comma_.contains(spread->span.start)) {
            error(spread->span, "A rest element must be last in an array pattern");
          }
          // `[...a = 1]` is read as a spread of an assignment. After the report it is still
          // converted, so the pattern keeps its rest element.
          if (spread->argument->is<AssignmentExpression>()) {
            error(spread->argument->span, "A rest element cannot have an initializer");
          }
          auto* rest = new_node<RestElement>(arena_, spread->span);
          rest->argument = to_pattern_element(spread->argument);
          elements.push(rest);
          continue;
        }
        elements.push(element->is<Elision>() ? element : to_pattern_element(element));
      }
      pattern->elements = elements.take<Node>();
      return pattern;
    }
    case Kind::AssignmentExpression: {
      auto* assignment = expression->as<AssignmentExpression>();
      // Only a plain `=` can be read again as a default value; `[a += 1] = b` goes to the error
      // below.
      if (assignment->operator_ != AssignmentOperator::Assign) break;
      auto* pattern = new_node<AssignmentPattern>(arena_, assignment->span);
      // The left side is taken over as it stands, because it became a target when its own `=` was
      // read.
      pattern->left = assignment->left;
      pattern->right = assignment->right;
      return pattern;
    }
    default:
      if (is_simple_assignment_target(expression)) {
        check_strict_assignment_name(expression);
        return expression;
      }
      break;
  }
  // Reached by compound assignments and by elements that cannot be assigned to, as in `[f()] = x`.
  // The expression is still returned, so the pattern has no empty slot.
  error(expression->span, "Invalid destructuring assignment target");
  return expression;
}

}  // namespace rsc::js
