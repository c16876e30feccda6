#pragma once
// A byte scan that tells, before any walk of the tree, whether some function
// body of the module may begin with a "use server" directive: a string
// literal right after a `{` (past white space, comments and other
// directives) that reads "use server" as written. False means no function of
// the module is an inline server function.

#include <string_view>

namespace rsc::compiler {

bool may_have_inline_server_function(std::string_view source);

}  // namespace rsc::compiler
