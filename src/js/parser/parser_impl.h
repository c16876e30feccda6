#pragma once
// The parser's state and productions, shared by the files of src/js/parser/
// (one file per grammar area). Only parser.h is public.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "js/arena.h"
#include "js/ast/ast.h"
#include "js/lexer/lexer.h"
#include "js/parser/offset_set.h"
#include "js/parser/parser.h"
#include "js/semantic/name_table.h"
#include "js/stack_guard.h"

namespace rsc::js {

// A binary operator as the expression parser reads it; precedence 0 means
// "not a binary operator here".
struct BinaryInfo {
  int precedence = 0;
  bool is_logical = false;
  bool is_type_operator = false;  // TypeScript `as` / `satisfies`
  BinaryOperator binary = BinaryOperator::Addition;
  LogicalOperator logical = LogicalOperator::Or;
};

class Parser {
 public:
  Parser(Arena& arena, std::string_view source, SourceType type, ParseResult& result);
  Program* parse_program();

  // ---- Context ------------------------------------------------------------
  // What the code around the current position allows. Saved and restored by
  // ContextScope, so no early return can leave it wrong.
  struct Context {
    bool await_is_operator = true;  // module top level and async functions
    bool yield_is_operator = false;
    bool in_function = false;  // `return` allowed
    bool super_call = false;
    bool super_property = false;
    bool new_target = false;
    bool allow_in = true;                 // `in` is an operator (not in a for head)
    bool in_parameters = false;           // yield / await expressions are errors
    bool in_class_field = false;          // `arguments` is an error
    bool in_static_block = false;         // `await` is neither operator nor name
    bool ambient = false;                 // TypeScript `declare` context / .d.ts
    bool no_conditional_types = false;    // in `extends` of a conditional type
    bool in_conditional_extends = false;  // anywhere in that `extends`: `infer` allowed
    bool in_member_or_signature = false;  // a class, type or enum member, an arrow's head: not the top level
    bool in_class_expression = false;     // the innermost class body is a class expression's
    bool in_namespace = false;            // a namespace body or enum member: not the module's top level
    bool in_block = false;                // a block or case clause
    // The parameters of a method of a class at the module's top level: their
    // decorators stand where the class does (TypeScript's reading).
    bool parameter_decorators_at_top_level = false;
    // The type arguments of an import type, which TypeScript's checker never
    // visits: its rules for well-formed types do not hold there.
    bool in_import_type_arguments = false;
    // Where the innermost tuple element being read starts: a `?` after a
    // type that starts there may make the element optional.
    uint32_t tuple_element_start = UINT32_MAX;
    // Inside a type, where TypeScript's parser leaves the code's context:
    // `await` is a name there even in an async function.
    bool in_type = false;
  };
  // In a block, function or static block, where the declarations of a
  // module's or namespace's top level (import, export, namespace, declare)
  // are misplaced.
  bool in_nested_statement_list() const {
    return context_.in_block || context_.in_function || context_.in_static_block;
  }
  class ContextScope {
   public:
    explicit ContextScope(Parser& parser) : parser_(parser), saved_(parser.context_) {}
    ~ContextScope() { parser_.context_ = saved_; }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

   private:
    Parser& parser_;
    Context saved_;
  };

  // Labels and enclosing loops for `break` / `continue`; a function starts a
  // fresh set.
  struct LabelEntry {
    uint32_t name_id;  // from label_ids_
    bool is_loop;
    uint32_t label_start;
    uint32_t body_start;
    uint32_t shadowed;  // the entry of the same name this one hides, as in `innermost_label`
  };
  struct JumpTargets {
    std::vector<LabelEntry> labels;
    // By label name id: 1 + the index in `labels` of the innermost label of
    // that name, or 0; a lookup costs no walk over the enclosing labels.
    std::vector<uint32_t> innermost_label;
    int loop_depth = 0;
    int breakable_depth = 0;  // loops and switches
  };
  // A function body or a static block: no label or loop outside it can be
  // the target of a `break` or `continue` inside it.
  class JumpTargetsScope {
   public:
    explicit JumpTargetsScope(Parser& parser) : parser_(parser), saved_(std::move(parser.jump_targets_)) {
      parser.jump_targets_ = {};
    }
    ~JumpTargetsScope() { parser_.jump_targets_ = std::move(saved_); }
    JumpTargetsScope(const JumpTargetsScope&) = delete;
    JumpTargetsScope& operator=(const JumpTargetsScope&) = delete;

