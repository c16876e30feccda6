#pragma once
// The tree walker: one template that every pass over the syntax tree derives
// from (the module scanner, the scope analysis, the rewriter, ...).
//
//   struct CallCounter : Visitor<CallCounter> {
//     int calls = 0;
//     void visit_CallExpression(CallExpression& call) {
//       ++calls;
//       walk_CallExpression(call);  // go on into the children
//     }
//   };
//
// Every kind X has `visit_X(X&)`, which a derived class may hide, and
// `walk_X(X&)`, the default traversal of its children. Dispatch is static
// (CRTP): the walk calls `derived().visit_...`, never a virtual function.
//
// Slot hooks. Children in category slots go through a hook that receives the
// slot itself, so an override can replace the child in place:
//   visit_statement(Statement*&)    every entry of a statement list and every
//                                   statement body; declarations go on to
//   visit_declaration(Statement*&)  variable, function, class and TypeScript
//                                   declarations in statement position and
//                                   inside export statements
//   visit_expression(Expression*&)  every expression
//   visit_pattern(Node*&)           binding patterns and assignment targets
//                                   (their reference leaves go on to
//                                   visit_expression)
//   visit_ts_type(TSType*&)         every TypeScript type
// Slots of one fixed node type (a FunctionBody, a TemplateLiteral, ...) go
// straight to that kind's visit_X. Every function (declarations, expressions,
// methods, accessors, bodiless TypeScript functions) goes to
// visit_function(Function&); arrow functions do not.
//
// Order. Children are visited in source order, with these exceptions, which
// the rewriter relies on:
//   - a call visits its arguments, then its callee, then its type arguments
//     (a `new` expression keeps source order: callee first);
//   - a function, and likewise an arrow function, visits its name, its
//     parameters (the `this` parameter first), its body, and only then its
//     type parameters and return type.
// Directives are children of their Program or FunctionBody and are visited
// before the statements.
//
// Depth. Left-nested chains (`a + b + c`, `a.b.c`, `f()()`, `x!.y as T`, ...)
// can be 100,000 links long, so they are walked by a loop (walk_chain) rather
// than by recursion. The loop calls each inner link's visit as usual; when
// that visit calls walk_X on the link, walk_X returns at once and the loop
// walks the link's children itself, in the order the recursion would. So for
// an inner link, code that an override runs after its walk_X runs before the
// link's children are visited; work of that kind belongs in the parent.
// Every other recursion is bounded by the depth the parser accepted, and
// guarded: when the stack runs low the subtree is skipped and
// `stack_exhausted()` turns true, for the caller to report.
//
// Hooks may replace the node in a slot; they must not add or remove entries
// of a list that is being walked.

#include <cstdint>
#include <vector>

#include "js/ast/ast.h"
#include "js/stack_guard.h"

namespace rsc::js {

template <class Derived>
class Visitor {
 public:
  // ---- slot hooks ---------------------------------------------------------

  void visit_statement(Statement*& slot) {
    if (is_declaration(slot->kind)) {
      derived().visit_declaration(slot);
    } else {
      guarded_dispatch(*slot);
    }
  }

  void visit_declaration(Statement*& slot) { guarded_dispatch(*slot); }

  void visit_expression(Expression*& slot) { guarded_dispatch(*slot); }

  void visit_pattern(Node*& slot) {
    if (is_expression(slot->kind)) {
      derived().visit_expression(slot);
    } else {
      guarded_dispatch(*slot);
    }
  }

  void visit_ts_type(TSType*& slot) { guarded_dispatch(*slot); }

  // A slot that may hold nodes of several categories.
  void visit_node(Node*& slot) {
    switch (category_of(slot->kind)) {
      case Category::Expression: derived().visit_expression(slot); break;
      case Category::Pattern: derived().visit_pattern(slot); break;
      case Category::TSType: derived().visit_ts_type(slot); break;
      case Category::Statement:
      case Category::ModuleDeclaration:
      case Category::TSDeclaration: derived().visit_statement(slot); break;
      case Category::JSX:
      case Category::Other: dispatch(*slot); break;
    }
  }

  void visit_function(Function& function) { walk_function(function); }

  // ---- per-kind visits: each calls its walk_X by default ------------------

#define RSC_NODE(category, kind) \
  void visit_##kind(kind& node) { walk_##kind(node); }
#include "js/ast/kinds.def"
#undef RSC_NODE

  // Calls the visit of the node's own kind.
  void dispatch(Node& node) {
    switch (node.kind) {
#define RSC_NODE(category, kind)                      \
  case Kind::kind:                                    \
    derived().visit_##kind(static_cast<kind&>(node)); \
    break;
#include "js/ast/kinds.def"
#undef RSC_NODE
    }
  }

  // True once some subtree was skipped because the stack ran low.
  bool stack_exhausted() const { return stack_exhausted_; }

  // Declarations as visit_statement tells them apart.
  static constexpr bool is_declaration(Kind kind) {
    switch (kind) {
      case Kind::VariableDeclaration:
      case Kind::FunctionDeclaration:
      case Kind::ClassDeclaration:
      case Kind::TSDeclareFunction:
      case Kind::TSInterfaceDeclaration:
      case Kind::TSTypeAliasDeclaration:
      case Kind::TSEnumDeclaration:
      case Kind::TSModuleDeclaration:
      case Kind::TSImportEqualsDeclaration: return true;
      default: return false;
    }
  }

