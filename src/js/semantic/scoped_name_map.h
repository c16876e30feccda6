#pragma once
// A hash map from (scope id, name) to a small value: the scope analysis's
// one name lookup structure, so declaring a name costs no allocation beyond
// the table's occasional growth. Open addressing with linear probing; entries
// are never removed.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "js/ast/ast.h"

namespace rsc::js {

template <class Value>
class ScopedNameMap {
 public:
  // Sized for `expected_entries` keys: a large module then never regrows
  // its table, which would rehash it and fault in fresh pages every time.
  explicit ScopedNameMap(size_t expected_entries = 0) : slots_(capacity_for(expected_entries)) {}

  Value* find(uint32_t scope, std::string_view name) {
    Slot& slot = probe(scope, name, hash(scope, name));
    return slot.scope == kNoScope ? nullptr : &slot.value;
  }

  // The value of (scope, name), inserted as `Value{}` when missing.
  Value& at(uint32_t scope, std::string_view name) {
    size_t key_hash = hash(scope, name);
    Slot* slot = &probe(scope, name, key_hash);
    if (slot->scope == kNoScope) {
      if ((used_ + 1) * 2 > slots_.size()) {
        grow();
        slot = &probe(scope, name, key_hash);
      }
      slot->scope = scope;
      slot->name = name;
      slot->hash = key_hash;
      ++used_;
    }
    return slot->value;
  }

 private:
  struct Slot {
    std::string_view name;
    uint32_t scope = kNoScope;  // kNoScope marks an empty slot
    size_t hash = 0;
    Value value{};
  };

  static constexpr size_t kInitialCapacity = 64;  // a power of two

  // A power of two at least twice `entries`: the table stays at most half full.
  static size_t capacity_for(size_t entries) {
    size_t capacity = kInitialCapacity;
    while (capacity < entries * 2) capacity *= 2;
    return capacity;
  }

  static size_t hash(uint32_t scope, std::string_view name) {
    return std::hash<std::string_view>{}(name) ^ (size_t{scope} * 0x9E3779B97F4A7C15ull);
  }

  Slot& probe(uint32_t scope, std::string_view name, size_t key_hash) {
    size_t mask = slots_.size() - 1;
    for (size_t index = key_hash & mask;; index = (index + 1) & mask) {
      Slot& slot = slots_[index];
      if (slot.scope == kNoScope || (slot.hash == key_hash && slot.scope == scope && slot.name == name)) return slot;
    }
  }

  void grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
    size_t mask = slots_.size() - 1;
    for (Slot& slot : old) {
      if (slot.scope == kNoScope) continue;
      size_t index = slot.hash & mask;
      while (slots_[index].scope != kNoScope) index = (index + 1) & mask;
      slots_[index] = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace rsc::js
