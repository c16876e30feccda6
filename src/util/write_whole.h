#pragma once
// Writing a text to a file descriptor in full.

#include <string_view>

namespace rsc::util {

// One write(2) for the whole text where the descriptor takes it, so the
// lines of concurrent writers do not mix; continues a write that a pipe cut
// short or a signal interrupted. False when the text could not be written.
bool write_whole(int fd, std::string_view text);

}  // namespace rsc::util