  // Expressions and types without children: names, literals, keyword types.
  // They are a large share of the nodes; a pass that looks at none of them
  // can return at its slot hook before the stack check and the dispatch.
  static constexpr bool is_leaf_expression(Kind kind) {
    switch (kind) {
      case Kind::IdentifierReference:
      case Kind::ThisExpression:
      case Kind::Super:
      case Kind::StringLiteral:
      case Kind::NumericLiteral:
      case Kind::BigIntLiteral:
      case Kind::BooleanLiteral:
      case Kind::NullLiteral:
      case Kind::RegExpLiteral: return true;
      default: return false;
    }
  }

  static constexpr bool is_leaf_type(Kind kind) {
    switch (kind) {
      case Kind::TSAnyKeyword:
      case Kind::TSUnknownKeyword:
      case Kind::TSNumberKeyword:
      case Kind::TSObjectKeyword:
      case Kind::TSBooleanKeyword:
      case Kind::TSBigIntKeyword:
      case Kind::TSStringKeyword:
      case Kind::TSSymbolKeyword:
      case Kind::TSVoidKeyword:
      case Kind::TSUndefinedKeyword:
      case Kind::TSNullKeyword:
      case Kind::TSNeverKeyword:
      case Kind::TSIntrinsicKeyword:
      case Kind::TSThisType: return true;
      default: return false;
    }
  }

  // ---- shared walks ---------------------------------------------------------

  void walk_function(Function& function) {
    if (function.id_or_null) derived().visit_BindingIdentifier(*function.id_or_null);
    if (function.this_param_or_null) derived().visit_TSThisParameter(*function.this_param_or_null);
    visit_parameters(function.params);
    if (function.body_or_null) derived().visit_FunctionBody(*function.body_or_null);
    if (function.type_parameters_or_null) {
      derived().visit_TSTypeParameterDeclaration(*function.type_parameters_or_null);
    }
    if (function.return_type_or_null) derived().visit_TSTypeAnnotation(*function.return_type_or_null);
  }

  void walk_class(Class& node) {
    for (Decorator* decorator : node.decorators) derived().visit_Decorator(*decorator);
    if (node.id_or_null) derived().visit_BindingIdentifier(*node.id_or_null);
    if (node.type_parameters_or_null) derived().visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    if (node.super_class_or_null) derived().visit_expression(node.super_class_or_null);
    if (node.super_type_arguments_or_null) {
      derived().visit_TSTypeParameterInstantiation(*node.super_type_arguments_or_null);
    }
    for (TSClassImplements* implements : node.implements) derived().visit_TSClassImplements(*implements);
    derived().visit_ClassBody(*node.body);
  }

  void walk_statements(ArenaVector<Statement*>& statements) {
    for (uint32_t i = 0; i < statements.size(); ++i) derived().visit_statement(statements[i]);
  }

  // ---- walks of expressions -------------------------------------------------

  void walk_IdentifierReference(IdentifierReference&) {}
  void walk_ThisExpression(ThisExpression&) {}
  void walk_Super(Super&) {}
  void walk_StringLiteral(StringLiteral&) {}
  void walk_NumericLiteral(NumericLiteral&) {}
  void walk_BigIntLiteral(BigIntLiteral&) {}
  void walk_BooleanLiteral(BooleanLiteral&) {}
  void walk_NullLiteral(NullLiteral&) {}
  void walk_RegExpLiteral(RegExpLiteral&) {}

  void walk_TemplateLiteral(TemplateLiteral& node) {
    for (uint32_t i = 0; i < node.quasis.size(); ++i) {
      derived().visit_TemplateElement(*node.quasis[i]);
      if (i < node.expressions.size()) derived().visit_expression(node.expressions[i]);
    }
  }

  void walk_TaggedTemplateExpression(TaggedTemplateExpression& node) { walk_chain_link(node); }

  void walk_ArrayExpression(ArrayExpression& node) { visit_nodes(node.elements); }
  void walk_ObjectExpression(ObjectExpression& node) { visit_nodes(node.properties); }
  void walk_FunctionExpression(FunctionExpression& node) { derived().visit_function(node); }

  void walk_ArrowFunctionExpression(ArrowFunctionExpression& node) {
    visit_parameters(node.params);
    derived().visit_FunctionBody(*node.body);
    if (node.type_parameters_or_null) derived().visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    if (node.return_type_or_null) derived().visit_TSTypeAnnotation(*node.return_type_or_null);
  }

  void walk_ClassExpression(ClassExpression& node) { walk_class(node); }
  void walk_CallExpression(CallExpression& node) { walk_chain_link(node); }

  void walk_NewExpression(NewExpression& node) {
    derived().visit_expression(node.callee);
    if (node.type_arguments_or_null) derived().visit_TSTypeParameterInstantiation(*node.type_arguments_or_null);
    visit_nodes(node.arguments);
  }

  void walk_StaticMemberExpression(StaticMemberExpression& node) { walk_chain_link(node); }
  void walk_ComputedMemberExpression(ComputedMemberExpression& node) { walk_chain_link(node); }
  void walk_PrivateFieldExpression(PrivateFieldExpression& node) { walk_chain_link(node); }
  void walk_ChainExpression(ChainExpression& node) { derived().visit_expression(node.expression); }
  void walk_UnaryExpression(UnaryExpression& node) { derived().visit_expression(node.argument); }
  void walk_UpdateExpression(UpdateExpression& node) { derived().visit_expression(node.argument); }
  void walk_BinaryExpression(BinaryExpression& node) { walk_chain_link(node); }

  void walk_PrivateInExpression(PrivateInExpression& node) {
    derived().visit_PrivateIdentifier(*node.left);
    derived().visit_expression(node.right);
  }

