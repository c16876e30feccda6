#pragma once
// The printer's state and its methods, shared by the files of this folder:
// statements.cpp (program, statements, modules), expressions.cpp
// (expressions, functions, classes, patterns), typescript.cpp (types and
// declarations), type_argument_readings.cpp (comparisons that TypeScript
// could read as type arguments) and jsx.cpp.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "js/ast/ast.h"
#include "js/printer/output_buffer.h"
#include "js/printer/precedence.h"
#include "js/stack_guard.h"

#if defined(__SANITIZE_ADDRESS__)
#define RSC_OUT_OF_LINE_UNDER_ASAN [[gnu::noinline]]
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RSC_OUT_OF_LINE_UNDER_ASAN [[gnu::noinline]]
#endif
#endif
#ifndef RSC_OUT_OF_LINE_UNDER_ASAN
#define RSC_OUT_OF_LINE_UNDER_ASAN
#endif

namespace rsc::js {

bool type_starts_with_angle(const Node* type);
// The precedence of a binary or logical operator.
Level binary_level(BinaryOperator op);
Level logical_level(LogicalOperator op);

class Printer {
 public:
  Printer(const Program& program, size_t size_hint);

  void print_program(const Program& program);
  bool too_deep() const { return too_deep_; }
  std::string take_output() { return out_.take(); }

 private:
  // Output. Under AddressSanitizer every inlined append adds its own
  // guarded stack slots to the recursive functions' frames, which then need
  // more stack per level of nesting than the parser's: there the writes stay
  // out of line.
  RSC_OUT_OF_LINE_UNDER_ASAN void write(std::string_view text) { out_.write(text); }
  RSC_OUT_OF_LINE_UNDER_ASAN void write(char c) { out_.write(c); }
  void newline() { out_.write('\n'); }
  // Deeper than kMaxIndent levels, lines keep the indentation of that level:
  // the output stays linear in the input however deeply code nests.
  static constexpr int kMaxIndent = 32;
  void write_indent() { out_.write_repeated(' ', static_cast<size_t>(std::min(indent_, kMaxIndent)) * 2); }
  RSC_OUT_OF_LINE_UNDER_ASAN void write_name(std::string_view name) { out_.write(name); }
  void write_declare(bool declare) {
    if (declare) write("declare ");
  }
  // False (and the printer stops) when the stack is nearly exhausted. Called
  // on every node: one comparison against the bound taken at construction.
  bool enter_recursion() {
    if (StackGuard::exceeded(stack_limit_)) too_deep_ = true;
    return !too_deep_;
  }

  // Statements (statements.cpp)
  void print_directives(const ArenaVector<Directive*>& directives);
  void print_statements(const ArenaVector<Statement*>& statements, bool follows_prologue);
  void print_statement(const Node* statement);
  void print_statement_inner(const Node* statement);
  void print_block(const ArenaVector<Statement*>& body);
  void print_function_body(const FunctionBody* body);
  // The body of if/for/while/...: a block on the same line, anything else
  // indented on the next.
  void print_nested_statement(const Node* statement);
  void print_variable_declaration(const VariableDeclaration& declaration, uint8_t flags);
  void print_for_head_part(const Node* node, uint8_t flags);
  void print_import(const ImportDeclaration& node);
  void print_export_named(const ExportNamedDeclaration& node);
  void print_attributes(const ArenaVector<ImportAttribute*>& attributes, bool has_with_clause);
  void print_module_export_name(const Node* name);
  void print_string(const StringLiteral& literal);

  // Expressions (expressions.cpp)
  void print_expression(const Node* node, Level level, uint8_t flags);
  void print_expression_inner(const Node* node, Level level, uint8_t flags);
  void print_binary_chain(const Node* node, Level level, uint8_t flags);
  // Out of line, like the other bulky cases, to keep print_expression_inner's
  // frame (paid on every level of nesting) small.
  [[gnu::noinline]] void print_member_chain(const Node* node, Level level, uint8_t flags);
  [[gnu::noinline]] void print_number(const NumericLiteral& number, Level level);
  void print_member_target(const Node* object, uint8_t flags, bool optional_call = false);
  void print_arguments(const ArenaVector<Node*>& arguments);
  [[gnu::noinline]] void print_comma_list(const ArenaVector<Node*>& elements, uint8_t flags);
  void print_property_key(const Node* key, bool computed);
  void print_object_property(const ObjectProperty& property);
  void print_function(const Function& function, bool is_method_value);
  void print_function_signature(const Function& function);
  void print_params(const ArenaVector<FormalParameter*>& params, const TSThisParameter* this_param_or_null);
  void print_formal_parameter(const FormalParameter& param);
  void print_arrow(const ArrowFunctionExpression& arrow, uint8_t flags);
  void print_class(const Class& klass);
  void print_class_member(const Node* member);
  void print_decorators(const ArenaVector<Decorator*>& decorators);
  void print_pattern(const Node* pattern);
  void print_template(const TemplateLiteral& literal);
  void print_accessibility(Accessibility accessibility);

