#pragma once
// A previous step's v3 source map, decoded for lookups: for a position in
// the text it generated (our input), the position in its first source.
// Index maps ("sections") are refused. The map keeps views into the JSON
// text it was decoded from, which must outlive it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace rsc::compiler {

inline constexpr uint32_t kNoIndex = UINT32_MAX;

struct OriginalPosition {
  uint32_t source;  // index into the map's sources, or kNoIndex: the text maps to nothing
  uint32_t line;    // 0-based
  uint32_t column;  // 0-based, UTF-16 code units
  uint32_t name;    // index into names, or kNoIndex
};

class InputMap {
 public:
  static Result<InputMap> decode(std::string_view json);

  // The segment that covers generated `column` on `line` (the last one that
  // starts at or before it; of several at one column, the first, which is the
  // only one kept); false when none does.
  bool find(uint32_t line, uint32_t column, OriginalPosition* position) const;

  // The exact JSON text of these members ("sourceRoot" a string, the others
  // arrays); empty when the map has none.
  std::string_view source_root_json() const { return source_root_json_; }
  std::string_view sources_json() const { return sources_json_; }
  std::string_view sources_content_json() const { return sources_content_json_; }
  std::string_view names_json() const { return names_json_; }
  std::string_view ignore_list_json() const { return ignore_list_json_; }

 private:
  struct Segment {
    uint32_t generated_column;
    OriginalPosition original;
  };

  std::vector<Segment> segments_;      // every line's segments, line after line
  std::vector<uint32_t> line_starts_;  // line i's segments: [line_starts_[i], line_starts_[i + 1])
  // Where the previous find ended, so that lookups in increasing order cost no search.
  mutable uint32_t last_line_ = 0;
  mutable uint32_t last_segment_ = 0;

  std::string_view source_root_json_;
  std::string_view sources_json_;
  std::string_view sources_content_json_;
  std::string_view names_json_;
  std::string_view ignore_list_json_;

  friend class InputMapDecoder;
};

}  // namespace rsc::compiler
