#pragma once
// The scores of one corpus and the committed baseline they are held against.
//
// A baseline file (baseline/<corpus>.txt) holds one `score` line per score
// and one line per unit that misses a score which lists its units:
//
//   score parse 16062 16062
//   score reject 4390 4488
//   score reject.syntax 2760 2771
//   failing reject fail/language/x.js
//
// Scores only go up: a run fails when a score is below its baseline or when
// a unit misses a score it met in the baseline.

#include <cstdint>
#include <string>
#include <vector>

namespace rsc::conformance {

struct Score {
  std::string name;
  uint32_t met = 0;
  uint32_t total = 0;
  bool lists_units = false;  // failing units are listed (not for per-kind counts)
  // The score a unit must meet before this one is tried ("parse" for the
  // round trip): a unit that newly meets it and misses this one is no
  // regression.
  std::string prerequisite;
  std::vector<std::string> failing;  // unit paths, sorted
};

struct CorpusScores {
  std::string corpus;
  std::vector<Score> scores;

  Score* find(const std::string& name);
  const Score* find(const std::string& name) const;
};

std::string format_baseline(const CorpusScores& scores);
// False when the text is not a baseline.
bool parse_baseline(const std::string& corpus, const std::string& text, CorpusScores& scores);

struct Comparison {
  std::vector<std::string> drops;         // "parse 16000 < 16062"
  std::vector<std::string> new_failures;  // "parse pass/x.js"
  uint32_t newly_met = 0;                 // listed units that met their score now
  bool regressed() const { return !drops.empty() || !new_failures.empty(); }
};

Comparison compare_to_baseline(const CorpusScores& current, const CorpusScores& baseline);

}  // namespace rsc::conformance