   private:
    Parser& parser_;
    JumpTargets saved_;
  };

  // The context a function, a method, a static block or a field initializer
  // starts with. Beyond these, every one allows `new.target` and `in`, and
  // none is in parameters.
  struct FunctionEntry {
    bool await_is_operator = false;
    bool yield_is_operator = false;
    bool in_function = true;  // `return` allowed
    bool super_call = false;
    bool super_property = false;
    bool in_class_field = false;
    bool in_static_block = false;
  };
  class FunctionScope {
   public:
    FunctionScope(Parser& parser, FunctionEntry entry) : context_scope_(parser) {
      Context& context = parser.context_;
      context.await_is_operator = entry.await_is_operator;
      context.yield_is_operator = entry.yield_is_operator;
      context.in_function = entry.in_function;
      context.super_call = entry.super_call;
      context.super_property = entry.super_property;
      context.new_target = true;
      context.in_class_field = entry.in_class_field;
      context.in_static_block = entry.in_static_block;
      context.in_parameters = false;
      context.allow_in = true;
      context.parameter_decorators_at_top_level = false;
      context.in_type = false;
    }

   private:
    ContextScope context_scope_;
  };

  // The innermost enclosing label called `name`, or null.
  LabelEntry* find_label(std::string_view name);
  // Enters the body of a label (`name` must not be in use) and leaves it.
  void push_label(std::string_view name, bool is_loop, uint32_t label_start, uint32_t body_start);
  void pop_label();

  // ---- Tokens -------------------------------------------------------------
  // Inline: it runs once per token.
  void advance() {
    previous_end_ = token_.end;
    lexer_.next(token_);
    // A token the lexer stopped on (an invalid escape in a name, say) is not
    // handed on.
    if (lexer_.stopped()) [[unlikely]]
      end_token_stream();
  }
  // Once the lexer has stopped, the current token is the end of input, so
  // that every loop waiting for a closing token ends.
  void end_token_stream();
  // Makes a token from one of the lexer's goal-specific entry points (JSX,
  // rescans) the current one.
  void take_token(const Token& token) {
    token_ = token;
    if (lexer_.stopped()) end_token_stream();
  }
  bool at(TokenKind kind) const { return token_.kind == kind; }
  // A contextual keyword written without escapes.
  bool at_contextual(TokenKind kind) const { return token_.kind == kind && !token_.escaped; }
  bool eat(TokenKind kind) {
    if (token_.kind != kind) return false;
    advance();
    return true;
  }
  void expect(TokenKind kind) {
    // The usual case, inline: the token is there, written without escapes.
    if (token_.kind == kind && !token_.escaped)
      advance();
    else
      expect_or_report(kind);
  }
  void expect_or_report(TokenKind kind);
  void expect_contextual(TokenKind kind);
  void consume_semicolon() {
    // The usual cases, inline: a `;`, or a place where one is inserted.
    if (eat(TokenKind::Semicolon)) return;
    if (token_.kind == TokenKind::RightBrace || token_.kind == TokenKind::EndOfFile || token_.newline_before) return;
    report_missing_semicolon();
  }
  void report_missing_semicolon();
  bool can_insert_semicolon() const;
  Token peek();  // the token after the current one
  // The first byte of the token after the current one, read from the source
  // when only ASCII white space stands before it: a look ahead that costs no
  // scan. `byte` is 0 when a comment, an escape or non-ASCII text might come
  // first, or at the end; then only peek() can tell.
  struct NextByte {
    char byte;
    bool newline_before;
  };
  NextByte next_token_byte() const;
  // Whether the next token is `kind`, which always starts with `first_byte`;
  // most answers come from next_token_byte() alone.
  bool next_token_is(TokenKind kind, char first_byte) {
    char byte = next_token_byte().byte;
    return (byte == first_byte || byte == '\0') && peek().kind == kind;
  }
  uint32_t start() const { return token_.start; }

