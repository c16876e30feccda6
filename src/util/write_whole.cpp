/*
 * Calls write(2) repeatedly, dropping the bytes accepted each time, until the text is used up or a
 * real error occurs.
 */
#include "util/write_whole.h"

#include <unistd.h>

#include <cerrno>

namespace rsc::util {

bool write_whole(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace rsc::util
