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
// The walks are made from the table in kinds.def, whose fields say how each
// child is visited and in what order; only the walks that really differ are
// written out here (a template's interleaved parts, `T[][]`, the chain loop).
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
// Order. Children are visited in source order, with the exceptions that the
// table in kinds.def states on the fields (`first`, `last`), which the
// rewriter relies on:
//   - a call visits its arguments, then its callee, then its type arguments
//     (a `new` expression keeps source order: callee first);
//   - a function, and likewise an arrow function, visits its name, its
//     parameters (the `this` parameter first), its body, and only then its
//     type parameters and return type;
//   - a class field visits its type annotation before its value.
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

#include <cassert>
#include <cstdint>
#include <vector>

#include "js/ast/ast.h"
#include "js/stack_guard.h"

namespace rsc::js {

namespace detail {
// How the default walk visits a child: the `walk` of a field in kinds.def.
enum class Walk : uint8_t {
  expression,
  statement,
  declaration,
  pattern,
  ts_type,
  node,
  own,
  dispatch,
  guarded_node,
  for_head,
  declaration_or_expression,
};

// When the default walk visits a child: `first` and `last` in kinds.def.
enum class WalkOrder : uint8_t { first, in_order, last };

constexpr WalkOrder field_order(WalkOrder order = WalkOrder::in_order) { return order; }
}  // namespace detail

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

#define RSC_NODE(category, name, ...) \
  void visit_##name(name& node) { walk_##name(node); }
#include "js/ast/kinds.def"
#undef RSC_NODE

  // Calls the visit of the node's own kind.
  void dispatch(Node& node) {
    switch (node.kind) {
#define RSC_NODE(category, name, ...)                 \
  case Kind::name:                                    \
    derived().visit_##name(static_cast<name&>(node)); \
    break;
#include "js/ast/kinds.def"
#undef RSC_NODE
    }
  }

  // True once some subtree was skipped because the stack ran low.
  bool stack_exhausted() const { return stack_exhausted_; }

  // ---- default walks ------------------------------------------------------

  // The walk of every kind, from its row in kinds.def: its layout's walk,
  // then its fields in the row's order. A chain link's walk is the chain
  // loop's (walk_chain).
#define RSC_NODE(category, name, layout, ...)  \
  void walk_##name(name& node) {               \
    if constexpr (is_chain_link(Kind::name)) { \
      walk_chain_link(node);                   \
    } else {                                   \
      walk_layout(static_cast<layout&>(node)); \
      walk_fields_in_order(node);              \
    }                                          \
  }
#define RSC_NODE_WALKED_BY_HAND(...)
#include "js/ast/kinds.def"
#undef RSC_NODE_WALKED_BY_HAND
#undef RSC_NODE

  // The walks of the shared layouts. A function kind's walk_X calls
  // visit_function first, which calls walk_function by default.
  void walk_function(Function& function) { walk_fields_in_order(function); }
  void walk_class(Class& node) { walk_fields_in_order(node); }

  // The walks written out by hand (RSC_NODE_WALKED_BY_HAND rows).

  // The chunks and the substitutions of a template interleave, in source
  // order.
  void walk_TemplateLiteral(TemplateLiteral& node) {
    for (uint32_t i = 0; i < node.quasis.size(); ++i) {
      derived().visit_TemplateElement(*node.quasis[i]);
      if (i < node.expressions.size()) derived().visit_expression(node.expressions[i]);
    }
  }

  void walk_TSTemplateLiteralType(TSTemplateLiteralType& node) {
    for (uint32_t i = 0; i < node.quasis.size(); ++i) {
      derived().visit_TemplateElement(*node.quasis[i]);
      if (i < node.types.size()) derived().visit_ts_type(node.types[i]);
    }
  }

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

 protected:
  Derived& derived() { return static_cast<Derived&>(*this); }

  void visit_parameters(ArenaVector<FormalParameter*>& params) { visit_list<detail::Walk::own>(params); }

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
  // ---- the pieces the default walks are made of ---------------------------

  // The visit of a node by its static type (a slot whose `walk` is `own`).
