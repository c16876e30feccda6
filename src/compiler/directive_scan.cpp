#include "compiler/directive_scan.h"

#include <cstring>

#include "compiler/text_scan.h"

namespace rsc::compiler {
namespace {

// Reads the string literal that starts at `at` (a quote). Returns the offset
// after it, or where it cannot go on; `candidate` turns true when its text as
// written is "use server".
size_t read_string(std::string_view source, size_t at, bool& candidate) {
  char quote = source[at];
  size_t start = at + 1;
  for (size_t i = start; i < source.size(); ++i) {
    char c = source[i];
    if (c == '\\') {
      ++i;  // an escape: the string goes on, and is no directive of ours
    } else if (c == quote) {
      candidate = source.substr(start, i - start) == "use server";
      return i + 1;
    } else if (c == '\n' || c == '\r') {
      return i;  // not a string: a literal ends on its line
    }
  }
  return source.size();
}

}  // namespace

bool may_have_inline_server_function(std::string_view source) {
  const char* data = source.data();
  for (size_t at = 0; at < source.size();) {
    const void* brace = std::memchr(data + at, '{', source.size() - at);
    if (!brace) return false;
    at = static_cast<size_t>(static_cast<const char*>(brace) - data) + 1;
    // The prologue: string literals, each maybe followed by `;`.
    size_t next = skip_trivia(source, static_cast<uint32_t>(at));
    bool candidate = false;
    while (next < source.size() && (source[next] == '"' || source[next] == '\'')) {
      next = read_string(source, next, candidate);
      if (candidate) return true;
      next = skip_trivia(source, static_cast<uint32_t>(next));
      if (next < source.size() && source[next] == ';') next = skip_trivia(source, static_cast<uint32_t>(next + 1));
    }
  }
  return false;
}

}  // namespace rsc::compiler