  // ---- Errors -------------------------------------------------------------
  void error(Span span, std::string message, std::string label = {}, std::string help = {});
  // A fatal error stops the parse: the lexer moves to the end.
  void fatal(Span span, std::string message, std::string label = {}, std::string help = {});
  void unexpected();
  Span token_span() const { return {token_.start, token_.end}; }
  bool stopped() const { return lexer_.stopped(); }
  // Reports "nesting is too deep" once and stops.
  void too_deep();
  // For the top of every recursive production: true, after too_deep(), when
  // the stack is too low for another level.
  bool nesting_too_deep() {
    if (!StackGuard::exceeded(stack_limit_)) return false;
    too_deep();
    return true;
  }

  // ---- Speculation ----------------------------------------------------------
  struct State {
    Lexer::Checkpoint lexer;
    Token token;
    uint32_t previous_end;
    size_t pending_cover_errors;
    // The private names used so far in the innermost class body, and the
    // followers (a rewound reading must not leave its uses behind to be
    // reported twice).
    size_t unresolved_private_names;
    size_t private_name_followers;
    bool stopped_too_deep;
    bool arrow_return_type_allowed;
    bool jsdoc_type_mark_reported;
    Context context;
  };
  // The rest of the parser's mutable fields need no rewinding: the memos of
  // failed readings by offset (a reading that failed once fails again), and
  // stacks that every production leaves as it found them (Scratch, the
  // pending operands, the paren scan, the open class bodies' counts,
  // jump_targets_ under JumpTargetsScope, speculative_arrow_bodies_).
  State save_state() const;
  void restore_state(const State& state);

