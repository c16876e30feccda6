#include "transform/standard_output.h"

#include <unistd.h>

#include <cerrno>

namespace rsc::transform {

bool write_to_stdout(std::string_view text) {
  // One write(2) for the whole text; the loop only finishes a write that a
  // pipe or a signal cut short.
  while (!text.empty()) {
    ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace rsc::transform
