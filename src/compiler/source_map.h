#pragma once
// Writes a v3 source map's "mappings" while the output is produced: segments
// arrive in output order and go straight into the string as base64 VLQ, so a
// map costs one growing buffer and no record per segment. With a previous
// step's map (InputMap), each segment is looked up there on the way in, and
// the result maps to that map's sources instead of our input. The rest of the
// map (sources, contents, names) is small or already at hand: the caller
// builds the map object from its parts, or source_map_json writes it out.

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/input_map.h"
#include "compiler/vlq.h"

namespace rsc::compiler {

struct SourceMapFields {
  std::string_view file;         // "file": the name of the output
  std::string_view source_name;  // "sources"[0] when there is no input map
  std::string_view source_text;  // "sourcesContent"[0] when there is no input map
  bool include_content = true;   // write "sourcesContent"
};

class SourceMapWriter {
 public:
  // `input` (may be null) must outlive the writer.
  explicit SourceMapWriter(const InputMap* input, size_t expected_segments = 0);

  // Whether a segment stands at this output position already.
  bool has_segment_at(uint32_t output_line, uint32_t output_column) const {
    return line_has_segment_ && output_line == output_line_ && output_column == previous_output_column_;
  }

  // A segment at an output position that maps to a position of our input.
  // Lines and columns count from 0, columns in UTF-16 code units; positions
  // come in strictly increasing output order.
  void add(uint32_t output_line, uint32_t output_column, uint32_t input_line, uint32_t input_column) {
    if (input_ != nullptr) {
      add_composed(output_line, output_column, input_line, input_column);
      return;
    }
    write_segment(output_line, output_column, 0, input_line, input_column, kNoIndex);
  }

  // A segment that says the output from here on maps to nothing.
  void add_unmapped(uint32_t output_line, uint32_t output_column) {
    char* out = start_segment(output_line);
    out = write_vlq(out, int64_t(output_column) - previous_output_column_);
    previous_output_column_ = output_column;
    size_ = static_cast<size_t>(out - mappings_.data());
  }

  // The "mappings" string; the writer is spent.
  std::string finish();

 private:
  // Room for a segment: up to kInlineLineBreaks ';' or one ',', and five
  // numbers of up to eight digits.
  static constexpr uint32_t kInlineLineBreaks = 6;
  static constexpr size_t kMaxSegmentBytes = 48;

  void add_composed(uint32_t output_line, uint32_t output_column, uint32_t input_line, uint32_t input_column);

  // Makes room for a segment, writes what goes before it (the ';' of every
  // line passed, or the ',' after the line's previous segment) and returns
  // where the segment goes.
  char* start_segment(uint32_t output_line) {
    if (size_ + kMaxSegmentBytes > mappings_.size()) grow(kMaxSegmentBytes);
    char* out = mappings_.data() + size_;
    if (output_line != output_line_) {
      if (output_line - output_line_ > kInlineLineBreaks) return start_lines(output_line);
      // A ';' for each line passed; the output column counts from 0 again.
      while (output_line_ != output_line) {
        *out++ = ';';
        ++output_line_;
      }
      previous_output_column_ = 0;
    } else if (line_has_segment_) {
      *out++ = ',';
    }
    line_has_segment_ = true;
    return out;
  }
  char* start_lines(uint32_t output_line);
  void grow(size_t at_least);

  void write_segment(uint32_t output_line, uint32_t output_column, uint32_t source, uint32_t line, uint32_t column,
                     uint32_t name) {
    char* out = start_segment(output_line);
    // The bases are read before the first digit is stored: a store through
    // a char pointer could alias them and force a reload after each digit.
    int64_t column_step = int64_t(output_column) - previous_output_column_;
    int64_t source_step = int64_t(source) - previous_source_;
    int64_t line_step = int64_t(line) - previous_line_;
    int64_t original_column_step = int64_t(column) - previous_column_;
    int64_t name_step = int64_t(name) - previous_name_;
    out = write_vlq(out, column_step);
    out = write_vlq(out, source_step);
    out = write_vlq(out, line_step);
    out = write_vlq(out, original_column_step);
    if (name != kNoIndex) {
      out = write_vlq(out, name_step);
      previous_name_ = name;
    }
    size_ = static_cast<size_t>(out - mappings_.data());
    previous_output_column_ = output_column;
    previous_source_ = source;
    previous_line_ = line;
    previous_column_ = column;
  }

  const InputMap* input_;
  // "mappings" so far in mappings_[0, size_): segments are written in place,
  // and the string is cut to size_ at the end.
  std::string mappings_;
  size_t size_ = 0;
  uint32_t output_line_ = 0;
  bool line_has_segment_ = false;
  // Base values of the relative fields.
  uint32_t previous_output_column_ = 0;
  uint32_t previous_source_ = 0;
  uint32_t previous_line_ = 0;
  uint32_t previous_column_ = 0;
  uint32_t previous_name_ = 0;
};

// The whole map as JSON text: "version", "file", then "sources",
// "sourcesContent" and "names" from `fields` or, when composed, those of the
// input map (with its "sourceRoot" and "ignoreList"), and "mappings".
std::string source_map_json(std::string_view mappings, const SourceMapFields& fields, const InputMap* input);

// The comment that carries `map_json` inside the code it maps, as a data URL,
// on a line of its own at the end of `code`.
void append_inline_source_map(std::string& code, std::string_view map_json);

}  // namespace rsc::compiler
