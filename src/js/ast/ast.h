#pragma once
// The syntax tree: ESTree-shaped nodes for JavaScript, JSX and TypeScript.
//
// Every node lives in an Arena and starts with { kind, span }. Child slots are
// plain pointers and ArenaVectors, mutable so a rewrite can replace a child in
// place; a slot that may be empty says so with `_or_null`. Names and values are
// string_views into the source text, or into the arena when escapes had to be
// decoded. Literals keep their raw text, which is what the printer prints.
//
// Slot types name the category a child belongs to (Expression, Statement,
// Pattern, TSType); they are all Node, checked with node->is<T>() and
// node->as<T>(). Where a slot holds one of several categories it is a Node*.

#include <cassert>
#include <cstdint>
#include <string_view>

#include "js/arena.h"
#include "js/ast/operators.h"
#include "js/ast/span.h"
#include "js/source_type.h"

namespace rsc::js {

enum class Kind : uint8_t {
#define RSC_NODE(category, kind) kind,
#include "js/ast/kinds.def"
#undef RSC_NODE
};

enum class Category : uint8_t { Expression, Statement, ModuleDeclaration, TSDeclaration, Pattern, JSX, TSType, Other };

const char* kind_name(Kind kind);

namespace detail {
inline constexpr Category kKindCategories[] = {
#define RSC_NODE(category, kind) Category::category,
#include "js/ast/kinds.def"
#undef RSC_NODE
};
}  // namespace detail

constexpr Category category_of(Kind kind) { return detail::kKindCategories[static_cast<size_t>(kind)]; }
constexpr bool is_expression(Kind kind) { return category_of(kind) == Category::Expression; }
// Anything that can stand in a statement list: statements, module items and
// TypeScript declarations.
constexpr bool is_statement(Kind kind) {
  return kind >= Kind::BlockStatement && kind <= Kind::TSNamespaceExportDeclaration;
}
constexpr bool is_pattern(Kind kind) { return category_of(kind) == Category::Pattern; }
constexpr bool is_jsx(Kind kind) { return category_of(kind) == Category::JSX; }
constexpr bool is_ts_type(Kind kind) { return category_of(kind) == Category::TSType; }

// The value of every scope_id before the scope analysis fills it in.
inline constexpr uint32_t kNoScope = UINT32_MAX;

struct Node {
  Kind kind;
  Span span;

