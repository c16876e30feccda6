/*
 * Holds the less frequent paths of the "mappings" writer and the functions that turn its result
 * into a full map. Segments are written in place into a string kept larger than its content, which
 * finish cuts to length. source_map_json then wraps that text in a JSON object, and
 * append_inline_source_map can attach the object to the code. Whoever composes with an input map
 * must give the same one to the writer and to source_map_json, because the segments carry that
 * map's source and name indices.
 */
#include "compiler/source_map.h"

#include <algorithm>
#include <cstring>

#include "compiler/base64.h"
#include "compiler/json_string.h"

namespace rsc::compiler {

// The string's size is the room available, while size_ counts the bytes used. The extra
// kMaxSegmentBytes keeps it non-empty even when no segments are expected.
SourceMapWriter::SourceMapWriter(const InputMap* input, size_t expected_segments) : input_(input) {
  // About five digits and a separator per segment.
  mappings_.resize(expected_segments * 6 + kMaxSegmentBytes);
}

// Doubling keeps the total copying linear, and `at_least` covers a request larger than that.
// Resizing may move the buffer, so pointers into it must be taken afterwards.
void SourceMapWriter::grow(size_t at_least) { mappings_.resize(std::max(mappings_.size() * 2, size_ + at_least)); }

// start_segment after many lines without a segment.
char* SourceMapWriter::start_lines(uint32_t output_line) {
  size_t lines = output_line - output_line_;
  if (size_ + lines + kMaxSegmentBytes > mappings_.size()) grow(lines + kMaxSegmentBytes);
  char* out = mappings_.data() + size_;
  std::memset(out, ';', lines);
  output_line_ = output_line;
  previous_output_column_ = 0;
  line_has_segment_ = true;
  return out + lines;
}

void SourceMapWriter::add_composed(uint32_t output_line, uint32_t output_column, uint32_t input_line,
                                   uint32_t input_column) {
  OriginalPosition original;
  // Where the input map says nothing, neither do we.
  if (!input_->find(input_line, input_column, &original)) return;
  // The input map marks this position as having no source. That has to be written out, or the text
  // would count as part of the segment before it.
  if (original.source == kNoIndex) {
    add_unmapped(output_line, output_column);
    return;
  }
  // The name may be kNoIndex, in which case write_segment leaves the fifth field out.
  write_segment(output_line, output_column, original.source, original.line, original.column, original.name);
}

std::string SourceMapWriter::finish() {
  mappings_.resize(size_);
  return std::move(mappings_);
}

std::string source_map_json(std::string_view mappings, const SourceMapFields& fields, const InputMap* input) {
  std::string json;
  json.reserve(mappings.size() + (fields.include_content ? fields.source_text.size() * 11 / 10 : 0) + 256);
  json.append(R"({"version":3)");
  if (!fields.file.empty()) {
    json.append(R"(,"file":)");
    append_json_string(json, fields.file);
  }
  if (input == nullptr) {
    json.append(R"(,"sources":[)");
    append_json_string(json, fields.source_name);
    json.push_back(']');
    if (fields.include_content) {
      json.append(R"(,"sourcesContent":[)");
      append_json_string(json, fields.source_text);
      json.push_back(']');
    }
    json.append(R"(,"names":[])");
  } else {
    // Composed: the input map's sources, names and their indices as they stand.
    if (!input->source_root_json().empty()) {
      json.append(R"(,"sourceRoot":)");
      json.append(input->source_root_json());
    }
    json.append(R"(,"sources":)");
    json.append(input->sources_json());
    if (fields.include_content && !input->sources_content_json().empty()) {
      json.append(R"(,"sourcesContent":)");
      json.append(input->sources_content_json());
    }
    json.append(R"(,"names":)");
    json.append(input->names_json().empty() ? std::string_view("[]") : input->names_json());
    if (!input->ignore_list_json().empty()) {
      json.append(R"(,"ignoreList":)");
      json.append(input->ignore_list_json());
    }
  }
  json.append(R"(,"mappings":")");
  // Needs no escaping: base64 VLQ digits, ',' and ';' are all plain characters in a JSON string.
  json.append(mappings);
  json.append("\"}");
  return json;
}

void append_inline_source_map(std::string& code, std::string_view map_json) {
  constexpr std::string_view kPrefix = "//# sourceMappingURL=data:application/json;charset=utf-8;base64,";
  // Base64 turns each started group of three bytes into four characters, so 10 bytes take 12 / 3 *
  // 4 = 16. The last 2 are for the line breaks before and after the comment.
  code.reserve(code.size() + kPrefix.size() + (map_json.size() + 2) / 3 * 4 + 2);
  if (!code.empty() && code.back() != '\n' && code.back() != '\r') code.push_back('\n');
  code.append(kPrefix);
  append_base64(code, map_json);
  code.push_back('\n');
}

}  // namespace rsc::compiler