  void walk_LogicalExpression(LogicalExpression& node) { walk_chain_link(node); }

  void walk_ConditionalExpression(ConditionalExpression& node) {
    derived().visit_expression(node.test);
    derived().visit_expression(node.consequent);
    derived().visit_expression(node.alternate);
  }

  void walk_AssignmentExpression(AssignmentExpression& node) {
    derived().visit_pattern(node.left);
    derived().visit_expression(node.right);
  }

  void walk_SequenceExpression(SequenceExpression& node) {
    for (Expression*& expression : node.expressions) derived().visit_expression(expression);
  }

  void walk_ParenthesizedExpression(ParenthesizedExpression& node) { derived().visit_expression(node.expression); }
  void walk_AwaitExpression(AwaitExpression& node) { derived().visit_expression(node.argument); }

  void walk_YieldExpression(YieldExpression& node) {
    if (node.argument_or_null) derived().visit_expression(node.argument_or_null);
  }

  void walk_MetaProperty(MetaProperty& node) {
    derived().visit_IdentifierName(*node.meta);
    derived().visit_IdentifierName(*node.property);
  }

  void walk_ImportExpression(ImportExpression& node) {
    derived().visit_expression(node.source);
    if (node.options_or_null) derived().visit_expression(node.options_or_null);
  }

  void walk_JSXElement(JSXElement& node) {
    derived().visit_JSXOpeningElement(*node.opening_element);
    visit_nodes(node.children);
    if (node.closing_element_or_null) derived().visit_JSXClosingElement(*node.closing_element_or_null);
  }

  void walk_JSXFragment(JSXFragment& node) {
    derived().visit_JSXOpeningFragment(*node.opening_fragment);
    visit_nodes(node.children);
    derived().visit_JSXClosingFragment(*node.closing_fragment);
  }

  void walk_TSAsExpression(TSAsExpression& node) { walk_chain_link(node); }
  void walk_TSSatisfiesExpression(TSSatisfiesExpression& node) { walk_chain_link(node); }

  void walk_TSTypeAssertion(TSTypeAssertion& node) {
    derived().visit_ts_type(node.type_annotation);
    derived().visit_expression(node.expression);
  }

  void walk_TSNonNullExpression(TSNonNullExpression& node) { walk_chain_link(node); }
  void walk_TSInstantiationExpression(TSInstantiationExpression& node) { walk_chain_link(node); }

  // ---- walks of statements --------------------------------------------------

  void walk_BlockStatement(BlockStatement& node) { walk_statements(node.body); }
  void walk_EmptyStatement(EmptyStatement&) {}
  void walk_ExpressionStatement(ExpressionStatement& node) { derived().visit_expression(node.expression); }

  void walk_IfStatement(IfStatement& node) {
    derived().visit_expression(node.test);
    derived().visit_statement(node.consequent);
    if (node.alternate_or_null) derived().visit_statement(node.alternate_or_null);
  }

  void walk_ForStatement(ForStatement& node) {
    if (node.init_or_null) visit_for_head(node.init_or_null);
    if (node.test_or_null) derived().visit_expression(node.test_or_null);
    if (node.update_or_null) derived().visit_expression(node.update_or_null);
    derived().visit_statement(node.body);
  }

  void walk_ForInStatement(ForInStatement& node) {
    visit_for_head(node.left);
    derived().visit_expression(node.right);
    derived().visit_statement(node.body);
  }

  void walk_ForOfStatement(ForOfStatement& node) {
    visit_for_head(node.left);
    derived().visit_expression(node.right);
    derived().visit_statement(node.body);
  }

  void walk_WhileStatement(WhileStatement& node) {
    derived().visit_expression(node.test);
    derived().visit_statement(node.body);
  }

  void walk_DoWhileStatement(DoWhileStatement& node) {
    derived().visit_statement(node.body);
    derived().visit_expression(node.test);
  }

  void walk_ContinueStatement(ContinueStatement& node) {
    if (node.label_or_null) derived().visit_LabelIdentifier(*node.label_or_null);
  }

  void walk_BreakStatement(BreakStatement& node) {
    if (node.label_or_null) derived().visit_LabelIdentifier(*node.label_or_null);
  }

  void walk_ReturnStatement(ReturnStatement& node) {
    if (node.argument_or_null) derived().visit_expression(node.argument_or_null);
  }

  void walk_WithStatement(WithStatement& node) {
    derived().visit_expression(node.object);
    derived().visit_statement(node.body);
  }

  void walk_SwitchStatement(SwitchStatement& node) {
    derived().visit_expression(node.discriminant);
    for (SwitchCase* switch_case : node.cases) derived().visit_SwitchCase(*switch_case);
  }

  void walk_LabeledStatement(LabeledStatement& node) {
    derived().visit_LabelIdentifier(*node.label);
    derived().visit_statement(node.body);
  }

  void walk_ThrowStatement(ThrowStatement& node) { derived().visit_expression(node.argument); }

  void walk_TryStatement(TryStatement& node) {
    derived().visit_BlockStatement(*node.block);
    if (node.handler_or_null) derived().visit_CatchClause(*node.handler_or_null);
    if (node.finalizer_or_null) derived().visit_BlockStatement(*node.finalizer_or_null);
  }

  void walk_DebuggerStatement(DebuggerStatement&) {}

  void walk_VariableDeclaration(VariableDeclaration& node) {
    for (VariableDeclarator* declarator : node.declarations) derived().visit_VariableDeclarator(*declarator);
  }

  void walk_FunctionDeclaration(FunctionDeclaration& node) { derived().visit_function(node); }
  void walk_ClassDeclaration(ClassDeclaration& node) { walk_class(node); }

