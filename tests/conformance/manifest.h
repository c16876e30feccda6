#pragma once
// The corpora and their manifests: every unit the runner checks, with what
// its manifest expects of it.

#include <string>
#include <vector>

#include "js/source_type.h"

namespace rsc::conformance {

enum class Expectation { Pass, Fail };

struct Unit {
  std::string corpus;  // the corpus folder name, e.g. "test262"
  std::string path;    // relative to the corpus folder, as in the manifest
  Expectation expect;
  std::string kind;  // the manifest's `kind` for fail units; empty without one
  js::SourceType source_type;
};

struct Corpus {
  std::string name;
  std::string directory;
  std::vector<Unit> units;
};

// Every folder under `root` that holds a MANIFEST.tsv, in name order. Returns
// false with `error` set when the root or a manifest cannot be read.
bool load_corpora(const std::string& root, std::vector<Corpus>& corpora, std::string& error);

// The source type a unit is parsed with: the product's choice from the file
// name, except that TypeScript's declaration files for other extensions
// (`styles.d.css.ts`) are declaration files, as the TypeScript compiler reads
// them.
js::SourceType unit_source_type(const std::string& path);

}  // namespace rsc::conformance