  // TypeScript (typescript.cpp)
  void print_type(const Node* type);
  [[gnu::noinline]] void print_element_access_chain(const Node* type);
  [[gnu::noinline]] void print_compound_type(const Node* type);
  void print_type_annotation(const TSTypeAnnotation* annotation_or_null);
  void print_type_parameters(const TSTypeParameterDeclaration* parameters_or_null, bool trailing_comma = false);
  void print_type_arguments(const TSTypeParameterInstantiation* arguments_or_null);
  void print_type_member(const Node* member);
  void print_signature_tail(const TSTypeParameterDeclaration* type_parameters_or_null,
                            const TSThisParameter* this_param_or_null, const ArenaVector<FormalParameter*>& params,
                            const TSTypeAnnotation* return_type_or_null, std::string_view return_separator);
  void print_ts_declaration(const Node* declaration);
  void print_entity_name(const Node* name);

  // TypeScript's reading of `<` as type arguments (type_argument_readings.cpp):
  // walks the run of tokens `root` (or a comma list) stands in, once, and
  // notes the comparisons whose print must be wrapped.
  [[gnu::noinline]] void check_type_argument_readings(const Node* root, Level level);
  [[gnu::noinline]] void check_type_argument_readings(std::span<const Node* const> elements);
  void walk_type_argument_readings();
  void visit_for_readings(const Node* node, Level level);
  void close_angles(const BinaryExpression& closing, Level right_level);
  void end_angles();
  void drop_type_parameter_list();
  // Whether the walk found that `node` (a comparison, an instantiation or a
  // cast) must be wrapped.
  bool wraps_for_type_readings(const Node* node) const;

  // JSX (jsx.cpp)
  void print_jsx_element(const JSXElement& element);
  void print_jsx_fragment(const JSXFragment& fragment);
  void print_jsx_name(const Node* name);
  void print_jsx_attribute_value(const Node* value);
  void print_jsx_children(const ArenaVector<Node*>& children);

  // One operator of a left-nested binary chain being printed: the
  // parentheses it opened, its text and its right operand with what that
  // operand needs.
  struct BinaryFrame {
    const Node* right;
    std::string_view operator_text;
    Level right_level;
    uint8_t flags;
    bool wrap;
  };

  // One step of the walk in check_type_argument_readings, taken from the back.
  struct ReadingStep {
    enum What : uint8_t { Visit, Open, Close, Join, End, Cast, CloseParen };
    const Node* node;  // Visit: the node; Open, Close, Join, End: the binary expression (if one); Cast: the cast
    What what;
    Level level;    // Visit: the level `node` is printed at; Close: its right operand's
    uint32_t mark;  // Open, CloseParen: the first angle opened inside
  };
  // A `<` whose type argument reading is still open: the comparison, or
  // nullptr for the type parameter list a `<<` opens as well.
  struct OpenAngle {
    const Node* comparison;
    uint32_t order;         // angles are numbered as they open
    uint32_t first_inside;  // the first angle opened in the comparison's own text
  };
  static bool type_runs_on(const Node* trailing, const ReadingStep& next);
  // The forms whose own text holds operators the walk reads; the rest are
  // operands to it. (Asked on every expression printed: inline.)
  static bool may_hold_operators(const Node* node) {
    switch (node->kind) {
      case Kind::BinaryExpression:
      case Kind::LogicalExpression:
      case Kind::PrivateInExpression:
      case Kind::ConditionalExpression:
      case Kind::AssignmentExpression:
      case Kind::SequenceExpression:
      case Kind::ArrowFunctionExpression:
      case Kind::YieldExpression:
      case Kind::SpreadElement:
      case Kind::TSAsExpression:
      case Kind::TSSatisfiesExpression:
      case Kind::UnaryExpression:
      case Kind::AwaitExpression:
      case Kind::TSTypeAssertion:
      case Kind::ParenthesizedExpression: return true;
      default: return false;
    }
  }

  OutputBuffer out_;
  int indent_ = 0;
  // Explicit stacks of the chains being printed, shared by nested chains.
  std::vector<BinaryFrame> binary_frames_;
  std::vector<const Node*> chain_links_;
  // StackGuard::limit() of the printing thread.
  uintptr_t stack_limit_;
  bool jsx_ = false;
  bool typescript_ = false;
  std::vector<ReadingStep> reading_steps_;
  std::vector<OpenAngle> open_angles_;
  std::vector<uint32_t> paren_starts_;  // the first angle inside each pair of parentheses walked into
  uint32_t next_angle_ = 0;
  const Node* trailing_ = nullptr;  // an instantiation or cast the walk just passed, whose type may run on
  std::unordered_set<const Node*> wrap_for_type_readings_;
  bool too_deep_ = false;
  // Output positions where an expression may not start with a certain token:
  // a statement (`{`, `function`, `class`), `export default` (`function`,
  // `class`), an arrow's expression body (`{`).
  static constexpr size_t kNowhere = static_cast<size_t>(-1);
  size_t statement_start_ = kNowhere;
  size_t export_default_start_ = kNowhere;
  size_t arrow_body_start_ = kNowhere;
  // Where the statement after a `global` without a body starts: TypeScript
  // reads that `global` only before a name (or `export`), so a statement
  // that starts with one must print it first, without parentheses.
  size_t name_start_ = kNowhere;
};

}  // namespace rsc::js
