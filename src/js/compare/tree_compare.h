#pragma once
// Structural equality of two syntax trees, ignoring what a reprint may
// change: spans, scope ids and the raw text of string literals and
// directives (which the printer requotes). Kinds, names, operators, flags,
// decoded values and the raw text of numbers, regular expressions, template
// chunks and JSX text must match.
//
// The comparison keeps its own stack of node pairs, so it never recurses
// and any tree the parser builds can be compared on any thread.

#include <string>

#include "js/ast/ast.h"

namespace rsc::js {

struct TreeDifference {
  const Node* left = nullptr;  // the first pair of nodes found to differ
  const Node* right = nullptr;
  std::string what;  // e.g. "BinaryExpression.operator_"
};

bool trees_equal(const Node& left, const Node& right, TreeDifference* difference_or_null = nullptr);

}  // namespace rsc::js
