#include "js/compare/tree_compare.h"

#include <utility>
#include <vector>

namespace rsc::js {

namespace {

class TreeComparer {
 public:
  bool run(const Node& left, const Node& right, TreeDifference* difference_or_null) {
    pending_.emplace_back(&left, &right);
    while (!pending_.empty()) {
      auto [l, r] = pending_.back();
      pending_.pop_back();
      if (l->kind != r->kind) {
        what_ = std::string("kind ") + kind_name(l->kind) + " against " + kind_name(r->kind);
      } else if (compare_node(*l, *r)) {
        continue;
      }
      if (difference_or_null != nullptr) *difference_or_null = TreeDifference{l, r, what_};
      return false;
    }
    return true;
  }

 private:
  // Queues a child pair; false when only one side has the child.
  bool child(const Node* left, const Node* right, const char* field) {
    if ((left == nullptr) != (right == nullptr)) return fail(field);
    if (left != nullptr) pending_.emplace_back(left, right);
    return true;
  }

  template <class T>
  bool list(const ArenaVector<T*>& left, const ArenaVector<T*>& right, const char* field) {
    if (left.size() != right.size()) return fail(field);
    // Queued back to front, so the first child is compared first.
    for (uint32_t i = left.size(); i-- > 0;) {
      if (!child(left[i], right[i], field)) return false;
    }
    return true;
  }

  bool fail(const char* field) {
    what_ = std::string(kind_name(current_)) + "." + field;
    return false;
  }

  bool compare_node(const Node& a, const Node& b);
  bool compare_function(const Function& l, const Function& r);
  bool compare_class(const Class& l, const Class& r);

