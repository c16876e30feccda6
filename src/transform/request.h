#pragma once
// The body of a reactServerAction call: read the module file, decode it and
// transform it.
//
// The read is the one step that waits on the system, so it is not done here:
// the caller passes the runtime's reader in. That keeps the arrow pointing
// from the addon layer to the transform and never back; this file needs only
// util/, whose task type lets the read suspend the task instead of blocking
// its worker.

#include <string>

#include "util/file_read.h"
#include "util/result.h"
#include "util/task.h"

namespace rsc::transform {

struct Request {
  std::string file_path;  // read as given, relative to the working directory
  std::string file_name;  // gives the source type; not used for the read
  bool is_server = false;
};

// Yields the generated code, or Unknown / "Failed to read file: ..." when the
// file cannot be read. A file that is not UTF-8 and every failure of the
// transform are abnormal failures (thrown).
util::Task<Result<std::string>> run_request(Request request, util::AsyncFileReader read_file);

// The bytes as UTF-8 text, kept as they are (a byte-order mark stays) and in
// the same buffer. Invalid UTF-8 is an abnormal failure.
std::string decode_utf8(std::string bytes);

}  // namespace rsc::transform
