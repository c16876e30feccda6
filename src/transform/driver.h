#pragma once
// The transform of one module for one side of the client/server boundary.

#include <string>
#include <string_view>

#include "transform/standard_output.h"

namespace rsc::transform {

// Returns the generated module text. Has no error result: an unusable file
// name or a module that does not validate is an abnormal failure (thrown).
// Syntax-error reports go to standard output; so do the rewriter's
// binding-dump lines, unless a caller (the corpus runner) writes them
// elsewhere.
std::string transform_module(std::string source, std::string_view file_path, std::string_view file_name, bool is_server,
                             LineWriter write_dump_line = write_to_stdout);

}  // namespace rsc::transform