  std::vector<std::pair<const Node*, const Node*>> pending_;
  Kind current_ = Kind::Program;
  std::string what_;
};

// Field checks for one kind. `l` and `r` are the two nodes; each check
// reports the field's name when it differs.
#define SAME(field) (l.field == r.field || fail(#field))
#define CHILD(field) child(l.field, r.field, #field)
#define LIST(field) list(l.field, r.field, #field)
#define FIELDS(Type, checks)       \
  case Kind::Type: {               \
    const auto& l = *a.as<Type>(); \
    const auto& r = *b.as<Type>(); \
    return checks;                 \
  }

bool TreeComparer::compare_function(const Function& l, const Function& r) {
  return CHILD(id_or_null) && SAME(generator) && SAME(async) && SAME(declare) && CHILD(type_parameters_or_null) &&
         CHILD(this_param_or_null) && LIST(params) && CHILD(return_type_or_null) && CHILD(body_or_null);
}

bool TreeComparer::compare_class(const Class& l, const Class& r) {
  return LIST(decorators) && CHILD(id_or_null) && CHILD(type_parameters_or_null) && CHILD(super_class_or_null) &&
         CHILD(super_type_arguments_or_null) && LIST(implements) && CHILD(body) && SAME(abstract) && SAME(declare);
}

bool TreeComparer::compare_node(const Node& a, const Node& b) {
  current_ = a.kind;
  switch (a.kind) {
    // Nodes with nothing but their kind.
    case Kind::ThisExpression:
    case Kind::Super:
    case Kind::NullLiteral:
    case Kind::Elision:
    case Kind::EmptyStatement:
    case Kind::DebuggerStatement:
    case Kind::JSXEmptyExpression:
    case Kind::JSXOpeningFragment:
    case Kind::JSXClosingFragment:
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
    case Kind::TSThisType:
      return true;

      // Names and literals
      FIELDS(IdentifierReference, SAME(name));
      FIELDS(BindingIdentifier, SAME(name) && CHILD(type_annotation_or_null) && SAME(optional));
      FIELDS(IdentifierName, SAME(name));
      FIELDS(LabelIdentifier, SAME(name));
      FIELDS(PrivateIdentifier, SAME(name));
      FIELDS(StringLiteral, SAME(value));
      FIELDS(NumericLiteral, SAME(value) && SAME(raw));
      FIELDS(BigIntLiteral, SAME(raw));
      FIELDS(BooleanLiteral, SAME(value));
      FIELDS(RegExpLiteral, SAME(pattern) && SAME(flags));
      FIELDS(TemplateElement, SAME(raw) && SAME(has_cooked) && SAME(cooked) && SAME(tail));
      FIELDS(TemplateLiteral, LIST(quasis) && LIST(expressions));
      FIELDS(TaggedTemplateExpression, CHILD(tag) && CHILD(type_arguments_or_null) && CHILD(quasi));

      // Expressions
      FIELDS(SpreadElement, CHILD(argument));
      FIELDS(ArrayExpression, LIST(elements));
      FIELDS(ObjectProperty,
             SAME(property_kind) && CHILD(key) && CHILD(value) && SAME(method) && SAME(shorthand) && SAME(computed));
      FIELDS(ObjectExpression, LIST(properties));
      FIELDS(CallExpression, CHILD(callee) && CHILD(type_arguments_or_null) && LIST(arguments) && SAME(optional));
      FIELDS(NewExpression, CHILD(callee) && CHILD(type_arguments_or_null) && LIST(arguments));
      FIELDS(StaticMemberExpression, CHILD(object) && CHILD(property) && SAME(optional));
      FIELDS(ComputedMemberExpression, CHILD(object) && CHILD(expression) && SAME(optional));
      FIELDS(PrivateFieldExpression, CHILD(object) && CHILD(field) && SAME(optional));
      FIELDS(ChainExpression, CHILD(expression));
      FIELDS(UnaryExpression, SAME(operator_) && CHILD(argument));
      FIELDS(UpdateExpression, SAME(operator_) && SAME(prefix) && CHILD(argument));
      FIELDS(BinaryExpression, SAME(operator_) && CHILD(left) && CHILD(right));
      FIELDS(PrivateInExpression, CHILD(left) && CHILD(right));
      FIELDS(LogicalExpression, SAME(operator_) && CHILD(left) && CHILD(right));
      FIELDS(ConditionalExpression, CHILD(test) && CHILD(consequent) && CHILD(alternate));
      FIELDS(AssignmentExpression, SAME(operator_) && CHILD(left) && CHILD(right));
      FIELDS(SequenceExpression, LIST(expressions));
      FIELDS(ParenthesizedExpression, CHILD(expression));
      FIELDS(AwaitExpression, CHILD(argument));
      FIELDS(YieldExpression, SAME(delegate) && CHILD(argument_or_null));
      FIELDS(MetaProperty, CHILD(meta) && CHILD(property));
      FIELDS(ImportExpression, SAME(phase) && CHILD(source) && CHILD(options_or_null));

      // Functions and classes
      FIELDS(Decorator, CHILD(expression));
      FIELDS(FormalParameter,
             LIST(decorators) && CHILD(pattern) && SAME(accessibility) && SAME(readonly) && SAME(override));
      FIELDS(TSThisParameter, CHILD(type_annotation_or_null));
      FIELDS(Directive, CHILD(expression));
      FIELDS(FunctionBody, LIST(directives) && LIST(statements));
    case Kind::FunctionDeclaration:
    case Kind::FunctionExpression:
    case Kind::TSDeclareFunction:
    case Kind::TSEmptyBodyFunctionExpression:
      return compare_function(*a.as<Function>(), *b.as<Function>());
      FIELDS(ArrowFunctionExpression, SAME(async) && SAME(expression) && CHILD(type_parameters_or_null) &&
                                          LIST(params) && CHILD(return_type_or_null) && CHILD(body));
    case Kind::ClassDeclaration:
    case Kind::ClassExpression:
      return compare_class(*a.as<Class>(), *b.as<Class>());
      FIELDS(ClassBody, LIST(body));
      FIELDS(MethodDefinition, LIST(decorators) && CHILD(key) && CHILD(value) && SAME(method_kind) && SAME(computed) &&
                                   SAME(static_) && SAME(override) && SAME(optional) && SAME(abstract) &&
                                   SAME(accessibility));
      FIELDS(PropertyDefinition, LIST(decorators) && CHILD(key) && CHILD(value_or_null) &&
                                     CHILD(type_annotation_or_null) && SAME(computed) && SAME(static_) &&
                                     SAME(declare) && SAME(override) && SAME(optional) && SAME(definite) &&
                                     SAME(readonly) && SAME(abstract) && SAME(accessibility));
      FIELDS(AccessorProperty, LIST(decorators) && CHILD(key) && CHILD(value_or_null) &&
                                   CHILD(type_annotation_or_null) && SAME(computed) && SAME(static_) &&
                                   SAME(override) && SAME(definite) && SAME(abstract) && SAME(accessibility));
      FIELDS(StaticBlock, LIST(body));

      // Patterns
      FIELDS(BindingProperty, CHILD(key) && CHILD(value) && SAME(shorthand) && SAME(computed));
      FIELDS(ObjectPattern, LIST(properties) && CHILD(type_annotation_or_null) && SAME(optional));
      FIELDS(ArrayPattern, LIST(elements) && CHILD(type_annotation_or_null) && SAME(optional));
      FIELDS(AssignmentPattern, CHILD(left) && CHILD(right));
      FIELDS(RestElement, CHILD(argument) && CHILD(type_annotation_or_null) && SAME(optional));

      // Statements
      FIELDS(Hashbang, SAME(value));
      FIELDS(Program, CHILD(hashbang_or_null) && LIST(directives) && LIST(body));
      FIELDS(BlockStatement, LIST(body));
      FIELDS(ExpressionStatement, CHILD(expression));
      FIELDS(IfStatement, CHILD(test) && CHILD(consequent) && CHILD(alternate_or_null));
      FIELDS(ForStatement, CHILD(init_or_null) && CHILD(test_or_null) && CHILD(update_or_null) && CHILD(body));
      FIELDS(ForInStatement, CHILD(left) && CHILD(right) && CHILD(body));
      FIELDS(ForOfStatement, SAME(await) && CHILD(left) && CHILD(right) && CHILD(body));
      FIELDS(WhileStatement, CHILD(test) && CHILD(body));
      FIELDS(DoWhileStatement, CHILD(body) && CHILD(test));
      FIELDS(ContinueStatement, CHILD(label_or_null));
      FIELDS(BreakStatement, CHILD(label_or_null));
      FIELDS(ReturnStatement, CHILD(argument_or_null));
      FIELDS(WithStatement, CHILD(object) && CHILD(body));
      FIELDS(SwitchCase, CHILD(test_or_null) && LIST(consequent));
      FIELDS(SwitchStatement, CHILD(discriminant) && LIST(cases));
      FIELDS(LabeledStatement, CHILD(label) && CHILD(body));
      FIELDS(ThrowStatement, CHILD(argument));
      FIELDS(CatchClause, CHILD(param_or_null) && CHILD(body));
      FIELDS(TryStatement, CHILD(block) && CHILD(handler_or_null) && CHILD(finalizer_or_null));
      FIELDS(VariableDeclarator, CHILD(id) && CHILD(init_or_null) && SAME(definite));
      FIELDS(VariableDeclaration, SAME(declaration_kind) && LIST(declarations) && SAME(declare));

      // Modules
      FIELDS(ImportSpecifier, CHILD(imported) && CHILD(local) && SAME(import_kind));
      FIELDS(ImportDefaultSpecifier, CHILD(local));
      FIELDS(ImportNamespaceSpecifier, CHILD(local));
      FIELDS(ImportAttribute, CHILD(key) && CHILD(value));
      FIELDS(ImportDeclaration, LIST(specifiers) && SAME(has_bindings_clause) && CHILD(source) && LIST(attributes) &&
                                    SAME(has_with_clause) && SAME(phase) && SAME(import_kind));
      FIELDS(ExportSpecifier, CHILD(local) && CHILD(exported) && SAME(export_kind));
      FIELDS(ExportNamedDeclaration, CHILD(declaration_or_null) && LIST(specifiers) && CHILD(source_or_null) &&
                                         LIST(attributes) && SAME(has_with_clause) && SAME(export_kind));
      FIELDS(ExportDefaultDeclaration, CHILD(declaration));
      FIELDS(ExportAllDeclaration, CHILD(exported_or_null) && CHILD(source) && LIST(attributes) &&
                                       SAME(has_with_clause) && SAME(export_kind));

      // JSX
      FIELDS(JSXIdentifier, SAME(name));
      FIELDS(JSXNamespacedName, CHILD(namespace_) && CHILD(name));
      FIELDS(JSXMemberExpression, CHILD(object) && CHILD(property));
      FIELDS(JSXExpressionContainer, CHILD(expression));
      FIELDS(JSXAttribute, CHILD(name) && CHILD(value_or_null));
      FIELDS(JSXSpreadAttribute, CHILD(argument));
      FIELDS(JSXOpeningElement, CHILD(name) && CHILD(type_arguments_or_null) && LIST(attributes) && SAME(self_closing));
      FIELDS(JSXClosingElement, CHILD(name));
      FIELDS(JSXText, SAME(raw) && SAME(value));
      FIELDS(JSXSpreadChild, CHILD(expression));
      FIELDS(JSXElement, CHILD(opening_element) && LIST(children) && CHILD(closing_element_or_null));
      FIELDS(JSXFragment, CHILD(opening_fragment) && LIST(children) && CHILD(closing_fragment));

      // TypeScript
      FIELDS(TSTypeAnnotation, CHILD(type_annotation));
      FIELDS(TSTypeParameter, CHILD(name) && CHILD(constraint_or_null) && CHILD(default_or_null) && SAME(in) &&
                                  SAME(out) && SAME(const_));
      FIELDS(TSTypeParameterDeclaration, LIST(params));
      FIELDS(TSTypeParameterInstantiation, LIST(params));
      FIELDS(TSAsExpression, CHILD(expression) && CHILD(type_annotation));
      FIELDS(TSSatisfiesExpression, CHILD(expression) && CHILD(type_annotation));
      FIELDS(TSTypeAssertion, CHILD(type_annotation) && CHILD(expression));
      FIELDS(TSNonNullExpression, CHILD(expression));
      FIELDS(TSInstantiationExpression, CHILD(expression) && CHILD(type_arguments));
      FIELDS(TSQualifiedName, CHILD(left) && CHILD(right));
      FIELDS(TSTypeReference, CHILD(type_name) && CHILD(type_arguments_or_null));
      FIELDS(TSUnionType, LIST(types));
      FIELDS(TSIntersectionType, LIST(types));
      FIELDS(TSArrayType, CHILD(element_type));
      FIELDS(TSTupleType, LIST(element_types));
      FIELDS(TSNamedTupleMember, CHILD(label) && CHILD(element_type) && SAME(optional));
      FIELDS(TSOptionalType, CHILD(type_annotation));
      FIELDS(TSRestType, CHILD(type_annotation));
      FIELDS(TSFunctionType,
             CHILD(type_parameters_or_null) && CHILD(this_param_or_null) && LIST(params) && CHILD(return_type));
      FIELDS(TSConstructorType, SAME(abstract) && CHILD(type_parameters_or_null) && LIST(params) && CHILD(return_type));
      FIELDS(TSTypeLiteral, LIST(members));
      FIELDS(TSMappedType, CHILD(type_parameter) && CHILD(name_type_or_null) && CHILD(type_annotation_or_null) &&
                               SAME(optional) && SAME(readonly));
      FIELDS(TSConditionalType, CHILD(check_type) && CHILD(extends_type) && CHILD(true_type) && CHILD(false_type));
      FIELDS(TSInferType, CHILD(type_parameter));
      FIELDS(TSIndexedAccessType, CHILD(object_type) && CHILD(index_type));
      FIELDS(TSTypeOperator, SAME(operator_) && CHILD(type_annotation));
      FIELDS(TSTypeQuery, CHILD(expr_name) && CHILD(type_arguments_or_null));
      FIELDS(TSImportType,
             CHILD(argument) && CHILD(options_or_null) && CHILD(qualifier_or_null) && CHILD(type_arguments_or_null));
      FIELDS(TSTemplateLiteralType, LIST(quasis) && LIST(types));
      FIELDS(TSLiteralType, CHILD(literal));
      FIELDS(TSTypePredicate, CHILD(parameter_name) && SAME(asserts) && CHILD(type_annotation_or_null));
      FIELDS(TSParenthesizedType, CHILD(type_annotation));
      FIELDS(TSPropertySignature,
             CHILD(key) && CHILD(type_annotation_or_null) && SAME(computed) && SAME(optional) && SAME(readonly));
      FIELDS(TSMethodSignature, CHILD(key) && SAME(method_kind) && SAME(computed) && SAME(optional) &&
                                    CHILD(type_parameters_or_null) && CHILD(this_param_or_null) && LIST(params) &&
                                    CHILD(return_type_or_null));
      FIELDS(TSCallSignatureDeclaration,
             CHILD(type_parameters_or_null) && CHILD(this_param_or_null) && LIST(params) && CHILD(return_type_or_null));
      FIELDS(TSConstructSignatureDeclaration,
             CHILD(type_parameters_or_null) && LIST(params) && CHILD(return_type_or_null));
      FIELDS(TSIndexSignature, LIST(parameters) && CHILD(type_annotation) && SAME(readonly) && SAME(static_));
      FIELDS(TSInterfaceBody, LIST(body));
      FIELDS(TSInterfaceHeritage, CHILD(expression) && CHILD(type_arguments_or_null));
      FIELDS(TSClassImplements, CHILD(expression) && CHILD(type_arguments_or_null));
      FIELDS(TSInterfaceDeclaration,
             CHILD(id) && CHILD(type_parameters_or_null) && LIST(extends) && CHILD(body) && SAME(declare));
      FIELDS(TSTypeAliasDeclaration,
             CHILD(id) && CHILD(type_parameters_or_null) && CHILD(type_annotation) && SAME(declare));
      FIELDS(TSEnumMember, CHILD(id) && CHILD(initializer_or_null));
      FIELDS(TSEnumDeclaration, CHILD(id) && LIST(members) && SAME(const_) && SAME(declare));
      FIELDS(TSModuleBlock, LIST(directives) && LIST(body));
      FIELDS(TSModuleDeclaration, CHILD(id) && CHILD(body_or_null) && SAME(module_kind) && SAME(declare));
      FIELDS(TSExternalModuleReference, CHILD(expression));
      FIELDS(TSImportEqualsDeclaration, CHILD(id) && CHILD(module_reference) && SAME(import_kind) && SAME(is_export));
      FIELDS(TSExportAssignment, CHILD(expression));
      FIELDS(TSNamespaceExportDeclaration, CHILD(id));
  }
  return fail("kind");
}

#undef SAME
#undef CHILD
#undef LIST
#undef FIELDS

}  // namespace

bool trees_equal(const Node& left, const Node& right, TreeDifference* difference_or_null) {
  TreeComparer comparer;
  return comparer.run(left, right, difference_or_null);
}

}  // namespace rsc::js
