/*
 * Passes text straight to the process's stdout descriptor, in the shape LineWriter expects.
 */
#include "transform/standard_output.h"

#include <unistd.h>

#include "util/write_whole.h"

namespace rsc::transform {

bool write_to_stdout(std::string_view text) { return util::write_whole(STDOUT_FILENO, text); }

}  // namespace rsc::transform
