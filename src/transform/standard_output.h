#pragma once
// Writes to the process's standard output without stdio buffering, so text
// appears in the order it is written relative to Node's own writes, and each
// call's text arrives whole (lines of concurrent calls never mix).

#include <string_view>

namespace rsc::transform {

// Writes a text whole; false when it could not.
using LineWriter = bool (*)(std::string_view text);

// False when the text could not be written completely.
bool write_to_stdout(std::string_view text);

}  // namespace rsc::transform
