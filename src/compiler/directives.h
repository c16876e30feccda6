#pragma once
// The compiler's directives are read by their text as written, as
// ECMAScript reads "use strict": a string with an escape or a line
// continuation ('use\x20server') is no directive. The plugins' quick check
// reads them the same way, so both agree on which modules to compile.
// (validate and reactServerAction compare the decoded value; they keep that.)

#include <string_view>

#include "js/ast/ast.h"

namespace rsc::compiler {

inline constexpr std::string_view kUseServer = "use server";
inline constexpr std::string_view kUseClient = "use client";

inline bool has_directive(const js::ArenaVector<js::Directive*>& directives, std::string_view text) {
  for (const js::Directive* directive : directives) {
    if (directive->directive == text) return true;
  }
  return false;
}

}  // namespace rsc::compiler
