// JSX elements, fragments, attributes and children. Inside a tag the lexer
// reads names with `-` and strings without escapes; between tags it reads
// text; the parser switches it at each `<`, `>`, `{` and `}`.

#include <string>

#include "js/parser/parser_impl.h"

namespace rsc::js {

namespace {

// True for a name that starts with an ASCII lowercase letter or holds a `-` anywhere: `div` and
// `My-tag` pass, `Foo`, `_x` and `$x` do not. The emptiness test comes first because name[0] is
// read next.
bool is_intrinsic_name(std::string_view name) {
  return !name.empty() && ((name[0] >= 'a' && name[0] <= 'z') || name.find('-') != std::string_view::npos);
}

}  // namespace

// Reads one token past the first word before choosing a node, since `a:b`, `a.b` and plain `a`
// part only there. On success token_ is the token after the name, read in tag mode, so the caller
// can test it for `>`, `/`, `<` or an attribute.
Node* Parser::parse_jsx_element_name() {
  uint32_t start_offset = token_.start;
  if (!at(TokenKind::Identifier) && !is_word(token_.kind)) {
    fatal(token_span(), "Expected a JSX element name");
    return make<JSXIdentifier>(start_offset);
  }
  Token first = token_;
  previous_end_ = token_.end;
  take_token(lexer_.next_jsx_tag());
  if (at(TokenKind::Colon)) {
    auto* namespaced = make<JSXNamespacedName>(start_offset);
    auto* namespace_name = new_node<JSXIdentifier>(arena_, {first.start, first.end});
    namespace_name->name = first.value;
    namespaced->namespace_ = namespace_name;
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    auto* name = new_node<JSXIdentifier>(arena_, token_span());
    name->name = token_.value;
    namespaced->name = name;  // before the check: later passes walk a failed parse's tree too
    if (!at(TokenKind::Identifier) && !is_word(token_.kind)) {
      fatal(token_span(), "Expected a name after `:` in a JSX namespaced name");
      return namespaced;
    }
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    return finish(namespaced);
  }
  bool is_member = at(TokenKind::Dot);
  Node* object;
  // Tested ahead of the intrinsic rule, which `this` would also meet by its lowercase `t`. It
  // covers both `<this>` and the object of `<this.x>`.
  if (first.value == "this") {
    object = new_node<ThisExpression>(arena_, {first.start, first.end});
  } else if (!is_member && is_intrinsic_name(first.value)) {
    auto* identifier = new_node<JSXIdentifier>(arena_, {first.start, first.end});
    identifier->name = first.value;
    return identifier;
  } else {
    // A `-` gets here only when a dot follows, as in `<my-a.b>`; without the dot the name would
    // have been intrinsic. The chain is still built after the error.
    if (first.value.find('-') != std::string_view::npos) {
      error({first.start, first.end}, "A JSX member expression cannot contain `-`");
    }
    auto* reference = new_node<IdentifierReference>(arena_, {first.start, first.end});
    reference->name = first.value;
    object = reference;
  }
  // Builds the chain from the left: `a.b.c` becomes the member `c` of the member `b` of `a`, and
  // each level starts at the first word's offset.
  while (at(TokenKind::Dot)) {
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    if (!at(TokenKind::Identifier) && !is_word(token_.kind)) {
      fatal(token_span(), "Expected a property name in a JSX member expression");
      break;
    }
    auto* member = make<JSXMemberExpression>(start_offset);
    member->object = object;
    auto* property = new_node<JSXIdentifier>(arena_, token_span());
    property->name = token_.value;
    member->property = property;
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    object = finish(member);
  }
  return object;
}

// On success token_ is still the closing `}`. The caller must read past it, because an attribute
// goes on in tag mode and a child in text mode, and this method does not pick between them.
Node* Parser::parse_jsx_expression_container(bool in_attribute) {
  // At `{`, read by whichever mode came before.
  auto* container = make<JSXExpressionContainer>(token_.start);
  advance();
  if (at(TokenKind::RightBrace)) {
    auto* empty = make<JSXEmptyExpression>(previous_end_);
    // advance() left previous_end_ at the end of `{`, so the span is what lies between the braces,
    // comments included: `{ }` at offset 10 gives 11 to 12.
    empty->span = {previous_end_, token_.start};
    container->expression = empty;
    if (in_attribute)
      error({container->span.start, token_.end}, "JSX attributes must only be assigned a non-empty expression");
  } else {
    // The braces hold a full expression, so `in` is an operator here even where the JSX stands in
    // a for-loop head that bars it, as in `for (x = <a>{b in c}</a>; ; )`.
    ContextScope scope(*this);
    context_.allow_in = true;
    // An attribute value and a child alike hold any expression, a comma
    // sequence too, as TypeScript's parser and Babel read them.
    container->expression = parse_expression();
  }
  if (!at(TokenKind::RightBrace)) {
    fatal(token_span(), "Expected `}` to close the JSX expression");
    return container;
  }
  container->span.end = token_.end;
  return container;
}

// Each accepted form leaves token_ on the token after the value, read or rescanned in tag mode, so
// the attribute loop can go on. Any other token is fatal and yields a placeholder, which keeps the
// caller's slot filled.
Node* Parser::parse_jsx_attribute_value() {
  if (at(TokenKind::StringLiteral)) {
    auto* literal = make<StringLiteral>(token_.start);
    literal->value = token_.value;
    literal->raw = source_.substr(token_.start, token_.end - token_.start);
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    literal->span.end = previous_end_;
    return literal;
  }
  if (at(TokenKind::LeftBrace)) {
    Node* container = parse_jsx_expression_container(true);
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    return container;
  }
  if (at(TokenKind::Less)) {
    // With false the nested element ends in a plain advance(), which reads the next token as
    // ordinary code. In `<a b=<c/> data-x="1">` that would give `data` alone, so the token is
    // rescanned to get `data-x`.
    Expression* element = parse_jsx_element_or_fragment(false);
    // The attribute list continues in tag mode.
    take_token(lexer_.rescan_jsx_tag(token_));
    return element;
  }
  fatal(token_span(), "Expected a JSX attribute value: a string, `{expression}` or an element");
  return placeholder_expression();
}

Node* Parser::parse_jsx_attribute() {
  uint32_t start_offset = token_.start;
  if (at(TokenKind::LeftBrace)) {
    auto* spread = make<JSXSpreadAttribute>(start_offset);
    advance();
    expect(TokenKind::Ellipsis);
    // Stops at a comma, so `{...a, b}` fails the check for `}` below.
    spread->argument = parse_assignment_expression();
    if (!at(TokenKind::RightBrace)) {
      fatal(token_span(), "Expected `}` to close the spread attribute");
      return spread;
    }
    spread->span.end = token_.end;
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    return spread;
  }
  auto* attribute = make<JSXAttribute>(start_offset);
  // The name is set before the check: later passes walk a failed parse's
  // tree too.
  auto* name = new_node<JSXIdentifier>(arena_, token_span());
  name->name = token_.value;
  attribute->name = name;
  if (!at(TokenKind::Identifier) && !is_word(token_.kind)) {
    fatal(token_span(), "Expected a JSX attribute name");
    return attribute;
  }
  previous_end_ = token_.end;
  take_token(lexer_.next_jsx_tag());
  if (at(TokenKind::Colon)) {
    auto* namespaced = make<JSXNamespacedName>(start_offset);
    namespaced->namespace_ = name;
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    auto* local = new_node<JSXIdentifier>(arena_, token_span());
    local->name = token_.value;
    if (!at(TokenKind::Identifier) && !is_word(token_.kind))
      fatal(token_span(), "Expected an attribute name after `:`");
    namespaced->name = local;
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    attribute->name = finish(namespaced);
  }
  // Without `=`, as in `<input disabled>`, value_or_null is not assigned, which sets the attribute
  // apart from one given an empty string.
  if (at(TokenKind::Equal)) {
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    attribute->value_or_null = parse_jsx_attribute_value();
  }
  return finish(attribute);
}

// Compares kinds and names, not spans, so `<a . b>` is closed by `</a.b>`. For `a.b.c` it compares
// `c`, then recurses for `b` and `a`. Names of different kinds, such as `a:b` and `a.b`, never
// match.
bool Parser::jsx_names_match(Node* a, Node* b) {
  if (a->kind != b->kind) return false;
  switch (a->kind) {
    case Kind::JSXIdentifier: return a->as<JSXIdentifier>()->name == b->as<JSXIdentifier>()->name;
    case Kind::IdentifierReference: return a->as<IdentifierReference>()->name == b->as<IdentifierReference>()->name;
    case Kind::ThisExpression: return true;
    case Kind::JSXNamespacedName:
      return a->as<JSXNamespacedName>()->namespace_->name == b->as<JSXNamespacedName>()->namespace_->name &&
             a->as<JSXNamespacedName>()->name->name == b->as<JSXNamespacedName>()->name->name;
    case Kind::JSXMemberExpression:
      return a->as<JSXMemberExpression>()->property->name == b->as<JSXMemberExpression>()->property->name &&
             jsx_names_match(a->as<JSXMemberExpression>()->object, b->as<JSXMemberExpression>()->object);
    default: return false;
  }
}

// Children up to the `<` of the closing tag; on return the current token is
// that closing tag's `/`.
void Parser::parse_jsx_children(Scratch& children) {
  // On entry token_ must be the `>` of the opening tag. The next read has to be in text mode, or
  // spaces right after the tag would not count as text.
  previous_end_ = token_.end;
  take_token(lexer_.next_jsx_child());
  while (!stopped()) {
    switch (token_.kind) {
      case TokenKind::JSXText: {
        auto* text = make<JSXText>(token_.start);
        text->value = token_.value;
        text->raw = source_.substr(token_.start, token_.end - token_.start);
        text->span.end = token_.end;
        children.push(text);
        previous_end_ = token_.end;
        take_token(lexer_.next_jsx_child());
        continue;
      }
      case TokenKind::LeftBrace: {
        uint32_t start_offset = token_.start;
        Token next = peek();
        if (next.kind == TokenKind::Ellipsis) {
          auto* spread = make<JSXSpreadChild>(start_offset);
          advance();
          advance();
          spread->expression = parse_expression();
          if (!at(TokenKind::RightBrace)) {
            fatal(token_span(), "Expected `}` to close the JSX spread child");
            return;
          }
          spread->span.end = token_.end;
          children.push(spread);
        } else {
          children.push(parse_jsx_expression_container(false));
        }
        previous_end_ = token_.end;
        take_token(lexer_.next_jsx_child());
        continue;
      }
      case TokenKind::Less: {
        // `</` and `<b` part only at the next token, read in tag mode. For a nested element the
        // lexer is rewound, and token_, which is still `<`, is the right entry state for the
        // recursive call.
        Lexer::Checkpoint checkpoint = lexer_.checkpoint();
        Token next = lexer_.next_jsx_tag();
        if (next.kind == TokenKind::Slash) {
          // The caller finds the start of the closing tag as previous_end_ - 1, so this must be
          // the end of `<`. In `<a>x</a>` that `<` is at 4, previous_end_ becomes 5 and the
          // closing tag starts at 4.
          previous_end_ = token_.end;
          token_ = next;
          return;
        }
        lexer_.rewind(checkpoint);
        children.push(parse_jsx_element_or_fragment(true));
        continue;
      }
      case TokenKind::EndOfFile:
        fatal(token_span(), "Unexpected end of input in JSX: a closing tag is missing");
        return;
      default: unexpected(); return;
    }
  }
}

// Expects token_ at `<`. in_child chooses how the token after the final `>` is read: as text for a
// child, as ordinary code elsewhere. Children and attribute values recurse into this method, so
// the depth check at the top covers both.
Expression* Parser::parse_jsx_element_or_fragment(bool in_child) {
  if (nesting_too_deep()) {
    return placeholder_expression();
  }
  uint32_t start_offset = token_.start;
  // After `<`.
  previous_end_ = token_.end;
  take_token(lexer_.next_jsx_tag());

  // Moves token_ past the final `>`, so callers read token_.end for the element's span before
  // calling it.
  auto finish_after_closing = [&]() {
    // The current token is the final `>`.
    if (!at(TokenKind::Greater)) {
      fatal(token_span(), "Expected `>` to close the JSX tag");
      return;
    }
    if (in_child) {
      previous_end_ = token_.end;
      take_token(lexer_.next_jsx_child());
    } else {
      advance();
    }
  };

  if (at(TokenKind::Greater)) {
    auto* fragment = make<JSXFragment>(start_offset);
    auto* opening = new_node<JSXOpeningFragment>(arena_, {start_offset, token_.end});
    fragment->opening_fragment = opening;
    Scratch children(*this);
    parse_jsx_children(children);
    fragment->children = children.take<Node>();
    uint32_t closing_start = previous_end_ - 1;
    // At `/`.
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    // Set before the check: the slot is not nullable, and later passes walk
    // the tree of a failed parse too.
    fragment->closing_fragment = new_node<JSXClosingFragment>(arena_, {closing_start, token_.end});
    if (!at(TokenKind::Greater)) {
      fatal(token_span(), "Expected `</>` to close the JSX fragment");
      return fragment;
    }
    uint32_t end = token_.end;
    finish_after_closing();
    fragment->span.end = end;
    return fragment;
  }

  auto* element = make<JSXElement>(start_offset);
  auto* opening = make<JSXOpeningElement>(start_offset);
  element->opening_element = opening;
  opening->name = parse_jsx_element_name();
  if (typescript() && at(TokenKind::Less)) {
    opening->type_arguments_or_null = parse_type_arguments();
    take_token(lexer_.rescan_jsx_tag(token_));
  }
  Scratch attributes(*this);
  // A token that is neither a name nor `{` is fatal in parse_jsx_attribute, and stopped() then
  // ends the loop; end of input gets out the same way.
  while (!at(TokenKind::Greater) && !at(TokenKind::Slash) && !stopped()) {
    attributes.push(parse_jsx_attribute());
  }
  opening->attributes = attributes.take<Node>();
  if (at(TokenKind::Slash)) {
    previous_end_ = token_.end;
    take_token(lexer_.next_jsx_tag());
    opening->self_closing = true;
    if (!at(TokenKind::Greater)) {
      fatal(token_span(), "Expected `>` after `/` in a self-closing JSX tag");
      return element;
    }
    opening->span.end = token_.end;
    element->span.end = token_.end;
    finish_after_closing();
    return element;
  }
  if (!at(TokenKind::Greater)) {
    fatal(token_span(), "Expected `>` to close the JSX opening tag");
    return element;
  }
  opening->span.end = token_.end;
  Scratch children(*this);
  parse_jsx_children(children);
  element->children = children.take<Node>();
  // After a failure among the children token_ need not be the `/` of a closing tag, and the
  // arithmetic on previous_end_ below would mean nothing.
  if (stopped()) return element;
  uint32_t closing_start = previous_end_ - 1;
  previous_end_ = token_.end;
  take_token(lexer_.next_jsx_tag());
  auto* closing = make<JSXClosingElement>(closing_start);
  if (at(TokenKind::Greater)) {
    fatal(token_span(), "Expected a closing tag name; `</>` closes only fragments");
    return element;
  }
  closing->name = parse_jsx_element_name();
  if (!at(TokenKind::Greater)) {
    fatal(token_span(), "Expected `>` to close the JSX closing tag");
    return element;
  }
  closing->span.end = token_.end;
  element->closing_element_or_null = closing;
  // A mismatch does not end the parse: the element keeps both names and its full span. The message
  // quotes the opening name as written in the source, so `<a.b>` appears as 'a.b'.
  if (!jsx_names_match(opening->name, closing->name)) {
    error(closing->name->span,
          "Expected a corresponding JSX closing tag for '" +
              std::string(
                  source_.substr(opening->name->span.start, opening->name->span.end - opening->name->span.start)) +
              "'",
          "closing tag", {});
  }
  element->span.end = token_.end;
  finish_after_closing();
  return element;
}

}  // namespace rsc::js
