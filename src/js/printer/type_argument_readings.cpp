// Which comparisons of a TypeScript print must be wrapped so that TypeScript
// cannot read their `<` as the start of type arguments.
//
// After any operand TypeScript tries `<` (or `<<`, read as `<` and a generic
// function type) as type arguments: it reads types on through `,`, `|`, `&`
// and nested `<`, and keeps the reading where a `>` closes the list before
// `(`, a template, a regular expression or `as` (see
// canFollowTypeArgumentsInExpression in its parser). Each `>` of a `>>` or
// `>>>` closes one list, so `x < a, b < c >> (d)` reads as `x<a, b<c>>(d)`.
// The source had that reading broken by parentheses or by a line break (no
// type takes arguments across one: `b\n<c`), which the print no longer has.
//
// The same reading goes the other way for type arguments that the print
// holds: `f<T>` stays an instantiation only before a token that can follow
// type arguments, so before `<`, `>`, `+` or `-` it is wrapped (`(f<T>) > 1`);
// and a type after `as` or `satisfies` goes on through `|` and `&`
// (`1 & x as T | y` would be `x as (T | y)`).
//
// So a run of tokens between brackets is walked in print order, the way
// TypeScript's speculation would read it: every `<` opens an angle, every
// `>` closes the innermost, anything that no type can go on through (an
// operator such as `+` or `&&`, a call, `++`, ...) ends them all. A
// comparison whose angle a `>` closes before such a follower is wrapped;
// inside its parentheses the `>` closes nothing, so it goes on to the angles
// before them. Parentheses the printer adds close the angles opened inside
// them; what TypeScript's error recovery reads through parentheses and
// brackets is taken to go on, so an operand ends the angles only where its
// own text cannot be a type.
//
// The walk covers the operands that print_expression passes kReadingsChecked
// to, and only those: every node is walked once, as part of the run it stands
// in, whatever its depth (an explicit stack, no recursion). JavaScript has no
// such reading: nothing of this runs there.

#include "js/printer/printer_impl.h"

