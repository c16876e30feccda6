#pragma once
// The code printer: turns a syntax tree back into source text, in readable
// form (one statement per line, two spaces of indentation, semicolons),
// without comments. It prints the tree only, never source text: string
// literals and directives by the quote rule (see quote.h); numbers, regular
// expressions, template chunks and JSX text from their raw text; TypeScript
// and JSX as they stand. ParenthesizedExpression nodes print their own
// parentheses, and the printer adds those that precedence and grammar need,
// so generated and moved nodes print as valid code.

#include <cstddef>
#include <optional>
#include <string>

#include "js/ast/ast.h"

namespace rsc::js {

struct PrintOptions {
  // Bytes to reserve for the output; the source size is a good guess.
  size_t size_hint = 0;
};

// The printed module, or nothing when the tree is nested deeper than the
// stack of this thread allows (never the case for a tree the parser built on
// a thread with the same stack).
std::optional<std::string> print_program(const Program& program, const PrintOptions& options = {});

}  // namespace rsc::js