  // ---- walks of module items ------------------------------------------------

  void walk_ImportDeclaration(ImportDeclaration& node) {
    visit_nodes(node.specifiers);
    derived().visit_StringLiteral(*node.source);
    for (ImportAttribute* attribute : node.attributes) derived().visit_ImportAttribute(*attribute);
  }

  void walk_ExportNamedDeclaration(ExportNamedDeclaration& node) {
    if (node.declaration_or_null) derived().visit_declaration(node.declaration_or_null);
    for (ExportSpecifier* specifier : node.specifiers) derived().visit_ExportSpecifier(*specifier);
    if (node.source_or_null) derived().visit_StringLiteral(*node.source_or_null);
    for (ImportAttribute* attribute : node.attributes) derived().visit_ImportAttribute(*attribute);
  }

  void walk_ExportDefaultDeclaration(ExportDefaultDeclaration& node) {
    if (is_declaration(node.declaration->kind)) {
      derived().visit_declaration(node.declaration);
    } else {
      derived().visit_expression(node.declaration);
    }
  }

  void walk_ExportAllDeclaration(ExportAllDeclaration& node) {
    if (node.exported_or_null) visit_node(node.exported_or_null);
    derived().visit_StringLiteral(*node.source);
    for (ImportAttribute* attribute : node.attributes) derived().visit_ImportAttribute(*attribute);
  }

  // ---- walks of TypeScript declarations -------------------------------------

  void walk_TSDeclareFunction(TSDeclareFunction& node) { derived().visit_function(node); }

  void walk_TSInterfaceDeclaration(TSInterfaceDeclaration& node) {
    derived().visit_BindingIdentifier(*node.id);
    if (node.type_parameters_or_null) derived().visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    for (TSInterfaceHeritage* heritage : node.extends) derived().visit_TSInterfaceHeritage(*heritage);
    derived().visit_TSInterfaceBody(*node.body);
  }

  void walk_TSTypeAliasDeclaration(TSTypeAliasDeclaration& node) {
    derived().visit_BindingIdentifier(*node.id);
    if (node.type_parameters_or_null) derived().visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    derived().visit_ts_type(node.type_annotation);
  }

  void walk_TSEnumDeclaration(TSEnumDeclaration& node) {
    derived().visit_BindingIdentifier(*node.id);
    for (TSEnumMember* member : node.members) derived().visit_TSEnumMember(*member);
  }

  void walk_TSModuleDeclaration(TSModuleDeclaration& node) {
    visit_node(node.id);
    if (node.body_or_null) dispatch(*node.body_or_null);
  }

  void walk_TSImportEqualsDeclaration(TSImportEqualsDeclaration& node) {
    derived().visit_BindingIdentifier(*node.id);
    visit_node(node.module_reference);
  }

  void walk_TSExportAssignment(TSExportAssignment& node) { derived().visit_expression(node.expression); }
  void walk_TSNamespaceExportDeclaration(TSNamespaceExportDeclaration& node) {
    derived().visit_IdentifierName(*node.id);
  }

  // ---- walks of patterns ----------------------------------------------------

  void walk_BindingIdentifier(BindingIdentifier& node) {
    if (node.type_annotation_or_null) derived().visit_TSTypeAnnotation(*node.type_annotation_or_null);
  }

  void walk_ObjectPattern(ObjectPattern& node) {
    visit_nodes(node.properties);
    if (node.type_annotation_or_null) derived().visit_TSTypeAnnotation(*node.type_annotation_or_null);
  }

  void walk_ArrayPattern(ArrayPattern& node) {
    for (Node*& element : node.elements) derived().visit_pattern(element);
    if (node.type_annotation_or_null) derived().visit_TSTypeAnnotation(*node.type_annotation_or_null);
  }

  void walk_AssignmentPattern(AssignmentPattern& node) {
    derived().visit_pattern(node.left);
    derived().visit_expression(node.right);
  }

  void walk_RestElement(RestElement& node) {
    derived().visit_pattern(node.argument);
    if (node.type_annotation_or_null) derived().visit_TSTypeAnnotation(*node.type_annotation_or_null);
  }

  // ---- walks of JSX parts ---------------------------------------------------

  void walk_JSXOpeningElement(JSXOpeningElement& node) {
    visit_node(node.name);
    if (node.type_arguments_or_null) derived().visit_TSTypeParameterInstantiation(*node.type_arguments_or_null);
    visit_nodes(node.attributes);
  }

  void walk_JSXClosingElement(JSXClosingElement& node) { visit_node(node.name); }
  void walk_JSXOpeningFragment(JSXOpeningFragment&) {}
  void walk_JSXClosingFragment(JSXClosingFragment&) {}
  void walk_JSXIdentifier(JSXIdentifier&) {}

  void walk_JSXNamespacedName(JSXNamespacedName& node) {
    derived().visit_JSXIdentifier(*node.namespace_);
    derived().visit_JSXIdentifier(*node.name);
  }

  void walk_JSXMemberExpression(JSXMemberExpression& node) {
    guarded_visit_node(node.object);
    derived().visit_JSXIdentifier(*node.property);
  }

  void walk_JSXAttribute(JSXAttribute& node) {
    visit_node(node.name);
    if (node.value_or_null) visit_node(node.value_or_null);
  }

  void walk_JSXSpreadAttribute(JSXSpreadAttribute& node) { derived().visit_expression(node.argument); }
  void walk_JSXExpressionContainer(JSXExpressionContainer& node) { visit_node(node.expression); }
  void walk_JSXEmptyExpression(JSXEmptyExpression&) {}
  void walk_JSXText(JSXText&) {}
  void walk_JSXSpreadChild(JSXSpreadChild& node) { derived().visit_expression(node.expression); }

