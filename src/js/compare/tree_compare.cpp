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

  // The fields of one row of kinds.def (a kind's own, or a layout's).
  bool same_fields(const Node&, const Node&) { return true; }
#define RSC_LAYOUT(layout, ...) bool same_fields(const layout& l, const layout& r);
#define RSC_NODE(category, name, layout, ...) bool same_fields(const name& l, const name& r);
#include "js/ast/kinds.def"
#undef RSC_NODE
#undef RSC_LAYOUT

  std::vector<std::pair<const Node*, const Node*>> pending_;
  Kind current_ = Kind::Program;
  std::string what_;
};

// Each row of kinds.def checks its fields in order: a VALUE must be equal,
// a child must be there on both sides or on neither (and is queued), a list
// must have the same length. NOT_COMPARED fields are skipped.
#define VALUE(type, name) &&(l.name == r.name || fail(#name))
#define NOT_COMPARED(type, name)
#define CHILD(type, name, ...) &&child(l.name, r.name, #name)
#define CHILD_OR_NULL(type, name, ...) &&child(l.name, r.name, #name)
#define SPINE(type, name) &&child(l.name, r.name, #name)
#define LIST(type, name, ...) &&list(l.name, r.name, #name)
#define RSC_FIELD_CHECKS(type, ...)                                                                \
  bool TreeComparer::same_fields([[maybe_unused]] const type& l, [[maybe_unused]] const type& r) { \
    return true __VA_ARGS__;                                                                       \
  }
#define RSC_LAYOUT(layout, ...) RSC_FIELD_CHECKS(layout, __VA_ARGS__)
#define RSC_NODE(category, name, layout, ...) RSC_FIELD_CHECKS(name, __VA_ARGS__)
#include "js/ast/kinds.def"
#undef RSC_NODE
#undef RSC_LAYOUT
#undef RSC_FIELD_CHECKS
#undef VALUE
#undef NOT_COMPARED
#undef CHILD
#undef CHILD_OR_NULL
#undef SPINE
#undef LIST

// A kind's layout fields first, then its own.
bool TreeComparer::compare_node(const Node& a, const Node& b) {
  current_ = a.kind;
  switch (a.kind) {
#define RSC_NODE(category, name, layout, ...)                                                              \
  case Kind::name: {                                                                                       \
    const auto& l = static_cast<const name&>(a);                                                           \
    const auto& r = static_cast<const name&>(b);                                                           \
    return same_fields(static_cast<const layout&>(l), static_cast<const layout&>(r)) && same_fields(l, r); \
  }
#include "js/ast/kinds.def"
#undef RSC_NODE
  }
  return fail("kind");
}

}  // namespace

bool trees_equal(const Node& left, const Node& right, TreeDifference* difference_or_null) {
  TreeComparer comparer;
  return comparer.run(left, right, difference_or_null);
}

}  // namespace rsc::js
