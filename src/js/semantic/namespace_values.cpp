#include "js/semantic/namespace_values.h"

#include <string_view>
#include <utility>

#include "js/semantic/name_table.h"
#include "js/semantic/open_scope_names.h"
#include "js/stack_guard.h"

namespace rsc::js {

// The decision as a graph: its nodes are the namespaces and the names that
// lists of statements declare (one node per list and name, for all of the
// list's statements of that name). A node holds a value of its own, or gets
// one from a node that feeds it: an inner namespace feeds the one around
// it, a namespace feeds its name in its list, and a name feeds the
// namespaces whose export lists it is found for. Values are passed along
// once everything is met, so cycles (`namespace A { export { B } }` and
// `namespace B { export { A } }`) need no care.
//
// Only export lists need the names; a graph without them decides a module
// whose namespaces hold none.
class NamespaceValueGraph {
 public:
  NamespaceValueGraph(NamespaceValues& result, bool with_names) : result_(result), with_names_(with_names) {}

  // False, deciding nothing, when the graph has no names and met an export
  // list that needs them.
  bool decide(const Program& program) {
    visit_statements(program.body, kNoNode);
    if (needs_names_) return false;
    pass_values_on();
    for (size_t i = 0; i < result_.decided_.size(); ++i) result_.decided_[i].holds_value = holds_[node_of_[i]];
    return true;
  }

 private:
  static constexpr uint32_t kNoNode = UINT32_MAX;

  struct DeclaredName {
    uint32_t node = kNoNode;
  };

  // The statements of the module or of a namespace body; `owner` is the
  // namespace whose body they are.
  void visit_statements(const ArenaVector<Statement*>& statements, uint32_t owner) {
    if (StackGuard::exceeded(stack_limit_)) return;  // the scope analysis reports the depth
    uint32_t list = open_lists_++;
    names_.open_scope();
    if (with_names_) {
      for (const Statement* statement : statements) declare_names(*statement, list);
    }
    for (const Statement* statement : statements) visit_statement(*statement, list, owner);
    names_.close_scope(list);
  }

  // The names a statement declares, as TypeScript finds a statement by its
  // name: a declaration's own name, or the plain names of a variable
  // statement.
  void declare_names(const Node& statement, uint32_t list) {
    switch (statement.kind) {
      case Kind::FunctionDeclaration:
      case Kind::TSDeclareFunction:
        if (const BindingIdentifier* id = statement.as<Function>()->id_or_null) declare(list, id->name, true);
        break;
      case Kind::ClassDeclaration:
        if (const BindingIdentifier* id = statement.as<Class>()->id_or_null) declare(list, id->name, true);
        break;
      case Kind::VariableDeclaration:
        for (const VariableDeclarator* declarator : statement.as<VariableDeclaration>()->declarations) {
          if (const auto* id = declarator->id->try_as<BindingIdentifier>()) declare(list, id->name, true);
        }
        break;
      case Kind::TSEnumDeclaration: declare(list, statement.as<TSEnumDeclaration>()->id->name, true); break;
      // Exported or not, TypeScript takes the alias for a value.
      case Kind::TSImportEqualsDeclaration:
        declare(list, statement.as<TSImportEqualsDeclaration>()->id->name, true);
        break;
      case Kind::TSNamespaceExportDeclaration:
        declare(list, statement.as<TSNamespaceExportDeclaration>()->id->name, true);
        break;
      case Kind::TSInterfaceDeclaration: declare(list, statement.as<TSInterfaceDeclaration>()->id->name, false); break;
      case Kind::TSTypeAliasDeclaration: declare(list, statement.as<TSTypeAliasDeclaration>()->id->name, false); break;
      // Fed by the namespace once it is decided.
      case Kind::TSModuleDeclaration: {
        std::string_view name = namespace_name(*statement.as<TSModuleDeclaration>());
        if (!name.empty()) declare(list, name, false);
        break;
      }
      case Kind::ExportNamedDeclaration:
        if (const Node* declaration = statement.as<ExportNamedDeclaration>()->declaration_or_null) {
          declare_names(*declaration, list);
        }
        break;
      case Kind::ExportDefaultDeclaration:
        declare_names(*statement.as<ExportDefaultDeclaration>()->declaration, list);
        break;
      default: break;
    }
  }

  void declare(uint32_t list, std::string_view name, bool holds_value) {
    DeclaredName& declared = names_.at(list, name_ids_.intern(name));
    if (declared.node == kNoNode) declared.node = new_node();
    if (holds_value) hold(declared.node);
  }

