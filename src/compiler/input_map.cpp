/*
 * Turns the JSON text of a v3 source map into a table of segments and answers position lookups on
 * it. The decoder reads the JSON members once, keeping the arrays as views of their text and
 * counting sources and names, and only then decodes the mappings, whose indexes are checked
 * against those counts. Segments lie line after line in one vector, and a second vector of line
 * starts cuts them apart. The lookup relies on columns rising strictly within a line, which the
 * decoder ensures as it closes each line.
 */
#include "compiler/input_map.h"

#include <algorithm>

#include "compiler/json_reader.h"
#include "compiler/vlq.h"

namespace rsc::compiler {

// Good for one decode: the result is moved out of map_, and the counts and line starts are not
// reset.
class InputMapDecoder {
 public:
  explicit InputMapDecoder(std::string_view json) : reader_(json) {}

  Result<InputMap> decode() {
    std::string_view mappings;
    bool has_mappings = false;
    bool has_version = false;
    std::string_view key;
    std::string key_scratch;
    if (!reader_.begin_object()) return json_error();
    while (reader_.next_member(&key, &key_scratch)) {
      if (key == "version") {
        double version = 0;
        if (!reader_.read_number(&version)) return json_error();
        if (version != 3) return error("its version is not 3");
        has_version = true;
      } else if (key == "sections") {
        return error("it is an index map (\"sections\"), which is not supported; pass a map with \"mappings\"");
      } else if (key == "mappings") {
        // The text is used only after the loop, so it gets a scratch string that no key or array
        // shares.
        if (!reader_.read_string(&mappings, &mappings_scratch_)) return json_error();
        has_mappings = true;
      } else if (key == "sources") {
        if (!read_string_array(&map_.sources_json_, &source_count_, true))
          return json_error("\"sources\" is not an array of strings");
      } else if (key == "sourcesContent") {
        uint32_t count = 0;
        if (!read_string_array(&map_.sources_content_json_, &count, true))
          return json_error("\"sourcesContent\" is not an array of strings");
      } else if (key == "names") {
        if (!read_string_array(&map_.names_json_, &name_count_, false))
          return json_error("\"names\" is not an array of strings");
      } else if (key == "sourceRoot") {
        if (reader_.read_null()) continue;
        if (reader_.peek() != JsonReader::Next::String || !reader_.skip_value(&map_.source_root_json_))
          return json_error("\"sourceRoot\" is not a string");
      } else if (key == "ignoreList") {
        if (reader_.peek() != JsonReader::Next::Array || !reader_.skip_value(&map_.ignore_list_json_))
          return json_error("\"ignoreList\" is not an array");
      } else {
        if (!reader_.skip_value()) return json_error();
      }
    }
    // The loop also ends when the reader fails, so that is told apart here; text after the closing
    // brace is refused too.
    if (reader_.failed() || !reader_.at_end()) return json_error();
    if (!has_version) return error("it has no \"version\"");
    if (!has_mappings) return error("it has no \"mappings\"");
    // An empty array passes, as its text is "[]"; a segment that names a source then fails the
    // range check.
    if (map_.sources_json_.empty()) return error("it has no \"sources\"");
    // Must wait for the end of the loop, since "sources" and "names" may stand after "mappings" in
    // the object.
    if (!decode_mappings(mappings)) return error(mappings_error_);
    return std::move(map_);
  }

 private:
  // Strings (or null where allowed) in an array, counted; *json is its text.
  // A member given twice counts as its last value.
  bool read_string_array(std::string_view* json, uint32_t* count, bool null_allowed) {
    *count = 0;
    JsonReader::Next next = reader_.peek();
    if (next != JsonReader::Next::Array) return false;
    // Check the elements in a second reader over the array's text alone.
    if (!reader_.skip_value(json)) return false;
    JsonReader elements(*json);
    elements.begin_array();
    std::string_view value;
    std::string scratch;
    while (elements.next_element()) {
      // A null keeps its place in the count, since segments name sources by position: in ["a.js",
      // null, "b.js"] index 2 is b.js.
      if (null_allowed && elements.read_null()) {
        ++*count;
        continue;
      }
      if (!elements.read_string(&value, &scratch)) return false;
      ++*count;
    }
    return !elements.failed();
  }

