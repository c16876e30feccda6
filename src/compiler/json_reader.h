#pragma once
// A pull reader of JSON text (RFC 8259), just enough to take a source map
// apart: objects are walked member by member, strings decoded only when
// asked, and any value can be skipped or taken as its exact text. Skipping
// keeps a depth count instead of recursing, so no nesting can exhaust the
// stack. The first fault stops the reader; error() says what and where.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rsc::compiler {

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // '{' then members: next_member gives each key and leaves the reader at its
  // value, which the caller reads or skips; false after the closing '}'.
  bool begin_object();
  bool next_member(std::string_view* key, std::string* scratch);

  // '[' then elements: next_element is true while another element follows.
  bool begin_array();
  bool next_element();

  // A string, decoded: a view into the text when it holds no escape, else
  // into *scratch.
  bool read_string(std::string_view* value, std::string* scratch);
  bool read_number(double* value);
  // Consumes `null` when it comes next.
  bool read_null();
  // Skips one value of any kind and returns its exact text.
  bool skip_value(std::string_view* text = nullptr);
  // Only white space remains.
  bool at_end();

  enum class Next { Object, Array, String, Number, Literal, End, Other };
  Next peek();

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  size_t error_offset() const { return error_offset_; }

 private:
  void skip_space();
  bool expect(char c);
  bool fail(std::string_view message);
  bool scan_string(std::string* decoded);  // decoded == nullptr: only checks it
  bool scan_number();
  bool scan_literal();

  std::string_view text_;
  size_t position_ = 0;
  bool first_in_container_ = false;
  std::string error_;
  size_t error_offset_ = 0;
};

}  // namespace rsc::compiler
