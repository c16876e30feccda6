// Expressions: assignment, conditional, binary operators (precedence climbing
// with an explicit stack, so `a + b + ...` of any length needs no deep
// recursion), unary and update operators, member and call chains, primaries.

#include <array>
#include <string>

#include "js/parser/parser_impl.h"

namespace rsc::js {

namespace {

// Binding power of binary operators; 0 means "not a binary operator here".
enum Precedence : int {
  // Must stay the lowest value: the operator loop stops at any precedence not above its minimum,
  // so with a minimum of kNone a token that is no operator ends it by the same test that compares
  // real operators.
  kNone = 0,
  kCoalesce = 1,
  kLogicalOr = 2,
  kLogicalAnd = 3,
  kBitwiseOr = 4,
  kBitwiseXor = 5,
  kBitwiseAnd = 6,
  kEquality = 7,
  // Also the level that the operator loop gives to TypeScript's `as` and `satisfies`, which have
  // no entry in the table.
  kRelational = 8,
  kShift = 9,
  kAdditive = 10,
  kMultiplicative = 11,
  // The loop compares against this value to find the one right-associative level, so no
  // left-associative operator may share it.
  kExponent = 12,
};

// Runs at compile time to fill kBinaryInfo. Kinds without a case keep the defaults of BinaryInfo,
// so those defaults have to mean "no operator", that is kNone. An operator that needs context,
// such as `in` inside a for head, still gets its plain entry here and is corrected in
// parse_binary_operators.
constexpr BinaryInfo binary_info_of(TokenKind kind) {
  BinaryInfo info;
  auto binary = [&](int precedence, BinaryOperator op) {
    info.precedence = precedence;
    info.binary = op;
  };
  auto logical = [&](int precedence, LogicalOperator op) {
    info.precedence = precedence;
    info.is_logical = true;
    info.logical = op;
  };
  switch (kind) {
    case TokenKind::Question2: logical(kCoalesce, LogicalOperator::Coalesce); break;
    case TokenKind::Pipe2: logical(kLogicalOr, LogicalOperator::Or); break;
    case TokenKind::Amp2: logical(kLogicalAnd, LogicalOperator::And); break;
    case TokenKind::Pipe: binary(kBitwiseOr, BinaryOperator::BitwiseOr); break;
    case TokenKind::Caret: binary(kBitwiseXor, BinaryOperator::BitwiseXor); break;
    case TokenKind::Amp: binary(kBitwiseAnd, BinaryOperator::BitwiseAnd); break;
    case TokenKind::Equal2: binary(kEquality, BinaryOperator::Equality); break;
    case TokenKind::NotEqual: binary(kEquality, BinaryOperator::Inequality); break;
    case TokenKind::Equal3: binary(kEquality, BinaryOperator::StrictEquality); break;
    case TokenKind::NotEqual2: binary(kEquality, BinaryOperator::StrictInequality); break;
    case TokenKind::Less: binary(kRelational, BinaryOperator::LessThan); break;
    case TokenKind::Greater: binary(kRelational, BinaryOperator::GreaterThan); break;
    case TokenKind::LessEqual: binary(kRelational, BinaryOperator::LessEqualThan); break;
    case TokenKind::GreaterEqual: binary(kRelational, BinaryOperator::GreaterEqualThan); break;
    case TokenKind::Instanceof: binary(kRelational, BinaryOperator::Instanceof); break;
    case TokenKind::In: binary(kRelational, BinaryOperator::In); break;
    case TokenKind::ShiftLeft: binary(kShift, BinaryOperator::ShiftLeft); break;
    case TokenKind::ShiftRight: binary(kShift, BinaryOperator::ShiftRight); break;
    case TokenKind::ShiftRight3: binary(kShift, BinaryOperator::ShiftRightZeroFill); break;
    case TokenKind::Plus: binary(kAdditive, BinaryOperator::Addition); break;
    case TokenKind::Minus: binary(kAdditive, BinaryOperator::Subtraction); break;
    case TokenKind::Star: binary(kMultiplicative, BinaryOperator::Multiplication); break;
    case TokenKind::Slash: binary(kMultiplicative, BinaryOperator::Division); break;
    case TokenKind::Percent: binary(kMultiplicative, BinaryOperator::Remainder); break;
    case TokenKind::Star2: binary(kExponent, BinaryOperator::Exponential); break;
    default: break;
  }
  return info;
}

// Every operand asks whether an operator follows it: one table read.
constexpr auto kBinaryInfo = [] {
  // One entry for each value a uint8_t can hold, so the lookup needs no bounds check.
  std::array<BinaryInfo, 256> table{};
  for (int kind = 0; kind < 256; ++kind) table[kind] = binary_info_of(static_cast<TokenKind>(kind));
  return table;
}();

// Token kinds have to stay below 256: the cast would fold a higher one onto the entry of another
// kind.
BinaryInfo binary_info(TokenKind kind) { return kBinaryInfo[static_cast<uint8_t>(kind)]; }

// Tokens after which an assignment expression can only end: after an operand
// they leave nothing for the conditional and binary levels to read.
constexpr bool ends_assignment_expression(TokenKind kind) {
  // A token left out of this list costs time alone, as the slower path gives the same result. A
  // token wrongly added would cut an expression short, which is why `?` and `=` are absent.
  switch (kind) {
    case TokenKind::Comma:
    case TokenKind::RightParen:
    case TokenKind::RightBracket:
    case TokenKind::RightBrace:
    case TokenKind::Semicolon:
    case TokenKind::Colon:
    case TokenKind::EndOfFile: return true;
    default: return false;
  }
}

// Tokens that parse_member_or_call may take after an operand (`!`, `<` and
// `<<` only in TypeScript, which it checks itself).
constexpr bool may_continue_member_chain(TokenKind kind) {
  // Has to list each token that has a case in the switch of parse_member_or_call. The callers skip
  // that method when this returns false, so a suffix missing here would not be read straight after
  // an operand.
  switch (kind) {
    case TokenKind::Dot:
    case TokenKind::QuestionDot:
    case TokenKind::LeftBracket:
    case TokenKind::LeftParen:
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateHead:
    case TokenKind::Bang:
    case TokenKind::Less:
    case TokenKind::ShiftLeft: return true;
    default: return false;
  }
}

// The default stands for a plain `=`, so callers must first make sure that the token is an
// assignment operator: any other kind would pass for `=` too.
AssignmentOperator assignment_operator(TokenKind kind) {
  switch (kind) {
    case TokenKind::PlusEqual: return AssignmentOperator::Addition;
    case TokenKind::MinusEqual: return AssignmentOperator::Subtraction;
    case TokenKind::StarEqual: return AssignmentOperator::Multiplication;
    case TokenKind::SlashEqual: return AssignmentOperator::Division;
    case TokenKind::PercentEqual: return AssignmentOperator::Remainder;
    case TokenKind::Star2Equal: return AssignmentOperator::Exponential;
    case TokenKind::ShiftLeftEqual: return AssignmentOperator::ShiftLeft;
    case TokenKind::ShiftRightEqual: return AssignmentOperator::ShiftRight;
    case TokenKind::ShiftRight3Equal: return AssignmentOperator::ShiftRightZeroFill;
    case TokenKind::AmpEqual: return AssignmentOperator::BitwiseAnd;
    case TokenKind::PipeEqual: return AssignmentOperator::BitwiseOr;
    case TokenKind::CaretEqual: return AssignmentOperator::BitwiseXor;
    case TokenKind::Amp2Equal: return AssignmentOperator::LogicalAnd;
    case TokenKind::Pipe2Equal: return AssignmentOperator::LogicalOr;
    case TokenKind::Question2Equal: return AssignmentOperator::LogicalNullish;
    default: return AssignmentOperator::Assign;
  }
}

bool is_logical_or_and(Node* node) {
  auto* logical = node->try_as<LogicalExpression>();
  return logical != nullptr && logical->operator_ != LogicalOperator::Coalesce;
}

}  // namespace

// Reads the comma operator, the loosest level. A SequenceExpression is built only when a comma
// follows, so a single expression comes back unwrapped. Callers for which a comma separates items,
// such as arguments or array elements, call parse_assignment_expression instead.
Expression* Parser::parse_expression() {
  uint32_t start_offset = token_.start;
  Expression* first = parse_assignment_expression();
  if (!at(TokenKind::Comma)) return first;
  auto* sequence = make<SequenceExpression>(start_offset);
  Scratch expressions(*this);
  expressions.push(first);
  while (eat(TokenKind::Comma)) expressions.push(parse_assignment_expression());
  sequence->expressions = expressions.take<Expression>();
  return finish(sequence);
}

// Tries the forms in order of how early they can be told apart: `yield`, then arrow functions that
// start with a parenthesis, `async` or `<`, then an operand with its operators. Only after that
// does it look for `=>` or an assignment operator, because the left side of an assignment can be
// recognized as one only once it has been read.
Expression* Parser::parse_assignment_expression() {
  // Nested expressions come back through here, so this bounds the recursion. The placeholder gives
  // callers a node they can use without a null test.
  if (nesting_too_deep()) {
    return placeholder_expression();
  }
  // Tested before the arrow flag is read and reset, so a flag cleared by the enclosing conditional
  // passes on to the argument of the `yield`.
  if (at(TokenKind::Yield) && context_.yield_is_operator) return parse_yield_expression();
  // The flag is a message from parse_conditional_expression to this one call. It is read once and
  // set back to true at once, so expressions nested deeper, for example inside parentheses or
  // arguments, are free to use return types again.
  bool allow_return_type = arrow_return_type_allowed_;
  arrow_return_type_allowed_ = true;
  // Only `(`, `async` and TypeScript's `<` start an arrow function here: the
  // test spares every other expression a call.
  if (at(TokenKind::LeftParen) || at(TokenKind::Async) || (typescript() && at(TokenKind::Less))) {
    if (Expression* arrow = try_parse_arrow_function(allow_return_type)) return arrow;
  }

  uint32_t start_offset = token_.start;
  // Objects such as `{a = 1}` are valid only as patterns, so their errors wait in
  // pending_cover_errors_. The mark separates those recorded by this left side from older ones
  // that belong to an enclosing expression.
  size_t cover_mark = pending_cover_errors_.size();
  Expression* operand = parse_unary_expression();
  // Most expressions are a single operand: those skip the conditional and
  // binary levels.
  if (ends_assignment_expression(token_.kind) && !operand->is<PrivateIdentifier>()) return operand;
  Expression* left = parse_conditional_expression(operand, allow_return_type);

  if (at(TokenKind::Arrow) && is_lone_name(left, start_offset)) {
    return parse_arrow_from_identifier(left, start_offset, false, allow_return_type);
  }
  // The operator may have come into being just now: the binary level reads a `>` token again, and
  // if the longer token is no binary operator it is left in token_ for this test.
  if (!is_assignment_operator(token_.kind)) return left;

  // A type assertion is no left-hand side expression: it is assigned to only
  // in parentheses (`(x as T) = y`), or as an element of a pattern.
  if (left->is<TSAsExpression>() || left->is<TSSatisfiesExpression>() || left->is<TSTypeAssertion>()) {
    error(left->span, "Invalid assignment target", "a type assertion", "wrap it in parentheses");
  }
  AssignmentOperator op = assignment_operator(token_.kind);
  Node* target;
  if (op == AssignmentOperator::Assign) {
    target = to_assignment_target(left, false);
    // The `=` has made the left side a pattern, so its pending errors no longer hold. In `{a = 1}
    // = b` with two older entries the mark is 2, the object adds a third, and this cuts the list
    // back to 2. It must run before the right side is read, whose own entries have to survive.
    pending_cover_errors_.resize(cover_mark);
  } else {
    // A compound operator cannot destructure, so pending errors from the left side are kept.
    target = to_assignment_target(left, true);
  }
  advance();
  auto* assignment = make<AssignmentExpression>(start_offset);
  assignment->operator_ = op;
  assignment->left = target;
  // Recursion makes assignment right-associative: `a = b = c` becomes `a = (b = c)`.
  assignment->right = parse_assignment_expression();
  return finish(assignment);
}

// Takes the first operand if the caller has already read it, or null to read it here. The arrow
// flag is that of the caller and matters for the alternate alone.
Expression* Parser::parse_conditional_expression(Expression* test_or_null, bool allow_arrow_return_type) {
  uint32_t start_offset = test_or_null ? test_or_null->span.start : token_.start;
  // With kNone as the minimum, operators of every precedence belong to the test.
  Expression* test = parse_binary_expression(kNone, test_or_null);
  if (!at(TokenKind::Question)) return test;
  advance();
  auto* conditional = make<ConditionalExpression>(start_offset);
  conditional->test = test;
  {
    // Between `?` and `:` an `in` is an operator even in the head of a for statement. The block
    // ends before the alternate, which follows the setting of the caller.
    ContextScope scope(*this);
    context_.allow_in = true;
    // In `a ? (b) : c => d` the text `(b) : c => d` also looks like an arrow function with return
    // type `c`, which would swallow the colon of the conditional. The flag tells the next
    // parse_assignment_expression about it.
    arrow_return_type_allowed_ = false;
    conditional->consequent = parse_assignment_expression();
    // Set by hand, as the consequent may end without consuming the flag, for example when it is a
    // `yield` without an argument.
    arrow_return_type_allowed_ = true;
  }
  expect(TokenKind::Colon);
  // The alternate may itself stand before the colon of an outer conditional. In `x ? y ? 1 : (b) :
  // c => d` the outer consequent was read with the flag off, so the inner alternate `(b)` must not
  // take `: c` as a return type either.
  arrow_return_type_allowed_ = allow_arrow_return_type;
  conditional->alternate = parse_assignment_expression();
  return finish(conditional);
}

// Reads an operand, unless one is passed in, and the operators after it that bind tighter than
// min_precedence. The type operators are tested apart because binary_info has no entry for them.
Expression* Parser::parse_binary_expression(int min_precedence, Expression* left_or_null) {
  Expression* expression = left_or_null ? left_or_null : parse_unary_expression();
  // Most operands stand alone: only those an operator follows pay for the
  // operator loop and its frame.
  if (binary_info(token_.kind).precedence != kNone || (typescript() && (at(TokenKind::As) || at(TokenKind::Satisfies))))
    expression = parse_binary_operators(min_precedence, expression);
  // `#x` is valid just as the left side of `in`, where it has become part of a PrivateInExpression
  // by now. With a higher minimum the bare name goes back to the caller unreported.
  if (expression->is<PrivateIdentifier>() && min_precedence == kNone) {
    error(expression->span, "Private names are only allowed on the left of 'in'");
  }
  return expression;
}

// Shift-reduce over a stack. In `a + b * c - d`, `a +` is pushed (10), then `b *` (11) since it
// binds tighter. At `-` (10) the loop first builds `b * c`, then `a + (b * c)` because equal
// levels group to the left, and pushes that with `-`. The end of input reduces the rest with `d`.
[[gnu::noinline]] Expression* Parser::parse_binary_operators(int min_precedence, Expression* first) {
  // Operands waiting for their right-hand side, lowest precedence first, on
  // top of those of the enclosing binary expressions.
  std::vector<PendingOperand>& stack = pending_operands_;
  // An operand in parentheses or brackets can re-enter this method while entries of the outer call
  // are still waiting. Each call reduces down to its own base and leaves what lies below alone.
  const size_t base = stack.size();
  Expression* right = first;

  // Builds the node for one finished operator and checks the rules that need both sides. It gets a
  // reference into the stack, so it must not push there, and the caller pops the entry only after
  // the call.
  auto combine = [&](const PendingOperand& pending, Expression* right_operand) -> Expression* {
    Expression* left = pending.left;
    if (pending.info.is_logical) {
      if (pending.info.logical == LogicalOperator::Coalesce
              ? (is_logical_or_and(left) || is_logical_or_and(right_operand))
              : (left->is<LogicalExpression>() &&
                 left->as<LogicalExpression>()->operator_ == LogicalOperator::Coalesce) ||
                    (right_operand->is<LogicalExpression>() &&
                     right_operand->as<LogicalExpression>()->operator_ == LogicalOperator::Coalesce)) {
        // The node is built even so, which lets parsing go on with a complete tree. Operands in
        // parentheses do not get here, as their node is a ParenthesizedExpression.
        error({pending.start, previous_end_}, "Logical expressions and coalesce expressions cannot be mixed", {},
              "wrap either expression in parentheses");
      }
      auto* logical = new_node<LogicalExpression>(arena_, {pending.start, right_operand->span.end});
      logical->left = left;
      logical->operator_ = pending.info.logical;
      logical->right = right_operand;
      return logical;
    }
    // parse_primary_expression accepts `#x` whenever `in` comes next, which is not enough. In `1 +
    // #x in obj` the `+` (10) binds tighter than `in` (8), so `#x` ends up as the right side of
    // `+` and is caught here.
    if (right_operand->is<PrivateIdentifier>()) {
      error(right_operand->span, "Private names are only allowed on the left of 'in'");
    }
    if (left->is<PrivateIdentifier>()) {
      if (pending.info.binary != BinaryOperator::In) {
        error(left->span, "Private names are only allowed on the left of 'in'");
      } else {
        // `#x in obj` gets a node of its own because its left side is a name to test for and not a
        // value to evaluate.
        auto* in = new_node<PrivateInExpression>(arena_, {pending.start, right_operand->span.end});
        in->left = left->as<PrivateIdentifier>();
        in->right = right_operand;
        return in;
      }
    }
    // `-a ** b` is ambiguous to the reader, and JavaScript forbids it. Only the left side is
    // tested, so `a ** -b` passes, and so does `(-a) ** b`, whose left side is a
    // ParenthesizedExpression.
    if (pending.info.binary == BinaryOperator::Exponential &&
        (left->is<UnaryExpression>() || left->is<AwaitExpression>() || left->is<TSTypeAssertion>())) {
      error(left->span, "Unary operator used immediately before exponentiation expression", {},
            "wrap the unary expression in parentheses");
    }
    auto* binary = new_node<BinaryExpression>(arena_, {pending.start, right_operand->span.end});
    binary->left = left;
    binary->operator_ = pending.info.binary;
    binary->right = right_operand;
    return binary;
  };

  while (true) {
    // `>` is read again here, where it is known to be an operator and not the end of a type
    // argument list, so that the characters after it can join it. The precedence must be looked up
    // after this step. If the new token is not binary, the loop ends and the caller finds it in
    // token_.
    if (at(TokenKind::Greater)) take_token(lexer_.rescan_greater(token_));
    BinaryInfo info = binary_info(token_.kind);
    // In the head of a for statement `in` separates the target from the object, so it has to end
    // the expression.
    if (at(TokenKind::In) && !context_.allow_in) info.precedence = kNone;
    // `as` and `satisfies` are ordinary names as well. On a new line they start the next
    // statement, so a line break before them ends the expression.
    if (typescript() && (at_contextual(TokenKind::As) || at_contextual(TokenKind::Satisfies)) &&
        !token_.newline_before) {
      info.precedence = kRelational;
      info.is_type_operator = true;
    }
    // A token that is no operator has precedence kNone, which is not above any minimum, and so
    // leaves the loop here.
    if (info.precedence <= min_precedence) break;
    // Reduce what binds at least as tightly (`**` is right-associative).
    while (stack.size() > base && (stack.back().info.precedence > info.precedence ||
                                   (stack.back().info.precedence == info.precedence && info.precedence != kExponent))) {
      // The result becomes the right side for the next entry down, so one incoming operator can
      // close several levels.
      right = combine(stack.back(), right);
      stack.pop_back();
    }
    // A type operator has no right operand to wait for, so it wraps `right` at once and pushes
    // nothing. By now the stack has been reduced to looser operators: `a + b as T` is `(a + b) as
    // T` since 10 is above 8, while `a === b as T` is `a === (b as T)` since 7 is below it.
    if (info.is_type_operator) {
      bool is_satisfies = at(TokenKind::Satisfies);
      uint32_t left_start = right->span.start;
      advance();
      if (!is_satisfies && at(TokenKind::Const)) {
        // `as const` is a reference to the type named const.
        auto* reference = make<TSTypeReference>(token_.start);
        auto* name = make<IdentifierReference>(token_.start);
        name->name = "const";
        advance();
        reference->type_name = finish(name);
        finish(reference);
        auto* as = new_node<TSAsExpression>(arena_, {left_start, previous_end_});
        as->expression = right;
        as->type_annotation = reference;
        right = as;
        // Back to the top of the loop, since another operator may follow, as in `x as const
        // satisfies T`.
        continue;
      }
      TSType* type = parse_type();
      if (is_satisfies) {
        auto* satisfies = new_node<TSSatisfiesExpression>(arena_, {left_start, previous_end_});
        satisfies->expression = right;
        satisfies->type_annotation = type;
        right = satisfies;
      } else {
        auto* as = new_node<TSAsExpression>(arena_, {left_start, previous_end_});
        as->expression = right;
        as->type_annotation = type;
        right = as;
      }
      continue;
    }
    if (at(TokenKind::Less) && jsx() && typescript()) check_less_than_before_slash();
    // The operand waits with its operator and its start, which later becomes the start of the
    // combined node.
    stack.push_back({right, info, right->span.start});
    advance();
    // Just one operand is read here. Whether it belongs to the operator before it or to the one
    // after it is decided in the next round, so a long chain does not deepen the call stack.
    right = parse_unary_expression();
  }
  // The entries left rise in precedence toward the top, or are a run of `**`, so reducing from the
  // top nests correctly: `a ** b ** c` becomes `a ** (b ** c)`.
  while (stack.size() > base) {
    right = combine(stack.back(), right);
    stack.pop_back();
  }
  return right;
}

// In a .tsx file TypeScript reads `</` as one token, the start of a closing
// tag, wherever it stands (unless a `/*` comment follows the `<`): `a </b/`
// is no comparison there, though it is in a .ts or a JavaScript file.
void Parser::check_less_than_before_slash() {
  uint32_t after = token_.end;
  // A `/` that is the last character of the source counts as a closing tag too. The bounds test
  // has to come first, as there is no character after it to compare.
  if (after < source_.size() && source_[after] == '/' && (after + 1 >= source_.size() || source_[after + 1] != '*'))
    error({token_.start, after + 1}, "'</' starts a closing tag in a .tsx file", {},
          "put a space between '<' and '/' for a comparison");
}

// Inlined into parse_unary_expression's two paths: for most operands
// nothing follows, and the test is all there is.
[[gnu::always_inline]] inline Expression* Parser::parse_operand_suffixes(Expression* expression,
                                                                         uint32_t start_offset) {
  // The suffixes go before the update operator because `a.b++` applies to the whole of `a.b`.
  if (may_continue_member_chain(token_.kind)) expression = parse_member_or_call(expression, start_offset, true);
  return parse_postfix_update(expression, start_offset);
}

// Reads one operand with its prefix operators and suffixes. The result can be a bare
// PrivateIdentifier, so a caller must either give it to the binary level or reject it, as
// parse_prefix_operand does.
Expression* Parser::parse_unary_expression() {
  // Prefix operators recurse straight into this method, as in `!!!!a`, without passing through
  // parse_assignment_expression, so the depth needs a test here as well.
  if (nesting_too_deep()) {
    return placeholder_expression();
  }
  uint32_t start_offset = token_.start;
  // Operands are read here without the update and left-hand-side levels,
  // and the usual one, a name, without the primary level too (`async` may
  // start a function there).
  if (is_identifier_in_strict_code(token_.kind) && !at(TokenKind::Async))
    return parse_operand_suffixes(parse_identifier_reference(), start_offset);
  UnaryOperator op;
  switch (token_.kind) {
    case TokenKind::Minus: op = UnaryOperator::Minus; break;
    case TokenKind::Plus: op = UnaryOperator::Plus; break;
    case TokenKind::Bang: op = UnaryOperator::LogicalNot; break;
    case TokenKind::Tilde: op = UnaryOperator::BitwiseNot; break;
    case TokenKind::Typeof: op = UnaryOperator::Typeof; break;
    case TokenKind::Void: op = UnaryOperator::Void; break;
    case TokenKind::Delete: op = UnaryOperator::Delete; break;
    case TokenKind::Await:
      // A static block passes this test although `await` is not allowed there, because
      // parse_await_expression has a message of its own for it. The last part accepts `await` at
      // the top level of a module.
      if (context_.await_is_operator || context_.in_static_block ||
          (!context_.in_function && !context_.in_class_field && !context_.in_namespace)) {
        return parse_await_expression();
      }
      error(token_span(), "'await' is only allowed within async functions and at the top level of modules");
      // Read as an operator even after the error, so the operand is consumed and does not cause a
      // second message.
      return parse_await_expression();
    case TokenKind::Less:
      if (typescript() && !jsx()) return parse_ts_type_assertion();
      // TypeScript reads an element as a whole operand: no member access,
      // call, template or `!` continues it (`<a />.b` is an error there).
      if (typescript()) return parse_jsx_element_or_fragment();
      // In JavaScript an element takes the usual path, so a member access or a call may follow it.
      // Without JSX the `<` ends up in parse_primary_expression, which reports it.
      return parse_update_expression();
    case TokenKind::Plus2:
    case TokenKind::Minus2:
    case TokenKind::New:
    case TokenKind::Super:
    // These need the update or left-hand-side level, which the shortcuts in this method skip.
    case TokenKind::Import: return parse_update_expression();
    default: return parse_operand_suffixes(parse_primary_expression(), start_offset);
  }
  // Only the operators that set `op` leave the switch. For those spelled as words, such as
  // `typeof`, an escape in the keyword is an error.
  if (token_.escaped) error(token_span(), "Keywords cannot contain escape characters");
  advance();
  auto* unary = make<UnaryExpression>(start_offset);
  unary->operator_ = op;
  unary->argument = parse_prefix_operand();
  finish(unary);
  if (op == UnaryOperator::Delete) {
    // Parentheses do not change what is deleted, so they are peeled off first: `delete ((x))` is
    // reported just like `delete x`.
    Node* argument = unary->argument;
    while (auto* parenthesized = argument->try_as<ParenthesizedExpression>()) argument = parenthesized->expression;
    if (argument->is<IdentifierReference>()) {
      error(unary->span, "Deleting an identifier is not allowed in strict mode");
    } else if (argument->is<PrivateFieldExpression>()) {
      error(unary->span, "Private fields cannot be deleted");
    } else if (auto* chain = argument->try_as<ChainExpression>();
               chain && chain->expression->is<PrivateFieldExpression>()) {
      // `delete a?.#b` has its private field inside a ChainExpression, which the test above would
      // miss.
      error(unary->span, "Private fields cannot be deleted");
    }
  }
  return unary;
}

// A prefix operator binds tighter than `in`, so in `!#x in obj` the operand of `!` would be `#x`
// alone. That is an error, and the valid form is `!(#x in obj)`.
Expression* Parser::parse_prefix_operand() {
  Expression* operand = parse_unary_expression();
  if (operand->is<PrivateIdentifier>()) error(operand->span, "Private names are only allowed on the left of 'in'");
  return operand;
}

// Reports each context that forbids `await` and then reads the operand in any case, so the caller
// gets a whole node.
Expression* Parser::parse_await_expression() {
  uint32_t start_offset = token_.start;
  if (token_.escaped) error(token_span(), "Keywords cannot contain escape characters");
  if (context_.in_parameters) error(token_span(), "'await' expressions are not allowed in formal parameters");
  if (context_.in_static_block) error(token_span(), "'await' is not allowed in class static blocks");
  if (context_.in_class_field && !context_.await_is_operator && !context_.in_static_block)
    error(token_span(), "'await' is not allowed in class field initializers");
  advance();
  auto* await = make<AwaitExpression>(start_offset);
  await->argument = parse_prefix_operand();
  return finish(await);
}

Expression* Parser::parse_update_expression() {
  uint32_t start_offset = token_.start;
  if (at(TokenKind::Plus2) || at(TokenKind::Minus2)) {
    UpdateOperator op = at(TokenKind::Plus2) ? UpdateOperator::Increment : UpdateOperator::Decrement;
    advance();
    auto* update = make<UpdateExpression>(start_offset);
    update->operator_ = op;
    update->prefix = true;
    // Reads a full unary expression, so `++a.b` updates `a.b`. to_assignment_target then decides
    // whether the result can be assigned to.
    Expression* argument = parse_unary_expression();
    update->argument = to_assignment_target(argument, true);
    return finish(update);
  }
  // start_offset was taken before the operand, so the update node covers the operand too.
  return parse_postfix_update(parse_left_hand_side_expression(), start_offset);
}

Expression* Parser::parse_postfix_update(Expression* expression, uint32_t start_offset) {
  // A `++` on a new line belongs to the next statement: `a`, line break, `++b` is two statements.
  if ((at(TokenKind::Plus2) || at(TokenKind::Minus2)) && !token_.newline_before) {
    auto* update = make<UpdateExpression>(start_offset);
    update->operator_ = at(TokenKind::Plus2) ? UpdateOperator::Increment : UpdateOperator::Decrement;
    update->prefix = false;
    update->argument = to_assignment_target(expression, true);
    // Comes after the operator has been recorded, since that is read from the current token, and
    // before finish, so that the node ends behind the `++`.
    advance();
    return finish(update);
  }
  return expression;
}

// start_offset goes along to the member chain, so every node of `new A().b.c` starts at `new`.
Expression* Parser::parse_left_hand_side_expression() {
  uint32_t start_offset = token_.start;
  Expression* expression;
  if (at(TokenKind::New)) {
    expression = parse_new_expression();
  } else if (at(TokenKind::Super)) {
    expression = parse_super();
  } else if (at(TokenKind::Import)) {
    expression = parse_import_expression_or_meta();
  } else {
    expression = parse_primary_expression();
  }
  // Most operands have no member access, call or template after them.
  if (!may_continue_member_chain(token_.kind)) return expression;
  return parse_member_or_call(expression, start_offset, true);
}

Expression* Parser::parse_super() {
  uint32_t start_offset = token_.start;
  auto* super = make<Super>(start_offset);
  advance();
  // Finished before the next token is examined, so the node and the errors below cover just the
  // keyword.
  finish(super);
  if (at(TokenKind::LeftParen)) {
    // `super(...)` and `super.x` have separate permissions: an ordinary method may use the
    // property form, but the call is reserved for constructors of derived classes.
    if (!context_.super_call) error(super->span, "'super' call is only allowed in the constructor of a derived class");
  } else if (at(TokenKind::Dot) || at(TokenKind::LeftBracket)) {
    if (!context_.super_property) error(super->span, "'super' is only allowed in methods and class bodies");
  } else if (typescript() && at(TokenKind::Less)) {
    // The call chain reports `super<`, once it knows whether type arguments follow.
  } else {
    error(super->span, "'super' must be followed by an argument list or member access");
  }
  return super;
}

Expression* Parser::parse_import_expression_or_meta() {
  uint32_t start_offset = token_.start;
  // A copy, since advance() overwrites token_ and `import.meta` needs the keyword later for its
  // left name.
  Token import_token = token_;
  advance();
  ImportPhase phase = ImportPhase::None;
  if (at(TokenKind::Dot)) {
    advance();
    if (at_contextual(TokenKind::Meta)) {
      auto* meta = make<MetaProperty>(start_offset);
      meta->meta = make_identifier_name(import_token);
      meta->property = make_identifier_name(token_);
      advance();
      return finish(meta);
    }
    // `source` and `defer` are phases only when a call follows, which is tested below, so a bare
    // `import.defer` is rejected.
    if (at_contextual(TokenKind::Source))
      phase = ImportPhase::Source;
    else if (at_contextual(TokenKind::Defer))
      phase = ImportPhase::Defer;
    if (phase == ImportPhase::None) {
      fatal(token_span(), "The only valid meta property for import is 'import.meta'");
      return placeholder_expression();
    }
    advance();
    if (!at(TokenKind::LeftParen)) {
      fatal(token_span(), "Expected `(` after the import phase");
      return placeholder_expression();
    }
  } else if (!at(TokenKind::LeftParen)) {
    fatal(token_span(), "Expected `(` or `.` after 'import'");
    return placeholder_expression();
  }
  auto* import = make<ImportExpression>(start_offset);
  import->phase = phase;
  advance();
  {
    ContextScope scope(*this);
    // Parentheses lift the ban on `in` that the head of a for statement sets.
    context_.allow_in = true;
    if (at(TokenKind::RightParen)) {
      fatal(token_span(), "import() requires a specifier");
      return placeholder_expression();
    }
    if (at(TokenKind::Ellipsis)) error(token_span(), "Spread is not allowed in import()");
    import->source = parse_assignment_expression();
    // `import.source(...)` takes the specifier alone; `import(...)` and
    // `import.defer(...)` take options after it, each with a trailing comma.
    if (phase != ImportPhase::Source && eat(TokenKind::Comma) && !at(TokenKind::RightParen)) {
      import->options_or_null = parse_assignment_expression();
      eat(TokenKind::Comma);
    }
  }
  expect(TokenKind::RightParen);
  return finish(import);
}

// Reads `new` with its callee and at most one argument list. What follows, such as `.b` in `new
// A().b`, is left to the caller. For `new new A()()` the inner call takes the first pair of
// parentheses and the outer one the second.
Expression* Parser::parse_new_expression() {
  uint32_t start_offset = token_.start;
  Token new_token = token_;
  advance();
  if (at(TokenKind::Dot)) {
    advance();
    if (!at_contextual(TokenKind::Target)) {
      fatal(token_span(), "The only valid meta property for new is 'new.target'");
      return placeholder_expression();
    }
    auto* meta = make<MetaProperty>(start_offset);
    meta->meta = make_identifier_name(new_token);
    meta->property = make_identifier_name(token_);
    advance();
    finish(meta);
    if (!context_.new_target) error(meta->span, "'new.target' is only allowed in functions and class bodies");
    return meta;
  }
  // `new new new A` recurses from here directly, without passing through the unary level, so the
  // depth is tested here too. `new.target` has returned by now, as it does not recurse.
  if (nesting_too_deep()) {
    return placeholder_expression();
  }
  // Nodes of the callee start at the callee and not at `new`.
  uint32_t callee_start = token_.start;
  Expression* callee;
  if (at(TokenKind::New)) {
    callee = parse_new_expression();
  } else if (at(TokenKind::Super)) {
    callee = parse_super();
  } else if (at(TokenKind::Import)) {
    // Looked up before the import is read, so `new import(...)` is recognized even if reading it
    // fails and gives a placeholder. The second test catches the phase forms such as
    // `import.defer(...)`, and `new import.meta.X()` passes both.
    Token next = peek();
    callee = parse_import_expression_or_meta();
    if (next.kind == TokenKind::LeftParen || callee->is<ImportExpression>()) {
      error(callee->span, "Cannot use new with import()");
    }
  } else {
    // (In .tsx, TypeScript reads type arguments after `new`, not an element.)
    if (typescript() && at(TokenKind::Less)) error(token_span(), "Expected an expression after 'new'");
    callee = parse_primary_expression();
  }
  // `new super.x()` is valid as it constructs a property, while `super` alone is not a value.
  if (callee->is<Super>() && !at(TokenKind::Dot) && !at(TokenKind::LeftBracket))
    error(callee->span, "'super' cannot be called with 'new'");
  // Calls are turned off so that the first `(` stays for the new expression: in `new a.b(c)` the
  // callee is `a.b` and `(c)` its arguments.
  callee = parse_member_or_call(callee, callee_start, false);
  if (callee->is<ChainExpression>()) error(callee->span, "Optional chaining is not allowed in a new expression");
  auto* expression = make<NewExpression>(start_offset);
  expression->callee = callee;
  if (auto* instantiation = callee->try_as<TSInstantiationExpression>()) {
    // `new A<T>()`: the type arguments belong to the new expression.
    expression->callee = instantiation->expression;
    // Holds for `new A<T>` without parentheses as well, since the chain makes the same kind of
    // node there.
    expression->type_arguments_or_null = instantiation->type_arguments;
  }
  // The argument list is optional: `new A` leaves the arguments empty.
  if (at(TokenKind::LeftParen)) parse_arguments(&expression->arguments);
  return finish(expression);
}

// Expects to stand on the `(`. Fills the given vector in one step at the end, when the number of
// arguments is known.
void Parser::parse_arguments(ArenaVector<Node*>* arguments) {
  expect(TokenKind::LeftParen);
  ContextScope scope(*this);
  context_.allow_in = true;
  Scratch collected(*this);
  // The test for the end of input keeps an unclosed list from looping for ever. The expect below
  // then reports the missing `)`.
  while (!at(TokenKind::RightParen) && !at(TokenKind::EndOfFile)) {
    if (at(TokenKind::Ellipsis)) {
      auto* spread = make<SpreadElement>(token_.start);
      advance();
      spread->argument = parse_assignment_expression();
      collected.push(finish(spread));
    } else {
      collected.push(parse_assignment_expression());
    }
    // A comma directly before `)` is accepted: for `f(a,)` it is consumed here, the loop test then
    // sees `)`, and one argument is collected.
    if (!at(TokenKind::RightParen)) expect(TokenKind::Comma);
  }
  *arguments = collected.take<Node>();
  expect(TokenKind::RightParen);
}

// Wraps the expression in one more node per round, so `a.b(c)` becomes a call around a member
// access, each node starting at start_offset. Inside the switch `continue` asks for another
// suffix, while `break` falls to the `break` below it and ends the chain. With allow_call false a
// `(` is left to parse_new_expression.
Expression* Parser::parse_member_or_call(Expression* expression, uint32_t start_offset, bool allow_call) {
  // Once a `?.` is seen, the whole rest of the chain is skipped when its object is null or
  // undefined. So one ChainExpression wraps all of `a?.b.c`, instead of one per link. For
  // `(a?.b).c` the inner chain is closed within the parentheses.
  bool in_optional_chain = false;
  while (!stopped()) {
    switch (token_.kind) {
      case TokenKind::Dot: {
        advance();
        if (at(TokenKind::PrivateName)) {
          auto* field = make<PrivateFieldExpression>(start_offset);
          field->object = expression;
          auto* name = make<PrivateIdentifier>(token_.start);
          name->name = token_.value;
          advance();
          field->field = finish(name);
          // A class may declare a private name further down than its first use, so the use is
          // handed over here and not judged on the spot.
          reference_private_name(field->field);
          if (expression->is<Super>()) error(field->span, "Private fields cannot be accessed on super");
          expression = finish(field);
          continue;
        }
        // Any word will do after a dot, reserved ones included, as in `a.class`.
        if (!is_word(token_.kind)) {
          fatal(token_span(), "Expected a property name after `.`");
          return expression;
        }
        auto* member = make<StaticMemberExpression>(start_offset);
        member->object = expression;
        member->property = make_identifier_name(token_);
        advance();
        expression = finish(member);
        continue;
      }
      case TokenKind::QuestionDot: {
        if (!allow_call) {
          error(token_span(), "Optional chaining is not allowed in a new expression");
        }
        in_optional_chain = true;
        advance();
        if (at(TokenKind::LeftParen)) {
          auto* call = make<CallExpression>(start_offset);
          call->callee = expression;
          call->optional = true;
          parse_arguments(&call->arguments);
          expression = finish(call);
        } else if (typescript() && (at(TokenKind::Less) || at(TokenKind::ShiftLeft))) {
          // `a?.<T>()`, and `a?.<<T>() => T>()` with a generic function type.
          auto* call = make<CallExpression>(start_offset);
          call->callee = expression;
          call->optional = true;
          // Type arguments are read without a trial, unlike at the plain `<` below: directly after
          // `?.` a `<` cannot be a comparison.
          call->type_arguments_or_null = parse_type_arguments();
          parse_arguments(&call->arguments);
          expression = finish(call);
        } else if (at(TokenKind::LeftBracket)) {
          auto* member = make<ComputedMemberExpression>(start_offset);
          member->object = expression;
          // Marks just the link that the `?.` introduces. In `a?.[b].c` the `.c` stays an ordinary
          // member access within the same chain.
          member->optional = true;
          advance();
          ContextScope scope(*this);
          context_.allow_in = true;
          member->expression = parse_expression();
          expect(TokenKind::RightBracket);
          expression = finish(member);
        } else if (at(TokenKind::PrivateName)) {
          auto* field = make<PrivateFieldExpression>(start_offset);
          field->object = expression;
          field->optional = true;
          auto* name = make<PrivateIdentifier>(token_.start);
          name->name = token_.value;
          advance();
          field->field = finish(name);
          reference_private_name(field->field);
          expression = finish(field);
        } else if (is_word(token_.kind)) {
          auto* member = make<StaticMemberExpression>(start_offset);
          member->object = expression;
          member->optional = true;
          member->property = make_identifier_name(token_);
          advance();
          expression = finish(member);
        } else if (at(TokenKind::NoSubstitutionTemplate) || at(TokenKind::TemplateHead)) {
          error(token_span(), "Tagged template expressions are not permitted in an optional chain");
          // Read so that its tokens are consumed, then dropped. The chain goes on with the
          // expression it had.
          parse_template_literal(true);
        } else {
          fatal(token_span(), "Expected a property name, `[` or `(` after `?.`");
          return expression;
        }
        continue;
      }
      case TokenKind::LeftBracket: {
        auto* member = make<ComputedMemberExpression>(start_offset);
        member->object = expression;
        advance();
        ContextScope scope(*this);
        // Brackets lift the ban on `in`, so a for head may contain `a[x in y]`.
        context_.allow_in = true;
        member->expression = parse_expression();
        expect(TokenKind::RightBracket);
        expression = finish(member);
        continue;
      }
      case TokenKind::LeftParen: {
        // Leaves the switch and so the loop, with the `(` still unread for the new expression.
        if (!allow_call) break;
        auto* call = make<CallExpression>(start_offset);
        call->callee = expression;
        parse_arguments(&call->arguments);
        expression = finish(call);
        continue;
      }
      case TokenKind::NoSubstitutionTemplate:
      case TokenKind::TemplateHead: {
        if (in_optional_chain)
          error(token_span(), "Tagged template expressions are not permitted in an optional chain");
        auto* tagged = make<TaggedTemplateExpression>(start_offset);
        tagged->tag = expression;
        tagged->quasi = parse_template_literal(true);
        expression = finish(tagged);
        continue;
      }
      case TokenKind::Bang:
        // On a new line `!` is a prefix operator that starts the next statement, and in JavaScript
        // it cannot follow an operand at all.
        if (typescript() && !token_.newline_before) {
          auto* non_null = make<TSNonNullExpression>(start_offset);
          advance();
          // Before a template, `a?.b!` ends the chain and tags the template
          // with it (`(a?.b)\`x\``, as TypeScript reads it); before anything
          // else the chain goes on (`a?.b!.c`).
          if (in_optional_chain && (at(TokenKind::NoSubstitutionTemplate) || at(TokenKind::TemplateHead))) {
            auto* chain = new_node<ChainExpression>(arena_, expression->span);
            chain->expression = expression;
            expression = chain;
            // The chain has just been wrapped. Without the reset the end of this method would wrap
            // the result a second time.
            in_optional_chain = false;
          }
          non_null->expression = expression;
          expression = finish(non_null);
          continue;
        }
        break;
      case TokenKind::Less:
      case TokenKind::ShiftLeft:
        if (typescript()) {
          // `a < b` and `a<b>(c)` start alike, so this is a trial. Null means that no type
          // arguments were found, and the `<` is left for the binary level as an operator.
          TSTypeParameterInstantiation* arguments = try_parse_type_arguments_in_expression();
          // `super` takes no type arguments, and without them no `<` follows it.
          if (expression->is<Super>()) {
            if (arguments == nullptr)
              error(expression->span, "'super' must be followed by an argument list or member access");
            else
              error(arguments->span, "'super' may not use type arguments");
          }
          if (arguments == nullptr) break;
          if (at(TokenKind::LeftParen) && allow_call) {
            auto* call = make<CallExpression>(start_offset);
            call->callee = expression;
            call->type_arguments_or_null = arguments;
            parse_arguments(&call->arguments);
            expression = finish(call);
          } else if (at(TokenKind::NoSubstitutionTemplate) || at(TokenKind::TemplateHead)) {
            if (in_optional_chain) {
              error(token_span(), "Tagged template expressions are not permitted in an optional chain");
            }
            auto* tagged = make<TaggedTemplateExpression>(start_offset);
            tagged->tag = expression;
            tagged->type_arguments_or_null = arguments;
            tagged->quasi = parse_template_literal(true);
            expression = finish(tagged);
          } else if (!allow_call && at(TokenKind::LeftParen)) {
            // `new A<T>()`: the arguments belong to the new expression.
            auto* instantiation = make<TSInstantiationExpression>(start_offset);
            instantiation->expression = expression;
            instantiation->type_arguments = arguments;
            expression = finish(instantiation);
            // Returns at once, as the `(` that comes next is for parse_new_expression, which moves
            // the type arguments to its own node.
            return expression;
          } else {
            auto* instantiation = make<TSInstantiationExpression>(start_offset);
            instantiation->expression = expression;
            instantiation->type_arguments = arguments;
            expression = finish(instantiation);
            // `a<T>.b` is an error, but `a<T>?.()` is a call, so for `?.` the token behind it has
            // to be looked at.
            if (at(TokenKind::Dot) || (at(TokenKind::QuestionDot) && peek().kind != TokenKind::LeftParen)) {
              error(token_span(), "An instantiation expression cannot be followed by a property access");
            }
          }
          continue;
        }
        break;
      default: break;
    }
    break;
  }
  if (in_optional_chain) {
    auto* chain = new_node<ChainExpression>(arena_, expression->span);
    chain->expression = expression;
    return chain;
  }
  return expression;
}

// Returns false if the token cannot be a name at all, and leaves the message to the caller.
// Returns true for a name, even for one that is reported here because of its context, so that the
// caller still builds a node for it.
bool Parser::check_identifier_reference_in_context(const Token& token) {
  if (!is_word(token.kind)) return false;
  if (is_reserved_word(token.kind)) {
    return false;
  }
  // Ambient declarations in TypeScript produce no running code, so the contextual limits below do
  // not apply there.
  if (context_.ambient && typescript()) return true;
  if (token.kind == TokenKind::Await) {
    if (context_.in_static_block || context_.await_is_operator || !context_.in_function) {
      error({token.start, token.end}, "'await' cannot be used as an identifier here");
    } else {
      error({token.start, token.end}, "'await' is a reserved word in modules");
    }
  } else if (token.kind == TokenKind::Yield) {
    error({token.start, token.end}, "'yield' is a reserved word in strict mode");
  } else if (is_strict_reserved_word(token.kind)) {
    error({token.start, token.end}, concat({"'", token.value, "' is a reserved word in strict mode"}));
  } else if (context_.in_class_field && token.value == "arguments") {
    error({token.start, token.end}, "'arguments' is not allowed in class field initializers or static blocks");
  }
  return true;
}

Expression* Parser::parse_identifier_reference() {
  if (!check_identifier_reference(token_)) {
    unexpected();
    return placeholder_expression();
  }
  auto* identifier = make<IdentifierReference>(token_.start);
  identifier->name = token_.value;
  advance();
  return finish(identifier);
}

Expression* Parser::parse_regexp_literal() {
  // The lexer reads `/` and `/=` as operators, as it cannot tell an operand from an operator by
  // itself. Getting here means that an operand is due, so the text is read again from the same
  // token: `/=a/` is a pattern that starts with `=`.
  take_token(lexer_.rescan_as_regexp(token_, true, typescript()));
  if (!at(TokenKind::RegExpLiteral)) return placeholder_expression();
  auto* literal = make<RegExpLiteral>(token_.start);
  literal->pattern = token_.value;
  // The value is the pattern without its slashes, so the flags start after slash, pattern and
  // slash. For `/ab+/gi` at offset 10 that is 10 + 1 + 3 + 1 = 15, and with the token ending at 17
  // the flags are the two characters `gi`.
  uint32_t flags_start = token_.start + 1 + static_cast<uint32_t>(token_.value.size()) + 1;
  literal->flags = source_.substr(flags_start, token_.end - flags_start);
  literal->raw = source_.substr(token_.start, token_.end - token_.start);
  advance();
  return finish(literal);
}

Expression* Parser::parse_numeric_literal() {
  if (at(TokenKind::BigIntLiteral)) {
    auto* literal = make<BigIntLiteral>(token_.start);
    // Only the text is kept, since a BigInt may have more digits than a double can represent.
    literal->raw = token_.value;
    advance();
    return finish(literal);
  }
  auto* literal = make<NumericLiteral>(token_.start);
  literal->raw = token_.value;
  literal->value = numeric_value(token_.value);
  advance();
  return finish(literal);
}

// Reads an operand without prefix or suffix. When no case fits, it reports the token and returns a
// placeholder, so callers need no null test.
Expression* Parser::parse_primary_expression() {
  uint32_t start_offset = token_.start;
  switch (token_.kind) {
    case TokenKind::This: {
      if (token_.escaped) error(token_span(), "Keywords cannot contain escape characters");
      auto* node = make<ThisExpression>(start_offset);
      advance();
      return finish(node);
    }
    case TokenKind::Null: {
      if (token_.escaped) error(token_span(), "Keywords cannot contain escape characters");
      auto* node = make<NullLiteral>(start_offset);
      advance();
      return finish(node);
    }
    case TokenKind::True:
    case TokenKind::False: {
      if (token_.escaped) error(token_span(), "Keywords cannot contain escape characters");
      auto* node = make<BooleanLiteral>(start_offset);
      node->value = at(TokenKind::True);
      advance();
      return finish(node);
    }
    case TokenKind::NumericLiteral:
    case TokenKind::BigIntLiteral: return parse_numeric_literal();
    case TokenKind::StringLiteral: {
      StringLiteral* literal = make_string_literal(token_);
      advance();
      return literal;
    }
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateHead: return parse_template_literal(false);
    case TokenKind::Slash:
    // `/=` arrives here when a regular expression begins with an equals sign.
    case TokenKind::SlashEqual: return parse_regexp_literal();
    case TokenKind::LeftParen: return parse_parenthesized_expression();
    case TokenKind::LeftBracket: return parse_array_expression();
    case TokenKind::LeftBrace: return parse_object_expression();
    case TokenKind::Function: return parse_function(start_offset, {.allow_anonymous = true});
    case TokenKind::Class: return parse_class(start_offset, {}, {.allow_anonymous = true});
    case TokenKind::At: {
      ArenaVector<Decorator*> decorators = parse_decorators();
      if (!at(TokenKind::Class)) {
        fatal(token_span(), "Decorators must be followed by a class");
        return placeholder_expression();
      }
      // start_offset is that of the first `@`, taken before the decorators were read.
      return parse_class(start_offset, decorators, {.allow_anonymous = true});
    }
    case TokenKind::Async:
      if (!token_.escaped) {
        Token next = peek();
        // With a line break in between, `async` is a plain name and `function` begins a new
        // statement. The two words have to be told apart before `async` is consumed.
        if (next.kind == TokenKind::Function && !next.newline_before) {
          advance();
          return parse_function(start_offset, {.is_async = true, .allow_anonymous = true});
        }
      }
      return parse_identifier_reference();
    case TokenKind::PrivateName: {
      auto* name = make<PrivateIdentifier>(start_offset);
      name->name = token_.value;
      advance();
      finish(name);
      reference_private_name(name);
      // Looking at the next token is just the first check. Whether the name really is the left
      // side of that `in` is settled by the binary level and parse_prefix_operand.
      if (!at(TokenKind::In)) error(name->span, "Private names are only allowed on the left of 'in'");
      return name;
    }
    case TokenKind::Less:
      if (jsx()) return parse_jsx_element_or_fragment();
      break;
    default:
      // Words that are not reserved, such as `get` or `as`, are valid names in an expression.
      if (is_word(token_.kind) && !is_reserved_word(token_.kind)) return parse_identifier_reference();
      break;
  }
  unexpected();
  return placeholder_expression();
}

Expression* Parser::parse_parenthesized_expression() {
  uint32_t start_offset = token_.start;
  advance();
  ContextScope scope(*this);
  context_.allow_in = true;
  if (at(TokenKind::RightParen)) {
    fatal(token_span(), "Empty parenthesized expression", "an expression is expected here");
    return placeholder_expression();
  }
  auto* parenthesized = make<ParenthesizedExpression>(start_offset);
  parenthesized->expression = parse_expression();
  if (at(TokenKind::Comma)) {
    fatal(token_span(), "A trailing comma is not allowed in a parenthesized expression");
    return placeholder_expression();
  }
  expect(TokenKind::RightParen);
  return finish(parenthesized);
}

// A comma after an element is consumed with it, so only a further comma makes a hole: `[a,]` has
// one element, `[a,,b]` has three with a hole in the middle, and `[,]` has a single hole.
Expression* Parser::parse_array_expression() {
  auto* array = make<ArrayExpression>(token_.start);
  advance();
  ContextScope scope(*this);
  context_.allow_in = true;
  Scratch elements(*this);
  while (!at(TokenKind::RightBracket) && !at(TokenKind::EndOfFile)) {
    if (at(TokenKind::Comma)) {
      auto* hole = make<Elision>(token_.start);
      // A hole has no text of its own. Its empty span is set by hand at the comma.
      hole->span.end = token_.start;
      elements.push(hole);
      advance();
      continue;
    }
    if (at(TokenKind::Ellipsis)) {
      auto* spread = make<SpreadElement>(token_.start);
      advance();
      spread->argument = parse_assignment_expression();
      elements.push(finish(spread));
      // The tree does not record trailing commas, but they matter once the array becomes a
      // pattern: a rest element must come last, without a comma, so `[...a,] = b` is invalid. The
      // start offset of the spread serves as its key.
      if (at(TokenKind::Comma)) spread_followed_by_comma_.insert(spread->span.start);
    } else {
      elements.push(parse_assignment_expression());
    }
    if (!at(TokenKind::RightBracket)) expect(TokenKind::Comma);
  }
  array->elements = elements.take<Node>();
  expect(TokenKind::RightBracket);
  return finish(array);
}

// Reads the key of an object or class member and returns a node in every case, a placeholder if no
// key is found. `computed` is set for the bracket form alone, which is how callers tell `[a]` from
// `a`.
Node* Parser::parse_property_key(bool* computed, bool allow_private) {
  *computed = false;
  switch (token_.kind) {
    case TokenKind::StringLiteral: {
      StringLiteral* key = make_string_literal(token_);
      advance();
      return key;
    }
    case TokenKind::NumericLiteral:
    case TokenKind::BigIntLiteral: return parse_numeric_literal();
    case TokenKind::LeftBracket: {
      *computed = true;
      advance();
      ContextScope scope(*this);
      context_.allow_in = true;
      // An assignment expression and not a full one: JavaScript allows no bare comma in a computed
      // key.
      Expression* key = parse_assignment_expression();
      expect(TokenKind::RightBracket);
      return key;
    }
    case TokenKind::PrivateName: {
      if (!allow_private) error(token_span(), "Private names are only allowed in class bodies");
      auto* name = make<PrivateIdentifier>(token_.start);
      name->name = token_.value;
      advance();
      // Not passed to reference_private_name, because a name in key position declares the member
      // and does not use it.
      return finish(name);
    }
    default:
      if (is_word(token_.kind)) {
        IdentifierName* name = make_identifier_name(token_);
        advance();
        return name;
      }
      unexpected();
      return placeholder_expression();
  }
}

// Settles the modifiers first, then reads the key, and then picks the form from the token after
// it: a method or accessor, `key: value`, or a shorthand with or without an initializer.
Node* Parser::parse_object_member() {
  uint32_t start_offset = token_.start;
  if (at(TokenKind::Ellipsis)) {
    auto* spread = make<SpreadElement>(start_offset);
    advance();
    spread->argument = parse_assignment_expression();
    return finish(spread);
  }
  bool is_async = false;
  bool is_generator = false;
  PropertyKind property_kind = PropertyKind::Init;
  // `async`, `get` and `set` are modifiers only if a key follows. One of the tokens listed here
  // means that the word is itself the key, as in `{get: 1}`, `{get() {}}`, `{get, a}`, `{get}`,
  // `{get = 1}` and `{get<T>() {}}`.
  auto is_key_start_after_modifier = [&]() {
    Token next = peek();
    return next.kind != TokenKind::LeftParen && next.kind != TokenKind::Comma && next.kind != TokenKind::Colon &&
           next.kind != TokenKind::RightBrace && next.kind != TokenKind::Equal && next.kind != TokenKind::Less;
  };
  // A line break is forbidden after `async` but allowed after `get` and `set`, so just this branch
  // tests for it.
  if (at(TokenKind::Async) && is_key_start_after_modifier() && !peek().newline_before) {
    if (token_.escaped) error(token_span(), "Keywords cannot contain escape characters");
    is_async = true;
    advance();
  } else if ((at(TokenKind::Get) || at(TokenKind::Set)) && is_key_start_after_modifier()) {
    if (token_.escaped) error(token_span(), "Keywords cannot contain escape characters");
    property_kind = at(TokenKind::Get) ? PropertyKind::Get : PropertyKind::Set;
    advance();
    if (at(TokenKind::Star)) error(token_span(), "An accessor cannot be a generator");
  }
  if (at(TokenKind::Star)) {
    is_generator = true;
    advance();
  }
  // A copy, as a shorthand needs the word again after the key has been consumed, both to check it
  // and to build the value.
  Token key_token = token_;
  bool computed = false;
  Node* key = parse_property_key(&computed, false);
  auto* property = make<ObjectProperty>(start_offset);
  property->key = key;
  property->computed = computed;
  property->property_kind = property_kind;

  // A modifier or `*` commits to a function, even if no `(` follows.
  if (at(TokenKind::LeftParen) || (typescript() && at(TokenKind::Less)) || is_async || is_generator ||
      property_kind != PropertyKind::Init) {
    MethodDefinitionKind method_kind = property_kind == PropertyKind::Get   ? MethodDefinitionKind::Get
                                       : property_kind == PropertyKind::Set ? MethodDefinitionKind::Set
                                                                            : MethodDefinitionKind::Method;
    // Getters and setters are told by property_kind, so this stays false for them.
    property->method = property_kind == PropertyKind::Init;
    property->value =
        parse_method_function(token_.start, method_kind, {.is_async = is_async, .is_generator = is_generator});
    return finish(property);
  }
  if (eat(TokenKind::Colon)) {
    property->value = parse_assignment_expression();
    finish(property);
    return property;
  }
  // Shorthand `{ a }` or cover initializer `{ a = 1 }`.
  if (computed || !is_word(key_token.kind)) {
    fatal(token_span(), "Expected `:` after the property name");
    property->value = placeholder_expression();  // later passes walk a failed parse's tree too
    return property;
  }
  // As a key any word was fine, but a shorthand is also a reference, so `{if}` has to be rejected
  // here.
  if (!check_identifier_reference(key_token)) {
    error({key_token.start, key_token.end}, concat({"Unexpected keyword '", key_token.value, "'"}));
  }
  property->shorthand = true;
  auto* reference = new_node<IdentifierReference>(arena_, {key_token.start, key_token.end});
  reference->name = key_token.value;
  if (at(TokenKind::Equal)) {
    // `{a = 1}` is valid only if the object turns out to be a pattern, which is not known yet. The
    // error is put on hold, and parse_assignment_expression drops it when a `=` follows the
    // object, as in `({a = 1} = b)`.
    pending_cover_errors_.push_back({token_span(), false});
    advance();
    auto* assignment = make<AssignmentPattern>(key_token.start);
    assignment->left = reference;
    assignment->right = parse_assignment_expression();
    property->value = finish(assignment);
    return finish(property);
  }
  property->value = reference;
  return finish(property);
}

// Collects the members and watches for a second `__proto__: value`, which is forbidden in an
// object but allowed in a pattern.
Expression* Parser::parse_object_expression() {
  auto* object = make<ObjectExpression>(token_.start);
  advance();
  ContextScope scope(*this);
  context_.allow_in = true;
  Scratch properties(*this);
  bool seen_proto = false;
  while (!at(TokenKind::RightBrace) && !at(TokenKind::EndOfFile)) {
    Node* member = parse_object_member();
    if (auto* property = member->try_as<ObjectProperty>(); property && !property->computed && !property->shorthand &&
                                                           !property->method &&
                                                           property->property_kind == PropertyKind::Init) {
      // Stays empty for keys of other kinds, such as numbers, which then do not match. Quoted and
      // plain spellings count as the same key.
      std::string_view name;
      if (auto* identifier = property->key->try_as<IdentifierName>())
        name = identifier->name;
      else if (auto* string = property->key->try_as<StringLiteral>())
        name = string->value;
      if (name == "__proto__") {
        // Held back like the initializer errors, since a later `=` can make the object a pattern.
        // The flag `true` tells this kind of entry from those.
        if (seen_proto) pending_cover_errors_.push_back({property->key->span, true});
        seen_proto = true;
      }
    }
    properties.push(member);
    if (!at(TokenKind::RightBrace)) {
      expect(TokenKind::Comma);
      if (member->is<SpreadElement>()) spread_followed_by_comma_.insert(member->span.start);
    }
  }
  object->properties = properties.take<Node>();
  expect(TokenKind::RightBrace);
  return finish(object);
}

// Makes the node for one stretch of literal text. `raw` is the source as written and `cooked` the
// text with its escapes resolved.
TemplateElement* Parser::make_template_element(const Token& token, bool tagged) {
  if (token.kind == TokenKind::EndOfFile) {
    // An error just before the template reached the error cap and ended the
    // token stream: an empty last element keeps the tree well formed.
    auto* element = new_node<TemplateElement>(arena_, {token.start, token.start});
    element->tail = true;
    element->has_cooked = true;
    return element;
  }
  bool ends_with_backtick = token.kind == TokenKind::NoSubstitutionTemplate || token.kind == TokenKind::TemplateTail;
  uint32_t raw_start = token.start + 1;
  // A token begins with a backtick or `}`, one character, and ends with a backtick or with `${`,
  // which is two. For a head with the text `ab` at offset 5 the token spans 5 to 10, so the raw
  // text runs from 6 to 8.
  uint32_t raw_end = token.end - (ends_with_backtick ? 1 : 2);
  auto* element = new_node<TemplateElement>(arena_, {raw_start, raw_end});
  element->raw = source_.substr(raw_start, raw_end - raw_start);
  element->tail = ends_with_backtick;
  if (token.invalid_escape) {
    // A tag function can read the raw text, so JavaScript allows bad escapes in tagged templates
    // and leaves the cooked value undefined. An untagged template has no such way out.
    if (!tagged) {
      error({token.invalid_escape_offset, token.invalid_escape_offset + 2}, "Invalid escape sequence in template");
    }
    element->has_cooked = false;
  } else {
    element->has_cooked = true;
    element->cooked = token.value;
  }
  return element;
}

// Texts and expressions alternate, starting and ending with a text, so a complete template has one
// more quasi than expressions: two substitutions give three quasis. `tagged` matters just for how
// invalid escapes are treated.
TemplateLiteral* Parser::parse_template_literal(bool tagged) {
  auto* literal = make<TemplateLiteral>(token_.start);
  Scratch quasis(*this);
  if (at(TokenKind::NoSubstitutionTemplate)) {
    quasis.push(make_template_element(token_, tagged));
    advance();
    literal->quasis = quasis.take<TemplateElement>();
    return finish(literal);
  }
  std::vector<Node*> expressions;
  quasis.push(make_template_element(token_, tagged));
  advance();
  while (!stopped()) {
    {
      ContextScope scope(*this);
      context_.allow_in = true;
      // A full expression, so a comma operator is allowed inside `${...}`.
      expressions.push_back(parse_expression());
    }
    if (!at(TokenKind::RightBrace)) {
      fatal(token_span(), "Expected `}` to close the template substitution");
      break;
    }
    // The lexer delivers the closing `}` as an ordinary brace, as it does not know that a template
    // is open. Reading on from it as template text must come before any advance(), which would
    // split that text into ordinary tokens.
    take_token(lexer_.rescan_template_continuation(token_));
    if (!at(TokenKind::TemplateMiddle) && !at(TokenKind::TemplateTail)) break;
    quasis.push(make_template_element(token_, tagged));
    // Noted before advance() replaces the token.
    bool done = at(TokenKind::TemplateTail);
    advance();
    if (done) break;
  }
  literal->quasis = quasis.take<TemplateElement>();
  literal->expressions = ArenaVector<Expression*>::from(arena_, expressions);
  return finish(literal);
}

// Called only where `yield` is an operator. The argument is optional, so most of the work is to
// decide whether one follows.
Expression* Parser::parse_yield_expression() {
  uint32_t start_offset = token_.start;
  if (token_.escaped) error(token_span(), "Keywords cannot contain escape characters");
  if (context_.in_parameters) error(token_span(), "Yield expression not allowed in formal parameter");
  advance();
  auto* yield = make<YieldExpression>(start_offset);
  // A line break ends the expression: `yield`, line break, `a` yields undefined and leaves `a` to
  // the next statement.
  if (!token_.newline_before) {
    if (eat(TokenKind::Star)) {
      yield->delegate = true;
      // Unlike a plain `yield`, `yield*` must have an operand, so it is read without looking at
      // the token.
      yield->argument_or_null = parse_assignment_expression();
      return finish(yield);
    }
    // None of these tokens can start an expression, so the `yield` stands alone, as in `[yield,
    // 1]` or `f(yield)`. Anything else is read as the argument and reported there if it does not
    // fit.
    switch (token_.kind) {
      case TokenKind::RightParen:
      case TokenKind::RightBracket:
      case TokenKind::RightBrace:
      case TokenKind::Comma:
      case TokenKind::Semicolon:
      case TokenKind::Colon:
      case TokenKind::EndOfFile:
      case TokenKind::Question:
      case TokenKind::In: break;
      default: yield->argument_or_null = parse_assignment_expression(); break;
    }
  }
  return finish(yield);
}

}  // namespace rsc::js
