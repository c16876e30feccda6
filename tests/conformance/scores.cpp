/*
 * Writes a corpus's scores as baseline text, reads that text back, and compares a current run with
 * it. Lookups go by score name, and the comparison relies on sorted failing lists for its binary
 * searches.
 */
#include "scores.h"

#include <algorithm>
#include <sstream>

namespace rsc::conformance {

// The pointer goes into the `scores` vector, so adding a score may invalidate it.
Score* CorpusScores::find(const std::string& name) {
  for (Score& score : scores)
    if (score.name == name) return &score;
  return nullptr;
}

const Score* CorpusScores::find(const std::string& name) const { return const_cast<CorpusScores*>(this)->find(name); }

std::string format_baseline(const CorpusScores& scores) {
  std::string text = "# Conformance baseline of the " + scores.corpus +
                     " corpus, written by `conformance --update`. Scores only go up.\n";
  for (const Score& score : scores.scores)
    text += "score " + score.name + " " + std::to_string(score.met) + " " + std::to_string(score.total) + "\n";
  // Failing lines come after all score lines because parse_baseline rejects one whose score it
  // hasn't yet read.
  for (const Score& score : scores.scores)
    for (const std::string& path : score.failing) text += "failing " + score.name + " " + path + "\n";
  return text;
}

bool parse_baseline(const std::string& corpus, const std::string& text, CorpusScores& scores) {
  scores.corpus = corpus;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string tag, name;
    fields >> tag >> name;
    if (tag == "score") {
      Score score;
      score.name = name;
      if (!(fields >> score.met >> score.total)) return false;
      scores.scores.push_back(std::move(score));
    } else if (tag == "failing") {
      Score* score = scores.find(name);
      // Paths may hold spaces: the rest of the line after the score name.
      size_t path_start = tag.size() + 1 + name.size() + 1;
      if (score == nullptr || path_start > line.size()) return false;
      score->lists_units = true;
      score->failing.push_back(line.substr(path_start));
    } else {
      return false;
    }
  }
  for (Score& score : scores.scores) std::sort(score.failing.begin(), score.failing.end());
  return true;
}

// Walks the current scores only, so one that exists just in the baseline is not reported.
// `lists_units` and `prerequisite` are taken from the current run, as the baseline text doesn't
// store the prerequisite.
Comparison compare_to_baseline(const CorpusScores& current, const CorpusScores& baseline) {
  Comparison comparison;
  for (const Score& score : current.scores) {
    const Score* before = baseline.find(score.name);
    if (before == nullptr) continue;  // a new score has nothing to drop below
    // Compares the met counts alone, so a changed total is not a drop by itself.
    if (score.met < before->met)
      comparison.drops.push_back(score.name + " " + std::to_string(score.met) + " < " + std::to_string(before->met));
    if (!score.lists_units) continue;
    // A score with no failing units in the baseline may have met every unit,
    // so every failing unit now is new.
    const Score* prerequisite = score.prerequisite.empty() ? nullptr : baseline.find(score.prerequisite);
    for (const std::string& path : score.failing) {
      if (std::binary_search(before->failing.begin(), before->failing.end(), path)) continue;
      // A unit that failed the prerequisite in the baseline was never tried for this score then,
      // so its failure now is not new.
      if (prerequisite != nullptr &&
          std::binary_search(prerequisite->failing.begin(), prerequisite->failing.end(), path))
        continue;
      comparison.new_failures.push_back(score.name + " " + path);
    }
    for (const std::string& path : before->failing) {
      if (!std::binary_search(score.failing.begin(), score.failing.end(), path)) ++comparison.newly_met;
    }
  }
  return comparison;
}

}  // namespace rsc::conformance
