// Expressions, functions, classes and patterns.
//
// Parentheses: print_expression(node, level, flags) wraps `node` when `level`
// is at or above the node's own precedence, or when a flag forbids its form
// (`in` in a for head, a call in the callee of `new`). A ParenthesizedExpression
// prints its own and resets both. Some starts are checked by position: an
// expression statement may not start with `{`, `function` or `class`, an
// arrow's expression body not with `{`, `export default` not with a
// function or class expression. For example, a generated statement whose
// expression is `{}.x` prints as `({}).x;`, and `() => ({})` keeps its
// parentheses even when the tree has none.
//
// Left-nested chains (`a + b + c`, `a.b.c()`) are printed with an explicit
// stack, so a chain of any length costs no recursion.

#include <charconv>

#include "js/printer/printer_impl.h"
#include "js/printer/quote.h"

namespace rsc::js {

// Literals chosen by a condition stay views, whose lengths are known here.
using namespace std::string_view_literals;

Level binary_level(BinaryOperator op) {
  switch (op) {
    case BinaryOperator::Equality:
    case BinaryOperator::Inequality:
    case BinaryOperator::StrictEquality:
    case BinaryOperator::StrictInequality: return Level::Equals;
    case BinaryOperator::LessThan:
    case BinaryOperator::LessEqualThan:
    case BinaryOperator::GreaterThan:
    case BinaryOperator::GreaterEqualThan:
    case BinaryOperator::In:
    case BinaryOperator::Instanceof: return Level::Compare;
    case BinaryOperator::ShiftLeft:
    case BinaryOperator::ShiftRight:
    case BinaryOperator::ShiftRightZeroFill: return Level::Shift;
    case BinaryOperator::Addition:
    case BinaryOperator::Subtraction: return Level::Add;
    case BinaryOperator::Multiplication:
    case BinaryOperator::Division:
    case BinaryOperator::Remainder: return Level::Multiply;
    case BinaryOperator::Exponential: return Level::Exponentiation;
    case BinaryOperator::BitwiseOr: return Level::BitwiseOr;
    case BinaryOperator::BitwiseXor: return Level::BitwiseXor;
    case BinaryOperator::BitwiseAnd: return Level::BitwiseAnd;
  }
  return Level::Lowest;
}

Level logical_level(LogicalOperator op) {
  return op == LogicalOperator::Or    ? Level::LogicalOr
         : op == LogicalOperator::And ? Level::LogicalAnd
                                      : Level::NullishCoalescing;
}

namespace {

struct BinaryParts {
  const Node* left;  // an expression, or a PrivateIdentifier for `#x in o`
  const Node* right;
  Level level;
  std::string_view text;
  bool is_in;
  bool is_exponent;
  bool is_nullish;
};

bool is_binary_like(const Node* node) {
  return node->kind == Kind::BinaryExpression || node->kind == Kind::LogicalExpression ||
         node->kind == Kind::PrivateInExpression;
}

BinaryParts binary_parts(const Node* node) {
  BinaryParts parts{};
  if (node->kind == Kind::BinaryExpression) {
    const auto* binary = node->as<BinaryExpression>();
    parts = {binary->left,
             binary->right,
             binary_level(binary->operator_),
             operator_text(binary->operator_),
             binary->operator_ == BinaryOperator::In,
             binary->operator_ == BinaryOperator::Exponential,
             false};
  } else if (node->kind == Kind::LogicalExpression) {
    const auto* logical = node->as<LogicalExpression>();
    parts = {logical->left,
             logical->right,
             logical_level(logical->operator_),
             operator_text(logical->operator_),
             false,
             false,
             logical->operator_ == LogicalOperator::Coalesce};
  } else {
    const auto* private_in = node->as<PrivateInExpression>();
    parts = {private_in->left, private_in->right, Level::Compare, "in", true, false, false};
  }
  return parts;
}

bool is_logical_and_or(const Node* node) {
  return node->kind == Kind::LogicalExpression && node->as<LogicalExpression>()->operator_ != LogicalOperator::Coalesce;
}

// `-x ** 2` and `await x ** 2` are syntax errors: these must be wrapped on
// the left of `**`.
bool is_unary_like(const Node* node) {
  return node->kind == Kind::UnaryExpression || node->kind == Kind::AwaitExpression ||
         node->kind == Kind::TSTypeAssertion;
}

bool is_postfix_chain_link(const Node* node) {
  switch (node->kind) {
    case Kind::StaticMemberExpression:
    case Kind::ComputedMemberExpression:
    case Kind::PrivateFieldExpression:
    case Kind::CallExpression:
    case Kind::TSNonNullExpression: return true;
    default: return false;
  }
}

const Node* chain_link_target(const Node* node) {
  switch (node->kind) {
    case Kind::StaticMemberExpression: return node->as<StaticMemberExpression>()->object;
    case Kind::ComputedMemberExpression: return node->as<ComputedMemberExpression>()->object;
    case Kind::PrivateFieldExpression: return node->as<PrivateFieldExpression>()->object;
    case Kind::CallExpression: return node->as<CallExpression>()->callee;
    default: return node->as<TSNonNullExpression>()->expression;
  }
}

bool is_optional_call(const Node* link) {
  return link->kind == Kind::CallExpression && link->as<CallExpression>()->optional;
}

// Whether a type's text ends in a name that a `<` after it would give type
// arguments: `T`, `typeof x`, `import('m').T`, also as the last part of
// `A | T`, `() => T`, `keyof T` or `A extends B ? C : T`. (`T<U>`, `T[]` or
// `number` end where they stand.)
bool type_ends_in_name_without_arguments(const Node* type) {
  while (true) {
    switch (type->kind) {
      case Kind::TSTypeReference: return type->as<TSTypeReference>()->type_arguments_or_null == nullptr;
      case Kind::TSTypeQuery: {
        // `typeof import('m')<T>` gives the arguments to the import type.
        const auto* query = type->as<TSTypeQuery>();
        if (query->expr_name->kind == Kind::TSImportType) {
          type = query->expr_name;
          break;
        }
        return query->type_arguments_or_null == nullptr;
      }
      case Kind::TSImportType: return type->as<TSImportType>()->type_arguments_or_null == nullptr;
      case Kind::TSUnionType: type = type->as<TSUnionType>()->types.back(); break;
      case Kind::TSIntersectionType: type = type->as<TSIntersectionType>()->types.back(); break;
      case Kind::TSFunctionType: type = type->as<TSFunctionType>()->return_type->type_annotation; break;
      case Kind::TSConstructorType: type = type->as<TSConstructorType>()->return_type->type_annotation; break;
      case Kind::TSTypeOperator: type = type->as<TSTypeOperator>()->type_annotation; break;
      case Kind::TSConditionalType: type = type->as<TSConditionalType>()->false_type; break;
      case Kind::TSInferType: {
        const Node* constraint = type->as<TSInferType>()->type_parameter->constraint_or_null;
        if (constraint == nullptr) return false;
        type = constraint;
        break;
      }
      case Kind::TSTypePredicate: {
        const TSTypeAnnotation* annotation = type->as<TSTypePredicate>()->type_annotation_or_null;
        if (annotation == nullptr) return false;
        type = annotation->type_annotation;
        break;
      }
      default: return false;
    }
  }
}

// TypeScript reads on past the end of `x as T` where the next operator
// could continue the type: `x as T | y` is `x as (T | y)`, and `x as T < y`
// opens type arguments of `T` (as does `<<`, read as two `<`). Such a left
// operand is wrapped. (`x as T <= y` and `x as T<U> < y` read as they stand;
// a cast or instantiation further left is found by the walk in
// type_argument_readings.cpp.)
bool type_would_run_on(const Node* left, std::string_view op) {
  if (left->kind != Kind::TSAsExpression && left->kind != Kind::TSSatisfiesExpression) return false;
  if (op == "|" || op == "&") return true;
  if (op != "<" && op != "<<") return false;
  const Node* type = left->kind == Kind::TSAsExpression ? left->as<TSAsExpression>()->type_annotation
                                                        : left->as<TSSatisfiesExpression>()->type_annotation;
  return type_ends_in_name_without_arguments(type);
}

// TypeScript reads a `?` after a type as JSDoc's `T?` unless a type can
// start after it: `x as T ? +a : b` is no conditional to it. So a test that
// ends in a cast is wrapped before a consequent whose print may start with
// no type (both tests err on the side of the parentheses).
bool ends_in_type_cast(const Node* node) {
  while (true) {
    switch (node->kind) {
      case Kind::TSAsExpression:
      case Kind::TSSatisfiesExpression: return true;
      case Kind::BinaryExpression: node = node->as<BinaryExpression>()->right; break;
      case Kind::LogicalExpression: node = node->as<LogicalExpression>()->right; break;
      default: return false;
    }
  }
}

bool print_starts_type(const Node* node) {
  while (true) {
    switch (node->kind) {
      case Kind::IdentifierReference:
      case Kind::StringLiteral:
      case Kind::NumericLiteral:
      case Kind::BigIntLiteral:
      case Kind::BooleanLiteral:
      case Kind::NullLiteral:
      case Kind::ThisExpression:
      case Kind::TemplateLiteral:
      case Kind::ArrayExpression:
      case Kind::ObjectExpression:
      case Kind::FunctionExpression:
      case Kind::ArrowFunctionExpression:
      case Kind::NewExpression:
      case Kind::MetaProperty:
      case Kind::ImportExpression:
      case Kind::AwaitExpression:
      case Kind::YieldExpression:
      case Kind::TSTypeAssertion:
      case Kind::JSXElement:
      case Kind::JSXFragment: return true;
      case Kind::UnaryExpression: {
        const auto& unary = *node->as<UnaryExpression>();
        switch (unary.operator_) {
          case UnaryOperator::LogicalNot:
          case UnaryOperator::Typeof:
          case UnaryOperator::Void: return true;
          case UnaryOperator::Minus:  // `-1` is a literal type
            return unary.argument->kind == Kind::NumericLiteral || unary.argument->kind == Kind::BigIntLiteral;
          default: return false;
        }
      }
      case Kind::UpdateExpression:
        if (node->as<UpdateExpression>()->prefix) return false;
        node = node->as<UpdateExpression>()->argument;
        break;
      case Kind::ParenthesizedExpression: node = node->as<ParenthesizedExpression>()->expression; break;
      case Kind::CallExpression: node = node->as<CallExpression>()->callee; break;
      case Kind::StaticMemberExpression: node = node->as<StaticMemberExpression>()->object; break;
      case Kind::ComputedMemberExpression: node = node->as<ComputedMemberExpression>()->object; break;
      case Kind::PrivateFieldExpression: node = node->as<PrivateFieldExpression>()->object; break;
      case Kind::TaggedTemplateExpression: node = node->as<TaggedTemplateExpression>()->tag; break;
      case Kind::ChainExpression: node = node->as<ChainExpression>()->expression; break;
      case Kind::TSNonNullExpression: node = node->as<TSNonNullExpression>()->expression; break;
      case Kind::TSInstantiationExpression: node = node->as<TSInstantiationExpression>()->expression; break;
      case Kind::TSAsExpression: node = node->as<TSAsExpression>()->expression; break;
      case Kind::TSSatisfiesExpression: node = node->as<TSSatisfiesExpression>()->expression; break;
      case Kind::BinaryExpression: node = node->as<BinaryExpression>()->left; break;
      case Kind::LogicalExpression: node = node->as<LogicalExpression>()->left; break;
      case Kind::ConditionalExpression: node = node->as<ConditionalExpression>()->test; break;
      case Kind::AssignmentExpression: node = node->as<AssignmentExpression>()->left; break;
      case Kind::SequenceExpression: node = node->as<SequenceExpression>()->expressions[0]; break;
      case Kind::ObjectPattern:
      case Kind::ArrayPattern: return true;
      default: return false;
    }
  }
}

// A decimal integer literal such as `1` would swallow the `.` of `1.x`.
bool needs_space_before_dot(const Node* node) {
  if (node->kind != Kind::NumericLiteral) return false;
  std::string_view raw = node->as<NumericLiteral>()->raw;
  if (raw.empty()) return true;
  for (char c : raw)
    if (!(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}

// `x as T` reads on into a tighter operator: `a as T + 1` is
// `(a as T) + 1`. So an `as` or `satisfies` on the far left of a chain needs
// no parentheses of its own, unless the text before the chain binds tighter
// than `as` (`b < a as T` is `(b < a) as T`) or the type would go on.
bool bare_type_cast_on_left(const Node* left, std::string_view op, Level left_context) {
  return (left->kind == Kind::TSAsExpression || left->kind == Kind::TSSatisfiesExpression) &&
         left_context < Level::Compare && !type_would_run_on(left, op);
}

}  // namespace

void Printer::print_expression(const Node* node, Level level, uint8_t flags) {
  if (!enter_recursion()) return;
  if (typescript_ && (flags & kReadingsChecked) == 0) {
    if (may_hold_operators(node)) check_type_argument_readings(node, level);
    flags |= kReadingsChecked;
  }
  print_expression_inner(node, level, flags);
}

void Printer::print_binary_chain(const Node* node, Level level, uint8_t flags) {
  // The last operand printed, the right side of the outermost operator,
  // continues the loop when it is a binary expression itself, so a
  // right-nested chain (`a ** b ** c`) costs no recursion either; `closes`
  // counts the parentheses its operators leave open.
  size_t closes = 0;
  // At the start of a statement that must start with its name (see
  // name_start_), an `x as T` that a `<` or `<<` would run on ends its line
  // instead of taking parentheses: no type takes arguments across a line
  // break, and the comparisons after it need no parentheses against type
  // arguments either (only a leading name could take them).
  auto cast_ends_line = [this](const Node* left, std::string_view op) {
    return out_.size() == name_start_ && (op == "<" || op == "<<") &&
           (left->kind == Kind::TSAsExpression || left->kind == Kind::TSSatisfiesExpression) &&
           type_would_run_on(left, op);
  };
  while (true) {
    // Frames above `base` belong to this chain; nested chains (in right
    // operands) push and pop their own above them.
    size_t base = binary_frames_.size();
    const Node* current = node;
    Level left_context = level;  // how tightly the text before the chain binds
    while (true) {
      BinaryParts parts = binary_parts(current);
      bool wrap = level >= parts.level || (parts.is_in && (flags & kForbidIn) != 0) ||
                  (typescript_ && wraps_for_type_readings(current));
      if (wrap) {
        write('(');
        flags &= ~kForbidIn;
        left_context = Level::Lowest;
      }
      Level left_level = parts.is_exponent ? parts.level : one_below(parts.level);
      Level right_level = parts.is_exponent ? one_below(parts.level) : parts.level;
      if (parts.is_nullish) {
        // `??` may not be mixed with `||` or `&&` without parentheses. (Under
        // `||` or `&&`, a `??` operand is wrapped by its lower level.)
        if (is_logical_and_or(parts.left)) left_level = Level::Prefix;
        if (is_logical_and_or(parts.right)) right_level = Level::Prefix;
      }
      if (parts.is_exponent && is_unary_like(parts.left)) left_level = Level::Call;
      bool ends_line = cast_ends_line(parts.left, parts.text);
      if (type_would_run_on(parts.left, parts.text) && !ends_line) left_level = Level::Call;
      if (bare_type_cast_on_left(parts.left, parts.text, left_context) || ends_line)
        left_level = one_below(Level::Compare);
      binary_frames_.push_back({parts.right, parts.text, right_level, flags, wrap});
      if (is_binary_like(parts.left)) {
        current = parts.left;
        level = left_level;
        continue;
      }
      if (parts.left->kind == Kind::PrivateIdentifier) {
        write('#');
        write_name(parts.left->as<PrivateIdentifier>()->name);
      } else {
        print_expression(parts.left, left_level, flags);
        if (ends_line) {
          newline();
          write_indent();
        }
      }
      break;
    }
    for (size_t i = binary_frames_.size(); i-- > base + 1;) {
      BinaryFrame frame = binary_frames_[i];  // a copy: printing the right side may grow the stack
      write(' ');
      write(frame.operator_text);
      write(' ');
      print_expression(frame.right, frame.right_level, frame.flags);
      if (frame.wrap) write(')');
    }
    BinaryFrame outermost = binary_frames_[base];
    binary_frames_.resize(base);
    write(' ');
    write(outermost.operator_text);
    write(' ');
    closes += outermost.wrap;
    if (!is_binary_like(outermost.right)) {
      print_expression(outermost.right, outermost.right_level, outermost.flags);
      break;
    }
    node = outermost.right;
    level = outermost.right_level;
    flags = outermost.flags;
  }
  out_.write_repeated(')', closes);
}

// The object of a member access, the callee of a call or the tag of a
// template: an optional chain there must be closed with parentheses, or the
// access would join the chain.
void Printer::print_member_target(const Node* object, uint8_t flags, bool optional_call) {
  // `(f<T>).x` and `(f<T>)()` need theirs too (`f<T>()` is a call with type
  // arguments, a property access after `f<T>` an error), but `f<T>?.()`
  // reads as it stands.
  bool instantiation = object->kind == Kind::TSInstantiationExpression && !optional_call;
  if (object->kind == Kind::ChainExpression || instantiation) {
    write('(');
    print_expression(object, Level::Lowest, kNoFlags);
    write(')');
    return;
  }
  print_expression(object, Level::Postfix, flags);
  if (needs_space_before_dot(object)) write(' ');
}

void Printer::print_arguments(const ArenaVector<Node*>& arguments) {
  write('(');
  print_comma_list(arguments, kNoFlags);
  write(')');
}

// Elements of a sequence, an argument list or an array (a hole prints
// nothing), separated by commas: in TypeScript one run of tokens, which a
// type argument list may go on through.
void Printer::print_comma_list(const ArenaVector<Node*>& elements, uint8_t flags) {
  if (typescript_ && (flags & kReadingsChecked) == 0) {
    check_type_argument_readings(std::span<const Node* const>(elements.begin(), elements.size()));
    flags |= kReadingsChecked;
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) write(", ");
    const Node* element = elements[i];
    if (element->kind == Kind::Elision) continue;
    print_expression(element, Level::Comma, flags);
  }
}

void Printer::print_property_key(const Node* key, bool computed) {
  if (computed) {
    write('[');
    print_expression(key, Level::Comma, kNoFlags);
    write(']');
    return;
  }
  switch (key->kind) {
    case Kind::IdentifierName: write_name(key->as<IdentifierName>()->name); return;
    case Kind::PrivateIdentifier:
      write('#');
      write_name(key->as<PrivateIdentifier>()->name);
      return;
    default: print_expression(key, Level::Lowest, kNoFlags); return;
  }
}

void Printer::print_object_property(const ObjectProperty& property) {
  if (property.shorthand) {
    print_pattern(property.value);
    return;
  }
  if (property.property_kind != PropertyKind::Init || property.method) {
    const Function& function = *property.value->as<Function>();
    if (property.property_kind == PropertyKind::Get) write("get ");
    if (property.property_kind == PropertyKind::Set) write("set ");
    if (function.async) write("async ");
    if (function.generator) write('*');
    print_property_key(property.key, property.computed);
    print_function(function, true);
    return;
  }
  print_property_key(property.key, property.computed);
  write(": ");
  print_expression(property.value, Level::Comma, kNoFlags);
}

void Printer::print_accessibility(Accessibility accessibility) {
  switch (accessibility) {
    case Accessibility::None: return;
    case Accessibility::Public: write("public "); return;
    case Accessibility::Private: write("private "); return;
    case Accessibility::Protected: write("protected "); return;
  }
}

namespace {

// `@a.b.#c` and `@a.b(c)` stand bare after `@`, with TypeScript's `!` after
// any part (`@a!.b()!`); anything else needs parentheses (`@(a[0])`,
// `@(f().g)`).
bool is_bare_decorator(const Node* expression) {
  while (expression->kind == Kind::TSNonNullExpression) expression = expression->as<TSNonNullExpression>()->expression;
  if (expression->kind == Kind::CallExpression) {
    const auto* call = expression->as<CallExpression>();
    if (call->optional) return false;
    expression = call->callee;
  }
  while (true) {
    switch (expression->kind) {
      case Kind::IdentifierReference: return true;
      case Kind::StaticMemberExpression:
        if (expression->as<StaticMemberExpression>()->optional) return false;
        expression = expression->as<StaticMemberExpression>()->object;
        break;
      case Kind::PrivateFieldExpression:
        if (expression->as<PrivateFieldExpression>()->optional) return false;
        expression = expression->as<PrivateFieldExpression>()->object;
        break;
      case Kind::TSNonNullExpression: expression = expression->as<TSNonNullExpression>()->expression; break;
      default: return false;
    }
  }
}

}  // namespace

void Printer::print_decorators(const ArenaVector<Decorator*>& decorators) {
  for (const Decorator* decorator : decorators) {
    const Node* expression = decorator->expression;
    bool wrap = expression->kind != Kind::ParenthesizedExpression && !is_bare_decorator(expression);
    write(wrap ? "@("sv : "@"sv);
    print_expression(expression, wrap ? Level::Lowest : Level::Postfix, kNoFlags);
    write(wrap ? ") "sv : " "sv);
  }
}

void Printer::print_formal_parameter(const FormalParameter& param) {
  print_decorators(param.decorators);
  print_accessibility(param.accessibility);
  if (param.override) write("override ");
  if (param.readonly) write("readonly ");
  print_pattern(param.pattern);
}

void Printer::print_params(const ArenaVector<FormalParameter*>& params, const TSThisParameter* this_param_or_null) {
  write('(');
  bool first = true;
  if (this_param_or_null != nullptr) {
    write("this");
    print_type_annotation(this_param_or_null->type_annotation_or_null);
    first = false;
  }
  for (const FormalParameter* param : params) {
    if (!first) write(", ");
    first = false;
    print_formal_parameter(*param);
  }
  write(')');
}

void Printer::print_function_signature(const Function& function) {
  print_type_parameters(function.type_parameters_or_null);
  print_params(function.params, function.this_param_or_null);
  print_type_annotation(function.return_type_or_null);
}

// A declaration or expression prints `function` and its name; a method's
// value prints only what follows the key.
void Printer::print_function(const Function& function, bool is_method_value) {
  if (!is_method_value) {
    write_declare(function.declare);
    if (function.async) write("async ");
    write(function.generator ? "function*"sv : "function"sv);
    if (function.id_or_null != nullptr) {
      write(' ');
      write_name(function.id_or_null->name);
    }
  }
  print_function_signature(function);
  if (function.body_or_null == nullptr) {
    write(';');
    return;
  }
  write(' ');
  print_function_body(function.body_or_null);
}

void Printer::print_arrow(const ArrowFunctionExpression& arrow, uint8_t flags) {
  if (arrow.async) write("async ");
  if (arrow.type_parameters_or_null != nullptr) {
    // In a .tsx file `<T>(` would open an element; `<T,>(` does not.
    const auto& params = arrow.type_parameters_or_null->params;
    bool reads_as_element = jsx_ && params.size() == 1 && params[0]->constraint_or_null == nullptr;
    print_type_parameters(arrow.type_parameters_or_null, reads_as_element);
  }
  const Node* lone = arrow.params.size() == 1 ? arrow.params[0]->pattern : nullptr;
  if (out_.size() == name_start_ && lone != nullptr && lone->kind == Kind::BindingIdentifier &&
      lone->as<BindingIdentifier>()->type_annotation_or_null == nullptr && !lone->as<BindingIdentifier>()->optional &&
      arrow.return_type_or_null == nullptr)
    write_name(lone->as<BindingIdentifier>()->name);  // `x => x`, which is all a name can start
  else
    print_params(arrow.params, nullptr);
  print_type_annotation(arrow.return_type_or_null);
  write(" => ");
  const FunctionBody* body = arrow.body;
  if (arrow.expression && body->statements.size() == 1 && body->statements[0]->kind == Kind::ExpressionStatement) {
    arrow_body_start_ = out_.size();
    print_expression(body->statements[0]->as<ExpressionStatement>()->expression, Level::Comma,
                     flags & (kForbidIn | kReadingsChecked));
    return;
  }
  print_function_body(body);
}

void Printer::print_class(const Class& klass) {
  print_decorators(klass.decorators);
  write_declare(klass.declare);
  if (klass.override) write("override ");
  if (klass.abstract) write("abstract ");
  write("class");
  if (klass.id_or_null != nullptr) {
    write(' ');
    write_name(klass.id_or_null->name);
  }
  print_type_parameters(klass.type_parameters_or_null);
  if (klass.super_class_or_null != nullptr) {
    write(" extends ");
    // `extends (f<T>)` is no `extends f<T>`, whose `<T>` are type arguments.
    bool wrap = klass.super_class_or_null->kind == Kind::TSInstantiationExpression;
    if (wrap) write('(');
    print_expression(klass.super_class_or_null, Level::Postfix, kNoFlags);
    if (wrap) write(')');
    print_type_arguments(klass.super_type_arguments_or_null);
  }
  if (!klass.implements.empty()) {
    write(" implements ");
    bool first = true;
    for (const TSClassImplements* implemented : klass.implements) {
      if (!first) write(", ");
      first = false;
      print_entity_name(implemented->expression);
      print_type_arguments(implemented->type_arguments_or_null);
    }
  }
  const ArenaVector<Node*>& members = klass.body->body;
  if (members.empty()) {
    write(" {}");
    return;
  }
  write(" {\n");
  ++indent_;
  for (const Node* member : members) {
    write_indent();
    print_class_member(member);
    newline();
  }
  --indent_;
  write_indent();
  write('}');
}

void Printer::print_class_member(const Node* member) {
  if (!enter_recursion()) return;
  switch (member->kind) {
    case Kind::MethodDefinition: {
      const auto& method = *member->as<MethodDefinition>();
      const Function& function = *method.value;
      print_decorators(method.decorators);
      print_accessibility(method.accessibility);
      if (method.static_) write("static ");
      if (method.abstract) write("abstract ");
      if (method.override) write("override ");
      if (method.method_kind == MethodDefinitionKind::Get) write("get ");
      if (method.method_kind == MethodDefinitionKind::Set) write("set ");
      if (function.async) write("async ");
      if (function.generator) write('*');
      print_property_key(method.key, method.computed);
      if (method.optional) write('?');
      print_function(function, true);
      return;
    }
    case Kind::PropertyDefinition: {
      const auto& property = *member->as<PropertyDefinition>();
      print_decorators(property.decorators);
      if (property.declare) write("declare ");
      print_accessibility(property.accessibility);
      if (property.static_) write("static ");
      if (property.abstract) write("abstract ");
      if (property.override) write("override ");
      if (property.readonly) write("readonly ");
      print_property_key(property.key, property.computed);
      if (property.optional) write('?');
      if (property.definite) write('!');
      print_type_annotation(property.type_annotation_or_null);
      if (property.value_or_null != nullptr) {
        write(" = ");
        print_expression(property.value_or_null, Level::Comma, kNoFlags);
      }
      write(';');
      return;
    }
    case Kind::AccessorProperty: {
      const auto& property = *member->as<AccessorProperty>();
      print_decorators(property.decorators);
      print_accessibility(property.accessibility);
      if (property.static_) write("static ");
      if (property.abstract) write("abstract ");
      if (property.override) write("override ");
      write("accessor ");
      print_property_key(property.key, property.computed);
      if (property.definite) write('!');
      print_type_annotation(property.type_annotation_or_null);
      if (property.value_or_null != nullptr) {
        write(" = ");
        print_expression(property.value_or_null, Level::Comma, kNoFlags);
      }
      write(';');
      return;
    }
    case Kind::StaticBlock:
      write("static ");
      print_block(member->as<StaticBlock>()->body);
      return;
    default:
      print_type_member(member);
      write(';');
      return;
  }
}

void Printer::print_pattern(const Node* pattern) {
  if (!enter_recursion()) return;
  switch (pattern->kind) {
    case Kind::BindingIdentifier: {
      const auto& id = *pattern->as<BindingIdentifier>();
      write_name(id.name);
      if (id.optional) write('?');
      print_type_annotation(id.type_annotation_or_null);
      return;
    }
    case Kind::ObjectPattern: {
      const auto& object = *pattern->as<ObjectPattern>();
      if (object.properties.empty()) {
        write("{}");
      } else {
        write("{ ");
        bool first = true;
        for (const Node* property : object.properties) {
          if (!first) write(", ");
          first = false;
          if (property->kind == Kind::BindingProperty) {
            const auto& binding = *property->as<BindingProperty>();
            if (!binding.shorthand) {
              print_property_key(binding.key, binding.computed);
              write(": ");
            }
            print_pattern(binding.value);
          } else {
            print_pattern(property);
          }
        }
        write(" }");
      }
      if (object.optional) write('?');
      print_type_annotation(object.type_annotation_or_null);
      return;
    }
    case Kind::ArrayPattern: {
      const auto& array = *pattern->as<ArrayPattern>();
      write('[');
      bool first = true;
      for (const Node* element : array.elements) {
        if (!first) write(", ");
        first = false;
        if (element->kind != Kind::Elision) print_pattern(element);
      }
      if (!array.elements.empty() && array.elements.back()->kind == Kind::Elision) write(',');
      write(']');
      if (array.optional) write('?');
      print_type_annotation(array.type_annotation_or_null);
      return;
    }
    case Kind::AssignmentPattern: {
      const auto& assignment = *pattern->as<AssignmentPattern>();
      // As in an assignment, a type assertion before the `=` takes parentheses.
      if (is_pattern(assignment.left->kind))
        print_pattern(assignment.left);
      else
        print_expression(assignment.left, Level::Prefix, kNoFlags);
      write(" = ");
      print_expression(assignment.right, Level::Comma, kNoFlags);
      return;
    }
    case Kind::RestElement: {
      const auto& rest = *pattern->as<RestElement>();
      write("...");
      print_pattern(rest.argument);
      if (rest.optional) write('?');
      print_type_annotation(rest.type_annotation_or_null);
      return;
    }
    default:
      // A destructuring assignment's leaf: a reference or member expression.
      if (!is_pattern(pattern->kind)) print_expression(pattern, Level::Comma, kNoFlags);
      return;
  }
}

void Printer::print_template(const TemplateLiteral& literal) {
  write('`');
  for (uint32_t i = 0; i < literal.quasis.size(); ++i) {
    write(literal.quasis[i]->raw);
    if (i < literal.expressions.size()) {
      write("${");
      print_expression(literal.expressions[i], Level::Lowest, kNoFlags);
      write('}');
    }
  }
  write('`');
}

void Printer::print_number(const NumericLiteral& number, Level level) {
  if (!number.raw.empty()) {
    write(number.raw);
    return;
  }
  // A generated number: the shortest text that reads back as the value.
  char buffer[32];
  double value = number.value;
  bool wrap = value < 0 && level >= Level::Prefix;
  if (wrap) write('(');
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.write(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
  if (wrap) write(')');
}

// Walks down the chain of links, prints its base, then each link's suffix
// from the inside out.
void Printer::print_member_chain(const Node* node, Level level, uint8_t flags) {
  bool wrap = node->kind == Kind::CallExpression && (level >= Level::New || (flags & kForbidCall) != 0);
  if (wrap) {
    write('(');
    flags = kNoFlags;
  }
  size_t base = chain_links_.size();
  const Node* current = node;
  chain_links_.push_back(current);
  while (true) {
    const Node* target = chain_link_target(current);
    if (!is_postfix_chain_link(target) || (target->kind == Kind::CallExpression && (flags & kForbidCall) != 0)) break;
    chain_links_.push_back(target);
    current = target;
  }
  print_member_target(chain_link_target(current), flags & kForbidCall, is_optional_call(current));
  for (size_t i = chain_links_.size(); i-- > base;) {
    const Node* link = chain_links_[i];
    switch (link->kind) {
      case Kind::StaticMemberExpression: {
        const auto& member = *link->as<StaticMemberExpression>();
        write(member.optional ? "?."sv : "."sv);
        write_name(member.property->name);
        break;
      }
      case Kind::ComputedMemberExpression: {
        const auto& member = *link->as<ComputedMemberExpression>();
        write(member.optional ? "?.["sv : "["sv);
        print_expression(member.expression, Level::Lowest, kNoFlags);
        write(']');
        break;
      }
      case Kind::PrivateFieldExpression: {
        const auto& member = *link->as<PrivateFieldExpression>();
        write(member.optional ? "?.#"sv : ".#"sv);
        write_name(member.field->name);
        break;
      }
      case Kind::CallExpression: {
        const auto& call = *link->as<CallExpression>();
        if (call.optional) write("?.");
        print_type_arguments(call.type_arguments_or_null);
        print_arguments(call.arguments);
        break;
      }
      default: write('!'); break;
    }
  }
  chain_links_.resize(base);
  if (wrap) write(')');
}

void Printer::print_expression_inner(const Node* node, Level level, uint8_t flags) {
  switch (node->kind) {
    case Kind::IdentifierReference: {
      // TypeScript takes `readonly` or `accessor` at the start of a statement
      // for a modifier when a word follows on its line (`readonly in x`).
      std::string_view name = node->as<IdentifierReference>()->name;
      bool wrap = out_.size() == statement_start_ && (name == "readonly" || name == "accessor");
      if (wrap) write('(');
      write_name(name);
      if (wrap) write(')');
      return;
    }
    case Kind::ThisExpression: write("this"); return;
    case Kind::Super: write("super"); return;
    case Kind::StringLiteral: print_string(*node->as<StringLiteral>()); return;
    case Kind::NumericLiteral: print_number(*node->as<NumericLiteral>(), level); return;
    case Kind::BigIntLiteral: write(node->as<BigIntLiteral>()->raw); return;
    case Kind::BooleanLiteral: write(node->as<BooleanLiteral>()->value ? "true"sv : "false"sv); return;
    case Kind::NullLiteral: write("null"); return;
    case Kind::RegExpLiteral: {
      const auto& regexp = *node->as<RegExpLiteral>();
      if (!regexp.raw.empty()) {
        write(regexp.raw);
      } else {
        write('/');
        write(regexp.pattern);
        write('/');
        write(regexp.flags);
      }
      return;
    }
    case Kind::TemplateLiteral: print_template(*node->as<TemplateLiteral>()); return;
    case Kind::TaggedTemplateExpression: {
      const auto& tagged = *node->as<TaggedTemplateExpression>();
      const auto* non_null = tagged.tag->try_as<TSNonNullExpression>();
      if (non_null != nullptr && non_null->expression->kind == Kind::ChainExpression &&
          tagged.type_arguments_or_null == nullptr) {
        // `a?.b!` right before a template ends the chain and is its tag as
        // it stands (the parser reads `(a?.b)!` from it).
        print_expression(non_null->expression->as<ChainExpression>()->expression, Level::Postfix, flags & kForbidCall);
        write('!');
      } else {
        print_member_target(tagged.tag, flags & kForbidCall);
      }
      print_type_arguments(tagged.type_arguments_or_null);
      print_template(*tagged.quasi);
      return;
    }
    case Kind::ArrayExpression: {
      const auto& array = *node->as<ArrayExpression>();
      write('[');
      print_comma_list(array.elements, kNoFlags);
      // A trailing hole needs its own comma: `[a, ,]` has two elements.
      if (!array.elements.empty() && array.elements.back()->kind == Kind::Elision) write(',');
      write(']');
      return;
    }
    case Kind::ObjectExpression: {
      const auto& object = *node->as<ObjectExpression>();
      bool wrap = out_.size() == statement_start_ || out_.size() == arrow_body_start_;
      if (wrap) write('(');
      if (object.properties.empty()) {
        write("{}");
      } else {
        write("{ ");
        bool first = true;
        for (const Node* property : object.properties) {
          if (!first) write(", ");
          first = false;
          if (property->kind == Kind::ObjectProperty)
            print_object_property(*property->as<ObjectProperty>());
          else
            print_expression(property, Level::Comma, kNoFlags);
        }
        write(" }");
      }
      if (wrap) write(')');
      return;
    }
    case Kind::SpreadElement:
      write("...");
      print_expression(node->as<SpreadElement>()->argument, Level::Comma, flags & kReadingsChecked);
      return;
    case Kind::FunctionExpression: {
      bool wrap = out_.size() == statement_start_ || out_.size() == export_default_start_;
      if (wrap) write('(');
      print_function(*node->as<Function>(), false);
      if (wrap) write(')');
      return;
    }
    case Kind::ClassExpression: {
      bool wrap = out_.size() == statement_start_ || out_.size() == export_default_start_;
      if (wrap) write('(');
      print_class(*node->as<Class>());
      if (wrap) write(')');
      return;
    }
    case Kind::ArrowFunctionExpression: {
      bool wrap = level >= Level::Assign;
      if (wrap) write('(');
      print_arrow(*node->as<ArrowFunctionExpression>(), static_cast<uint8_t>(wrap ? flags & kReadingsChecked : flags));
      if (wrap) write(')');
      return;
    }
    case Kind::StaticMemberExpression:
    case Kind::ComputedMemberExpression:
    case Kind::PrivateFieldExpression:
    case Kind::CallExpression:
    case Kind::TSNonNullExpression: print_member_chain(node, level, flags); return;
    case Kind::NewExpression: {
      const auto& expression = *node->as<NewExpression>();
      bool wrap = level >= Level::Call;
      if (wrap) write('(');
      write("new ");
      // `new f<T>()` gives the type arguments to the `new`, and an optional
      // chain may not stand there bare.
      if (expression.callee->kind == Kind::ChainExpression ||
          expression.callee->kind == Kind::TSInstantiationExpression) {
        write('(');
        print_expression(expression.callee, Level::Lowest, kNoFlags);
        write(')');
      } else {
        print_expression(expression.callee, Level::New, kForbidCall);
      }
      print_type_arguments(expression.type_arguments_or_null);
      print_arguments(expression.arguments);
      if (wrap) write(')');
      return;
    }
    case Kind::ChainExpression: print_expression(node->as<ChainExpression>()->expression, level, flags); return;
    case Kind::UnaryExpression: {
      const auto& unary = *node->as<UnaryExpression>();
      bool wrap = level >= Level::Prefix;
      if (wrap) write('(');
      write(operator_text(unary.operator_));
      switch (unary.operator_) {
        case UnaryOperator::Typeof:
        case UnaryOperator::Void:
        case UnaryOperator::Delete: write(' '); break;
        case UnaryOperator::Minus:
        case UnaryOperator::Plus: {
          // `- -x` and `+ ++x` must not run together into `--x` and `+++x`.
          char sign = unary.operator_ == UnaryOperator::Minus ? '-' : '+';
          const Node* argument = unary.argument;
          bool same_sign = (argument->kind == Kind::UnaryExpression &&
                            operator_text(argument->as<UnaryExpression>()->operator_)[0] == sign) ||
                           (argument->kind == Kind::UpdateExpression && argument->as<UpdateExpression>()->prefix &&
                            operator_text(argument->as<UpdateExpression>()->operator_)[0] == sign);
          if (same_sign) write(' ');
          break;
        }
        default: break;
      }
      print_expression(unary.argument, one_below(Level::Prefix), flags & kReadingsChecked);
      if (wrap) write(')');
      return;
    }
    case Kind::UpdateExpression: {
      const auto& update = *node->as<UpdateExpression>();
      Level own = update.prefix ? Level::Prefix : Level::Postfix;
      bool wrap = level >= own;
      if (wrap) write('(');
      if (update.prefix) write(operator_text(update.operator_));
      // Either way the operand is a left-hand side: `--(<T>a)`, not `--<T>a`.
      print_expression(update.argument, one_below(Level::Postfix), kNoFlags);
      if (!update.prefix) write(operator_text(update.operator_));
      if (wrap) write(')');
      return;
    }
    case Kind::BinaryExpression:
    case Kind::LogicalExpression:
    case Kind::PrivateInExpression: print_binary_chain(node, level, flags); return;
    case Kind::ConditionalExpression: {
      const auto* conditional = node->as<ConditionalExpression>();
      bool wrap = level >= Level::Conditional;
      if (wrap) {
        write('(');
        flags &= ~kForbidIn;
      }
      // `a ? b : c ? d : e` nests to the right (minified code makes long
      // chains of it): a loop over the alternates, not a recursion.
      while (true) {
        bool cast_takes_question =
            typescript_ && ends_in_type_cast(conditional->test) && !print_starts_type(conditional->consequent);
        print_expression(conditional->test, cast_takes_question ? Level::Prefix : Level::Conditional, flags);
        write(" ? ");
        print_expression(conditional->consequent, Level::Yield, kNoFlags);
        write(" : ");
        flags &= kForbidIn | kReadingsChecked;
        if (conditional->alternate->kind != Kind::ConditionalExpression) break;
        conditional = conditional->alternate->as<ConditionalExpression>();
      }
      print_expression(conditional->alternate, Level::Yield, flags);
      if (wrap) write(')');
      return;
    }
    case Kind::AssignmentExpression: {
      const auto* assignment = node->as<AssignmentExpression>();
      // `({ a } = b);` needs parentheses around the whole assignment, which
      // `({ a }) = b` would not be.
      bool object_start = assignment->left->kind == Kind::ObjectPattern &&
                          (out_.size() == statement_start_ || out_.size() == arrow_body_start_);
      bool wrap = level >= Level::Assign || object_start;
      if (wrap) {
        write('(');
        flags &= ~kForbidIn;
      }
      // `a = b = c` nests to the right, as deep as the source goes: a loop
      // over the assignments on the right, not a recursion.
      while (true) {
        // A type assertion is assigned to only in parentheses: `(x as T) = y`.
        if (is_pattern(assignment->left->kind))
          print_pattern(assignment->left);
        else
          print_expression(assignment->left, Level::Prefix, flags);
        write(' ');
        write(operator_text(assignment->operator_));
        write(' ');
        flags &= kForbidIn | kReadingsChecked;
        if (assignment->right->kind != Kind::AssignmentExpression) break;
        assignment = assignment->right->as<AssignmentExpression>();
      }
      print_expression(assignment->right, one_below(Level::Assign), flags);
      if (wrap) write(')');
      return;
    }
    case Kind::SequenceExpression: {
      const auto& sequence = *node->as<SequenceExpression>();
      bool wrap = level >= Level::Comma;
      if (wrap) {
        write('(');
        flags &= ~kForbidIn;
      }
      print_comma_list(sequence.expressions, flags);
      if (wrap) write(')');
      return;
    }
    case Kind::ParenthesizedExpression:
      write('(');
      print_expression(node->as<ParenthesizedExpression>()->expression, Level::Lowest, flags & kReadingsChecked);
      write(')');
      return;
    case Kind::AwaitExpression: {
      bool wrap = level >= Level::Prefix;
      if (wrap) write('(');
      write("await ");
      print_expression(node->as<AwaitExpression>()->argument, one_below(Level::Prefix), flags & kReadingsChecked);
      if (wrap) write(')');
      return;
    }
    case Kind::YieldExpression: {
      const auto& yield = *node->as<YieldExpression>();
      bool wrap = level >= Level::Assign;
      if (wrap) write('(');
      write(yield.delegate ? "yield*"sv : "yield"sv);
      if (yield.argument_or_null != nullptr) {
        write(' ');
        print_expression(yield.argument_or_null, Level::Yield,
                         static_cast<uint8_t>(flags & (wrap ? kReadingsChecked : kForbidIn | kReadingsChecked)));
      }
      if (wrap) write(')');
      return;
    }
    case Kind::MetaProperty: {
      const auto& meta = *node->as<MetaProperty>();
      write_name(meta.meta->name);
      write('.');
      write_name(meta.property->name);
      return;
    }
    case Kind::ImportExpression: {
      const auto& import = *node->as<ImportExpression>();
      bool wrap = level >= Level::New || (flags & kForbidCall) != 0;
      if (wrap) write('(');
      write(import.phase == ImportPhase::Source  ? "import.source("sv
            : import.phase == ImportPhase::Defer ? "import.defer("sv
                                                 : "import("sv);
      // Its arguments are one run of tokens, as a call's are.
      uint8_t arguments_flags = kNoFlags;
      if (typescript_) {
        const Node* const arguments[] = {import.source, import.options_or_null};
        check_type_argument_readings(arguments);
        arguments_flags = kReadingsChecked;
      }
      print_expression(import.source, Level::Comma, arguments_flags);
      if (import.options_or_null != nullptr) {
        write(", ");
        print_expression(import.options_or_null, Level::Comma, arguments_flags);
      }
      write(')');
      if (wrap) write(')');
      return;
    }
    case Kind::JSXElement:
    case Kind::JSXFragment: {
      // TypeScript reads an element as a whole operand: as the object of a
      // member access, a callee or a tag it takes parentheses (`(<a />).b`).
      bool wrap = level >= Level::Postfix;
      if (wrap) write('(');
      if (node->kind == Kind::JSXElement)
        print_jsx_element(*node->as<JSXElement>());
      else
        print_jsx_fragment(*node->as<JSXFragment>());
      if (wrap) write(')');
      return;
    }
    case Kind::TSAsExpression:
    case Kind::TSSatisfiesExpression: {
      bool is_as = node->kind == Kind::TSAsExpression;
      const Node* expression =
          is_as ? node->as<TSAsExpression>()->expression : node->as<TSSatisfiesExpression>()->expression;
      const Node* type =
          is_as ? node->as<TSAsExpression>()->type_annotation : node->as<TSSatisfiesExpression>()->type_annotation;
      bool wrap = level >= Level::Compare || wraps_for_type_readings(node);
      if (wrap) {
        write('(');
        flags &= ~kForbidIn;
      }
      print_expression(expression, one_below(Level::Compare), flags);
      write(is_as ? " as "sv : " satisfies "sv);
      print_type(type);
      if (wrap) write(')');
      return;
    }
    case Kind::TSTypeAssertion: {
      const auto& assertion = *node->as<TSTypeAssertion>();
      bool wrap = level >= Level::Prefix;
      if (wrap) write('(');
      write('<');
      if (type_starts_with_angle(assertion.type_annotation)) write(' ');
      print_type(assertion.type_annotation);
      write('>');
      print_expression(assertion.expression, one_below(Level::Prefix), flags & kReadingsChecked);
      if (wrap) write(')');
      return;
    }
    case Kind::TSInstantiationExpression: {
      // Also wrapped before a token that would undo it (see
      // type_argument_readings.cpp).
      const auto& instantiation = *node->as<TSInstantiationExpression>();
      bool wrap = level >= Level::Call || wraps_for_type_readings(node);
      if (wrap) write('(');
      print_member_target(instantiation.expression, wrap ? kNoFlags : flags & kForbidCall);
      print_type_arguments(instantiation.type_arguments);
      if (wrap) write(')');
      return;
    }
    default:
      // A pattern in a target position (a for-in head, an assignment).
      if (is_pattern(node->kind)) print_pattern(node);
      return;
  }
}

}  // namespace rsc::js
