#pragma once
// Standard base64 with padding (RFC 4648), for a source map inlined as a data URL.

#include <string>
#include <string_view>

namespace rsc::compiler {

void append_base64(std::string& out, std::string_view bytes);

}  // namespace rsc::compiler
