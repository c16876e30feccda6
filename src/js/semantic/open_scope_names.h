#pragma once
// A small value per (scope, name) for the scopes still open in a walk over
// the scope tree. The scope analysis only ever looks names up in the scopes
// that enclose the walk's position, so each name keeps a stack of its
// entries, innermost scope on top, and a scope's entries are dropped when it
// closes. A lookup is then a step or two down one short stack, and the
// entries in use stay few and hot in cache however large the module is.
//
// Scopes are numbered in the order they open; an open scope with a larger id
// than another open one lies inside it. Names are ids from a NameTable.

#include <cstdint>
#include <vector>

namespace rsc::js {

template <class Value>
class OpenScopeNames {
 public:
  // Room for about that many scopes and names, so that filling them does
  // not regrow the tables.
  void reserve(size_t scopes, size_t names) {
    first_entry_of_scope_.reserve(scopes);
    innermost_entry_of_name_.reserve(names);
  }

  // Called for scopes 0, 1, 2, ... in the order they open.
  void open_scope() { first_entry_of_scope_.push_back(kNoEntry); }

  // Drops the entries of `scope`, the innermost scope still open: every scope
  // inside it has closed, so each of its entries is on top of its name's stack.
  void close_scope(uint32_t scope) {
    for (uint32_t entry = first_entry_of_scope_[scope]; entry != kNoEntry;) {
      Entry& closing = entries_[entry];
      innermost_entry_of_name_[closing.name] = closing.outer;
      uint32_t next = closing.next_in_scope;
      closing.next_in_scope = free_entries_;
      free_entries_ = entry;
      entry = next;
    }
    first_entry_of_scope_[scope] = kNoEntry;
  }

  Value* find(uint32_t scope, uint32_t name) {
    if (name >= innermost_entry_of_name_.size()) return nullptr;
    uint32_t entry = innermost_entry_of_name_[name];
    while (entry != kNoEntry && entries_[entry].scope > scope) entry = entries_[entry].outer;
    return entry != kNoEntry && entries_[entry].scope == scope ? &entries_[entry].value : nullptr;
  }

  // The value of `name` in the innermost open scope that has one.
  Value* find_innermost(uint32_t name) {
    if (name >= innermost_entry_of_name_.size()) return nullptr;
    uint32_t entry = innermost_entry_of_name_[name];
    return entry != kNoEntry ? &entries_[entry].value : nullptr;
  }

  // The value of (scope, name), inserted as `Value{}` when missing. The
  // reference holds until the next insertion.
  Value& at(uint32_t scope, uint32_t name) {
    if (name >= innermost_entry_of_name_.size()) innermost_entry_of_name_.resize(name + 1, kNoEntry);
    // The link to rewrite on insertion: the name's top, or an entry's `outer`.
    uint32_t above = kNoEntry;
    uint32_t entry = innermost_entry_of_name_[name];
    while (entry != kNoEntry && entries_[entry].scope > scope) {
      above = entry;
      entry = entries_[entry].outer;
    }
    if (entry != kNoEntry && entries_[entry].scope == scope) return entries_[entry].value;

    uint32_t added = allocate();
    entries_[added] = {scope, name, entry, first_entry_of_scope_[scope], Value{}};
    first_entry_of_scope_[scope] = added;
    if (above == kNoEntry) {
      innermost_entry_of_name_[name] = added;
    } else {
      entries_[above].outer = added;
    }
    return entries_[added].value;
  }

 private:
  static constexpr uint32_t kNoEntry = UINT32_MAX;

  struct Entry {
    uint32_t scope;
    uint32_t name;
    uint32_t outer;          // the entry of the same name in an enclosing scope
    uint32_t next_in_scope;  // the next entry of the same scope; in the free list, the next free entry
    Value value;
  };

  // Closed scopes' entries are reused first, which keeps the entries in use
  // packed together.
  uint32_t allocate() {
    if (free_entries_ == kNoEntry) {
      entries_.emplace_back();
      return static_cast<uint32_t>(entries_.size() - 1);
    }
    uint32_t entry = free_entries_;
    free_entries_ = entries_[entry].next_in_scope;
    return entry;
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> innermost_entry_of_name_;  // by name id
  std::vector<uint32_t> first_entry_of_scope_;     // by scope id
  uint32_t free_entries_ = kNoEntry;
};

}  // namespace rsc::js
