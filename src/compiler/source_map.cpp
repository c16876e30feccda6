#include "compiler/source_map.h"

#include "compiler/base64.h"
#include "compiler/json_string.h"

namespace rsc::compiler {

namespace {

constexpr std::string_view kHead = R"({"version":3,"mappings":")";

}  // namespace

SourceMapWriter::SourceMapWriter(const InputMap* input, size_t expected_segments) : input_(input) {
  // About five digits and a separator per segment.
  json_.reserve(kHead.size() + expected_segments * 6 + 64);
  json_.append(kHead);
}

void SourceMapWriter::start_segment(uint32_t output_line) {
  if (output_line != output_line_) {
    json_.append(output_line - output_line_, ';');
    output_line_ = output_line;
    previous_output_column_ = 0;
    line_has_segment_ = false;
  }
  if (line_has_segment_) json_.push_back(',');
  line_has_segment_ = true;
}

void SourceMapWriter::add_unmapped(uint32_t output_line, uint32_t output_column) {
  start_segment(output_line);
  char digits[16];
  json_.append(digits, write_vlq(digits, int64_t(output_column) - previous_output_column_));
  previous_output_column_ = output_column;
}

void SourceMapWriter::add_composed(uint32_t output_line, uint32_t output_column, uint32_t input_line,
                                   uint32_t input_column) {
  OriginalPosition original;
  // Where the input map says nothing, neither do we.
  if (!input_->find(input_line, input_column, &original)) return;
  if (original.source == kNoIndex) {
    add_unmapped(output_line, output_column);
    return;
  }
  write_segment(output_line, output_column, original.source, original.line, original.column, original.name);
}

std::string SourceMapWriter::finish(const SourceMapFields& fields) {
  json_.push_back('"');
  if (!fields.file.empty()) {
    json_.append(R"(,"file":)");
    append_json_string(json_, fields.file);
  }
  if (input_ == nullptr) {
    json_.append(R"(,"sources":[)");
    append_json_string(json_, fields.source_name);
    json_.push_back(']');
    if (fields.include_content) {
      json_.append(R"(,"sourcesContent":[)");
      append_json_string(json_, fields.source_text);
      json_.push_back(']');
    }
    json_.append(R"(,"names":[]})");
    return std::move(json_);
  }
  // Composed: the input map's sources, names and their indices as they stand.
  if (!input_->source_root_json().empty()) {
    json_.append(R"(,"sourceRoot":)");
    json_.append(input_->source_root_json());
  }
  json_.append(R"(,"sources":)");
  json_.append(input_->sources_json());
  if (fields.include_content && !input_->sources_content_json().empty()) {
    json_.append(R"(,"sourcesContent":)");
    json_.append(input_->sources_content_json());
  }
  json_.append(R"(,"names":)");
  json_.append(input_->names_json().empty() ? std::string_view("[]") : input_->names_json());
  if (!input_->ignore_list_json().empty()) {
    json_.append(R"(,"ignoreList":)");
    json_.append(input_->ignore_list_json());
  }
  json_.push_back('}');
  return std::move(json_);
}

void append_inline_source_map(std::string& code, std::string_view map_json) {
  constexpr std::string_view kPrefix = "//# sourceMappingURL=data:application/json;charset=utf-8;base64,";
  code.reserve(code.size() + kPrefix.size() + (map_json.size() + 2) / 3 * 4 + 2);
  if (!code.empty() && code.back() != '\n' && code.back() != '\r') code.push_back('\n');
  code.append(kPrefix);
  append_base64(code, map_json);
  code.push_back('\n');
}

}  // namespace rsc::compiler
