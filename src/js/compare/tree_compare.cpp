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
#define CASE(Type)              \
  case Kind::Type: {            \
    const auto& l = *a.as<Type>(); \
    const auto& r = *b.as<Type>();
#define END \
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
    CASE(IdentifierReference) return SAME(name); END
    CASE(BindingIdentifier) return SAME(name) && CHILD(type_annotation_or_null) && SAME(optional); END
    CASE(IdentifierName) return SAME(name); END
    CASE(LabelIdentifier) return SAME(name); END
    CASE(PrivateIdentifier) return SAME(name); END
    CASE(StringLiteral) return SAME(value); END
    CASE(NumericLiteral) return SAME(value) && SAME(raw); END
    CASE(BigIntLiteral) return SAME(raw); END
    CASE(BooleanLiteral) return SAME(value); END
    CASE(RegExpLiteral) return SAME(pattern) && SAME(flags); END
    CASE(TemplateElement) return SAME(raw) && SAME(has_cooked) && SAME(cooked) && SAME(tail); END
    CASE(TemplateLiteral) return LIST(quasis) && LIST(expressions); END
    CASE(TaggedTemplateExpression) return CHILD(tag) && CHILD(type_arguments_or_null) && CHILD(quasi); END

    // Expressions
    CASE(SpreadElement) return CHILD(argument); END
    CASE(ArrayExpression) return LIST(elements); END
    CASE(ObjectProperty)
      return SAME(property_kind) && CHILD(key) && CHILD(value) && SAME(method) && SAME(shorthand) && SAME(computed);
    END
    CASE(ObjectExpression) return LIST(properties); END
    CASE(CallExpression)
      return CHILD(callee) && CHILD(type_arguments_or_null) && LIST(arguments) && SAME(optional);
    END
    CASE(NewExpression) return CHILD(callee) && CHILD(type_arguments_or_null) && LIST(arguments); END
    CASE(StaticMemberExpression) return CHILD(object) && CHILD(property) && SAME(optional); END
    CASE(ComputedMemberExpression) return CHILD(object) && CHILD(expression) && SAME(optional); END
    CASE(PrivateFieldExpression) return CHILD(object) && CHILD(field) && SAME(optional); END
    CASE(ChainExpression) return CHILD(expression); END
    CASE(UnaryExpression) return SAME(operator_) && CHILD(argument); END
    CASE(UpdateExpression) return SAME(operator_) && SAME(prefix) && CHILD(argument); END
    CASE(BinaryExpression) return SAME(operator_) && CHILD(left) && CHILD(right); END
    CASE(PrivateInExpression) return CHILD(left) && CHILD(right); END
    CASE(LogicalExpression) return SAME(operator_) && CHILD(left) && CHILD(right); END
    CASE(ConditionalExpression) return CHILD(test) && CHILD(consequent) && CHILD(alternate); END
    CASE(AssignmentExpression) return SAME(operator_) && CHILD(left) && CHILD(right); END
    CASE(SequenceExpression) return LIST(expressions); END
    CASE(ParenthesizedExpression) return CHILD(expression); END
    CASE(AwaitExpression) return CHILD(argument); END
    CASE(YieldExpression) return SAME(delegate) && CHILD(argument_or_null); END
    CASE(MetaProperty) return CHILD(meta) && CHILD(property); END
    CASE(ImportExpression) return SAME(phase) && CHILD(source) && CHILD(options_or_null); END

    // Functions and classes
    CASE(Decorator) return CHILD(expression); END
    CASE(FormalParameter)
      return LIST(decorators) && CHILD(pattern) && SAME(accessibility) && SAME(readonly) && SAME(override);
    END
    CASE(TSThisParameter) return CHILD(type_annotation_or_null); END
    CASE(Directive) return CHILD(expression); END
    CASE(FunctionBody) return LIST(directives) && LIST(statements); END
    case Kind::FunctionDeclaration:
    case Kind::FunctionExpression:
    case Kind::TSDeclareFunction:
    case Kind::TSEmptyBodyFunctionExpression:
      return compare_function(*a.as<Function>(), *b.as<Function>());
    CASE(ArrowFunctionExpression)
      return SAME(async) && SAME(expression) && CHILD(type_parameters_or_null) && LIST(params) &&
             CHILD(return_type_or_null) && CHILD(body);
    END
    case Kind::ClassDeclaration:
    case Kind::ClassExpression:
      return compare_class(*a.as<Class>(), *b.as<Class>());
    CASE(ClassBody) return LIST(body); END
    CASE(MethodDefinition)
      return LIST(decorators) && CHILD(key) && CHILD(value) && SAME(method_kind) && SAME(computed) && SAME(static_) &&
             SAME(override) && SAME(optional) && SAME(abstract) && SAME(accessibility);
    END
    CASE(PropertyDefinition)
      return LIST(decorators) && CHILD(key) && CHILD(value_or_null) && CHILD(type_annotation_or_null) &&
             SAME(computed) && SAME(static_) && SAME(declare) && SAME(override) && SAME(optional) && SAME(definite) &&
             SAME(readonly) && SAME(abstract) && SAME(accessibility);
    END
    CASE(AccessorProperty)
      return LIST(decorators) && CHILD(key) && CHILD(value_or_null) && CHILD(type_annotation_or_null) &&
             SAME(computed) && SAME(static_) && SAME(override) && SAME(definite) && SAME(abstract) &&
             SAME(accessibility);
    END
    CASE(StaticBlock) return LIST(body); END

    // Patterns
    CASE(BindingProperty) return CHILD(key) && CHILD(value) && SAME(shorthand) && SAME(computed); END
    CASE(ObjectPattern) return LIST(properties) && CHILD(type_annotation_or_null) && SAME(optional); END
    CASE(ArrayPattern) return LIST(elements) && CHILD(type_annotation_or_null) && SAME(optional); END
    CASE(AssignmentPattern) return CHILD(left) && CHILD(right); END
    CASE(RestElement) return CHILD(argument) && CHILD(type_annotation_or_null) && SAME(optional); END

    // Statements
    CASE(Hashbang) return SAME(value); END
    CASE(Program) return CHILD(hashbang_or_null) && LIST(directives) && LIST(body); END
    CASE(BlockStatement) return LIST(body); END
    CASE(ExpressionStatement) return CHILD(expression); END
    CASE(IfStatement) return CHILD(test) && CHILD(consequent) && CHILD(alternate_or_null); END
    CASE(ForStatement)
      return CHILD(init_or_null) && CHILD(test_or_null) && CHILD(update_or_null) && CHILD(body);
    END
    CASE(ForInStatement) return CHILD(left) && CHILD(right) && CHILD(body); END
    CASE(ForOfStatement) return SAME(await) && CHILD(left) && CHILD(right) && CHILD(body); END
    CASE(WhileStatement) return CHILD(test) && CHILD(body); END
    CASE(DoWhileStatement) return CHILD(body) && CHILD(test); END
    CASE(ContinueStatement) return CHILD(label_or_null); END
    CASE(BreakStatement) return CHILD(label_or_null); END
    CASE(ReturnStatement) return CHILD(argument_or_null); END
    CASE(WithStatement) return CHILD(object) && CHILD(body); END
    CASE(SwitchCase) return CHILD(test_or_null) && LIST(consequent); END
    CASE(SwitchStatement) return CHILD(discriminant) && LIST(cases); END
    CASE(LabeledStatement) return CHILD(label) && CHILD(body); END
    CASE(ThrowStatement) return CHILD(argument); END
    CASE(CatchClause) return CHILD(param_or_null) && CHILD(body); END
    CASE(TryStatement) return CHILD(block) && CHILD(handler_or_null) && CHILD(finalizer_or_null); END
    CASE(VariableDeclarator) return CHILD(id) && CHILD(init_or_null) && SAME(definite); END
    CASE(VariableDeclaration) return SAME(declaration_kind) && LIST(declarations) && SAME(declare); END

    // Modules
    CASE(ImportSpecifier) return CHILD(imported) && CHILD(local) && SAME(import_kind); END
    CASE(ImportDefaultSpecifier) return CHILD(local); END
    CASE(ImportNamespaceSpecifier) return CHILD(local); END
    CASE(ImportAttribute) return CHILD(key) && CHILD(value); END
    CASE(ImportDeclaration)
      return LIST(specifiers) && SAME(has_bindings_clause) && CHILD(source) && LIST(attributes) &&
             SAME(has_with_clause) && SAME(phase) && SAME(import_kind);
    END
    CASE(ExportSpecifier) return CHILD(local) && CHILD(exported) && SAME(export_kind); END
    CASE(ExportNamedDeclaration)
      return CHILD(declaration_or_null) && LIST(specifiers) && CHILD(source_or_null) && LIST(attributes) &&
             SAME(has_with_clause) && SAME(export_kind);
    END
    CASE(ExportDefaultDeclaration) return CHILD(declaration); END
    CASE(ExportAllDeclaration)
      return CHILD(exported_or_null) && CHILD(source) && LIST(attributes) && SAME(has_with_clause) &&
             SAME(export_kind);
    END

    // JSX
    CASE(JSXIdentifier) return SAME(name); END
    CASE(JSXNamespacedName) return CHILD(namespace_) && CHILD(name); END
    CASE(JSXMemberExpression) return CHILD(object) && CHILD(property); END
    CASE(JSXExpressionContainer) return CHILD(expression); END
    CASE(JSXAttribute) return CHILD(name) && CHILD(value_or_null); END
    CASE(JSXSpreadAttribute) return CHILD(argument); END
    CASE(JSXOpeningElement)
      return CHILD(name) && CHILD(type_arguments_or_null) && LIST(attributes) && SAME(self_closing);
    END
    CASE(JSXClosingElement) return CHILD(name); END
    CASE(JSXText) return SAME(raw) && SAME(value); END
    CASE(JSXSpreadChild) return CHILD(expression); END
    CASE(JSXElement) return CHILD(opening_element) && LIST(children) && CHILD(closing_element_or_null); END
    CASE(JSXFragment) return CHILD(opening_fragment) && LIST(children) && CHILD(closing_fragment); END

    // TypeScript
    CASE(TSTypeAnnotation) return CHILD(type_annotation); END
    CASE(TSTypeParameter)
      return CHILD(name) && CHILD(constraint_or_null) && CHILD(default_or_null) && SAME(in) && SAME(out) &&
             SAME(const_);
    END
    CASE(TSTypeParameterDeclaration) return LIST(params); END
    CASE(TSTypeParameterInstantiation) return LIST(params); END
    CASE(TSAsExpression) return CHILD(expression) && CHILD(type_annotation); END
    CASE(TSSatisfiesExpression) return CHILD(expression) && CHILD(type_annotation); END
    CASE(TSTypeAssertion) return CHILD(type_annotation) && CHILD(expression); END
    CASE(TSNonNullExpression) return CHILD(expression); END
    CASE(TSInstantiationExpression) return CHILD(expression) && CHILD(type_arguments); END
    CASE(TSQualifiedName) return CHILD(left) && CHILD(right); END
    CASE(TSTypeReference) return CHILD(type_name) && CHILD(type_arguments_or_null); END
    CASE(TSUnionType) return LIST(types); END
    CASE(TSIntersectionType) return LIST(types); END
    CASE(TSArrayType) return CHILD(element_type); END
    CASE(TSTupleType) return LIST(element_types); END
    CASE(TSNamedTupleMember) return CHILD(label) && CHILD(element_type) && SAME(optional); END
    CASE(TSOptionalType) return CHILD(type_annotation); END
    CASE(TSRestType) return CHILD(type_annotation); END
    CASE(TSFunctionType)
      return CHILD(type_parameters_or_null) && CHILD(this_param_or_null) && LIST(params) && CHILD(return_type);
    END
    CASE(TSConstructorType)
      return SAME(abstract) && CHILD(type_parameters_or_null) && LIST(params) && CHILD(return_type);
    END
    CASE(TSTypeLiteral) return LIST(members); END
    CASE(TSMappedType)
      return CHILD(type_parameter) && CHILD(name_type_or_null) && CHILD(type_annotation_or_null) &&
             SAME(optional) && SAME(readonly);
    END
    CASE(TSConditionalType)
      return CHILD(check_type) && CHILD(extends_type) && CHILD(true_type) && CHILD(false_type);
    END
    CASE(TSInferType) return CHILD(type_parameter); END
    CASE(TSIndexedAccessType) return CHILD(object_type) && CHILD(index_type); END
    CASE(TSTypeOperator) return SAME(operator_) && CHILD(type_annotation); END
    CASE(TSTypeQuery) return CHILD(expr_name) && CHILD(type_arguments_or_null); END
    CASE(TSImportType)
      return CHILD(argument) && CHILD(options_or_null) && CHILD(qualifier_or_null) && CHILD(type_arguments_or_null);
    END
    CASE(TSTemplateLiteralType) return LIST(quasis) && LIST(types); END
    CASE(TSLiteralType) return CHILD(literal); END
    CASE(TSTypePredicate) return CHILD(parameter_name) && SAME(asserts) && CHILD(type_annotation_or_null); END
    CASE(TSParenthesizedType) return CHILD(type_annotation); END
    CASE(TSPropertySignature)
      return CHILD(key) && CHILD(type_annotation_or_null) && SAME(computed) && SAME(optional) && SAME(readonly);
    END
    CASE(TSMethodSignature)
      return CHILD(key) && SAME(method_kind) && SAME(computed) && SAME(optional) && CHILD(type_parameters_or_null) &&
             CHILD(this_param_or_null) && LIST(params) && CHILD(return_type_or_null);
    END
    CASE(TSCallSignatureDeclaration)
      return CHILD(type_parameters_or_null) && CHILD(this_param_or_null) && LIST(params) &&
             CHILD(return_type_or_null);
    END
    CASE(TSConstructSignatureDeclaration)
      return CHILD(type_parameters_or_null) && LIST(params) && CHILD(return_type_or_null);
    END
    CASE(TSIndexSignature)
      return LIST(parameters) && CHILD(type_annotation) && SAME(readonly) && SAME(static_);
    END
    CASE(TSInterfaceBody) return LIST(body); END
    CASE(TSInterfaceHeritage) return CHILD(expression) && CHILD(type_arguments_or_null); END
    CASE(TSClassImplements) return CHILD(expression) && CHILD(type_arguments_or_null); END
    CASE(TSInterfaceDeclaration)
      return CHILD(id) && CHILD(type_parameters_or_null) && LIST(extends) && CHILD(body) && SAME(declare);
    END
    CASE(TSTypeAliasDeclaration)
      return CHILD(id) && CHILD(type_parameters_or_null) && CHILD(type_annotation) && SAME(declare);
    END
    CASE(TSEnumMember) return CHILD(id) && CHILD(initializer_or_null); END
    CASE(TSEnumDeclaration) return CHILD(id) && LIST(members) && SAME(const_) && SAME(declare); END
    CASE(TSModuleBlock) return LIST(directives) && LIST(body); END
    CASE(TSModuleDeclaration) return CHILD(id) && CHILD(body_or_null) && SAME(module_kind) && SAME(declare); END
    CASE(TSExternalModuleReference) return CHILD(expression); END
    CASE(TSImportEqualsDeclaration)
      return CHILD(id) && CHILD(module_reference) && SAME(import_kind) && SAME(is_export);
    END
    CASE(TSExportAssignment) return CHILD(expression); END
    CASE(TSNamespaceExportDeclaration) return CHILD(id); END
  }
  return fail("kind");
}

#undef SAME
#undef CHILD
#undef LIST
#undef CASE
#undef END

}  // namespace

bool trees_equal(const Node& left, const Node& right, TreeDifference* difference_or_null) {
  TreeComparer comparer;
  return comparer.run(left, right, difference_or_null);
}

}  // namespace rsc::js