  // ---- walks of TypeScript types --------------------------------------------

  void walk_TSAnyKeyword(TSAnyKeyword&) {}
  void walk_TSUnknownKeyword(TSUnknownKeyword&) {}
  void walk_TSNumberKeyword(TSNumberKeyword&) {}
  void walk_TSObjectKeyword(TSObjectKeyword&) {}
  void walk_TSBooleanKeyword(TSBooleanKeyword&) {}
  void walk_TSBigIntKeyword(TSBigIntKeyword&) {}
  void walk_TSStringKeyword(TSStringKeyword&) {}
  void walk_TSSymbolKeyword(TSSymbolKeyword&) {}
  void walk_TSVoidKeyword(TSVoidKeyword&) {}
  void walk_TSUndefinedKeyword(TSUndefinedKeyword&) {}
  void walk_TSNullKeyword(TSNullKeyword&) {}
  void walk_TSNeverKeyword(TSNeverKeyword&) {}
  void walk_TSIntrinsicKeyword(TSIntrinsicKeyword&) {}
  void walk_TSThisType(TSThisType&) {}

  void walk_TSTypeReference(TSTypeReference& node) {
    visit_node(node.type_name);
    if (node.type_arguments_or_null) derived().visit_TSTypeParameterInstantiation(*node.type_arguments_or_null);
  }

  void walk_TSUnionType(TSUnionType& node) { visit_types(node.types); }
  void walk_TSIntersectionType(TSIntersectionType& node) { visit_types(node.types); }
  // `T[][]...` is as long as the source makes it (the parser reads it by a
  // loop), so its inner array types are visited by a loop too, as the links
  // of an expression chain are (see walk_chain).
  void walk_TSArrayType(TSArrayType& node) {
    if (&node == awaited_link_) {
      awaited_link_ = nullptr;
      awaited_link_reached_ = true;
      return;
    }
    TSType** element = &node.element_type;
    while ((*element)->kind == Kind::TSArrayType) {
      Node* next = *element;
      if (!visit_awaited_link<Category::TSType>(*element)) return;
      element = &static_cast<TSArrayType*>(next)->element_type;
    }
    derived().visit_ts_type(*element);
  }
  void walk_TSTupleType(TSTupleType& node) { visit_types(node.element_types); }

  void walk_TSNamedTupleMember(TSNamedTupleMember& node) {
    derived().visit_IdentifierName(*node.label);
    derived().visit_ts_type(node.element_type);
  }

  void walk_TSOptionalType(TSOptionalType& node) { derived().visit_ts_type(node.type_annotation); }
  void walk_TSRestType(TSRestType& node) { derived().visit_ts_type(node.type_annotation); }

  void walk_TSFunctionType(TSFunctionType& node) {
    if (node.type_parameters_or_null) derived().visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    if (node.this_param_or_null) derived().visit_TSThisParameter(*node.this_param_or_null);
    visit_parameters(node.params);
    derived().visit_TSTypeAnnotation(*node.return_type);
  }

  void walk_TSConstructorType(TSConstructorType& node) {
    if (node.type_parameters_or_null) derived().visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    visit_parameters(node.params);
    derived().visit_TSTypeAnnotation(*node.return_type);
  }

  void walk_TSTypeLiteral(TSTypeLiteral& node) { visit_nodes(node.members); }

  void walk_TSMappedType(TSMappedType& node) {
    derived().visit_TSTypeParameter(*node.type_parameter);
    if (node.name_type_or_null) derived().visit_ts_type(node.name_type_or_null);
    if (node.type_annotation_or_null) derived().visit_ts_type(node.type_annotation_or_null);
  }

  void walk_TSConditionalType(TSConditionalType& node) {
    derived().visit_ts_type(node.check_type);
    derived().visit_ts_type(node.extends_type);
    derived().visit_ts_type(node.true_type);
    derived().visit_ts_type(node.false_type);
  }

  void walk_TSInferType(TSInferType& node) { derived().visit_TSTypeParameter(*node.type_parameter); }

  void walk_TSIndexedAccessType(TSIndexedAccessType& node) {
    derived().visit_ts_type(node.object_type);
    derived().visit_ts_type(node.index_type);
  }

  void walk_TSTypeOperator(TSTypeOperator& node) { derived().visit_ts_type(node.type_annotation); }

  void walk_TSTypeQuery(TSTypeQuery& node) {
    visit_node(node.expr_name);
    if (node.type_arguments_or_null) derived().visit_TSTypeParameterInstantiation(*node.type_arguments_or_null);
  }

  void walk_TSImportType(TSImportType& node) {
    derived().visit_ts_type(node.argument);
    if (node.options_or_null) derived().visit_expression(node.options_or_null);
    if (node.qualifier_or_null) visit_node(node.qualifier_or_null);
    if (node.type_arguments_or_null) derived().visit_TSTypeParameterInstantiation(*node.type_arguments_or_null);
  }

  void walk_TSTemplateLiteralType(TSTemplateLiteralType& node) {
    for (uint32_t i = 0; i < node.quasis.size(); ++i) {
      derived().visit_TemplateElement(*node.quasis[i]);
      if (i < node.types.size()) derived().visit_ts_type(node.types[i]);
    }
  }

  void walk_TSLiteralType(TSLiteralType& node) { derived().visit_expression(node.literal); }

