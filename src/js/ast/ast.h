#pragma once
// The syntax tree: ESTree-shaped nodes for JavaScript, JSX and TypeScript.
// The kinds, their fields and what is said of each are the table in
// kinds.def; this header makes the structs and the kind predicates from it.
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

#include <array>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "js/arena.h"
#include "js/ast/operators.h"
#include "js/ast/span.h"
#include "js/source_type.h"

namespace rsc::js {

enum class Kind : uint8_t {
#define RSC_NODE(category, name, ...) name,
#include "js/ast/kinds.def"
#undef RSC_NODE
};

enum class Category : uint8_t { Expression, Statement, ModuleDeclaration, TSDeclaration, Pattern, JSX, TSType, Other };

// The struct a kind's own fields extend: Node, or a layout that several kinds
// share.
enum class Layout : uint8_t {
  Node,
#define RSC_LAYOUT(layout, ...) layout,
#define RSC_NODE(...)
#include "js/ast/kinds.def"
#undef RSC_NODE
#undef RSC_LAYOUT
};

const char* kind_name(Kind kind);

namespace detail {
inline constexpr Category kKindCategories[] = {
#define RSC_NODE(category, ...) Category::category,
#include "js/ast/kinds.def"
#undef RSC_NODE
};

inline constexpr Layout kKindLayouts[] = {
#define RSC_NODE(category, name, layout, ...) Layout::layout,
#include "js/ast/kinds.def"
#undef RSC_NODE
};

inline constexpr bool kKindIsDeclaration[] = {
#define RSC_NODE(...) false,
#define RSC_DECLARATION(...) true,
#include "js/ast/kinds.def"
#undef RSC_DECLARATION
#undef RSC_NODE
};

// Whether the row of a kind lists a child (its layout's children aside).
#define CHILD(...) || true
#define CHILD_OR_NULL(...) || true
#define LIST(...) || true
#define SPINE(...) || true
#define VALUE(...)
#define NOT_COMPARED(...)
inline constexpr bool kKindListsChildren[] = {
#define RSC_NODE(category, name, layout, ...) false __VA_ARGS__,
#include "js/ast/kinds.def"
#undef RSC_NODE
};
#undef SPINE
#undef CHILD
#undef CHILD_OR_NULL
#undef LIST

#define CHILD(...)
#define CHILD_OR_NULL(...)
#define LIST(...)
#define SPINE(...) || true
inline constexpr bool kKindHasSpine[] = {
#define RSC_NODE(category, name, layout, ...) false __VA_ARGS__,
#include "js/ast/kinds.def"
#undef RSC_NODE
};
#undef SPINE
#undef CHILD
#undef CHILD_OR_NULL
#undef LIST
#undef VALUE
#undef NOT_COMPARED

constexpr Layout layout_of(Kind kind) { return kKindLayouts[static_cast<size_t>(kind)]; }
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

// The declarations among the statements: variable, function, class and
// TypeScript declarations (RSC_DECLARATION rows), which the walk sends to
// visit_declaration.
constexpr bool is_declaration(Kind kind) { return detail::kKindIsDeclaration[static_cast<size_t>(kind)]; }

namespace detail {
// Per kind, whether it is of `category` and has no children at all: one
// table read where the hot paths ask (a slot hook meets every node).
template <Category category>
inline constexpr auto kKindIsLeafOf = [] {
  std::array<bool, std::size(kKindCategories)> leaf{};
  for (size_t i = 0; i < leaf.size(); ++i) {
    leaf[i] = kKindCategories[i] == category && kKindLayouts[i] == Layout::Node && !kKindListsChildren[i];
  }
  return leaf;
}();
}  // namespace detail

// Expressions and types without children: names, literals, keyword types.
// They are a large share of the nodes; a pass that looks at none of them can
// return at its slot hook before the stack check and the dispatch.
constexpr bool is_leaf_expression(Kind kind) {
  return detail::kKindIsLeafOf<Category::Expression>[static_cast<size_t>(kind)];
}
constexpr bool is_leaf_type(Kind kind) { return detail::kKindIsLeafOf<Category::TSType>[static_cast<size_t>(kind)]; }

// A link of a left-nested chain (`a + b + c`, `a.b.c`, `f()()`, `x!.y as T`):
// a kind with a SPINE field.
constexpr bool is_chain_link(Kind kind) { return detail::kKindHasSpine[static_cast<size_t>(kind)]; }

// Every kind and layout is declared first, so a field can point to any of
// them.
#define RSC_LAYOUT(layout, ...) struct layout;
#define RSC_NODE(category, name, ...) struct name;
#include "js/ast/kinds.def"
#undef RSC_NODE
#undef RSC_LAYOUT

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

// ---------------------------------------------------------------------------
// The node structs, from the table in kinds.def. Reading a row there: a field
// CHILD(T, name, ...) or CHILD_OR_NULL(T, name, ...) is `T* name`, LIST(T,
// name, ...) is `ArenaVector<T*> name`, SPINE(T, name) is `T* name`, VALUE(T,
// name) and NOT_COMPARED(T, name) are `T name`.

#define CHILD(type, name, ...) type* name;
#define CHILD_OR_NULL(type, name, ...) type* name;
#define LIST(type, name, ...) ArenaVector<type*> name;
#define SPINE(type, name) type* name;
#define VALUE(type, name) type name;
#define NOT_COMPARED(type, name) type name;
#define RSC_LAYOUT(layout, ...)                                                                    \
  struct layout : Node {                                                                           \
    static constexpr bool matches(Kind kind) { return detail::layout_of(kind) == Layout::layout; } \
    __VA_ARGS__                                                                                    \
  };
#define RSC_NODE(category, name, layout, ...) \
  struct name : layout {                      \
    RSC_KIND(name)                            \
    __VA_ARGS__                               \
  };
#include "js/ast/kinds.def"
#undef RSC_NODE
#undef RSC_LAYOUT
#undef CHILD
#undef CHILD_OR_NULL
#undef LIST
#undef SPINE
#undef VALUE
#undef NOT_COMPARED

#undef RSC_KIND

}  // namespace rsc::js
