#include "snapshot.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "js/arena.h"
#include "js/parser/parser.h"
#include "transform/driver.h"
#include "util/abnormal_failure.h"
#include "util/sha1.h"

namespace rsc::conformance {
namespace {

// 64 bits of the SHA-1: enough to see any change, short enough to keep the
// files small.
constexpr size_t kDigestDigits = 16;

std::string digest(std::string_view text) { return util::sha1_hex(text).substr(0, kDigestDigits); }

// The transform's dump writer is a plain function, so the lines of the
// transform running on this thread go to a buffer it names.
thread_local std::string* dump_lines = nullptr;

bool collect_dump_line(std::string_view line) {
  dump_lines->append(line);
  return true;
}

// The module text for one side, or the failure's message, marked as such.
std::string transform_side(const std::string& source, const Unit& unit, bool is_server, std::string& dump) {
  std::string_view file_name = std::string_view(unit.path).substr(unit.path.rfind('/') + 1);
  dump_lines = &dump;
  std::string output;
  try {
    output = transform::transform_module(source, unit.path, file_name, is_server, collect_dump_line);
  } catch (const util::AbnormalFailure& failure) {
    output = "transform failed: " + failure.message();
  }
  dump_lines = nullptr;
  return output;
}

// Path -> whole row, for the rows of a snapshot text.
std::map<std::string_view, std::string_view> rows_by_path(std::string_view text) {
  std::map<std::string_view, std::string_view> rows;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (row.empty() || row.front() == '#') continue;
    rows.emplace(row.substr(0, row.find('\t')), row);
  }
  return rows;
}

}  // namespace

std::string snapshot_row(const Unit& unit, const std::string& corpus_directory) {
  std::ifstream file(corpus_directory + "/" + unit.path, std::ios::binary);
  if (!file) return {};
  std::string source(std::istreambuf_iterator<char>(file), {});
  {
    js::Arena arena;
    if (!js::parse(arena, source, unit.source_type).diagnostics.empty()) return {};
  }
  std::string dump;
  std::string server = transform_side(source, unit, true, dump);
  dump += "--- client side\n";
  std::string client = transform_side(source, unit, false, dump);
  return unit.path + "\t" + digest(server) + "\t" + digest(client) + "\t" + digest(dump) + "\n";
}

std::string format_snapshot(const std::string& corpus, const std::vector<std::string>& rows) {
  std::string text = "# " + corpus +
                     ": path, then 16 hex digits of the SHA-1 of the transform's output with isServer true, with "
                     "isServer false, and of the binding dump of both. Regenerate: "
                     "./build/tests/conformance --update-snapshot\n";
  for (const std::string& row : rows) text += row;
  return text;
}

std::vector<std::string> snapshot_differences(const std::string& expected, const std::string& actual) {
  std::map<std::string_view, std::string_view> before = rows_by_path(expected);
  std::map<std::string_view, std::string_view> after = rows_by_path(actual);
  std::vector<std::string> paths;
  for (const auto& [path, row] : before) {
    auto found = after.find(path);
    if (found == after.end() || found->second != row) paths.emplace_back(path);
  }
  for (const auto& [path, row] : after)
    if (!before.contains(path)) paths.emplace_back(path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace rsc::conformance
