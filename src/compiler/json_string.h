#pragma once
// Strings put into generated code are written as JSON string literals, which
// are JavaScript string literals too: no module id, export name or file name
// can end the literal or change the code around it.

#include <string>
#include <string_view>

namespace rsc::compiler {

// Appends `text` (UTF-8) in double quotes, escaping quotes, backslashes,
// control characters and the line separators U+2028 and U+2029.
void append_json_string(std::string& out, std::string_view text);

inline std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

}  // namespace rsc::compiler
