#pragma once
// Reading a whole file, and the way a background task asks for it.

#include <string>
#include <variant>

#include "util/task.h"

namespace rsc::util {

// Why a read failed, as the caller shows it:
// "No such file or directory (os error 2)".
struct FileReadError {
  std::string text;
};

using FileReadResult = std::variant<std::string, FileReadError>;

// Reads the whole file at `path` (opened read-only, buffer sized from its
// metadata, read to the end). Blocks the calling thread.
FileReadResult read_whole_file(const std::string& path);

// A whole-file read that suspends the awaiting task instead of blocking its
// thread. The runtime provides one (addon/runtime.h); code below the addon
// layer takes it as a parameter, so it never depends on the addon.
using AsyncFileReader = Task<FileReadResult> (*)(std::string path);

}  // namespace rsc::util
