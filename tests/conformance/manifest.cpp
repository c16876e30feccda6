/*
 * Turns a folder of test corpora into lists of units to check. load_corpora first collects the
 * subfolders that hold a manifest and sorts them, then load_manifest fills each one's units row by
 * row, and unit_source_type settles from the file name how a unit is parsed. The first bad
 * manifest stops the load with `error` set, and by then `corpora` may already hold partly filled
 * entries.
 */
#include "manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

namespace rsc::conformance {

namespace {

// An empty field between two tabs is kept, but one after the last tab is not: "a\t\tb" gives three
// fields and "a\t" only one. Callers must check the size before indexing.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream stream(line);
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  return fields;
}

int column_index(const std::vector<std::string>& header, const std::string& name) {
  auto found = std::find(header.begin(), header.end(), name);
  return found == header.end() ? -1 : static_cast<int>(found - header.begin());
}

bool load_manifest(Corpus& corpus, std::string& error) {
  std::string manifest_path = corpus.directory + "/MANIFEST.tsv";
  std::ifstream manifest(manifest_path);
  std::string line;
  if (!manifest || !std::getline(manifest, line)) {
    error = "cannot read " + manifest_path;
    return false;
  }
  std::vector<std::string> header = split_tabs(line);
  int path_column = column_index(header, "path");
  int expect_column = column_index(header, "expect");
  int kind_column = column_index(header, "kind");
  // Columns are found by header name, so their order is free. `kind` may be missing, which leaves
  // its index at -1.
  if (path_column < 0 || expect_column < 0) {
    error = manifest_path + " has no `path` or `expect` column";
    return false;
  }
  while (std::getline(manifest, line)) {
    if (line.empty()) continue;
    std::vector<std::string> fields = split_tabs(line);
    if (static_cast<int>(fields.size()) <= std::max(path_column, expect_column)) {
      error = manifest_path + ": short row: " + line;
      return false;
    }
    Unit unit;
    unit.corpus = corpus.name;
    unit.path = fields[path_column];
    const std::string& expect = fields[expect_column];
    if (expect != "pass" && expect != "fail") {
      error = manifest_path + ": unknown expectation `" + expect + "` for " + unit.path;
      return false;
    }
    unit.expect = expect == "pass" ? Expectation::Pass : Expectation::Fail;
    // A row may end before `kind`, since only the two required columns were length-checked, so the
    // index is tested again here. A "-" means no kind.
    if (unit.expect == Expectation::Fail && kind_column >= 0 && kind_column < static_cast<int>(fields.size()) &&
        fields[kind_column] != "-") {
      unit.kind = fields[kind_column];
    }
    unit.source_type = unit_source_type(unit.path);
    corpus.units.push_back(std::move(unit));
  }
  return true;
}

}  // namespace

js::SourceType unit_source_type(const std::string& path) {
  js::SourceTypeOrError derived = js::source_type_from_file_name(path);
  // Every manifest path has one of the product's extensions, so this holds.
  js::SourceType type = std::get<js::SourceType>(derived);
  if (type.language == js::Language::TypeScript && path.ends_with(".ts")) {
    std::string_view name = path;
    // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    name = name.substr(name.rfind('/') + 1);
    std::string_view stem = name.substr(0, name.size() - 3);
    size_t last_dot = stem.rfind('.');
    // For `styles.d.css.ts` the stem is `styles.d.css` and its last dot is at 8, so `styles.d` is
    // tested and matches. For `foo.d.ts` only `foo` is tested, so the type derived above stands.
    if (last_dot != std::string_view::npos && last_dot >= 2 && stem.substr(0, last_dot).ends_with(".d")) {
      type.language = js::Language::TypeScriptDefinition;
    }
  }
  return type;
}

bool load_corpora(const std::string& root, std::vector<Corpus>& corpora, std::string& error) {
  std::error_code status;
  std::filesystem::directory_iterator entries(root, status);
  if (status) {
    error = "cannot read the corpus folder " + root + ": " + status.message();
    return false;
  }
  for (const auto& entry : entries) {
    if (!entry.is_directory() || !std::filesystem::exists(entry.path() / "MANIFEST.tsv")) continue;
    Corpus corpus;
    corpus.name = entry.path().filename().string();
    corpus.directory = entry.path().string();
    corpora.push_back(std::move(corpus));
  }
  // Directory iteration has no specified order, so sorting keeps runs comparable.
  std::sort(corpora.begin(), corpora.end(), [](const Corpus& a, const Corpus& b) { return a.name < b.name; });
  for (Corpus& corpus : corpora) {
    if (!load_manifest(corpus, error)) return false;
  }
  return true;
}

}  // namespace rsc::conformance
