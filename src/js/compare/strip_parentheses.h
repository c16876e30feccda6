#pragma once
// Removes every ParenthesizedExpression from a tree, in place, leaving the
// expression it held in its slot. The result is what a rewrite that builds
// nodes by hand looks like: the printer must add the parentheses that
// precedence and grammar need. Tests and fuzzers compare such a tree with the
// stripped reparse of its print.

#include "js/ast/ast.h"

namespace rsc::js {

// False when the tree was too deep to strip on this thread's stack (a subtree
// then keeps its parentheses).
bool strip_parentheses(Program& program);

}  // namespace rsc::js
