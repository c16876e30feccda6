#pragma once
// The transform of one module for one side of the client/server boundary.

#include <string>
#include <string_view>

namespace rsc::transform {

// Returns the generated module text. Has no error result: an unusable file
// name or a module that does not validate is an abnormal failure (thrown).
std::string transform_module(std::string source, std::string_view file_path, std::string_view file_name,
                             bool is_server);

}  // namespace rsc::transform
