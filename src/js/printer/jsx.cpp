// JSX, printed as it stands: text and attribute strings from their raw
// text, because JSX has entities where JavaScript strings have escapes.

#include "js/printer/printer_impl.h"
#include "js/printer/quote.h"

namespace rsc::js {

// Writes JSX elements and fragments from the tree: the tag name, type arguments and attributes
// first, then the children, then the closing tag. Elements and fragments share print_jsx_children,
// which hands nested elements and other kinds it has no case for to print_expression. Strings and
// text that carry raw text are copied from it, while generated ones are put in quotes or in an
// expression container.
void Printer::print_jsx_name(const Node* name) {
  switch (name->kind) {
    case Kind::JSXIdentifier: write_name(name->as<JSXIdentifier>()->name); return;
    case Kind::IdentifierReference: write_name(name->as<IdentifierReference>()->name); return;
    case Kind::ThisExpression: write("this"); return;
    case Kind::JSXNamespacedName: {
      const auto& namespaced = *name->as<JSXNamespacedName>();
      write_name(namespaced.namespace_->name);
      write(':');
      write_name(namespaced.name->name);
      return;
    }
    case Kind::JSXMemberExpression: {
      const auto& member = *name->as<JSXMemberExpression>();
      print_jsx_name(member.object);
      write('.');
      write_name(member.property->name);
      return;
    }
    default: return;
  }
}

void Printer::print_jsx_attribute_value(const Node* value) {
  switch (value->kind) {
    case Kind::StringLiteral: {
      const auto& literal = *value->as<StringLiteral>();
      // The raw text brings its own quotes, so none are added here: `"a&amp;b"` goes out
      // unchanged.
      if (!literal.raw.empty()) {
        write(literal.raw);
        return;
      }
      // A generated value: quotes that do not occur in it, or an expression
      // container when it holds both kinds.
      bool has_double = literal.value.find('"') != std::string_view::npos;
      bool has_single = literal.value.find('\'') != std::string_view::npos;
      if (has_double && has_single) {
        // The value `a"b'c` comes out as `{'a"b\'c'}`: inside the braces it is a JavaScript
        // string, where a quote can be escaped.
        write('{');
        print_string(literal);
        write('}');
        return;
      }
      char quote = has_double ? '\'' : '"';
      write(quote);
      write(literal.value);
      write(quote);
      return;
    }
    case Kind::JSXExpressionContainer: {
      const Node* expression = value->as<JSXExpressionContainer>()->expression;
      write('{');
      if (expression->kind != Kind::JSXEmptyExpression) print_expression(expression, Level::Lowest, kNoFlags);
      write('}');
      return;
    }
    default: print_expression(value, Level::Lowest, kNoFlags); return;
  }
}

// No line breaks or indentation are written between children, since in JSX they could become part
// of the text.
void Printer::print_jsx_children(const ArenaVector<Node*>& children) {
  for (const Node* child : children) {
    switch (child->kind) {
      case Kind::JSXText: {
        const auto& text = *child->as<JSXText>();
        // Generated text `a < b` becomes `{'a < b'}`; text with neither raw text nor a value
        // prints nothing.
        if (!text.raw.empty()) {
          write(text.raw);
        } else if (!text.value.empty()) {
          // Generated text may hold `{`, `<` or entities: a string is safe.
          write('{');
          append_quoted(out_, text.value);
          write('}');
        }
        break;
      }
      case Kind::JSXExpressionContainer: {
        const Node* expression = child->as<JSXExpressionContainer>()->expression;
        write('{');
        // A container that held just a comment has an empty expression and prints as `{}`.
        if (expression->kind != Kind::JSXEmptyExpression) print_expression(expression, Level::Lowest, kNoFlags);
        write('}');
        break;
      }
      case Kind::JSXSpreadChild:
        write("{...");
        // Level::Comma puts a sequence in parentheses, as in `{...(a, b)}`, because a spread takes
        // a single assignment expression.
        print_expression(child->as<JSXSpreadChild>()->expression, Level::Comma, kNoFlags);
        write('}');
        break;
      default: print_expression(child, Level::Lowest, kNoFlags); break;
    }
  }
}

void Printer::print_jsx_element(const JSXElement& element) {
  const JSXOpeningElement& opening = *element.opening_element;
  write('<');
  print_jsx_name(opening.name);
  print_type_arguments(opening.type_arguments_or_null);
  for (const Node* attribute : opening.attributes) {
    write(' ');
    if (attribute->kind == Kind::JSXSpreadAttribute) {
      write("{...");
      print_expression(attribute->as<JSXSpreadAttribute>()->argument, Level::Comma, kNoFlags);
      write('}');
      continue;
    }
    const auto& named = *attribute->as<JSXAttribute>();
    print_jsx_name(named.name);
    // An attribute without a value prints as its bare name, as in `<input disabled />`.
    if (named.value_or_null != nullptr) {
      write('=');
      print_jsx_attribute_value(named.value_or_null);
    }
  }
  // The tag ends here, so neither the children nor a closing element are looked at.
  if (opening.self_closing) {
    write(" />");
    return;
  }
  write('>');
  print_jsx_children(element.children);
  write("</");
  if (element.closing_element_or_null != nullptr) print_jsx_name(element.closing_element_or_null->name);
  write('>');
}

void Printer::print_jsx_fragment(const JSXFragment& fragment) {
  write("<>");
  print_jsx_children(fragment.children);
  write("</>");
}

}  // namespace rsc::js