namespace rsc::js {

namespace {

// The levels at which print_expression_inner wraps each form in parentheses
// (the forms it wraps by position, at the start of a statement, are left
// out: no angle is open there).
bool wraps_at(const Node* node, Level level) {
  switch (node->kind) {
    case Kind::BinaryExpression: return level >= binary_level(node->as<BinaryExpression>()->operator_);
    case Kind::LogicalExpression: return level >= logical_level(node->as<LogicalExpression>()->operator_);
    case Kind::PrivateInExpression:
    case Kind::TSAsExpression:
    case Kind::TSSatisfiesExpression: return level >= Level::Compare;
    case Kind::ConditionalExpression: return level >= Level::Conditional;
    case Kind::AssignmentExpression:
    case Kind::ArrowFunctionExpression:
    case Kind::YieldExpression: return level >= Level::Assign;
    case Kind::SequenceExpression: return level >= Level::Comma;
    case Kind::UnaryExpression:
    case Kind::AwaitExpression:
    case Kind::TSTypeAssertion: return level >= Level::Prefix;
    case Kind::UpdateExpression:
      return level >= (node->as<UpdateExpression>()->prefix ? Level::Prefix : Level::Postfix);
    case Kind::NewExpression:
    case Kind::TSInstantiationExpression: return level >= Level::Call;
    case Kind::CallExpression:
    case Kind::ImportExpression: return level >= Level::New;
    case Kind::JSXElement:
    case Kind::JSXFragment: return level >= Level::Postfix;
    default: return false;
  }
}

// Whether TypeScript could read an operand's text on as a type: a name, a
// member access, a literal, an object or array literal (a type literal or
// tuple), ... A call, `new`, `++`, a regular expression, a function or an
// optional chain are no type.
bool reads_as_type(const Node* node) {
  while (true) {
    switch (node->kind) {
      case Kind::CallExpression:
      case Kind::NewExpression:
      case Kind::TaggedTemplateExpression:
      case Kind::UpdateExpression:
      case Kind::RegExpLiteral:
      case Kind::FunctionExpression:
      case Kind::ClassExpression:
      case Kind::ChainExpression:
      case Kind::Super: return false;
      case Kind::StaticMemberExpression:
        if (node->as<StaticMemberExpression>()->optional) return false;
        node = node->as<StaticMemberExpression>()->object;
        break;
      case Kind::ComputedMemberExpression:
        if (node->as<ComputedMemberExpression>()->optional) return false;
        node = node->as<ComputedMemberExpression>()->object;
        break;
      case Kind::PrivateFieldExpression:
        if (node->as<PrivateFieldExpression>()->optional) return false;
        node = node->as<PrivateFieldExpression>()->object;
        break;
      case Kind::TSNonNullExpression: node = node->as<TSNonNullExpression>()->expression; break;
      default: return true;
    }
  }
}

// The commonest operands, which the walk passes without a step: each reads
// as a type and ends nothing.
bool reads_as_plain_name_or_literal(const Node* node) {
  switch (node->kind) {
    case Kind::IdentifierReference:
    case Kind::StringLiteral:
    case Kind::NumericLiteral:
    case Kind::BooleanLiteral:
    case Kind::NullLiteral:
    case Kind::ThisExpression: return true;
    default: return false;
  }
}

// What the first token of an operand, printed at `level` right after a `>`,
// is to a type argument list that the `>` closed.
enum class AfterAngle : uint8_t {
  KeepsTypeArguments,  // `(`, a template, a regular expression, `as`: the list stands
  GoesOnAsType,        // `[`: an indexed access or array type on the list's type
  EndsTheType,         // anything else starts an expression
};

// The object of a member access, the callee of a call, the tag of a
// template, or what a `!` applies to.
const Node* target_of(const Node* node) {
  switch (node->kind) {
    case Kind::StaticMemberExpression: return node->as<StaticMemberExpression>()->object;
    case Kind::ComputedMemberExpression: return node->as<ComputedMemberExpression>()->object;
    case Kind::PrivateFieldExpression: return node->as<PrivateFieldExpression>()->object;
    case Kind::CallExpression: return node->as<CallExpression>()->callee;
    case Kind::TaggedTemplateExpression: return node->as<TaggedTemplateExpression>()->tag;
    default: return node->as<TSNonNullExpression>()->expression;
  }
}

AfterAngle after_angle(const Node* node, Level level) {
  while (true) {
    if (wraps_at(node, level)) return AfterAngle::KeepsTypeArguments;
    switch (node->kind) {
      case Kind::ParenthesizedExpression:
      case Kind::TemplateLiteral:
      case Kind::RegExpLiteral: return AfterAngle::KeepsTypeArguments;
      case Kind::IdentifierReference: {
        std::string_view name = node->as<IdentifierReference>()->name;
        return name == "as" || name == "satisfies" ? AfterAngle::KeepsTypeArguments : AfterAngle::EndsTheType;
      }
      case Kind::ArrayExpression: return AfterAngle::GoesOnAsType;
      // Wrapped where the token after it would undo it, which the walk
      // finds only later.
      case Kind::TSInstantiationExpression: return AfterAngle::KeepsTypeArguments;
      case Kind::ArrowFunctionExpression: {
        const auto& arrow = *node->as<ArrowFunctionExpression>();
        return arrow.async || arrow.type_parameters_or_null != nullptr ? AfterAngle::EndsTheType
                                                                       : AfterAngle::KeepsTypeArguments;
      }
      case Kind::BinaryExpression: {
        BinaryOperator op = node->as<BinaryExpression>()->operator_;
        level = op == BinaryOperator::Exponential ? binary_level(op) : one_below(binary_level(op));
        node = node->as<BinaryExpression>()->left;
        break;
      }
      case Kind::LogicalExpression:
        level = one_below(logical_level(node->as<LogicalExpression>()->operator_));
        node = node->as<LogicalExpression>()->left;
        break;
      case Kind::ConditionalExpression:
        level = Level::Conditional;
        node = node->as<ConditionalExpression>()->test;
        break;
      case Kind::AssignmentExpression: {
        const Node* left = node->as<AssignmentExpression>()->left;
        if (left->kind == Kind::ArrayPattern) return AfterAngle::GoesOnAsType;
        if (is_pattern(left->kind)) return AfterAngle::EndsTheType;
        level = Level::Prefix;
        node = left;
        break;
      }
      case Kind::SequenceExpression:
        level = Level::Comma;
        node = node->as<SequenceExpression>()->expressions[0];
        break;
      case Kind::TSAsExpression:
        level = one_below(Level::Compare);
        node = node->as<TSAsExpression>()->expression;
        break;
      case Kind::TSSatisfiesExpression:
        level = one_below(Level::Compare);
        node = node->as<TSSatisfiesExpression>()->expression;
        break;
      case Kind::ChainExpression: node = node->as<ChainExpression>()->expression; break;
      case Kind::CallExpression:
      case Kind::StaticMemberExpression:
      case Kind::ComputedMemberExpression:
      case Kind::PrivateFieldExpression:
      case Kind::TSNonNullExpression:
      case Kind::TaggedTemplateExpression: {
        // print_member_target wraps an optional chain there, and an
        // instantiation unless an optional call follows.
        bool optional_call = node->kind == Kind::CallExpression && node->as<CallExpression>()->optional;
        const Node* target = target_of(node);
        if (target->kind == Kind::ChainExpression ||
            (target->kind == Kind::TSInstantiationExpression && !optional_call))
          return AfterAngle::KeepsTypeArguments;
        level = Level::Postfix;
        node = target;
        break;
      }
      default: return AfterAngle::EndsTheType;
    }
  }
}

// How many type argument lists each `>` operator closes.
uint32_t closing_angles(BinaryOperator op) {
  switch (op) {
    case BinaryOperator::GreaterThan: return 1;
    case BinaryOperator::ShiftRight: return 2;
    case BinaryOperator::ShiftRightZeroFill: return 3;
    default: return 0;
  }
}

}  // namespace

// Whether the type at the end of `trailing` (an instantiation's arguments,
// a cast's type) would run on into the step that follows it.
bool Printer::type_runs_on(const Node* trailing, const ReadingStep& next) {
  if (trailing->kind != Kind::TSInstantiationExpression) return next.what == ReadingStep::Join;  // `x as T | y`
  // `f<T> < y`, `f<T> > y`, `f<T> >= y` (whose `>` TypeScript scans alone),
  // `f<T> + y` and `f<T> - y` leave no instantiation; `f<T> << y` and
  // `f<T> <= y` do.
  if (next.what == ReadingStep::Close) return true;
  const auto* binary = next.node == nullptr ? nullptr : next.node->try_as<BinaryExpression>();
  if (binary == nullptr) return false;
  if (next.what == ReadingStep::Open) return binary->operator_ == BinaryOperator::LessThan;
  return next.what == ReadingStep::End &&
         (binary->operator_ == BinaryOperator::Addition || binary->operator_ == BinaryOperator::Subtraction ||
          binary->operator_ == BinaryOperator::GreaterEqualThan);
}

void Printer::check_type_argument_readings(const Node* root, Level level) {
  reading_steps_.push_back({root, ReadingStep::Visit, level, 0});
  walk_type_argument_readings();
}

void Printer::check_type_argument_readings(std::span<const Node* const> elements) {
  // A list of names, literals, calls, ... holds no operator to read.
  if (std::none_of(elements.begin(), elements.end(),
                   [](const Node* element) { return element != nullptr && may_hold_operators(element); }))
    return;
  // A hole reads as a missing type between its commas: it ends nothing.
  for (size_t i = elements.size(); i-- > 0;) {
    if (elements[i] != nullptr && elements[i]->kind != Kind::Elision)
      reading_steps_.push_back({elements[i], ReadingStep::Visit, Level::Comma, 0});
  }
  walk_type_argument_readings();
}

void Printer::walk_type_argument_readings() {
  open_angles_.clear();
  paren_starts_.clear();
  next_angle_ = 0;
  trailing_ = nullptr;
  while (!reading_steps_.empty()) {
    ReadingStep step = reading_steps_.back();
    reading_steps_.pop_back();
    if (trailing_ != nullptr) {
      if (type_runs_on(trailing_, step)) wrap_for_type_readings_.insert(trailing_);
      trailing_ = nullptr;
    }
    switch (step.what) {
      case ReadingStep::Visit: visit_for_readings(step.node, step.level); break;
      case ReadingStep::Open: {
        drop_type_parameter_list();
        open_angles_.push_back({step.node, next_angle_++, step.mark});
        // `x << T` reads as `x<` and a generic function type `<T ...>`,
        // whose type parameter list a `>` closes first (or a comma goes on).
        const auto& shift = *step.node->as<BinaryExpression>();
        if (shift.operator_ == BinaryOperator::ShiftLeft && shift.right->kind == Kind::IdentifierReference)
          open_angles_.push_back({nullptr, next_angle_++, step.mark});
        break;
      }
      case ReadingStep::Close: close_angles(*step.node->as<BinaryExpression>(), step.level); break;
      case ReadingStep::Join: drop_type_parameter_list(); break;
      case ReadingStep::End: end_angles(); break;
      case ReadingStep::Cast:
        end_angles();
        trailing_ = step.node;
        break;
      case ReadingStep::CloseParen:
        while (!open_angles_.empty() && open_angles_.back().order >= step.mark) open_angles_.pop_back();
        paren_starts_.pop_back();
        break;
    }
  }
}

// A `<`, `|` or `&` ends a `<<`'s type parameter list where it stands; the
// generic function type goes on with what follows as its return type.
void Printer::drop_type_parameter_list() {
  if (!open_angles_.empty() && open_angles_.back().comparison == nullptr) open_angles_.pop_back();
}

// Ends the angles opened since the innermost parentheses of the run (those
// before them are kept: TypeScript may read the parentheses whole).
void Printer::end_angles() {
  uint32_t first = paren_starts_.empty() ? 0 : paren_starts_.back();
  while (!open_angles_.empty() && open_angles_.back().order >= first) open_angles_.pop_back();
}

void Printer::close_angles(const BinaryExpression& closing, Level right_level) {
  if (open_angles_.empty()) return;
  AfterAngle after = after_angle(closing.right, right_level);
  uint32_t left = closing_angles(closing.operator_);
  bool closed_type_parameters = false;
  while (left > 0 && !open_angles_.empty()) {
    OpenAngle angle = open_angles_.back();
    open_angles_.pop_back();
    --left;
    closed_type_parameters = angle.comparison == nullptr;
    // The last `>` of the operator closes this angle's list before a token
    // that keeps it: the comparison is wrapped, and the `>` goes on to the
    // angles before it. (A `>` before the last would make `>>` of the
    // list's end, which keeps no list.)
    if (left == 0 && angle.comparison != nullptr && after == AfterAngle::KeepsTypeArguments) {
      wrap_for_type_readings_.insert(angle.comparison);
      while (!open_angles_.empty() && open_angles_.back().order >= angle.first_inside) open_angles_.pop_back();
      left = 1;
    }
  }
  // The angles still open see the right operand next, after a type with
  // arguments, where only `[` goes on with that type; after a type
  // parameter list, as the generic function type's parameters or return type.
  if (left == 0 && !closed_type_parameters && after != AfterAngle::GoesOnAsType) end_angles();
}

// Queues what `node`, printed at `level`, holds of the run, in print order
// (the steps are taken from the back).
void Printer::visit_for_readings(const Node* node, Level level) {
  auto then = [this](const Node* next, Level next_level) {
    if (!reads_as_plain_name_or_literal(next)) reading_steps_.push_back({next, ReadingStep::Visit, next_level, 0});
  };
  auto end_here = [this](const Node* at) { reading_steps_.push_back({at, ReadingStep::End, Level::Lowest, 0}); };
  if (!may_hold_operators(node)) {
    if (node->kind == Kind::TSInstantiationExpression) {
      if (!wraps_at(node, level)) trailing_ = node;
    } else if (!open_angles_.empty() && !reads_as_type(node)) {
      end_angles();
    }
    return;
  }
  if (wraps_at(node, level) || node->kind == Kind::ParenthesizedExpression) {
    paren_starts_.push_back(next_angle_);
    reading_steps_.push_back({nullptr, ReadingStep::CloseParen, Level::Lowest, next_angle_});
  }
  switch (node->kind) {
    case Kind::BinaryExpression: {
      const auto& binary = *node->as<BinaryExpression>();
      Level own = binary_level(binary.operator_);
      bool exponent = binary.operator_ == BinaryOperator::Exponential;
      then(binary.right, exponent ? one_below(own) : own);
      switch (binary.operator_) {
        case BinaryOperator::LessThan:
        case BinaryOperator::ShiftLeft:
          // The comparison's own text starts with the angles opened from here on.
          reading_steps_.push_back({node, ReadingStep::Open, Level::Lowest, next_angle_});
          break;
        case BinaryOperator::GreaterThan:
        case BinaryOperator::ShiftRight:
        case BinaryOperator::ShiftRightZeroFill: reading_steps_.push_back({node, ReadingStep::Close, own, 0}); break;
        case BinaryOperator::BitwiseOr:
        case BinaryOperator::BitwiseAnd:  // a union or intersection type goes on
          reading_steps_.push_back({node, ReadingStep::Join, Level::Lowest, 0});
          break;
        default: end_here(node); break;
      }
      then(binary.left, exponent ? own : one_below(own));
      return;
    }
    case Kind::LogicalExpression: {
      const auto& logical = *node->as<LogicalExpression>();
      Level own = logical_level(logical.operator_);
      then(logical.right, own);
      end_here(nullptr);
      then(logical.left, one_below(own));
      return;
    }
    case Kind::PrivateInExpression:
      then(node->as<PrivateInExpression>()->right, Level::Compare);
      end_here(nullptr);
      return;
    case Kind::ConditionalExpression: {
      // The consequent, between `?` and `:`, is a run of its own.
      const auto& conditional = *node->as<ConditionalExpression>();
      then(conditional.alternate, Level::Yield);
      end_here(nullptr);
      then(conditional.test, Level::Conditional);
      return;
    }
    case Kind::AssignmentExpression: {
      const auto& assignment = *node->as<AssignmentExpression>();
      then(assignment.right, one_below(Level::Assign));
      end_here(nullptr);
      if (!is_pattern(assignment.left->kind)) then(assignment.left, Level::Prefix);
      return;
    }
    case Kind::SequenceExpression: {
      const auto& expressions = node->as<SequenceExpression>()->expressions;
      for (size_t i = expressions.size(); i-- > 0;) then(expressions[i], Level::Comma);
      return;
    }
    case Kind::ArrowFunctionExpression: {
      // `(x) => y` reads as a function type; `async` ends the angles.
      const auto& arrow = *node->as<ArrowFunctionExpression>();
      const FunctionBody* body = arrow.body;
      if (arrow.expression && body->statements.size() == 1 && body->statements[0]->kind == Kind::ExpressionStatement)
        then(body->statements[0]->as<ExpressionStatement>()->expression, Level::Comma);
      if (arrow.async) end_here(nullptr);
      return;
    }
    case Kind::YieldExpression: {
      const Node* argument = node->as<YieldExpression>()->argument_or_null;
      if (argument == nullptr) return;  // a lone `yield` reads as a type name
      then(argument, Level::Yield);
      end_here(nullptr);
      return;
    }
    case Kind::SpreadElement:
      then(node->as<SpreadElement>()->argument, Level::Comma);
      end_here(nullptr);
      return;
    case Kind::TSAsExpression:
      reading_steps_.push_back({node, ReadingStep::Cast, Level::Lowest, 0});
      then(node->as<TSAsExpression>()->expression, one_below(Level::Compare));
      return;
    case Kind::TSSatisfiesExpression:
      reading_steps_.push_back({node, ReadingStep::Cast, Level::Lowest, 0});
      then(node->as<TSSatisfiesExpression>()->expression, one_below(Level::Compare));
      return;
    case Kind::UnaryExpression: {
      // `!x`, `typeof x` and `-1` read as types (`!` as a JSDoc one).
      const auto& unary = *node->as<UnaryExpression>();
      then(unary.argument, one_below(Level::Prefix));
      bool type_like = unary.operator_ == UnaryOperator::LogicalNot || unary.operator_ == UnaryOperator::Typeof ||
                       (unary.operator_ == UnaryOperator::Minus &&
                        (unary.argument->kind == Kind::NumericLiteral || unary.argument->kind == Kind::BigIntLiteral));
      if (!type_like) end_here(nullptr);
      return;
    }
    case Kind::AwaitExpression:
      then(node->as<AwaitExpression>()->argument, one_below(Level::Prefix));
      end_here(nullptr);
      return;
    case Kind::TSTypeAssertion:
      // `<T>x` reads as a generic function type.
      then(node->as<TSTypeAssertion>()->expression, one_below(Level::Prefix));
      return;
    case Kind::ParenthesizedExpression: then(node->as<ParenthesizedExpression>()->expression, Level::Lowest); return;
    default: return;
  }
}

bool Printer::wraps_for_type_readings(const Node* node) const {
  // At the start of a statement that must start with its name (see
  // name_start_) no parentheses may stand.
  return !wrap_for_type_readings_.empty() && wrap_for_type_readings_.contains(node) && out_.size() != name_start_;
}

}  // namespace rsc::js
