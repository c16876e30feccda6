#pragma once
// The JavaScript / TypeScript parser. Always the module goal (strict mode,
// top-level await); a top-level `return` is an error; every pair of grouping
// parentheses stays in the tree as a ParenthesizedExpression.
//
// The tree lives in `arena` and points into `source`, so both must outlive
// every use of the result. The parser never throws: syntax errors come back
// as diagnostics in source order. After a fatal error the parse stops
// (`stopped_early`) and the program holds the complete statements before the
// one that failed. Every returned tree is well formed (no empty required
// slot), with or without errors.

#include <string_view>
#include <vector>

#include "js/arena.h"
#include "js/ast/ast.h"
#include "js/diagnostics/diagnostic.h"
#include "js/lexer/token.h"
#include "js/source_type.h"

namespace rsc::js {

struct ParseResult {
  Program* program;  // never null
  std::vector<Diagnostic> diagnostics;
  std::vector<Comment> comments;
  bool stopped_early = false;
};

ParseResult parse(Arena& arena, std::string_view source, SourceType type);

}  // namespace rsc::js
