#include "util/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rsc::util {
namespace {

// strerror_r has two forms: GNU's returns the text (which may lie outside the
// buffer), the POSIX one (macOS, the BSDs, musl) fills the buffer and returns 0.
// Overloading on what it returns picks the right reading at compile time.
[[maybe_unused]] const char* error_text(const char* returned, const char*) { return returned; }
[[maybe_unused]] const char* error_text(int status, const char* buffer) {
  return status == 0 ? buffer : "Unknown error";
}

FileReadError os_error(int error_number) {
  char buffer[256];
  const char* message = error_text(strerror_r(error_number, buffer, sizeof buffer), buffer);
  return {std::string(message) + " (os error " + std::to_string(error_number) + ")"};
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { ::close(fd_); }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileReadResult read_whole_file(const std::string& path) {
  if (path.find('\0') != std::string::npos) return FileReadError{"file name contained an unexpected NUL byte"};

  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return os_error(errno);
  FileDescriptor file(fd);

  struct stat metadata {};
  size_t expected_size = ::fstat(file.get(), &metadata) == 0 && metadata.st_size > 0 ? metadata.st_size : 0;

  // One spare byte, so a file that has not grown ends with a read of 0 bytes
  // instead of a reallocation.
  std::string bytes;
  bytes.resize(expected_size + 1);
  size_t length = 0;
  for (;;) {
    if (length == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t count = ::read(file.get(), bytes.data() + length, bytes.size() - length);
    if (count < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    if (count == 0) break;
    length += static_cast<size_t>(count);
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace rsc::util