  // ---- Nodes ----------------------------------------------------------------
  template <class T>
  T* make(uint32_t start_offset) {
    return new_node<T>(arena_, Span{start_offset, start_offset});
  }
  template <class T>
  T* finish(T* node) {
    node->span.end = previous_end_;
    return node;
  }
  // Collects child pointers in a shared scratch stack; `take` moves the
  // collected ones into an arena vector in one allocation.
  class Scratch {
   public:
    explicit Scratch(Parser& parser) : parser_(parser), mark_(parser.scratch_.size()) {}
    // Once taken, a Scratch no longer owns the buffer above its mark (the
    // caller may already have pushed the result into an enclosing Scratch).
    ~Scratch() {
      if (!taken_) parser_.scratch_.resize(mark_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    void push(Node* node) { parser_.scratch_.push_back(node); }
    size_t size() const { return parser_.scratch_.size() - mark_; }
    Node* operator[](size_t i) const { return parser_.scratch_[mark_ + i]; }
    template <class T>
    ArenaVector<T*> take() {
      ArenaVector<T*> vector;
      size_t count = size();
      if (count > 0) {
        vector = ArenaVector<T*>::from(parser_.arena_, ScratchRange<T>{parser_.scratch_.data() + mark_, count});
      }
      parser_.scratch_.resize(mark_);
      taken_ = true;
      return vector;
    }

   private:
    template <class T>
    struct ScratchRange {
      Node* const* data;
      size_t count;
      size_t size() const { return count; }
      struct Iterator {
        Node* const* p;
        T* operator*() const { return static_cast<T*>(*p); }
        Iterator& operator++() {
          ++p;
          return *this;
        }
        bool operator!=(const Iterator& other) const { return p != other.p; }
      };
      Iterator begin() const { return {data}; }
      Iterator end() const { return {data + count}; }
      friend size_t size(const ScratchRange& range) { return range.count; }
    };
    Parser& parser_;
    size_t mark_;
    bool taken_ = false;
  };

  // Whether `expression`, read from `start_offset`, is a name alone (the
  // placeholder for a missing operand has an empty span), without keeping a
  // copy of the first token.
  static bool is_lone_name(const Expression* expression, uint32_t start_offset) {
    return expression->is<IdentifierReference>() && expression->span.start == start_offset &&
           expression->span.end > start_offset;
  }
  IdentifierName* make_identifier_name(const Token& token) {
    auto* name = new_node<IdentifierName>(arena_, {token.start, token.end});
    name->name = token.value;
    return name;
  }
  StringLiteral* make_string_literal(const Token& token);
  Expression* placeholder_expression();

  // ---- Statements (statements.cpp) ----------------------------------------
  void parse_directives_and_statements(ArenaVector<Directive*>* directives, ArenaVector<Statement*>* body,
                                       TokenKind end, bool top_level, bool* has_use_strict);
  // Out of line: the frame of parse_directives_and_statements is on every
  // level of nested functions.
  [[gnu::noinline]] Statement* parse_directive_prologue(ArenaVector<Directive*>* directives, bool top_level,
                                                        bool* has_use_strict);
  // Out of line: its locals would otherwise sit in the frame of every nested
  // statement list.
  [[gnu::noinline]] Statement* parse_decorated_statement(uint32_t start_offset);
  Statement* parse_statement_list_item();
  Statement* parse_statement();
  Statement* parse_statement_inner();
  [[gnu::noinline]] Statement* parse_ts_declaration_as_statement();
  BlockStatement* parse_block_statement();
  Statement* parse_variable_statement(VariableDeclarationKind kind, uint32_t start_offset);
  VariableDeclaration* parse_variable_declaration(VariableDeclarationKind kind, uint32_t start_offset,
                                                  bool in_for_head);
  Statement* parse_if_statement();
  Statement* parse_for_statement();
  Statement* parse_while_statement();
  Statement* parse_do_while_statement();
  Statement* parse_break_or_continue(bool is_break);
  Statement* parse_return_statement();
  Statement* parse_switch_statement();
  Statement* parse_throw_statement();
  Statement* parse_try_statement();
  Statement* parse_labeled_or_expression_statement();
  Statement* parse_loop_body();
  bool at_using_declaration(bool in_for_head);
  bool at_await_using_declaration(bool in_for_head);
  // Reports the cover-grammar errors recorded since `mark` and drops them.
  void report_pending_cover_errors(size_t mark) {
    if (pending_cover_errors_.size() > mark) report_cover_errors_from(mark);
  }
  void report_cover_errors_from(size_t mark);

  // ---- Expressions (expressions.cpp) --------------------------------------
  Expression* parse_expression();
  Expression* parse_assignment_expression();
  Expression* parse_conditional_expression(Expression* test_or_null, bool allow_arrow_return_type);
  Expression* parse_binary_expression(int min_precedence, Expression* left_or_null);
  Expression* parse_binary_operators(int min_precedence, Expression* first);
  [[gnu::noinline]] void check_less_than_before_slash();
  Expression* parse_unary_expression();
  // The operand of a prefix operator, await or `<T>`: never a bare private
  // name, which may only be the whole left operand of `in`.
  Expression* parse_prefix_operand();
  Expression* parse_update_expression();
  // `x++` / `x--` after the left-hand side `expression`, or `expression` itself.
  Expression* parse_postfix_update(Expression* expression, uint32_t start_offset);
  // The member accesses, calls and tagged templates after a primary
  // `expression`, then a postfix `++` / `--`.
  Expression* parse_operand_suffixes(Expression* expression, uint32_t start_offset);
  Expression* parse_left_hand_side_expression();
  Expression* parse_member_or_call(Expression* expression, uint32_t start_offset, bool allow_call);
  Expression* parse_primary_expression();
  Expression* parse_new_expression();
  Expression* parse_super();
  Expression* parse_import_expression_or_meta();
  Expression* parse_parenthesized_expression();
  Expression* parse_array_expression();
  Expression* parse_object_expression();
  Node* parse_object_member();
  Node* parse_property_key(bool* computed, bool allow_private);
  TemplateLiteral* parse_template_literal(bool tagged);
  TemplateElement* make_template_element(const Token& token, bool tagged);
  Expression* parse_yield_expression();
  Expression* parse_await_expression();
  void parse_arguments(ArenaVector<Node*>* arguments);
  Expression* parse_identifier_reference();
  Expression* parse_regexp_literal();
  Expression* parse_numeric_literal();
  bool check_identifier_reference(const Token& token) {
    // Names and contextual keywords outside class fields, inline: nothing
    // to report for them.
    if (is_identifier_in_strict_code(token.kind) && !context_.in_class_field) return true;
    return check_identifier_reference_in_context(token);
  }
  bool check_identifier_reference_in_context(const Token& token);

  // Assignment targets from the expression cover grammar.
  Node* to_assignment_target(Node* expression, bool simple_only);
  Node* to_pattern_element(Node* expression);
  bool is_simple_assignment_target(Node* expression);
  void check_strict_assignment_name(Node* target);

  // ---- Functions and classes (functions.cpp) ------------------------------
  struct FunctionOptions {
    bool is_async = false;
    bool is_declaration = false;
    bool allow_anonymous = false;  // `export default function () {}`
    bool is_declare = false;       // TypeScript `declare function`
  };
  Function* parse_function(uint32_t start_offset, FunctionOptions options);
  void parse_formal_parameters(ArenaVector<FormalParameter*>* params, TSThisParameter** this_param,
                               bool allow_modifiers);
  FormalParameter* parse_formal_parameter(bool allow_modifiers);
  [[gnu::noinline]] void check_parameter_modifier(const FormalParameter* param);
  [[gnu::noinline]] ArenaVector<Decorator*> parse_parameter_decorators();
  FunctionBody* parse_function_body(bool simple_parameters);
  struct MethodOptions {
    bool is_async = false;
    bool is_generator = false;
    bool is_constructor = false;
    bool is_derived = false;     // in a class with `extends`: super() may be called
    bool allow_no_body = false;  // a TypeScript overload signature
  };
  Function* parse_method_function(uint32_t start_offset, MethodDefinitionKind kind, MethodOptions options);
  void check_accessor(bool is_getter, Span params_span, TSTypeParameterDeclaration* type_parameters,
                      const ArenaVector<FormalParameter*>& params, TSTypeAnnotation* return_type);
  Expression* try_parse_arrow_function(bool allow_return_type);
  [[gnu::noinline]] bool at_definite_arrow_head();
  ArrowFunctionExpression* parse_arrow_from_identifier(Expression* identifier, uint32_t start_offset, bool is_async,
                                                       bool allow_return_type);
  bool may_start_arrow_parameters();
  // At `(`: false when the token after its matching `)` shows it opens no
  // arrow head (paren_scan.cpp).
  bool paren_may_open_arrow_head();
  bool parse_arrow_head(ArrowFunctionExpression* arrow, bool is_async);
  void parse_arrow_body(ArrowFunctionExpression* arrow, bool allow_return_type);
  struct ClassOptions {
    bool is_declaration = false;
    bool allow_anonymous = false;
    bool is_abstract = false;
    bool is_declare = false;
    bool is_override = false;
  };
  Class* parse_class(uint32_t start_offset, ArenaVector<Decorator*> decorators, ClassOptions options);
  ClassBody* parse_class_body(bool is_derived);
  Node* parse_class_member(bool is_derived, bool* has_constructor);
  [[gnu::noinline]] void check_bodiless_method_key(const MethodDefinition* method);
  ArenaVector<Decorator*> parse_decorators();
  void check_parameters(const ArenaVector<FormalParameter*>& params);
  void check_optional_parameters(const ArenaVector<FormalParameter*>& params);
  [[gnu::noinline]] void check_comma_after_rest_parameter();
  void check_generator_has_body(Span star, bool has_body);
  [[gnu::noinline]] void reject_async_arrow_in_ambient_context(const ArrowFunctionExpression* arrow);
  void reject_parameter_decorators(const ArenaVector<FormalParameter*>& params);

  // ---- Patterns (patterns.cpp) --------------------------------------------
  static void annotate_pattern(Pattern* pattern, TSTypeAnnotation* annotation);
  Pattern* parse_binding_pattern(bool allow_annotation);
  Pattern* parse_binding_element(bool allow_annotation);
  BindingIdentifier* parse_binding_identifier();
  bool check_binding_name(const Token& token) {
    // Names and contextual keywords other than `eval` and `arguments`,
    // inline: nothing to report for them.
    if (is_identifier_in_strict_code(token.kind) && token.value != "eval" && token.value != "arguments") return true;
    return check_binding_name_in_context(token);
  }
  bool check_binding_name_in_context(const Token& token);
  Pattern* parse_object_binding_pattern();
  Pattern* parse_array_binding_pattern();
  void collect_bound_names(Node* pattern, std::vector<BindingIdentifier*>& out);
  // The names check_parameters collects, kept to reuse their buffer.
  std::vector<BindingIdentifier*> bound_names_;

  // ---- Modules (modules.cpp) ----------------------------------------------
  Statement* parse_import_declaration();
  Statement* parse_export_declaration(ArenaVector<Decorator*> decorators, bool is_override = false);
  Statement* parse_export_all_rest(ExportAllDeclaration* declaration);
  Node* parse_module_export_name(bool* is_string);
  void parse_with_clause(ArenaVector<ImportAttribute*>* attributes, bool* has_with_clause);
  StringLiteral* parse_module_specifier();

  // ---- JSX (jsx.cpp) --------------------------------------------------------
  Expression* parse_jsx_element_or_fragment(bool in_child = false);
  Node* parse_jsx_element_name();
  Node* parse_jsx_attribute();
  Node* parse_jsx_attribute_value();
  void parse_jsx_children(Scratch& children);
  Node* parse_jsx_expression_container(bool in_attribute);
  bool jsx_names_match(Node* a, Node* b);

  // ---- TypeScript (ts_types.cpp, ts_declarations.cpp) ---------------------
  bool typescript() const { return source_type_.is_typescript(); }
  bool jsx() const { return source_type_.jsx; }
  TSTypeAnnotation* try_parse_type_annotation();
  TSTypeAnnotation* parse_type_annotation_after_colon(uint32_t start_offset);
  TSTypeAnnotation* try_parse_return_type();
  // Whose type parameters these are: TypeScript takes the variance
  // modifiers `in` and `out` only on a class's, an interface's or a type
  // alias's, and `const` only on a class's, a function's or a signature's.
  enum class TypeParametersOf : uint8_t { Class, InterfaceOrAlias, Function };
  // `await_is_keyword`: whether await_is_keyword() holds where the list
  // stands (for a function's, before its own context is entered).
  TSTypeParameterDeclaration* try_parse_type_parameters(TypeParametersOf owner, bool await_is_keyword);
  BindingIdentifier* parse_type_declaration_name(bool await_is_keyword);
  // Whether `await` is a keyword to TypeScript's parser here, not a name:
  // in an async function, an async arrow or a static block, outside types.
  bool await_is_keyword() const {
    return !context_.in_type && ((context_.await_is_operator && context_.in_function) ||
                                 (context_.in_static_block && !context_.in_function));
  }
  TSTypeParameterInstantiation* try_parse_type_arguments_in_expression();
  // Type arguments outside a type: a heritage clause's, a JSX element's, `a?.<T>()`.
  TSTypeParameterInstantiation* parse_type_arguments();
  TSType* parse_type();
  TSType* parse_type_inner();
  // Both read their first operand unless it is given.
  TSType* parse_union_type(TSType* first_or_null);
  TSType* parse_intersection_type(TSType* first_or_null);
  TSType* parse_type_operator();
  TSType* parse_postfix_type();
  // The `[]`, `[K]`, `!` and `?` suffixes after `type`, which starts at `start_offset`.
  TSType* parse_postfix_type_rest(TSType* type, uint32_t start_offset);
  TSType* parse_primary_type();
  [[gnu::noinline]] void reject_jsdoc_type_mark(std::string_view where);
  [[gnu::noinline]] TSType* parse_jsdoc_postfix_type(TSType* type, uint32_t start_offset);
  [[gnu::noinline]] TSType* parse_jsdoc_non_null_prefix_type();
  [[gnu::noinline]] bool question_is_followed_by_type();
  TSType* parse_type_reference();
  TSType* parse_type_query();
  // `typeof_start`: where `typeof` stood, for `typeof import('m').x`.
  TSType* parse_import_type(std::optional<uint32_t> typeof_start);
  [[gnu::noinline]] void check_import_type_options(const ObjectExpression& options);
  TSType* parse_tuple_type();
  TSType* parse_tuple_element_type();
  [[gnu::noinline]] void check_tuple_elements(const TSTupleType& tuple);
  TSType* parse_template_literal_type();
  enum class FunctionTypeKind : uint8_t { Function, Constructor, AbstractConstructor };
  TSType* parse_function_type(uint32_t start_offset, FunctionTypeKind kind);
  [[gnu::noinline]] TSType* try_parse_unparenthesized_function_type_member(bool in_union);
  TSType* parse_type_literal_or_mapped_type();
  TSType* parse_mapped_type(uint32_t start_offset);
  TSType* parse_type_predicate_or_type();
  [[gnu::noinline]] void reject_type_predicate(const TSTypeAnnotation* return_type_or_null);
  [[gnu::noinline]] void reject_predicate_on_rest_parameter(const ArenaVector<FormalParameter*>& params,
                                                            const TSTypeAnnotation* return_type_or_null);
  Node* parse_type_member();
  Node* parse_type_name();
  [[gnu::noinline]] void check_word_as_type_name();
  [[gnu::noinline]] void check_predicate_parameter_name();
  TSTypeParameter* parse_type_parameter(TypeParametersOf owner, bool await_is_keyword);
  bool is_start_of_function_type();
  bool skip_parameter_start();
  TSType* parse_keyword_or_reference_type();
  // Where a list of type arguments stands decides what it may hold.
  enum class TypeArgumentsIn : uint8_t {
    Type,        // `A<T>` inside a type
    ImportType,  // `import('m').A<T>`: TypeScript's checker passes over `<>` and `<A,>` there
    Code,        // outside a type: in an async function `await` ends the list
    Expression,  // `f<T>(x)`, `a < b`: read as type arguments only when they fit
  };
  TSTypeParameterInstantiation* parse_type_arguments_list(TypeArgumentsIn place);
  TSLiteralType* parse_literal_type();
  bool member_modifier_applies();
  bool accessor_word_applies();
  TSIndexSignature* try_parse_index_signature(uint32_t start_offset, bool readonly, bool is_static);
  void parse_type_member_terminator();
  TSInterfaceBody* parse_interface_body();

  Statement* try_parse_ts_declaration(uint32_t start_offset, bool is_declare);
  Statement* parse_ts_declare_statement();
  bool at_declare_class();
  void check_declare_context();
  Statement* parse_decorated_declare_class(uint32_t start_offset, ArenaVector<Decorator*> decorators, bool is_override);
  void eat_class_override(bool* is_override);
  Statement* parse_interface_declaration(uint32_t start_offset, bool is_declare);
  Statement* parse_type_alias_declaration(uint32_t start_offset, bool is_declare);
  Statement* parse_enum_declaration(uint32_t start_offset, bool is_const, bool is_declare);
  Statement* parse_module_declaration(uint32_t start_offset, bool is_declare);
  Statement* parse_ambient_module_body(TSModuleDeclaration* declaration);
  TSModuleDeclaration* parse_namespace_body_chain(uint32_t start_offset, bool is_declare, TSModuleDeclarationKind kind);
  Statement* parse_import_equals(uint32_t start_offset, BindingIdentifier* id, ImportOrExportKind kind, bool is_export);
  void parse_module_block_items(TSModuleBlock* block);
  // `abstract class ...`: a declaration with `options` for the rest.
  bool at_abstract_class();
  Statement* parse_abstract_class(uint32_t start_offset, ArenaVector<Decorator*> decorators, ClassOptions options);
  bool at_ts_declaration_start();
  Expression* parse_ts_type_assertion();

  // Private names: each class body declares some and may use names of the
  // enclosing classes; uses are resolved when the body ends.
  // A method signature is a TypeScript overload (a method without body).
  enum class PrivateMember : uint8_t { Field, Method, MethodSignature, Getter, Setter };
  struct PrivateNameScope {
    struct Declared {
      uint32_t open_id;   // the name's id in open_private_names_
      uint8_t accessors;  // 1 getter, 2 setter, 3 anything else
      bool is_static;
      bool is_method;        // a method or method signature
      bool signatures_only;  // every declaration so far was a method signature
    };
    // One entry per distinct name, at the name's id in `names`: declaring
    // and resolving cost one hash lookup each.
    NameTable names;
    std::vector<Declared> declared;
    std::vector<PrivateIdentifier*> unresolved;
  };
  // Uses of private names that wait on another use of the same name from
  // the same class (follower, representative); see close_private_name_scope.
  std::vector<std::pair<PrivateIdentifier*, PrivateIdentifier*>> private_name_followers_;
  // How many of the class bodies still open declare each name so far: a use
  // left unresolved by an inner class is resolved on the spot when one does.
  NameTable open_private_names_;
  std::vector<uint32_t> open_private_name_counts_;
  void declare_private_name(PrivateIdentifier* name, PrivateMember member, bool is_static);
  void reference_private_name(PrivateIdentifier* name);
  void close_private_name_scope();

  // ---- State ----------------------------------------------------------------
  Arena& arena_;
  std::string_view source_;
  SourceType source_type_;
  ParseResult& result_;
  Lexer lexer_;
  // Read once: the guard of every production compares against it inline.
  uintptr_t stack_limit_ = StackGuard::parser_limit();
  // Set by too_deep(): the parse stopped at the nesting limit, not on a
  // syntax error.
  bool stopped_too_deep_ = false;
  // Set once a JSDoc `!` or `?` in a type is reported: the module is in
  // error then, and no more such reports are made, so that a run of them
  // cannot reach the error cap inside a speculation, which would end it as
  // failed (`f<T!!!...>(x)` would read as comparisons).
  bool jsdoc_type_mark_reported_ = false;
  Token token_;
  uint32_t previous_end_ = 0;
  Context context_;
  JumpTargets jump_targets_;
  NameTable label_ids_;
  std::vector<Node*> scratch_;
  // The left operands parse_binary_expression holds while it reads their
  // right-hand sides: one stack for all its nested calls, so an expression
  // allocates nothing.
  struct PendingOperand {
    Expression* left;
    BinaryInfo info;
    uint32_t start;
  };
  std::vector<PendingOperand> pending_operands_;
  // Errors of the object-literal cover grammar that a destructuring
  // assignment would excuse: `{ a = 1 }` and a repeated `__proto__: x`. They
  // are reported when the enclosing statement ends unless the literal became
  // a pattern first.
  struct CoverError {
    Span span;
    bool duplicate_proto;
  };
  std::vector<CoverError> pending_cover_errors_;
  // Object and array literals where a spread was followed by a comma, which
  // makes them invalid as patterns.
  OffsetSet spread_followed_by_comma_;
  // Offsets where an arrow function reading failed: never tried twice, so
  // speculation stays linear.
  OffsetSet failed_arrow_starts_;
  // The `(` that paren_may_open_arrow_head has scanned past, and those of
  // them whose `)` may be followed by an arrow (or a return type); its stack
  // of open brackets, kept for its buffer.
  OffsetSet scanned_parens_;
  OffsetSet parens_maybe_before_arrow_;
  enum class ScanContext : uint8_t {
    Paren,
    Bracket,
    Brace,
    Template,  // code inside `(`, `[`, `{`, `${`
    JsxBrace,  // code inside a JSX `{...}`
    JsxTag,
    JsxClosingTag,
    JsxChildren,
  };
  struct ScanOpen {
    ScanContext context;
    uint32_t start;
    bool statement_head = false;  // the parentheses of `if (...)` and the like
    bool object_literal = false;  // a `{` where an operand starts
    uint32_t angles = 0;          // TypeScript: the `<` met here that a `>` may close
  };
  std::vector<ScanOpen> paren_scan_stack_;
  std::vector<PrivateNameScope> private_scopes_;
  // Offsets of `<` where a type argument list failed to parse.
  OffsetSet failed_type_argument_starts_;
  // Cleared for the true branch of `a ? b : c`, where `(x): T => y` is an
  // arrow with a return type only if a `:` follows it (as TypeScript reads it).
  bool arrow_return_type_allowed_ = true;
  // How many of those speculative arrow bodies are being read now.
  int speculative_arrow_bodies_ = 0;
  static constexpr int kMaxSpeculativeArrowBodies = 4;
};

// TypeScript's parameter properties: `constructor(private readonly x: T)`.
constexpr bool is_parameter_modifier(TokenKind kind) {
  return kind == TokenKind::Public || kind == TokenKind::Private || kind == TokenKind::Protected ||
         kind == TokenKind::Readonly || kind == TokenKind::Override;
}

// What TypeScript allows as the value of a constant in ambient code (a
// `declare const` or a readonly field): a literal, or what may name an enum
// member (`E.A`, `E['a']`). ts_declarations.cpp.
bool is_ambient_constant_value(Expression* value);

// Modifiers read in front of a class member or parameter.
struct MemberModifiers {
  Accessibility accessibility = Accessibility::None;
  bool is_static = false;
  bool is_abstract = false;
  bool is_readonly = false;
  bool is_override = false;
  bool is_declare = false;
  bool is_accessor = false;
  bool is_async = false;
};

}  // namespace rsc::js
