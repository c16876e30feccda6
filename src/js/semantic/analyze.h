#pragma once
// The scope analysis: builds the scope tree and symbol table of a parsed
// module, writes each scope-opening node's scope id into the tree, and
// reports the early errors that need scopes: redeclarations, and in
// JavaScript duplicate and undeclared exports. (Private names, labels and
// duplicate parameters are checked by the parser.)
//
// For a TypeScript definition source only the module scope is created: no
// symbols, no other scope ids, no diagnostics.

#include <string_view>
#include <vector>

#include "js/ast/ast.h"
#include "js/diagnostics/diagnostic.h"
#include "js/semantic/semantic_model.h"
#include "js/source_type.h"

namespace rsc::js {

struct SemanticResult {
  SemanticModel model;
  std::vector<Diagnostic> diagnostics;  // in the order the walk found them
};

// `source` is the text the tree was parsed from; `program` is the tree of a
// parse without diagnostics (after a syntax error the parser's tree may be
// incomplete).
SemanticResult analyze(Program& program, std::string_view source, SourceType type);

}  // namespace rsc::js
