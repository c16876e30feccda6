#include "transform/rewriter.h"

#include <utility>

#include "transform/builders.h"
#include "transform/directives.h"
#include "transform/identifier_name.h"
#include "util/abnormal_failure.h"
#include "util/sha1.h"

namespace rsc::transform {

using namespace js;

namespace {

// The name a declaration declares of its own, or "" for declarations that
// have none (variables, namespaces, anonymous functions and classes).
std::string_view own_name(const Node& declaration) {
  switch (declaration.kind) {
    case Kind::FunctionDeclaration:
    case Kind::TSDeclareFunction: {
      const BindingIdentifier* id = declaration.as<Function>()->id_or_null;
      return id != nullptr ? id->name : std::string_view();
    }
    case Kind::ClassDeclaration: {
      const BindingIdentifier* id = declaration.as<Class>()->id_or_null;
      return id != nullptr ? id->name : std::string_view();
    }
    case Kind::TSTypeAliasDeclaration: return declaration.as<TSTypeAliasDeclaration>()->id->name;
    case Kind::TSInterfaceDeclaration: return declaration.as<TSInterfaceDeclaration>()->id->name;
    case Kind::TSEnumDeclaration: return declaration.as<TSEnumDeclaration>()->id->name;
    case Kind::TSImportEqualsDeclaration: return declaration.as<TSImportEqualsDeclaration>()->id->name;
    default: return {};
  }
}

bool is_type_only(const Node& declaration) {
  return declaration.kind == Kind::TSTypeAliasDeclaration || declaration.kind == Kind::TSInterfaceDeclaration;
}

// Whether a namespace body holds code that runs, so that the namespace binds
// a value. Only code that plainly runs counts; what TypeScript erases
// (types, `declare`, const enums) does not.
bool is_instantiated(const TSModuleDeclaration& declaration) {
  if (declaration.declare || declaration.body_or_null == nullptr) return false;
  if (declaration.body_or_null->kind == Kind::TSModuleDeclaration) {
    return is_instantiated(*declaration.body_or_null->as<TSModuleDeclaration>());  // `namespace a.b { }`
  }
  for (const Statement* statement : declaration.body_or_null->as<TSModuleBlock>()->body) {
    if (statement->kind == Kind::ExportNamedDeclaration) {
      statement = statement->as<ExportNamedDeclaration>()->declaration_or_null;
      if (statement == nullptr) continue;
    }
    switch (statement->kind) {
      case Kind::VariableDeclaration:
        if (!statement->as<VariableDeclaration>()->declare) return true;
        break;
      case Kind::ClassDeclaration:
        if (!statement->as<Class>()->declare) return true;
        break;
      case Kind::TSEnumDeclaration: {
        const auto* enumeration = statement->as<TSEnumDeclaration>();
        if (!enumeration->const_ && !enumeration->declare) return true;
        break;
      }
      case Kind::TSModuleDeclaration:
        if (is_instantiated(*statement->as<TSModuleDeclaration>())) return true;
        break;
      case Kind::FunctionDeclaration:
      case Kind::ExpressionStatement: return true;
      default: break;
    }
  }
  return false;
}

// Whether the module's code refers to `name` as a value. Types are not
// looked into: they bind nothing at run time. Shadowing is not followed, so
// a parameter of that name counts too.
bool refers_to(Program& program, std::string_view name) {
  struct Finder : Visitor<Finder> {
    std::string_view name;
    bool found = false;
    void visit_IdentifierReference(IdentifierReference& reference) { found = found || reference.name == name; }
    void visit_ts_type(TSType*&) {}
  } finder;
  finder.name = name;
  finder.walk_Program(program);
  return finder.found;
}

// Whether a function refers to `super` or to a private name (`this.#x`,
// `#x in o`): both are bound to the method or class around it, so moved to
// the end of the module the function would no longer parse. Such a function
// stays where it is.
bool cannot_move(Function& function) {
  struct Finder : Visitor<Finder> {
    bool found = false;
    void visit_Super(Super&) { found = true; }
    void visit_PrivateIdentifier(PrivateIdentifier&) { found = true; }
  } finder;
  finder.walk_function(function);
  return finder.found;
}

// The accessor left where a getter or setter moved to the registration
// `target`: `get key() { return target.call(this); }` or
// `set key(value) { target.call(this, value); }`, so that reading or writing
// the property still runs the function.
FunctionExpression* make_forwarding_accessor(Arena& arena, std::string_view target, PropertyKind kind) {
  auto* call_member = new_node<StaticMemberExpression>(arena, {});
  call_member->object = make_reference(arena, target);
  call_member->property = new_node<IdentifierName>(arena, {});
  call_member->property->name = "call";
  auto* call = new_node<CallExpression>(arena, {});
  call->callee = call_member;
  call->arguments.push_back(arena, new_node<ThisExpression>(arena, {}));
  auto* function = new_node<FunctionExpression>(arena, {});
  function->scope_id = kNoScope;
  function->body_or_null = new_node<FunctionBody>(arena, {});
  if (kind == PropertyKind::Get) {
    auto* return_statement = new_node<ReturnStatement>(arena, {});
    return_statement->argument_or_null = call;
    function->body_or_null->statements.push_back(arena, return_statement);
    return function;
  }
  auto* parameter = new_node<BindingIdentifier>(arena, {});
  parameter->name = "value";
  auto* formal = new_node<FormalParameter>(arena, {});
  formal->pattern = parameter;
  function->params.push_back(arena, formal);
  call->arguments.push_back(arena, make_reference(arena, "value"));
  auto* statement = new_node<ExpressionStatement>(arena, {});
  statement->expression = call;
  function->body_or_null->statements.push_back(arena, statement);
  return function;
}

// A method named `__proto__` defines a property of that name; as
// `__proto__: value` it would set the prototype instead (and may clash with
// another `__proto__:`), so its key becomes computed. A data property
// `__proto__: function () {}` sets the prototype and keeps doing so.
bool is_proto_key(const ObjectProperty& property) {
  if (property.computed) return false;
  if (property.key->kind == Kind::IdentifierName) return property.key->as<IdentifierName>()->name == "__proto__";
  if (property.key->kind == Kind::StringLiteral) return property.key->as<StringLiteral>()->value == "__proto__";
  return false;
}

// Prefix of the local binding of a registration whose generated name is no
// identifier; ordinary code does not use `$$rsc_`.
constexpr std::string_view kLocalPrefix = "$$rsc_";

constexpr std::string_view kDefaultStubName = "invalid_rsc_call_default";

// Names the generated code refers to: the runtime's functions and the local
// bindings of registrations. A declaration of the module must not hide them.
bool is_generated_code_name(std::string_view name) {
  return name == "registerServerReference" || name == "registerClientReference" || name == "callServerRSC" ||
         name == "invalid_rsc_call" || name == kDefaultStubName || name.starts_with(kLocalPrefix);
}

}  // namespace

ServerActionRewriter::ServerActionRewriter(SemanticModel semantic_model, ValidationResult validation,
                                           std::string_view file_name, std::string_view file_path, Arena& arena,
                                           bool is_server, bool is_definition_file, LineWriter write_dump_line)
    : semantic_model_(std::move(semantic_model)),
      validation_(std::move(validation)),
      file_name_(file_name),
      file_path_(file_path),
      arena_(arena),
      is_server_(is_server),
      is_definition_file_(is_definition_file),
      write_dump_line_(write_dump_line) {}

// ---- module-level statements ------------------------------------------------

void ServerActionRewriter::visit_statement(Statement*& slot) {
  // Module items are handled at the top level only: inside a namespace or
  // `declare module` body an export is no export of the module.
  bool top_level = statement_depth_ == 0;
  ++statement_depth_;
  if (!top_level || !visit_module_item(slot)) Visitor::visit_statement(slot);
  --statement_depth_;
}

bool ServerActionRewriter::visit_module_item(Statement*& slot) {
  bool replaces_client_exports = is_server_ && is_client_module();
  switch (slot->kind) {
    case Kind::ExportDefaultDeclaration:
      // Otherwise a default export is left alone, contents included. The stub
      // has an empty body: a function declaration without one is no
      // JavaScript, and TypeScript drops it as an overload signature. Only a
      // definition file, where no body may stand, gets the bodiless form.
      if (replaces_client_exports) {
        Node*& declaration = slot->as<ExportDefaultDeclaration>()->declaration;
        replaced_default_name_ = own_name(*declaration);
        declaration = make_stub_function(arena_, kDefaultStubName, !is_definition_file_);
      }
      return true;
    case Kind::ExportNamedDeclaration: visit_export_named(*slot->as<ExportNamedDeclaration>()); return true;
    case Kind::ImportDeclaration:
    case Kind::ExportAllDeclaration:
    case Kind::TSNamespaceExportDeclaration: return true;
    case Kind::TSExportAssignment: visit_expression(slot->as<TSExportAssignment>()->expression); return true;
    case Kind::TSModuleDeclaration: note_namespace(*slot, nullptr); return false;
    case Kind::TSImportEqualsDeclaration:
      // `export import x = A.B` is an export of a named declaration.
      if (replaces_client_exports && slot->as<TSImportEqualsDeclaration>()->is_export) {
        emit_reference_export(own_name(*slot), reference_ids(slot->span.start), /*type_only=*/false);
        slot = make_export(arena_, nullptr);  // `export {};`
        return true;
      }
      return false;
    default: return false;
  }
}

void ServerActionRewriter::visit_export_named(ExportNamedDeclaration& node) {
  if (node.declaration_or_null == nullptr) return;  // `export { a }`, with or without `from`
  std::string_view name = own_name(*node.declaration_or_null);
  if (!name.empty() && is_server_ && is_client_module()) {
    // The position is the export statement's, not the declaration's.
    emit_reference_export(name, reference_ids(node.span.start), is_type_only(*node.declaration_or_null));
    empty_export(node);
    return;
  }
  if (node.declaration_or_null->kind == Kind::TSModuleDeclaration) note_namespace(*node.declaration_or_null, &node);
  visit_declaration(node.declaration_or_null);
}

// ---- declarations -------------------------------------------------------------

void ServerActionRewriter::visit_declaration(Statement*& slot) {
  if (slot->kind == Kind::FunctionDeclaration && replace_by_server_stub(slot)) return;
  Visitor::visit_declaration(slot);
}

bool ServerActionRewriter::replace_by_server_stub(Statement*& slot) {
  const auto& function = *slot->as<FunctionDeclaration>();
  if (is_server_ || !function.async || function.id_or_null == nullptr || function.body_or_null == nullptr ||
      !has_directive(function.body_or_null->directives, kUseServer)) {
    return false;
  }
  // The string is the name under which a server build registers this function.
  ReferenceIds ids = reference_ids(function.span.start);
  CallExpression* stub =
      make_call(arena_, "registerServerReference",
                {make_string(arena_, generated_name(ids.position_id)), make_reference(arena_, "callServerRSC")});
  VariableDeclaration* declaration = make_const(arena_, function.id_or_null->name, stub);
  slot = declaration;
  visit_VariableDeclarator(*declaration->declarations[0]);
  return true;
}

void ServerActionRewriter::visit_VariableDeclarator(VariableDeclarator& declarator) {
  Expression* init = declarator.init_or_null;
  if (init != nullptr && init->kind == Kind::ArrowFunctionExpression) {
    init->as<ArrowFunctionExpression>()->scope_id = kNoScope;
    declarator.init_or_null = make_call(arena_, "registerServerReference", {init});
    walk_VariableDeclarator(declarator);
    return;
  }
  if (init != nullptr && init->kind == Kind::FunctionExpression && !cannot_move(*init->as<FunctionExpression>())) {
    auto& function = *init->as<FunctionExpression>();
    print_binding_dump(function);
    declarator.init_or_null = make_reference(arena_, hoist_function_expression(function));
  } else if (init != nullptr && init->kind == Kind::ObjectExpression) {
    hoist_property_values(*init->as<ObjectExpression>(), /*async_only=*/false);
    walk_VariableDeclarator(declarator);
  }
  declarator_flag_ = false;
  walk_VariableDeclarator(declarator);
  // Set, not restored: the rest of an enclosing declarator is walked with it set.
  declarator_flag_ = true;
}

// ---- expressions and functions ---------------------------------------------

void ServerActionRewriter::visit_expression(Expression*& slot) {
  if (is_leaf_expression(slot->kind)) return;  // names and literals: nothing to rewrite or to walk
  if (is_server_ && slot->kind == Kind::ObjectExpression) {
    hoist_property_values(*slot->as<ObjectExpression>(), /*async_only=*/true);
  }
  Visitor::visit_expression(slot);
}

void ServerActionRewriter::hoist_property_values(ObjectExpression& object, bool async_only) {
  for (Node* member : object.properties) {
    if (member->kind != Kind::ObjectProperty) continue;  // a spread
    auto& property = *member->as<ObjectProperty>();
    if (property.value->kind != Kind::FunctionExpression) continue;
    auto& function = *property.value->as<FunctionExpression>();
    if ((async_only && !function.async) || cannot_move(function)) continue;
    std::string registration = hoist_function_expression(function);
    if (property.property_kind != PropertyKind::Init) {
      // A getter or setter stays one, calling the moved function.
      property.value = make_forwarding_accessor(arena_, registration, property.property_kind);
      continue;
    }
    // A method whose function has moved prints as `key: name`: the value is
    // the registered reference itself.
    property.value = make_reference(arena_, registration);
    if (property.method && is_proto_key(property)) {
      property.key = make_string(arena_, "__proto__");
      property.computed = true;
    }
    property.method = false;
  }
}

void ServerActionRewriter::visit_function(Function& function) {
  bool top_level =
      function.scope_id != kNoScope && semantic_model_.parent_of(function.scope_id) == SemanticModel::kModuleScope;
  if (top_level && is_server_ && !is_client_module() && function.async && function.id_or_null != nullptr &&
      declarator_flag_ && registered_functions_.insert(&function).second) {
    emit_reference_export(function.id_or_null->name, reference_ids(function.span.start), /*type_only=*/false);
  }
  walk_function(function);
}

void ServerActionRewriter::print_binding_dump(const Function& function) const {
  if (function.scope_id == kNoScope) return;
  for (Binding binding : semantic_model_.bindings(function.scope_id)) {
    std::string line = "name: ";
    line += binding.name;
    line += ", symbol_id: SymbolId(";
    line += std::to_string(binding.symbol_id);
    line += ")\n";
    // Formatted, not a fixed text: the caller sees the usual rejection.
    if (!write_dump_line_(line)) util::raise_abnormal_failure(std::string("Failed to write a binding-dump line"));
  }
}

// ---- identifiers and builders ---------------------------------------------------

ReferenceIds ServerActionRewriter::reference_ids(uint32_t offset) const {
  return {util::sha1_hex(file_name_), util::sha1_hex(std::to_string(offset))};
}

std::string ServerActionRewriter::generated_name(std::string_view position_id) const {
  std::string name(file_path_);
  name += position_id;
  return name;
}

std::string ServerActionRewriter::hoist_function_expression(FunctionExpression& function) {
  ReferenceIds ids = reference_ids(function.span.start);
  function.scope_id = kNoScope;
  return emit_registration(&function, ids);
}

void ServerActionRewriter::emit_reference_export(std::string_view name, const ReferenceIds& ids, bool type_only) {
  if (!is_client_module()) {
    emit_registration(make_reference(arena_, name), ids);
    return;
  }
  if (!type_only) replaced_value_names_.insert(name);
  if (!client_reference_names_.insert(name).second) return;
  CallExpression* reference = make_call(arena_, "registerClientReference",
                                        {make_reference(arena_, "invalid_rsc_call"), make_string(arena_, ids.module_id),
                                         make_string(arena_, ids.position_id)});
  pending_statements_.push_back(make_export(arena_, make_const(arena_, name, reference)));
  if (type_only) type_only_references_.emplace_back(name, pending_statements_.back());
}

void ServerActionRewriter::note_namespace(const Statement& statement, ExportNamedDeclaration* export_or_null) {
  const auto& declaration = *statement.as<TSModuleDeclaration>();
  if (is_server_ && is_client_module() && declaration.id->kind == Kind::BindingIdentifier &&
      is_instantiated(declaration)) {
    std::string_view name = declaration.id->as<BindingIdentifier>()->name;
    instantiated_namespaces_.emplace_back(name, export_or_null);
    instantiated_namespace_names_.insert(name);
  }
}

bool ServerActionRewriter::has_instantiated_namespace(std::string_view name) const {
  return instantiated_namespace_names_.contains(name);
}

bool ServerActionRewriter::kept_value_binds(std::string_view name, const ModuleBindingFlags& module_bindings) const {
  // A replaced declaration's name is bound by its client reference alone (a
  // replaced default, by nothing); any other value declaration of the name
  // stays in the module.
  if (replaced_value_names_.contains(name) || name == replaced_default_name_) return false;
  // A namespace binds a value only when code in it runs.
  if (has_instantiated_namespace(name)) return true;
  constexpr uint32_t kValueDeclarations = kSymbolVar | kSymbolLet | kSymbolConst | kSymbolUsing | kSymbolFunction |
                                          kSymbolFunctionOverload | kSymbolClass | kSymbolImport | kSymbolEnum;
  auto binding = module_bindings.find(name);
  return binding != module_bindings.end() && (binding->second & kValueDeclarations) != 0;
}

void ServerActionRewriter::append_pending_statements(Program& program) {
  // A namespace that adds members to a replaced function, class or enum
  // would bind the name a second time beside its client reference. The
  // reference stands for the whole value, members included, so the namespace
  // goes the way of the declaration it extends.
  for (auto [name, export_or_null] : instantiated_namespaces_) {
    if (export_or_null != nullptr && replaced_value_names_.contains(name)) empty_export(*export_or_null);
  }
  // A second binding of a name a kept declaration binds would not load.
  if (!type_only_references_.empty()) {
    // The flags of each module-scope name's first binding, looked up once
    // per reference instead of a walk over the scope each time.
    ModuleBindingFlags module_bindings;
    for (Binding binding : semantic_model_.bindings(SemanticModel::kModuleScope)) {
      module_bindings.emplace(binding.name, semantic_model_.symbols[binding.symbol_id].flags);
    }
    std::unordered_set<const Statement*> dropped;
    for (auto [name, reference] : type_only_references_) {
      if (kept_value_binds(name, module_bindings)) dropped.insert(reference);
    }
    std::erase_if(pending_statements_, [&](const Statement* statement) { return dropped.contains(statement); });
  }
  for (Statement* statement : pending_statements_) program.body.push_back(arena_, statement);
  // The default stub took the place of a named declaration; where the module
  // still uses that name (`export { ui as x }`, `Page.displayName = ...`), a
  // stub of that name keeps it bound. A function declaration, so it is
  // hoisted and every use sees a function, as before.
  // A client reference (of a type of that name) or a namespace whose code
  // runs may bind it already.
  std::string_view name = replaced_default_name_;
  if (!name.empty() && !is_generated_code_name(name) && !client_reference_names_.contains(name) &&
      !has_instantiated_namespace(name) && refers_to(program, name)) {
    program.body.push_back(arena_, make_stub_function(arena_, name, !is_definition_file_));
  }
}

std::string ServerActionRewriter::emit_registration(Expression* function, const ReferenceIds& ids) {
  std::string name = generated_name(ids.position_id);
  CallExpression* registration =
      make_call(arena_, "registerServerReference",
                {function, make_string(arena_, ids.module_id), make_string(arena_, ids.position_id)});
  if (is_bindable_identifier(name)) {
    pending_statements_.push_back(make_export(arena_, make_const(arena_, name, registration)));
    return name;
  }
  std::string local(kLocalPrefix);
  local += ids.position_id;
  pending_statements_.push_back(make_const(arena_, local, registration));
  pending_statements_.push_back(make_export_as_string(arena_, local, name));
  return local;
}

}  // namespace rsc::transform