  template <class T>
  bool is() const {
    return T::matches(kind);
  }
  template <class T>
  T* as() {
    assert(is<T>());
    return static_cast<T*>(this);
  }
  template <class T>
  const T* as() const {
    assert(is<T>());
    return static_cast<const T*>(this);
  }
  template <class T>
  T* try_as() {
    return is<T>() ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* try_as() const {
    return is<T>() ? static_cast<const T*>(this) : nullptr;
  }
};

// Category names used for slot types; see the comment at the top.
using Expression = Node;
using Statement = Node;
using Pattern = Node;
using TSType = Node;

#define RSC_KIND(name)                      \
  static constexpr Kind kKind = Kind::name; \
  static constexpr bool matches(Kind kind) { return kind == kKind; }

// Allocates a node of type T in the arena with its kind set and every slot
// empty.
template <class T>
T* new_node(Arena& arena, Span span) {
  T* node = arena.make<T>();
  node->kind = T::kKind;
  node->span = span;
  if constexpr (requires { node->scope_id; }) node->scope_id = kNoScope;
  return node;
}

struct TSTypeAnnotation;
struct TSTypeParameterDeclaration;
struct TSTypeParameterInstantiation;
struct TSThisParameter;
struct TemplateLiteral;
struct FunctionBody;
struct ClassBody;
struct Decorator;
struct FormalParameter;
struct BindingIdentifier;
struct IdentifierName;
struct StringLiteral;
struct TSInterfaceBody;
struct TSClassImplements;
struct TSInterfaceHeritage;
struct TSEnumMember;
struct JSXOpeningElement;
struct JSXClosingElement;
struct JSXOpeningFragment;
struct JSXClosingFragment;
struct PrivateIdentifier;
struct LabelIdentifier;
struct TSTypeParameter;

// ---------------------------------------------------------------------------
// Names and literals

struct IdentifierReference : Node {
  RSC_KIND(IdentifierReference)
  std::string_view name;
};

// A name that declares a binding; in a TypeScript parameter or variable it
// carries the annotation and the `?`.
struct BindingIdentifier : Node {
  RSC_KIND(BindingIdentifier)
  std::string_view name;
  TSTypeAnnotation* type_annotation_or_null;
  bool optional;
};

// A property name or other name that is neither a reference nor a binding.
struct IdentifierName : Node {
  RSC_KIND(IdentifierName)
  std::string_view name;
};

struct LabelIdentifier : Node {
  RSC_KIND(LabelIdentifier)
  std::string_view name;
};

// `#name`; `name` is without the `#`.
struct PrivateIdentifier : Node {
  RSC_KIND(PrivateIdentifier)
  std::string_view name;
};

struct ThisExpression : Node {
  RSC_KIND(ThisExpression)
};

struct Super : Node {
  RSC_KIND(Super)
};

struct StringLiteral : Node {
  RSC_KIND(StringLiteral)
  std::string_view value;  // decoded
  std::string_view raw;    // with its quotes; empty for generated nodes
};

struct NumericLiteral : Node {
  RSC_KIND(NumericLiteral)
  double value;
  std::string_view raw;
};

struct BigIntLiteral : Node {
  RSC_KIND(BigIntLiteral)
  std::string_view raw;  // with the trailing `n`
};

struct BooleanLiteral : Node {
  RSC_KIND(BooleanLiteral)
  bool value;
};

struct NullLiteral : Node {
  RSC_KIND(NullLiteral)
};

struct RegExpLiteral : Node {
  RSC_KIND(RegExpLiteral)
  std::string_view pattern;
  std::string_view flags;
  std::string_view raw;
};

// One chunk of a template between `${ }` parts. `cooked` is absent (has_cooked
// false) when a tagged template holds an invalid escape.
struct TemplateElement : Node {
  RSC_KIND(TemplateElement)
  std::string_view raw;
  std::string_view cooked;
  bool has_cooked;
  bool tail;
};

struct TemplateLiteral : Node {
  RSC_KIND(TemplateLiteral)
  ArenaVector<TemplateElement*> quasis;
  ArenaVector<Expression*> expressions;
};

struct TaggedTemplateExpression : Node {
  RSC_KIND(TaggedTemplateExpression)
  Expression* tag;
  TSTypeParameterInstantiation* type_arguments_or_null;
  TemplateLiteral* quasi;
};

// ---------------------------------------------------------------------------
// Expressions

// A hole in an array literal or array pattern: `[a, , b]`.
struct Elision : Node {
  RSC_KIND(Elision)
};

struct SpreadElement : Node {
  RSC_KIND(SpreadElement)
  Expression* argument;
};

struct ArrayExpression : Node {
  RSC_KIND(ArrayExpression)
  ArenaVector<Node*> elements;  // Expression, SpreadElement or Elision
};

// A property of an object literal. `key` is an IdentifierName, StringLiteral,
// NumericLiteral or BigIntLiteral, or any expression when `computed`.
struct ObjectProperty : Node {
  RSC_KIND(ObjectProperty)
  PropertyKind property_kind;
  Node* key;
  Expression* value;  // a FunctionExpression for methods and accessors
  bool method;
  bool shorthand;
  bool computed;
};

struct ObjectExpression : Node {
  RSC_KIND(ObjectExpression)
  ArenaVector<Node*> properties;  // ObjectProperty or SpreadElement
};

struct CallExpression : Node {
  RSC_KIND(CallExpression)
  Expression* callee;
  TSTypeParameterInstantiation* type_arguments_or_null;
  ArenaVector<Node*> arguments;  // Expression or SpreadElement
  bool optional;                 // `f?.()`
};

struct NewExpression : Node {
  RSC_KIND(NewExpression)
  Expression* callee;
  TSTypeParameterInstantiation* type_arguments_or_null;
  ArenaVector<Node*> arguments;
};

struct StaticMemberExpression : Node {
  RSC_KIND(StaticMemberExpression)
  Expression* object;
  IdentifierName* property;
  bool optional;  // `a?.b`
};

struct ComputedMemberExpression : Node {
  RSC_KIND(ComputedMemberExpression)
  Expression* object;
  Expression* expression;
  bool optional;
};

struct PrivateFieldExpression : Node {
  RSC_KIND(PrivateFieldExpression)
  Expression* object;
  PrivateIdentifier* field;
  bool optional;
};

// The whole of an optional chain `a?.b.c()`.
struct ChainExpression : Node {
  RSC_KIND(ChainExpression)
  Expression* expression;
};

struct UnaryExpression : Node {
  RSC_KIND(UnaryExpression)
  UnaryOperator operator_;
  Expression* argument;
};

struct UpdateExpression : Node {
  RSC_KIND(UpdateExpression)
  UpdateOperator operator_;
  bool prefix;
  Expression* argument;
};

struct BinaryExpression : Node {
  RSC_KIND(BinaryExpression)
  Expression* left;
  BinaryOperator operator_;
  Expression* right;
};

// `#field in object`.
struct PrivateInExpression : Node {
  RSC_KIND(PrivateInExpression)
  PrivateIdentifier* left;
  Expression* right;
};

struct LogicalExpression : Node {
  RSC_KIND(LogicalExpression)
  Expression* left;
  LogicalOperator operator_;
  Expression* right;
};

struct ConditionalExpression : Node {
  RSC_KIND(ConditionalExpression)
  Expression* test;
  Expression* consequent;
  Expression* alternate;
};

// `left` is an IdentifierReference, a member expression, a TypeScript
// expression wrapper around one, or (for `=` only) an ObjectPattern or
// ArrayPattern with reference leaves.
struct AssignmentExpression : Node {
  RSC_KIND(AssignmentExpression)
  AssignmentOperator operator_;
  Node* left;
  Expression* right;
};

struct SequenceExpression : Node {
  RSC_KIND(SequenceExpression)
  ArenaVector<Expression*> expressions;
};

struct ParenthesizedExpression : Node {
  RSC_KIND(ParenthesizedExpression)
  Expression* expression;
};

struct AwaitExpression : Node {
  RSC_KIND(AwaitExpression)
  Expression* argument;
};

struct YieldExpression : Node {
  RSC_KIND(YieldExpression)
  bool delegate;
  Expression* argument_or_null;
};

// `new.target` and `import.meta`.
struct MetaProperty : Node {
  RSC_KIND(MetaProperty)
  IdentifierName* meta;
  IdentifierName* property;
};

// `import(source, options)`, `import.source(x)`, `import.defer(x)`.
struct ImportExpression : Node {
  RSC_KIND(ImportExpression)
  Expression* source;
  Expression* options_or_null;
  ImportPhase phase;
};

// ---------------------------------------------------------------------------
// Functions and classes

struct Decorator : Node {
  RSC_KIND(Decorator)
  Expression* expression;
};

// One parameter. TypeScript parameter properties (`constructor(private x)`)
// carry their modifiers here; a rest parameter's pattern is a RestElement.
struct FormalParameter : Node {
  RSC_KIND(FormalParameter)
  ArenaVector<Decorator*> decorators;
  Pattern* pattern;
  Accessibility accessibility;
  bool readonly;
  bool override;
};

// TypeScript's `this: T` first parameter.
struct TSThisParameter : Node {
  RSC_KIND(TSThisParameter)
  TSTypeAnnotation* type_annotation_or_null;
};

struct Directive : Node {
  RSC_KIND(Directive)
  StringLiteral* expression;   // decoded value and raw text
  std::string_view directive;  // raw text without the quotes
};

struct FunctionBody : Node {
  RSC_KIND(FunctionBody)
  ArenaVector<Directive*> directives;
  ArenaVector<Statement*> statements;
};

// The layout shared by FunctionDeclaration, FunctionExpression,
// TSDeclareFunction (an overload or ambient function without a body) and
// TSEmptyBodyFunctionExpression (the value of a bodiless method).
// A method's function starts at its parameter list.
struct Function : Node {
  static constexpr bool matches(Kind kind) {
    return kind == Kind::FunctionDeclaration || kind == Kind::FunctionExpression || kind == Kind::TSDeclareFunction ||
           kind == Kind::TSEmptyBodyFunctionExpression;
  }
  BindingIdentifier* id_or_null;
  bool generator;
  bool async;
  bool declare;
  TSTypeParameterDeclaration* type_parameters_or_null;
  TSThisParameter* this_param_or_null;
  ArenaVector<FormalParameter*> params;
  TSTypeAnnotation* return_type_or_null;
  FunctionBody* body_or_null;  // null only for the two TypeScript kinds
  uint32_t scope_id;
};

struct FunctionDeclaration : Function {
  RSC_KIND(FunctionDeclaration)
};
struct FunctionExpression : Function {
  RSC_KIND(FunctionExpression)
};
struct TSDeclareFunction : Function {
  RSC_KIND(TSDeclareFunction)
};
struct TSEmptyBodyFunctionExpression : Function {
  RSC_KIND(TSEmptyBodyFunctionExpression)
};

struct ArrowFunctionExpression : Node {
  RSC_KIND(ArrowFunctionExpression)
  bool async;
  bool expression;  // body is a single expression (FunctionBody holds it in
                    // one ExpressionStatement)
  TSTypeParameterDeclaration* type_parameters_or_null;
  ArenaVector<FormalParameter*> params;
  TSTypeAnnotation* return_type_or_null;
  FunctionBody* body;
  uint32_t scope_id;
};

// The layout shared by ClassDeclaration and ClassExpression.
struct Class : Node {
  static constexpr bool matches(Kind kind) { return kind == Kind::ClassDeclaration || kind == Kind::ClassExpression; }
  ArenaVector<Decorator*> decorators;
  BindingIdentifier* id_or_null;
  TSTypeParameterDeclaration* type_parameters_or_null;
  Expression* super_class_or_null;
  TSTypeParameterInstantiation* super_type_arguments_or_null;
  ArenaVector<TSClassImplements*> implements;
  ClassBody* body;
  bool abstract;
  bool declare;
  uint32_t scope_id;
};

struct ClassDeclaration : Class {
  RSC_KIND(ClassDeclaration)
};
struct ClassExpression : Class {
  RSC_KIND(ClassExpression)
};

struct ClassBody : Node {
  RSC_KIND(ClassBody)
  // MethodDefinition, PropertyDefinition, AccessorProperty, StaticBlock,
  // TSIndexSignature
  ArenaVector<Node*> body;
};

// Keys of class members: IdentifierName, PrivateIdentifier, StringLiteral,
// NumericLiteral, BigIntLiteral, or any expression when `computed`.
struct MethodDefinition : Node {
  RSC_KIND(MethodDefinition)
  ArenaVector<Decorator*> decorators;
  Node* key;
  Function* value;  // FunctionExpression or TSEmptyBodyFunctionExpression
  MethodDefinitionKind method_kind;
  bool computed;
  bool static_;
  bool override;
  bool optional;
  bool abstract;
  Accessibility accessibility;
};

struct PropertyDefinition : Node {
  RSC_KIND(PropertyDefinition)
  ArenaVector<Decorator*> decorators;
  Node* key;
  Expression* value_or_null;
  TSTypeAnnotation* type_annotation_or_null;
  bool computed;
  bool static_;
  bool declare;
  bool override;
  bool optional;
  bool definite;
  bool readonly;
  bool abstract;
  Accessibility accessibility;
};

// `accessor x = 1;`
struct AccessorProperty : Node {
  RSC_KIND(AccessorProperty)
  ArenaVector<Decorator*> decorators;
  Node* key;
  Expression* value_or_null;
  TSTypeAnnotation* type_annotation_or_null;
  bool computed;
  bool static_;
  bool override;
  bool definite;
  bool abstract;
  Accessibility accessibility;
};

struct StaticBlock : Node {
  RSC_KIND(StaticBlock)
  ArenaVector<Statement*> body;
  uint32_t scope_id;
};

// ---------------------------------------------------------------------------
// Patterns

// In a binding pattern the value is a Pattern; in a destructuring assignment
// its leaves are references. `{ a = 1 }` is shorthand with an
// AssignmentPattern value.
struct BindingProperty : Node {
  RSC_KIND(BindingProperty)
  Node* key;
  Node* value;
  bool shorthand;
  bool computed;
};

struct ObjectPattern : Node {
  RSC_KIND(ObjectPattern)
  ArenaVector<Node*> properties;  // BindingProperty or RestElement
  TSTypeAnnotation* type_annotation_or_null;
  bool optional;
};

struct ArrayPattern : Node {
  RSC_KIND(ArrayPattern)
  ArenaVector<Node*> elements;  // Pattern (or reference), RestElement, Elision
  TSTypeAnnotation* type_annotation_or_null;
  bool optional;
};

struct AssignmentPattern : Node {
  RSC_KIND(AssignmentPattern)
  Node* left;
  Expression* right;
};

struct RestElement : Node {
  RSC_KIND(RestElement)
  Node* argument;
  TSTypeAnnotation* type_annotation_or_null;
  bool optional;
};

// ---------------------------------------------------------------------------
// Statements

struct Hashbang : Node {
  RSC_KIND(Hashbang)
  std::string_view value;  // the text after `#!`
};

struct Program : Node {
  RSC_KIND(Program)
  SourceType source_type;
  Hashbang* hashbang_or_null;
  ArenaVector<Directive*> directives;
  ArenaVector<Statement*> body;
  uint32_t scope_id;
};

struct BlockStatement : Node {
  RSC_KIND(BlockStatement)
  ArenaVector<Statement*> body;
  uint32_t scope_id;
};

struct EmptyStatement : Node {
  RSC_KIND(EmptyStatement)
};

struct ExpressionStatement : Node {
  RSC_KIND(ExpressionStatement)
  Expression* expression;
};

struct IfStatement : Node {
  RSC_KIND(IfStatement)
  Expression* test;
  Statement* consequent;
  Statement* alternate_or_null;
};

struct ForStatement : Node {
  RSC_KIND(ForStatement)
  Node* init_or_null;  // VariableDeclaration or Expression
  Expression* test_or_null;
  Expression* update_or_null;
  Statement* body;
  uint32_t scope_id;
};

// `left` is a VariableDeclaration or an assignment target.
struct ForInStatement : Node {
  RSC_KIND(ForInStatement)
  Node* left;
  Expression* right;
  Statement* body;
  uint32_t scope_id;
};

struct ForOfStatement : Node {
  RSC_KIND(ForOfStatement)
  bool await;
  Node* left;
  Expression* right;
  Statement* body;
  uint32_t scope_id;
};

struct WhileStatement : Node {
  RSC_KIND(WhileStatement)
  Expression* test;
  Statement* body;
};

struct DoWhileStatement : Node {
  RSC_KIND(DoWhileStatement)
  Statement* body;
  Expression* test;
};

struct ContinueStatement : Node {
  RSC_KIND(ContinueStatement)
  LabelIdentifier* label_or_null;
};

struct BreakStatement : Node {
  RSC_KIND(BreakStatement)
  LabelIdentifier* label_or_null;
};

struct ReturnStatement : Node {
  RSC_KIND(ReturnStatement)
  Expression* argument_or_null;
};

struct WithStatement : Node {
  RSC_KIND(WithStatement)
  Expression* object;
  Statement* body;
};

struct SwitchCase : Node {
  RSC_KIND(SwitchCase)
  Expression* test_or_null;  // null for `default:`
  ArenaVector<Statement*> consequent;
};

struct SwitchStatement : Node {
  RSC_KIND(SwitchStatement)
  Expression* discriminant;
  ArenaVector<SwitchCase*> cases;
  uint32_t scope_id;
};

struct LabeledStatement : Node {
  RSC_KIND(LabeledStatement)
  LabelIdentifier* label;
  Statement* body;
};

struct ThrowStatement : Node {
  RSC_KIND(ThrowStatement)
  Expression* argument;
};

struct CatchClause : Node {
  RSC_KIND(CatchClause)
  Pattern* param_or_null;
  BlockStatement* body;
  uint32_t scope_id;
};

struct TryStatement : Node {
  RSC_KIND(TryStatement)
  BlockStatement* block;
  CatchClause* handler_or_null;
  BlockStatement* finalizer_or_null;
};

struct DebuggerStatement : Node {
  RSC_KIND(DebuggerStatement)
};

struct VariableDeclarator : Node {
  RSC_KIND(VariableDeclarator)
  Pattern* id;
  Expression* init_or_null;
  bool definite;  // TypeScript `let x!: T`
};

struct VariableDeclaration : Node {
  RSC_KIND(VariableDeclaration)
  VariableDeclarationKind declaration_kind;
  ArenaVector<VariableDeclarator*> declarations;
  bool declare;
};

// ---------------------------------------------------------------------------
// Modules

// Export and import names are IdentifierName or StringLiteral; the local of
// `export { a }` without `from` is an IdentifierReference.
struct ImportSpecifier : Node {
  RSC_KIND(ImportSpecifier)
  Node* imported;
  BindingIdentifier* local;
  ImportOrExportKind import_kind;
};

struct ImportDefaultSpecifier : Node {
  RSC_KIND(ImportDefaultSpecifier)
  BindingIdentifier* local;
};

struct ImportNamespaceSpecifier : Node {
  RSC_KIND(ImportNamespaceSpecifier)
  BindingIdentifier* local;
};

// `type: 'json'` in `with { ... }`; key is an IdentifierName or StringLiteral.
struct ImportAttribute : Node {
  RSC_KIND(ImportAttribute)
  Node* key;
  StringLiteral* value;
};

struct ImportDeclaration : Node {
  RSC_KIND(ImportDeclaration)
  // ImportSpecifier, ImportDefaultSpecifier, ImportNamespaceSpecifier
  ArenaVector<Node*> specifiers;
  // False for `import 'x'`, true for `import {} from 'x'` and every form with
  // bindings.
  bool has_bindings_clause;
  StringLiteral* source;
  ArenaVector<ImportAttribute*> attributes;
  bool has_with_clause;  // `with {}` written, even if empty
  ImportPhase phase;
  ImportOrExportKind import_kind;
};

struct ExportSpecifier : Node {
  RSC_KIND(ExportSpecifier)
  Node* local;
  Node* exported;
  ImportOrExportKind export_kind;
};

struct ExportNamedDeclaration : Node {
  RSC_KIND(ExportNamedDeclaration)
  Statement* declaration_or_null;
  ArenaVector<ExportSpecifier*> specifiers;
  StringLiteral* source_or_null;
  ArenaVector<ImportAttribute*> attributes;
  bool has_with_clause;
  ImportOrExportKind export_kind;
};

// `declaration` is a FunctionDeclaration or ClassDeclaration (possibly
// without a name), a TSInterfaceDeclaration, or an expression.
struct ExportDefaultDeclaration : Node {
  RSC_KIND(ExportDefaultDeclaration)
  Node* declaration;
};

struct ExportAllDeclaration : Node {
  RSC_KIND(ExportAllDeclaration)
  Node* exported_or_null;  // `export * as name from`
  StringLiteral* source;
  ArenaVector<ImportAttribute*> attributes;
  bool has_with_clause;
  ImportOrExportKind export_kind;
};

// ---------------------------------------------------------------------------
// JSX

// Element names: JSXIdentifier for intrinsic names (`div`), IdentifierReference
// for names that refer to a binding (`Foo`, the root of `foo.bar`),
// ThisExpression for `this`, JSXNamespacedName, JSXMemberExpression.
struct JSXIdentifier : Node {
  RSC_KIND(JSXIdentifier)
  std::string_view name;
};

struct JSXNamespacedName : Node {
  RSC_KIND(JSXNamespacedName)
  JSXIdentifier* namespace_;
  JSXIdentifier* name;
};

struct JSXMemberExpression : Node {
  RSC_KIND(JSXMemberExpression)
  Node* object;  // IdentifierReference, ThisExpression or JSXMemberExpression
  JSXIdentifier* property;
};

struct JSXEmptyExpression : Node {
  RSC_KIND(JSXEmptyExpression)
};

struct JSXExpressionContainer : Node {
  RSC_KIND(JSXExpressionContainer)
  Node* expression;  // Expression or JSXEmptyExpression
};

struct JSXAttribute : Node {
  RSC_KIND(JSXAttribute)
  Node* name;  // JSXIdentifier or JSXNamespacedName
  // StringLiteral, JSXExpressionContainer, JSXElement or JSXFragment
  Node* value_or_null;
};

struct JSXSpreadAttribute : Node {
  RSC_KIND(JSXSpreadAttribute)
  Expression* argument;
};

struct JSXOpeningElement : Node {
  RSC_KIND(JSXOpeningElement)
  Node* name;
  TSTypeParameterInstantiation* type_arguments_or_null;
  ArenaVector<Node*> attributes;  // JSXAttribute or JSXSpreadAttribute
  bool self_closing;
};

struct JSXClosingElement : Node {
  RSC_KIND(JSXClosingElement)
  Node* name;
};

struct JSXOpeningFragment : Node {
  RSC_KIND(JSXOpeningFragment)
};

struct JSXClosingFragment : Node {
  RSC_KIND(JSXClosingFragment)
};

struct JSXText : Node {
  RSC_KIND(JSXText)
  std::string_view value;  // entities decoded
  std::string_view raw;
};

struct JSXSpreadChild : Node {
  RSC_KIND(JSXSpreadChild)
  Expression* expression;
};

// Children: JSXText, JSXExpressionContainer, JSXSpreadChild, JSXElement,
// JSXFragment.
struct JSXElement : Node {
  RSC_KIND(JSXElement)
  JSXOpeningElement* opening_element;
  ArenaVector<Node*> children;
  JSXClosingElement* closing_element_or_null;
};

struct JSXFragment : Node {
  RSC_KIND(JSXFragment)
  JSXOpeningFragment* opening_fragment;
  ArenaVector<Node*> children;
  JSXClosingFragment* closing_fragment;
};

// ---------------------------------------------------------------------------
// TypeScript: annotations, parameters, expression forms

struct TSTypeAnnotation : Node {
  RSC_KIND(TSTypeAnnotation)
  TSType* type_annotation;  // the span starts at the `:` (or `=>` of a
                            // function type)
};

struct TSTypeParameter : Node {
  RSC_KIND(TSTypeParameter)
  BindingIdentifier* name;
  TSType* constraint_or_null;
  TSType* default_or_null;
  bool in;
  bool out;
  bool const_;
};

struct TSTypeParameterDeclaration : Node {
  RSC_KIND(TSTypeParameterDeclaration)
  ArenaVector<TSTypeParameter*> params;
};

struct TSTypeParameterInstantiation : Node {
  RSC_KIND(TSTypeParameterInstantiation)
  ArenaVector<TSType*> params;
};

struct TSAsExpression : Node {
  RSC_KIND(TSAsExpression)
  Expression* expression;
  TSType* type_annotation;
};

struct TSSatisfiesExpression : Node {
  RSC_KIND(TSSatisfiesExpression)
  Expression* expression;
  TSType* type_annotation;
};

// `<T>x`
struct TSTypeAssertion : Node {
  RSC_KIND(TSTypeAssertion)
  TSType* type_annotation;
  Expression* expression;
};

struct TSNonNullExpression : Node {
  RSC_KIND(TSNonNullExpression)
  Expression* expression;
};

// `f<T>` without a call.
struct TSInstantiationExpression : Node {
  RSC_KIND(TSInstantiationExpression)
  Expression* expression;
  TSTypeParameterInstantiation* type_arguments;
};

// `A.B.C` in types and `import x = A.B`; left is an IdentifierReference or
// TSQualifiedName (or TSThisType / TSImportType inside type queries).
struct TSQualifiedName : Node {
  RSC_KIND(TSQualifiedName)
  Node* left;
  IdentifierName* right;
};

// ---------------------------------------------------------------------------
// TypeScript types

#define RSC_TS_KEYWORD_TYPE(name) \
  struct name : Node {            \
    RSC_KIND(name)                \
  };
RSC_TS_KEYWORD_TYPE(TSAnyKeyword)
RSC_TS_KEYWORD_TYPE(TSUnknownKeyword)
RSC_TS_KEYWORD_TYPE(TSNumberKeyword)
RSC_TS_KEYWORD_TYPE(TSObjectKeyword)
RSC_TS_KEYWORD_TYPE(TSBooleanKeyword)
RSC_TS_KEYWORD_TYPE(TSBigIntKeyword)
RSC_TS_KEYWORD_TYPE(TSStringKeyword)
RSC_TS_KEYWORD_TYPE(TSSymbolKeyword)
RSC_TS_KEYWORD_TYPE(TSVoidKeyword)
RSC_TS_KEYWORD_TYPE(TSUndefinedKeyword)
RSC_TS_KEYWORD_TYPE(TSNullKeyword)
RSC_TS_KEYWORD_TYPE(TSNeverKeyword)
RSC_TS_KEYWORD_TYPE(TSIntrinsicKeyword)
RSC_TS_KEYWORD_TYPE(TSThisType)
#undef RSC_TS_KEYWORD_TYPE

struct TSTypeReference : Node {
  RSC_KIND(TSTypeReference)
  Node* type_name;  // IdentifierReference or TSQualifiedName
  TSTypeParameterInstantiation* type_arguments_or_null;
};

struct TSUnionType : Node {
  RSC_KIND(TSUnionType)
  ArenaVector<TSType*> types;
};

struct TSIntersectionType : Node {
  RSC_KIND(TSIntersectionType)
  ArenaVector<TSType*> types;
};

struct TSArrayType : Node {
  RSC_KIND(TSArrayType)
  TSType* element_type;
};

struct TSTupleType : Node {
  RSC_KIND(TSTupleType)
  ArenaVector<TSType*> element_types;
};

// `[name?: T]`
struct TSNamedTupleMember : Node {
  RSC_KIND(TSNamedTupleMember)
  IdentifierName* label;
  TSType* element_type;
  bool optional;
};

struct TSOptionalType : Node {
  RSC_KIND(TSOptionalType)
  TSType* type_annotation;
};

struct TSRestType : Node {
  RSC_KIND(TSRestType)
  TSType* type_annotation;
};

struct TSFunctionType : Node {
  RSC_KIND(TSFunctionType)
  TSTypeParameterDeclaration* type_parameters_or_null;
  TSThisParameter* this_param_or_null;
  ArenaVector<FormalParameter*> params;
  TSTypeAnnotation* return_type;
  uint32_t scope_id;
};

struct TSConstructorType : Node {
  RSC_KIND(TSConstructorType)
  bool abstract;
  TSTypeParameterDeclaration* type_parameters_or_null;
  ArenaVector<FormalParameter*> params;
  TSTypeAnnotation* return_type;
  uint32_t scope_id;
};

// `{ a: T; m(): U }`; members are TypeScript signatures.
struct TSTypeLiteral : Node {
  RSC_KIND(TSTypeLiteral)
  ArenaVector<Node*> members;
};

// `{ readonly [K in T as N]?: V }`
struct TSMappedType : Node {
  RSC_KIND(TSMappedType)
  TSTypeParameter* type_parameter;  // K, with T as its constraint
  TSType* name_type_or_null;
  TSType* type_annotation_or_null;
  TSMappedTypeModifier optional;
  TSMappedTypeModifier readonly;
  uint32_t scope_id;
};

struct TSConditionalType : Node {
  RSC_KIND(TSConditionalType)
  TSType* check_type;
  TSType* extends_type;
  TSType* true_type;
  TSType* false_type;
  uint32_t scope_id;  // holds the `infer` parameters of extends_type
};

struct TSInferType : Node {
  RSC_KIND(TSInferType)
  TSTypeParameter* type_parameter;
};

struct TSIndexedAccessType : Node {
  RSC_KIND(TSIndexedAccessType)
  TSType* object_type;
  TSType* index_type;
};

struct TSTypeOperator : Node {
  RSC_KIND(TSTypeOperator)
  TSTypeOperatorKind operator_;
  TSType* type_annotation;
};

// `typeof x.y<T>`; expr_name is an IdentifierReference, TSQualifiedName or
// TSImportType.
struct TSTypeQuery : Node {
  RSC_KIND(TSTypeQuery)
  Node* expr_name;
  TSTypeParameterInstantiation* type_arguments_or_null;
};

// `import('x', { with: {...} }).A.B<T>`
struct TSImportType : Node {
  RSC_KIND(TSImportType)
  TSType* argument;
  Expression* options_or_null;
  Node* qualifier_or_null;  // IdentifierName or TSQualifiedName
  TSTypeParameterInstantiation* type_arguments_or_null;
};

struct TSTemplateLiteralType : Node {
  RSC_KIND(TSTemplateLiteralType)
  ArenaVector<TemplateElement*> quasis;
  ArenaVector<TSType*> types;
};

// A literal used as a type: StringLiteral, NumericLiteral, BigIntLiteral,
// BooleanLiteral, a UnaryExpression `-1`, or a TemplateLiteral without
// substitutions.
struct TSLiteralType : Node {
  RSC_KIND(TSLiteralType)
  Expression* literal;
};

// `x is T`, `asserts x`, `asserts this is T`.
struct TSTypePredicate : Node {
  RSC_KIND(TSTypePredicate)
  Node* parameter_name;  // IdentifierName or TSThisType
  bool asserts;
  TSTypeAnnotation* type_annotation_or_null;
};

struct TSParenthesizedType : Node {
  RSC_KIND(TSParenthesizedType)
  TSType* type_annotation;
};

// ---------------------------------------------------------------------------
// TypeScript members (of type literals, interfaces and classes)

struct TSPropertySignature : Node {
  RSC_KIND(TSPropertySignature)
  Node* key;
  TSTypeAnnotation* type_annotation_or_null;
  bool computed;
  bool optional;
  bool readonly;
};

struct TSMethodSignature : Node {
  RSC_KIND(TSMethodSignature)
  Node* key;
  TSMethodSignatureKind method_kind;
  bool computed;
  bool optional;
  TSTypeParameterDeclaration* type_parameters_or_null;
  TSThisParameter* this_param_or_null;
  ArenaVector<FormalParameter*> params;
  TSTypeAnnotation* return_type_or_null;
  uint32_t scope_id;
};

struct TSCallSignatureDeclaration : Node {
  RSC_KIND(TSCallSignatureDeclaration)
  TSTypeParameterDeclaration* type_parameters_or_null;
  TSThisParameter* this_param_or_null;
  ArenaVector<FormalParameter*> params;
  TSTypeAnnotation* return_type_or_null;
  uint32_t scope_id;
};

struct TSConstructSignatureDeclaration : Node {
  RSC_KIND(TSConstructSignatureDeclaration)
  TSTypeParameterDeclaration* type_parameters_or_null;
  ArenaVector<FormalParameter*> params;
  TSTypeAnnotation* return_type_or_null;
  uint32_t scope_id;
};

// `[key: string]: T`; each parameter is a BindingIdentifier with its
// annotation.
struct TSIndexSignature : Node {
  RSC_KIND(TSIndexSignature)
  ArenaVector<BindingIdentifier*> parameters;
  TSTypeAnnotation* type_annotation;
  bool readonly;
  bool static_;
};

// ---------------------------------------------------------------------------
// TypeScript declarations

struct TSInterfaceBody : Node {
  RSC_KIND(TSInterfaceBody)
  ArenaVector<Node*> body;  // signatures
};

// One entry of `interface A extends B<T>, C.D`.
struct TSInterfaceHeritage : Node {
  RSC_KIND(TSInterfaceHeritage)
  Expression* expression;
  TSTypeParameterInstantiation* type_arguments_or_null;
};

struct TSClassImplements : Node {
  RSC_KIND(TSClassImplements)
  Node* expression;  // IdentifierReference or TSQualifiedName
  TSTypeParameterInstantiation* type_arguments_or_null;
};

struct TSInterfaceDeclaration : Node {
  RSC_KIND(TSInterfaceDeclaration)
  BindingIdentifier* id;
  TSTypeParameterDeclaration* type_parameters_or_null;
  ArenaVector<TSInterfaceHeritage*> extends;
  TSInterfaceBody* body;
  bool declare;
  uint32_t scope_id;
};

struct TSTypeAliasDeclaration : Node {
  RSC_KIND(TSTypeAliasDeclaration)
  BindingIdentifier* id;
  TSTypeParameterDeclaration* type_parameters_or_null;
  TSType* type_annotation;
  bool declare;
  uint32_t scope_id;
};

struct TSEnumMember : Node {
  RSC_KIND(TSEnumMember)
  Node* id;  // IdentifierName or StringLiteral
  Expression* initializer_or_null;
};

struct TSEnumDeclaration : Node {
  RSC_KIND(TSEnumDeclaration)
  BindingIdentifier* id;
  ArenaVector<TSEnumMember*> members;
  bool const_;
  bool declare;
  uint32_t scope_id;
};

struct TSModuleBlock : Node {
  RSC_KIND(TSModuleBlock)
  ArenaVector<Directive*> directives;
  ArenaVector<Statement*> body;
};

// `namespace a.b.c { }` nests: the body of `a` is the declaration of `b`.
// `declare module 'x';` has no body; `declare global { }` has kind Global.
struct TSModuleDeclaration : Node {
  RSC_KIND(TSModuleDeclaration)
  Node* id;            // BindingIdentifier, StringLiteral, or IdentifierName for global
  Node* body_or_null;  // TSModuleBlock or TSModuleDeclaration
  TSModuleDeclarationKind module_kind;
  bool declare;
  uint32_t scope_id;
};

struct TSExternalModuleReference : Node {
  RSC_KIND(TSExternalModuleReference)
  StringLiteral* expression;
};

// `import x = require('y')`, `import x = A.B`, `export import x = A.B`.
struct TSImportEqualsDeclaration : Node {
  RSC_KIND(TSImportEqualsDeclaration)
  BindingIdentifier* id;
  // IdentifierReference, TSQualifiedName or TSExternalModuleReference
  Node* module_reference;
  ImportOrExportKind import_kind;
  bool is_export;
};

// `export = x;`
struct TSExportAssignment : Node {
  RSC_KIND(TSExportAssignment)
  Expression* expression;
};

// `export as namespace X;`
struct TSNamespaceExportDeclaration : Node {
  RSC_KIND(TSNamespaceExportDeclaration)
  IdentifierName* id;
};

#undef RSC_KIND

}  // namespace rsc::js
