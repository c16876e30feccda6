#pragma once
// Interns the names of one module: each distinct name gets a small dense id,
// so the scope analysis hashes a name once per declaration and from then on
// works with ids. Open addressing with linear probing; a module has far fewer
// distinct names than declarations, so the table stays small. A slot holds
// its name's view, hash and id: a probe reads the slot and the name's text,
// nothing else.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace rsc::js {

class NameTable {
 public:
  static constexpr uint32_t kNoName = UINT32_MAX;

  // Sized for `expected_names`, so that a module of about that many names
  // never rehashes its table.
  explicit NameTable(size_t expected_names) : slots_(capacity_for(expected_names)) {}
  // An empty table that allocates with its first name.
  NameTable() = default;

  // Names interned so far; ids run from 0 to size() - 1.
  uint32_t size() const { return count_; }

  // The id of `name`, a new one when the name was not seen before.
  uint32_t intern(std::string_view name) {
    if (slots_.empty()) slots_.resize(capacity_for(0));
    uint32_t name_hash = hash(name);
    Slot* slot = &probe(name, name_hash);
    if (slot->id_plus_one != 0) return slot->id_plus_one - 1;
    if ((count_ + 1) * 2 > slots_.size()) {
      grow();
      slot = &probe(name, name_hash);
    }
    uint32_t id = count_++;
    *slot = {name, name_hash, id + 1};
    return id;
  }

  // The id of `name`, or kNoName when it was never interned.
  uint32_t find(std::string_view name) {
    if (slots_.empty()) return kNoName;
    Slot& slot = probe(name, hash(name));
    return slot.id_plus_one == 0 ? kNoName : slot.id_plus_one - 1;
  }

 private:
  struct Slot {
    std::string_view name;
    uint32_t hash = 0;
    uint32_t id_plus_one = 0;  // 0 marks an empty slot
  };

  // A power of two at least twice `names`: the table stays at most half full.
  static size_t capacity_for(size_t names) {
    size_t capacity = 16;
    while (capacity < names * 2) capacity *= 2;
    return capacity;
  }

  // Names are mostly short identifiers: up to 16 bytes are read as two
  // (possibly overlapping) words instead of byte by byte.
  static uint32_t hash(std::string_view name) {
    const char* bytes = name.data();
    size_t size = name.size();
    uint64_t low = 0;
    uint64_t high = 0;
    if (size > 16) {
      const char* end = bytes + size;
      for (; end - bytes > 16; bytes += 16) {
        low = mix(low ^ load64(bytes), high);
        high = mix(high ^ load64(bytes + 8), low);
      }
      // The last 16 bytes, some of them perhaps mixed in already.
      low ^= load64(end - 16);
      high ^= load64(end - 8);
    } else if (size >= 8) {
      low = load64(bytes);
      high = load64(bytes + size - 8);
    } else if (size >= 4) {
      low = load32(bytes);
      high = load32(bytes + size - 4);
    } else if (size > 0) {
      low = uint64_t(uint8_t(bytes[0])) << 16 | uint64_t(uint8_t(bytes[size / 2])) << 8 | uint8_t(bytes[size - 1]);
    }
    uint64_t result = mix(low ^ 0x9E3779B97F4A7C15ull, high ^ size);
    return static_cast<uint32_t>(result ^ (result >> 32));
  }

  static uint64_t mix(uint64_t a, uint64_t b) {
    unsigned __int128 product = static_cast<unsigned __int128>(a ^ 0xA0761D6478BD642Full) * (b ^ 0xE7037ED1A0B428DBull);
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
  }

  static uint64_t load64(const char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }

  static uint64_t load32(const char* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }

  Slot& probe(std::string_view name, uint32_t name_hash) {
    size_t mask = slots_.size() - 1;
    for (size_t index = name_hash & mask;; index = (index + 1) & mask) {
      Slot& slot = slots_[index];
      if (slot.id_plus_one == 0 || (slot.hash == name_hash && slot.name == name)) return slot;
    }
  }

  void grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
    size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id_plus_one == 0) continue;
      size_t index = slot.hash & mask;
      while (slots_[index].id_plus_one != 0) index = (index + 1) & mask;
      slots_[index] = slot;
    }
  }

  std::vector<Slot> slots_;
  uint32_t count_ = 0;  // names interned so far, the next id
};

}  // namespace rsc::js