  bool decode_mappings(std::string_view text) {
    InputMap::Segment segment{};
    int64_t source = 0, original_line = 0, original_column = 0, name = 0;
    size_t i = 0;
    uint32_t line = 0;
    int64_t column = 0;
    map_.line_starts_.push_back(0);
    size_t line_first = 0;  // index of the current line's first segment
    bool line_sorted = true;
    auto end_line = [&] {
      auto line_begin = map_.segments_.begin() + static_cast<ptrdiff_t>(line_first);
      auto by_column = [](const InputMap::Segment& a, const InputMap::Segment& b) {
        return a.generated_column < b.generated_column;
      };
      // Steps may go backwards within a line. The sort must be stable so that, of equal columns,
      // the one written first survives the erase: 4, 0, 4 becomes 0 and the first 4.
      if (!line_sorted) std::stable_sort(line_begin, map_.segments_.end(), by_column);
      // Of several segments at one column, a lookup finds the first: the others go.
      map_.segments_.erase(std::unique(line_begin, map_.segments_.end(),
                                       [](const InputMap::Segment& a, const InputMap::Segment& b) {
                                         return a.generated_column == b.generated_column;
                                       }),
                           map_.segments_.end());
      map_.line_starts_.push_back(static_cast<uint32_t>(map_.segments_.size()));
      line_first = map_.segments_.size();
      line_sorted = true;
    };
    while (i < text.size()) {
      char c = text[i];
      if (c == ';') {
        end_line();
        ++line;
        column = 0;
        ++i;
        continue;
      }
      if (c == ',') {
        ++i;
        continue;
      }
      int32_t fields[5];
      int count = 0;
      while (i < text.size() && text[i] != ',' && text[i] != ';') {
        // Checked before the read, as a sixth number would land past the end of fields.
        if (count == 5) return fail_mappings("a segment with more than five fields", line);
        if (read_vlq(text, &i, &fields[count]) != VlqRead::Value) return fail_mappings("a malformed number", line);
        ++count;
      }
      if (count != 1 && count != 4 && count != 5) return fail_mappings("a segment with two or three fields", line);
      column += fields[0];
      // Positions stay within 32-bit signed values, so that a step between two
      // of them, in this map or in one composed from it, fits a VLQ field.
      if (column < 0) return fail_mappings("a negative column", line);
      if (column > INT32_MAX) return fail_mappings("a column beyond 2^31 - 1", line);
      segment.generated_column = static_cast<uint32_t>(column);
      // A one-field segment maps to nothing and leaves the running source, line, column and name
      // as they were.
      segment.original = {kNoIndex, 0, 0, kNoIndex};
      if (count >= 4) {
        source += fields[1];
        original_line += fields[2];
        original_column += fields[3];
        if (source < 0 || source >= source_count_) return fail_mappings("a source index outside \"sources\"", line);
        if (original_line < 0 || original_column < 0) return fail_mappings("a negative original line or column", line);
        if (original_line > INT32_MAX || original_column > INT32_MAX)
          return fail_mappings("an original line or column beyond 2^31 - 1", line);
        segment.original.source = static_cast<uint32_t>(source);
        segment.original.line = static_cast<uint32_t>(original_line);
        segment.original.column = static_cast<uint32_t>(original_column);
        if (count == 5) {
          name += fields[4];
          if (name < 0 || name >= name_count_) return fail_mappings("a name index outside \"names\"", line);
          segment.original.name = static_cast<uint32_t>(name);
        }
      }
      if (map_.segments_.size() > line_first && map_.segments_.back().generated_column > segment.generated_column)
        line_sorted = false;
      map_.segments_.push_back(segment);
    }
    // No ';' ends the last line. Closing it here gives line_starts_ one entry more than there are
    // lines; empty mappings yield 0, 0.
    end_line();
    return true;
  }

  bool fail_mappings(std::string_view what, uint32_t line) {
    mappings_error_ = "its \"mappings\" has ";
    mappings_error_ += what;
    mappings_error_ += " on generated line ";
    mappings_error_ += std::to_string(line + 1);
    return false;
  }

  AddonError error(std::string_view what) {
    std::string reason = "inputSourceMap is not a usable source map: ";
    reason += what;
    return AddonError{Status::InvalidArg, std::move(reason)};
  }

  // A reader failure wins over `what` and is reported with its offset. Otherwise `what` tells of
  // valid JSON with the wrong shape.
  AddonError json_error(std::string_view what = {}) {
    if (!reader_.failed() && !what.empty()) return error(what);
    std::string reason = "inputSourceMap is not valid JSON: ";
    reason += reader_.failed() ? reader_.error() : std::string(what.empty() ? "unexpected text" : what);
    if (reader_.failed()) {
      reason += " at offset ";
      reason += std::to_string(reader_.error_offset());
    }
    return AddonError{Status::InvalidArg, std::move(reason)};
  }

  JsonReader reader_;
  InputMap map_;
  std::string mappings_scratch_;
  std::string mappings_error_;
  uint32_t source_count_ = 0;
  uint32_t name_count_ = 0;
};

Result<InputMap> InputMap::decode(std::string_view json) { return InputMapDecoder(json).decode(); }

// On false *position is untouched. On true its source may still be kNoIndex, which the caller must
// check. Though const, this writes the remembered line and segment, so threads must not share a
// map without a lock.
bool InputMap::find(uint32_t line, uint32_t column, OriginalPosition* position) const {
  if (line + 1 >= line_starts_.size()) return false;
  uint32_t first = line_starts_[line];
  uint32_t end = line_starts_[line + 1];
  // Past this check some segment starts at or before column, so the search below can step back one
  // and stay in the line.
  if (first == end || segments_[first].generated_column > column) return false;
  uint32_t found;
  uint32_t hint = last_segment_;
  // The remembered segment counts only if it lies in this line and covers column; its successor is
  // tried next.
  if (line == last_line_ && hint >= first && hint < end && segments_[hint].generated_column <= column &&
      (hint + 1 == end || segments_[hint + 1].generated_column > column)) {
    found = hint;
  } else if (line == last_line_ && hint + 1 < end && hint >= first && segments_[hint + 1].generated_column <= column &&
             (hint + 2 == end || segments_[hint + 2].generated_column > column)) {
    found = hint + 1;
  } else {
    auto begin_it = segments_.begin() + first;
    auto after =
        std::upper_bound(begin_it, segments_.begin() + end, column,
                         [](uint32_t value, const Segment& segment) { return value < segment.generated_column; });
    // With segments at 0, 4 and 9 and column 6, the search stops at 9, and the one before it, 4,
    // covers the column.
    found = static_cast<uint32_t>(after - segments_.begin()) - 1;
  }
  last_line_ = line;
  last_segment_ = found;
  *position = segments_[found].original;
  return true;
}

}  // namespace rsc::compiler