  void walk_TSTypePredicate(TSTypePredicate& node) {
    visit_node(node.parameter_name);
    if (node.type_annotation_or_null) derived().visit_TSTypeAnnotation(*node.type_annotation_or_null);
  }

  void walk_TSParenthesizedType(TSParenthesizedType& node) { derived().visit_ts_type(node.type_annotation); }

  // ---- walks of everything else ---------------------------------------------

  void walk_Program(Program& node) {
    if (node.hashbang_or_null) derived().visit_Hashbang(*node.hashbang_or_null);
    for (Directive* directive : node.directives) derived().visit_Directive(*directive);
    walk_statements(node.body);
  }

  void walk_Hashbang(Hashbang&) {}
  void walk_Directive(Directive& node) { derived().visit_StringLiteral(*node.expression); }
  void walk_IdentifierName(IdentifierName&) {}
  void walk_LabelIdentifier(LabelIdentifier&) {}
  void walk_PrivateIdentifier(PrivateIdentifier&) {}
  void walk_TemplateElement(TemplateElement&) {}
  void walk_Elision(Elision&) {}
  void walk_SpreadElement(SpreadElement& node) { derived().visit_expression(node.argument); }

  void walk_ObjectProperty(ObjectProperty& node) {
    visit_node(node.key);
    derived().visit_expression(node.value);
  }

  void walk_BindingProperty(BindingProperty& node) {
    visit_node(node.key);
    derived().visit_pattern(node.value);
  }

  void walk_FunctionBody(FunctionBody& node) {
    for (Directive* directive : node.directives) derived().visit_Directive(*directive);
    walk_statements(node.statements);
  }

  void walk_FormalParameter(FormalParameter& node) {
    for (Decorator* decorator : node.decorators) derived().visit_Decorator(*decorator);
    derived().visit_pattern(node.pattern);
  }

  void walk_TSEmptyBodyFunctionExpression(TSEmptyBodyFunctionExpression& node) { derived().visit_function(node); }

  void walk_ClassBody(ClassBody& node) {
    for (Node* member : node.body) dispatch(*member);
  }

  void walk_MethodDefinition(MethodDefinition& node) {
    for (Decorator* decorator : node.decorators) derived().visit_Decorator(*decorator);
    visit_node(node.key);
    dispatch(*node.value);
  }

  void walk_PropertyDefinition(PropertyDefinition& node) {
    for (Decorator* decorator : node.decorators) derived().visit_Decorator(*decorator);
    visit_node(node.key);
    if (node.type_annotation_or_null) derived().visit_TSTypeAnnotation(*node.type_annotation_or_null);
    if (node.value_or_null) derived().visit_expression(node.value_or_null);
  }

  void walk_AccessorProperty(AccessorProperty& node) {
    for (Decorator* decorator : node.decorators) derived().visit_Decorator(*decorator);
    visit_node(node.key);
    if (node.type_annotation_or_null) derived().visit_TSTypeAnnotation(*node.type_annotation_or_null);
    if (node.value_or_null) derived().visit_expression(node.value_or_null);
  }

  void walk_StaticBlock(StaticBlock& node) { walk_statements(node.body); }
  void walk_Decorator(Decorator& node) { derived().visit_expression(node.expression); }

  void walk_VariableDeclarator(VariableDeclarator& node) {
    derived().visit_pattern(node.id);
    if (node.init_or_null) derived().visit_expression(node.init_or_null);
  }

  void walk_SwitchCase(SwitchCase& node) {
    if (node.test_or_null) derived().visit_expression(node.test_or_null);
    walk_statements(node.consequent);
  }

  void walk_CatchClause(CatchClause& node) {
    if (node.param_or_null) derived().visit_pattern(node.param_or_null);
    derived().visit_BlockStatement(*node.body);
  }

  void walk_ImportSpecifier(ImportSpecifier& node) {
    visit_node(node.imported);
    derived().visit_BindingIdentifier(*node.local);
  }

  void walk_ImportDefaultSpecifier(ImportDefaultSpecifier& node) { derived().visit_BindingIdentifier(*node.local); }
  void walk_ImportNamespaceSpecifier(ImportNamespaceSpecifier& node) { derived().visit_BindingIdentifier(*node.local); }

  void walk_ImportAttribute(ImportAttribute& node) {
    visit_node(node.key);
    derived().visit_StringLiteral(*node.value);
  }

  void walk_ExportSpecifier(ExportSpecifier& node) {
    visit_node(node.local);
    visit_node(node.exported);
  }

  void walk_TSTypeAnnotation(TSTypeAnnotation& node) { derived().visit_ts_type(node.type_annotation); }

  void walk_TSTypeParameterDeclaration(TSTypeParameterDeclaration& node) {
    for (TSTypeParameter* parameter : node.params) derived().visit_TSTypeParameter(*parameter);
  }

  void walk_TSTypeParameter(TSTypeParameter& node) {
    derived().visit_BindingIdentifier(*node.name);
    if (node.constraint_or_null) derived().visit_ts_type(node.constraint_or_null);
    if (node.default_or_null) derived().visit_ts_type(node.default_or_null);
  }

  void walk_TSTypeParameterInstantiation(TSTypeParameterInstantiation& node) { visit_types(node.params); }

  void walk_TSQualifiedName(TSQualifiedName& node) {
    guarded_visit_node(node.left);
    derived().visit_IdentifierName(*node.right);
  }

  void walk_TSThisParameter(TSThisParameter& node) {
    if (node.type_annotation_or_null) derived().visit_TSTypeAnnotation(*node.type_annotation_or_null);
  }