  // What a statement of `owner`'s body gives it.
  void visit_statement(const Node& statement, uint32_t list, uint32_t owner) {
    switch (statement.kind) {
      case Kind::TSInterfaceDeclaration:
      case Kind::TSTypeAliasDeclaration:
      case Kind::ImportDeclaration: break;
      case Kind::TSImportEqualsDeclaration:
        if (statement.as<TSImportEqualsDeclaration>()->is_export) hold(owner);
        break;
      case Kind::TSModuleDeclaration: {
        const auto& declaration = *statement.as<TSModuleDeclaration>();
        uint32_t node = visit_namespace(declaration);
        feed(node, owner);
        std::string_view name = namespace_name(declaration);
        if (with_names_ && !name.empty()) feed(node, names_.find(list, name_ids_.find(name))->node);
        break;
      }
      case Kind::ExportNamedDeclaration: {
        const auto& exports = *statement.as<ExportNamedDeclaration>();
        if (exports.declaration_or_null) {
          visit_statement(*exports.declaration_or_null, list, owner);
        } else if (exports.source_or_null) {
          hold(owner);
        } else if (owner != kNoNode && !exports.specifiers.empty()) {
          if (!with_names_) needs_names_ = true;
          for (const ExportSpecifier* specifier : exports.specifiers) look_up_export(*specifier->local, owner);
        }
        break;
      }
      default: hold(owner); break;
    }
  }

  // `namespace a.b.c {}`: each link holds what the next one holds. Links are
  // met in a loop, as a name may have many of them.
  uint32_t visit_namespace(const TSModuleDeclaration& declaration) {
    uint32_t first = new_node();
    uint32_t node = first;
    for (const TSModuleDeclaration* link = &declaration;;) {
      result_.decided_.push_back({link, false});
      node_of_.push_back(node);
      if (!link->body_or_null) {
        hold(node);  // `declare module 'x';`, as TypeScript decides it
        break;
      }
      if (const auto* inner = link->body_or_null->try_as<TSModuleDeclaration>()) {
        uint32_t inner_node = new_node();
        feed(inner_node, node);
        link = inner;
        node = inner_node;
        continue;
      }
      const auto& block = *link->body_or_null->as<TSModuleBlock>();
      if (!block.directives.empty()) hold(node);  // a string statement
      visit_statements(block.body, node);
      break;
    }
    return first;
  }

  // `export { a }` in `owner`'s body: the innermost list around it that
  // declares the name decides.
  void look_up_export(const Node& local, uint32_t owner) {
    const DeclaredName* declared = nullptr;
    if (const auto* reference = local.try_as<IdentifierReference>()) {
      uint32_t name_id = name_ids_.find(reference->name);
      if (name_id != NameTable::kNoName) declared = names_.find_innermost(name_id);
    }
    if (declared) {
      feed(declared->node, owner);
    } else {
      hold(owner);
    }
  }

  // A namespace's name as a statement declares it (`global` too); an ambient
  // module's is a string, which no export names.
  static std::string_view namespace_name(const TSModuleDeclaration& declaration) {
    if (const auto* id = declaration.id->try_as<BindingIdentifier>()) return id->name;
    if (const auto* id = declaration.id->try_as<IdentifierName>()) return id->name;
    return {};
  }

  uint32_t new_node() {
    holds_.push_back(false);
    return static_cast<uint32_t>(holds_.size() - 1);
  }

  void hold(uint32_t node) {
    if (node != kNoNode) holds_[node] = true;
  }

  void feed(uint32_t from, uint32_t to) {
    if (to != kNoNode) feeds_.push_back({from, to});
  }

  // Every node that holds a value passes it to the nodes it feeds, each
  // node once: the feeds grouped by their source, then a walk from the
  // nodes that hold one.
  void pass_values_on() {
    std::vector<uint32_t> first_feed(holds_.size() + 1, 0);
    for (auto [from, to] : feeds_) ++first_feed[from + 1];
    for (size_t node = 0; node < holds_.size(); ++node) first_feed[node + 1] += first_feed[node];
    std::vector<uint32_t> fed(feeds_.size());
    std::vector<uint32_t> filled(first_feed.begin(), first_feed.end() - 1);
    for (auto [from, to] : feeds_) fed[filled[from]++] = to;

    std::vector<uint32_t> holding;
    for (size_t node = 0; node < holds_.size(); ++node) {
      if (holds_[node]) holding.push_back(static_cast<uint32_t>(node));
    }
    while (!holding.empty()) {
      uint32_t node = holding.back();
      holding.pop_back();
      for (uint32_t feed = first_feed[node]; feed < first_feed[node + 1]; ++feed) {
        if (holds_[fed[feed]]) continue;
        holds_[fed[feed]] = true;
        holding.push_back(fed[feed]);
      }
    }
  }

  NamespaceValues& result_;
  bool with_names_;
  bool needs_names_ = false;
  std::vector<uint32_t> node_of_;  // per decided declaration, its node
  std::vector<bool> holds_;        // per node
  std::vector<std::pair<uint32_t, uint32_t>> feeds_;
  NameTable name_ids_;
  OpenScopeNames<DeclaredName> names_;  // by list of statements, numbered as they open
  uint32_t open_lists_ = 0;
  uintptr_t stack_limit_ = StackGuard::limit();
};

void NamespaceValues::decide() {
  const Program& program = *std::exchange(program_, nullptr);
  if (NamespaceValueGraph(*this, false).decide(program)) return;
  decided_.clear();
  NamespaceValueGraph(*this, true).decide(program);
}

}  // namespace rsc::js