#define RSC_NODE(category, name, ...) \
  void visit_own(name& node) { derived().visit_##name(node); }
#include "js/ast/kinds.def"
#undef RSC_NODE

  template <detail::Walk walk, class T>
  void visit_child(T*& slot) {
    using detail::Walk;
    if constexpr (walk == Walk::own) {
      visit_own(*slot);
    } else if constexpr (walk == Walk::dispatch) {
      dispatch(*slot);
    } else if constexpr (walk == Walk::expression) {
      derived().visit_expression(slot);
    } else if constexpr (walk == Walk::statement) {
      derived().visit_statement(slot);
    } else if constexpr (walk == Walk::declaration) {
      derived().visit_declaration(slot);
    } else if constexpr (walk == Walk::pattern) {
      derived().visit_pattern(slot);
    } else if constexpr (walk == Walk::ts_type) {
      derived().visit_ts_type(slot);
    } else if constexpr (walk == Walk::node) {
      visit_node(slot);
    } else if constexpr (walk == Walk::guarded_node) {
      guarded_visit_node(slot);
    } else if constexpr (walk == Walk::for_head) {
      visit_for_head(slot);
    } else {
      static_assert(walk == Walk::declaration_or_expression);
      if (is_declaration(slot->kind)) {
        derived().visit_declaration(slot);
      } else {
        derived().visit_expression(slot);
      }
    }
  }

  template <detail::Walk walk, class T>
  void visit_list(ArenaVector<T*>& list) {
    for (T*& element : list) visit_child<walk>(element);
  }

  // walk_fields<order>(node) visits the children of the node's own row (not
  // its layout's) whose walk order is `order`; a spine is left to the chain
  // loop.
#define RSC_FIELD_ORDER(...) detail::field_order(__VA_OPT__(detail::WalkOrder::__VA_ARGS__))
#define CHILD(type, name, walk, ...) \
  if constexpr (RSC_FIELD_ORDER(__VA_ARGS__) == order) visit_child<detail::Walk::walk>(node.name);
#define CHILD_OR_NULL(type, name, walk, ...)                   \
  if constexpr (RSC_FIELD_ORDER(__VA_ARGS__) == order) {       \
    if (node.name) visit_child<detail::Walk::walk>(node.name); \
  }
#define LIST(type, name, walk, ...) \
  if constexpr (RSC_FIELD_ORDER(__VA_ARGS__) == order) visit_list<detail::Walk::walk>(node.name);
#define SPINE(type, name)
#define VALUE(type, name)
#define NOT_COMPARED(type, name)
#define RSC_WALK_FIELDS(type, ...)                \
  template <detail::WalkOrder order>              \
  void walk_fields([[maybe_unused]] type& node) { \
    __VA_ARGS__                                   \
  }
#define RSC_LAYOUT(layout, ...) RSC_WALK_FIELDS(layout, __VA_ARGS__)
#define RSC_NODE(category, name, layout, ...) RSC_WALK_FIELDS(name, __VA_ARGS__)
#include "js/ast/kinds.def"
#undef RSC_NODE
#undef RSC_LAYOUT
#undef RSC_WALK_FIELDS
#undef CHILD
#undef CHILD_OR_NULL
#undef LIST
#undef SPINE
#undef RSC_FIELD_ORDER

  template <class T>
  void walk_fields_in_order(T& node) {
    walk_fields<detail::WalkOrder::first>(node);
    walk_fields<detail::WalkOrder::in_order>(node);
    walk_fields<detail::WalkOrder::last>(node);
  }

  // The walk of a kind's layout, before the kind's own fields. Every
  // function, of whichever kind, goes through visit_function.
  void walk_layout(Node&) {}
  void walk_layout(Function& function) { derived().visit_function(function); }
  void walk_layout(Class& node) { walk_class(node); }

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

  // The child through which a chain continues: the left operand, the object,
  // the callee, the tag, or the wrapped expression (its SPINE field).
  static Expression*& spine_of(Node& link) {
    switch (link.kind) {
#define CHILD(...)
#define CHILD_OR_NULL(...)
#define LIST(...)
#define SPINE(type, name) return node.name;
#define RSC_NODE(category, name, layout, ...)               \
  case Kind::name: {                                        \
    [[maybe_unused]] auto& node = static_cast<name&>(link); \
    __VA_ARGS__                                             \
    break;                                                  \
  }
#include "js/ast/kinds.def"
#undef RSC_NODE
#undef CHILD
#undef CHILD_OR_NULL
#undef LIST
#undef SPINE
#undef VALUE
#undef NOT_COMPARED
    }
    // Only chain links get here: saying so lets the compiler make the switch
    // one table read of the spine's offset.
    assert(false && "only chain links have a spine");
    __builtin_unreachable();
  }

  // The children a link visits before its spine (its `first` fields: a
  // call's arguments).
  void walk_before_spine(Node& link) {
    switch (link.kind) {
#define RSC_NODE(category, name, ...)                                  \
  case Kind::name:                                                     \
    if constexpr (is_chain_link(Kind::name)) {                         \
      walk_fields<detail::WalkOrder::first>(static_cast<name&>(link)); \
    }                                                                  \
    break;
#include "js/ast/kinds.def"
#undef RSC_NODE
    }
  }

  // The children a link visits after its spine.
  void walk_after_spine(Node& link) {
    switch (link.kind) {
#define RSC_NODE(category, name, ...)                                     \
  case Kind::name:                                                        \
    if constexpr (is_chain_link(Kind::name)) {                            \
      walk_fields<detail::WalkOrder::in_order>(static_cast<name&>(link)); \
      walk_fields<detail::WalkOrder::last>(static_cast<name&>(link));     \
    }                                                                     \
    break;
#include "js/ast/kinds.def"
#undef RSC_NODE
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