  void walk_TSPropertySignature(TSPropertySignature& node) {
    visit_node(node.key);
    if (node.type_annotation_or_null) derived().visit_TSTypeAnnotation(*node.type_annotation_or_null);
  }

  void walk_TSMethodSignature(TSMethodSignature& node) {
    visit_node(node.key);
    if (node.type_parameters_or_null) derived().visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    if (node.this_param_or_null) derived().visit_TSThisParameter(*node.this_param_or_null);
    visit_parameters(node.params);
    if (node.return_type_or_null) derived().visit_TSTypeAnnotation(*node.return_type_or_null);
  }

  void walk_TSCallSignatureDeclaration(TSCallSignatureDeclaration& node) {
    if (node.type_parameters_or_null) derived().visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    if (node.this_param_or_null) derived().visit_TSThisParameter(*node.this_param_or_null);
    visit_parameters(node.params);
    if (node.return_type_or_null) derived().visit_TSTypeAnnotation(*node.return_type_or_null);
  }

  void walk_TSConstructSignatureDeclaration(TSConstructSignatureDeclaration& node) {
    if (node.type_parameters_or_null) derived().visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    visit_parameters(node.params);
    if (node.return_type_or_null) derived().visit_TSTypeAnnotation(*node.return_type_or_null);
  }

  void walk_TSIndexSignature(TSIndexSignature& node) {
    for (BindingIdentifier* parameter : node.parameters) derived().visit_BindingIdentifier(*parameter);
    derived().visit_TSTypeAnnotation(*node.type_annotation);
  }

  void walk_TSInterfaceBody(TSInterfaceBody& node) { visit_nodes(node.body); }

  void walk_TSInterfaceHeritage(TSInterfaceHeritage& node) {
    derived().visit_expression(node.expression);
    if (node.type_arguments_or_null) derived().visit_TSTypeParameterInstantiation(*node.type_arguments_or_null);
  }

  void walk_TSClassImplements(TSClassImplements& node) {
    visit_node(node.expression);
    if (node.type_arguments_or_null) derived().visit_TSTypeParameterInstantiation(*node.type_arguments_or_null);
  }

  void walk_TSEnumMember(TSEnumMember& node) {
    visit_node(node.id);
    if (node.initializer_or_null) derived().visit_expression(node.initializer_or_null);
  }

  void walk_TSModuleBlock(TSModuleBlock& node) {
    for (Directive* directive : node.directives) derived().visit_Directive(*directive);
    walk_statements(node.body);
  }

  void walk_TSExternalModuleReference(TSExternalModuleReference& node) {
    derived().visit_StringLiteral(*node.expression);
  }

 protected:
  Derived& derived() { return static_cast<Derived&>(*this); }

  void visit_nodes(ArenaVector<Node*>& nodes) {
    for (Node*& node : nodes) visit_node(node);
  }

  void visit_types(ArenaVector<TSType*>& types) {
    for (TSType*& type : types) derived().visit_ts_type(type);
  }

  void visit_parameters(ArenaVector<FormalParameter*>& params) {
    for (FormalParameter* param : params) derived().visit_FormalParameter(*param);
  }

  // The head of a `for`, `for-in` or `for-of`: a declaration (not in
  // statement position, so it skips visit_declaration), an expression or an
  // assignment target.
  void visit_for_head(Node*& slot) {
    if (slot->kind == Kind::VariableDeclaration) {
      derived().visit_VariableDeclaration(static_cast<VariableDeclaration&>(*slot));
    } else {
      derived().visit_pattern(slot);
    }
  }

 private:
  // The guard of every recursion, met on nearly every node: inline, one
  // read of the walking thread's bound and one comparison.
  bool stack_runs_low() {
    if (!StackGuard::exceeded(StackGuard::limit())) return false;
    stack_exhausted_ = true;
    return true;
  }

  void guarded_dispatch(Node& node) {
    if (stack_runs_low()) return;
    dispatch(node);
  }

  // For left-nested kinds outside the expression chains (`A.B.C` names, JSX
  // member names), whose recursion only the guard bounds.
  void guarded_visit_node(Node*& slot) {
    if (stack_runs_low()) return;
    visit_node(slot);
  }

  // ---- left-nested chains -----------------------------------------------------

  static constexpr bool is_chain_link(Kind kind) {
    switch (kind) {
      case Kind::BinaryExpression:
      case Kind::LogicalExpression:
      case Kind::StaticMemberExpression:
      case Kind::ComputedMemberExpression:
      case Kind::PrivateFieldExpression:
      case Kind::CallExpression:
      case Kind::TaggedTemplateExpression:
      case Kind::TSNonNullExpression:
      case Kind::TSAsExpression:
      case Kind::TSSatisfiesExpression:
      case Kind::TSInstantiationExpression: return true;
      default: return false;
    }
  }

  // The child through which a chain continues: the left operand, the object,
  // the callee, the tag, or the wrapped expression.
  static Expression*& spine_of(Node& link) {
    switch (link.kind) {
      case Kind::BinaryExpression: return static_cast<BinaryExpression&>(link).left;
      case Kind::LogicalExpression: return static_cast<LogicalExpression&>(link).left;
      case Kind::StaticMemberExpression: return static_cast<StaticMemberExpression&>(link).object;
      case Kind::ComputedMemberExpression: return static_cast<ComputedMemberExpression&>(link).object;
      case Kind::PrivateFieldExpression: return static_cast<PrivateFieldExpression&>(link).object;
      case Kind::CallExpression: return static_cast<CallExpression&>(link).callee;
      case Kind::TaggedTemplateExpression: return static_cast<TaggedTemplateExpression&>(link).tag;
      case Kind::TSNonNullExpression: return static_cast<TSNonNullExpression&>(link).expression;
      case Kind::TSAsExpression: return static_cast<TSAsExpression&>(link).expression;
      case Kind::TSSatisfiesExpression: return static_cast<TSSatisfiesExpression&>(link).expression;
      default:
        assert(link.kind == Kind::TSInstantiationExpression);
        return static_cast<TSInstantiationExpression&>(link).expression;
    }
  }

