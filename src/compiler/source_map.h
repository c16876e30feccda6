#pragma once
// Writes a v3 source map while the output is produced: segments arrive in
// output order and go straight into the "mappings" string as base64 VLQ, so
// a map costs one growing buffer and no record per segment. With a previous
// step's map (InputMap), each segment is looked up there on the way in, and
// the result maps to that map's sources instead of our input.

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

  // A segment at an output position that maps to a position of our input.
  // Lines and columns count from 0, columns in UTF-16 code units; positions
  // come in increasing output order.
  void add(uint32_t output_line, uint32_t output_column, uint32_t input_line, uint32_t input_column) {
    if (input_ != nullptr) {
      add_composed(output_line, output_column, input_line, input_column);
      return;
    }
    write_segment(output_line, output_column, 0, input_line, input_column, kNoIndex);
  }

  // A segment that says the output from here on maps to nothing.
  void add_unmapped(uint32_t output_line, uint32_t output_column);

  // The map as JSON text; the writer is spent.
  std::string finish(const SourceMapFields& fields);

 private:
  void add_composed(uint32_t output_line, uint32_t output_column, uint32_t input_line, uint32_t input_column);
  void start_segment(uint32_t output_line);
  void write_segment(uint32_t output_line, uint32_t output_column, uint32_t source, uint32_t line, uint32_t column,
                     uint32_t name) {
    start_segment(output_line);
    char digits[48];
    char* end = write_vlq(digits, int64_t(output_column) - previous_output_column_);
    end = write_vlq(end, int64_t(source) - previous_source_);
    end = write_vlq(end, int64_t(line) - previous_line_);
    end = write_vlq(end, int64_t(column) - previous_column_);
    if (name != kNoIndex) {
      end = write_vlq(end, int64_t(name) - previous_name_);
      previous_name_ = name;
    }
    json_.append(digits, end);
    previous_output_column_ = output_column;
    previous_source_ = source;
    previous_line_ = line;
    previous_column_ = column;
  }

  const InputMap* input_;
  std::string json_;  // the map so far: its head, then "mappings" as it grows
  uint32_t output_line_ = 0;
  bool line_has_segment_ = false;
  // Base values of the relative fields.
  uint32_t previous_output_column_ = 0;
  uint32_t previous_source_ = 0;
  uint32_t previous_line_ = 0;
  uint32_t previous_column_ = 0;
  uint32_t previous_name_ = 0;
};

// The comment that carries `map_json` inside the code it maps, as a data URL,
// on a line of its own at the end of `code`.
void append_inline_source_map(std::string& code, std::string_view map_json);

}  // namespace rsc::compiler