  // The children a link visits before its spine: only a call's arguments.
  void walk_before_spine(Node& link) {
    if (link.kind == Kind::CallExpression) visit_nodes(static_cast<CallExpression&>(link).arguments);
  }

  // The children a link visits after its spine.
  void walk_after_spine(Node& link) {
    switch (link.kind) {
      case Kind::BinaryExpression: derived().visit_expression(static_cast<BinaryExpression&>(link).right); break;
      case Kind::LogicalExpression: derived().visit_expression(static_cast<LogicalExpression&>(link).right); break;
      case Kind::StaticMemberExpression:
        derived().visit_IdentifierName(*static_cast<StaticMemberExpression&>(link).property);
        break;
      case Kind::ComputedMemberExpression:
        derived().visit_expression(static_cast<ComputedMemberExpression&>(link).expression);
        break;
      case Kind::PrivateFieldExpression:
        derived().visit_PrivateIdentifier(*static_cast<PrivateFieldExpression&>(link).field);
        break;
      case Kind::CallExpression: {
        auto& call = static_cast<CallExpression&>(link);
        if (call.type_arguments_or_null) derived().visit_TSTypeParameterInstantiation(*call.type_arguments_or_null);
        break;
      }
      case Kind::TaggedTemplateExpression: {
        auto& tagged = static_cast<TaggedTemplateExpression&>(link);
        if (tagged.type_arguments_or_null) {
          derived().visit_TSTypeParameterInstantiation(*tagged.type_arguments_or_null);
        }
        derived().visit_TemplateLiteral(*tagged.quasi);
        break;
      }
      case Kind::TSAsExpression: derived().visit_ts_type(static_cast<TSAsExpression&>(link).type_annotation); break;
      case Kind::TSSatisfiesExpression:
        derived().visit_ts_type(static_cast<TSSatisfiesExpression&>(link).type_annotation);
        break;
      case Kind::TSInstantiationExpression:
        derived().visit_TSTypeParameterInstantiation(*static_cast<TSInstantiationExpression&>(link).type_arguments);
        break;
      default: break;  // TSNonNullExpression has nothing after its spine
    }
  }

  // walk_X of every chain kind. When the chain loop is waiting for this link
  // (its visit was called from the loop), only tell the loop it was reached.
  void walk_chain_link(Node& link) {
    if (&link == awaited_link_) {
      awaited_link_ = nullptr;
      awaited_link_reached_ = true;
      return;
    }
    walk_chain(link);
  }

  // Visits the chain link in `slot` (an expression, or a type); true if its
  // visit went on into its walk_X, whose children the caller then walks in a
  // loop.
  template <Category category = Category::Expression>
  bool visit_awaited_link(Node*& slot) {
    Node* next = slot;
    Node* outer_awaited = awaited_link_;
    bool outer_reached = awaited_link_reached_;
    awaited_link_ = next;
    awaited_link_reached_ = false;
    if constexpr (category == Category::TSType)
      derived().visit_ts_type(slot);
    else
      derived().visit_expression(slot);
    bool reached = awaited_link_reached_;
    awaited_link_ = outer_awaited;
    awaited_link_reached_ = outer_reached;
    return reached;
  }

  // The right operand of a binary link when it is a binary link itself
  // (`a ** b ** c` nests to the right), or null.
  static Expression** binary_right_operand(Node& link) {
    Expression** right = nullptr;
    if (link.kind == Kind::BinaryExpression) right = &static_cast<BinaryExpression&>(link).right;
    if (link.kind == Kind::LogicalExpression) right = &static_cast<LogicalExpression&>(link).right;
    if (right == nullptr || ((*right)->kind != Kind::BinaryExpression && (*right)->kind != Kind::LogicalExpression))
      return nullptr;
    return right;
  }

  void walk_chain(Node& top) {
    Node* link = &top;
    // One left-nested chain per round; a binary right operand of its
    // outermost link, walked last, is the next round instead of a recursion.
    for (;;) {
      size_t base = chain_stack_.size();
      for (;;) {
        walk_before_spine(*link);
        chain_stack_.push_back(link);
        Expression*& spine = spine_of(*link);
        if (!is_chain_link(spine->kind)) {
          derived().visit_expression(spine);
          break;
        }
        // Visit the next link; if its visit goes on into its children, the
        // loop continues with it instead of recursing.
        Node* next = spine;
        if (!visit_awaited_link(spine)) break;
        link = next;
      }
      while (chain_stack_.size() > base + 1) {
        Node* finished = chain_stack_.back();
        chain_stack_.pop_back();
        walk_after_spine(*finished);
      }
      Node* outermost = chain_stack_.back();
      chain_stack_.pop_back();
      Expression** right = binary_right_operand(*outermost);
      if (right == nullptr) {
        walk_after_spine(*outermost);
        return;
      }
      Node* next = *right;
      if (!visit_awaited_link(*right)) return;
      link = next;
    }
  }

  std::vector<Node*> chain_stack_;  // links whose after-spine children are due
  Node* awaited_link_ = nullptr;
  bool awaited_link_reached_ = false;
  bool stack_exhausted_ = false;
};

}  // namespace rsc::js
