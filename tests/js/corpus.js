'use strict';
// Where the tests find the shared corpora: ../shared/corpus beside the
// repository. A clone elsewhere has none, and the tests that read it are
// skipped with one line saying so; RSC_REQUIRE_CORPUS=1 (CI sets it) makes a
// missing corpus a failure instead, so a run can never pass by skipping.
const fs = require('node:fs');
const path = require('node:path');

const corpusRoot = path.resolve(__dirname, '../../../shared/corpus');
const corpusPresent = fs.existsSync(corpusRoot);
const corpusRequired = process.env.RSC_REQUIRE_CORPUS === '1';

// Options for node:test's test(): a skip with its reason when the corpus is absent and not required.
function corpusTestOptions(options = {}) {
  if (corpusPresent || corpusRequired) return options;
  return { ...options, skip: `no corpus at ${corpusRoot} (RSC_REQUIRE_CORPUS=1 makes this a failure)` };
}

// First line of a corpus test: fails plainly when the required corpus is absent.
function assertCorpusPresent() {
  if (!corpusPresent) throw new Error(`the corpus is not at ${corpusRoot}, and RSC_REQUIRE_CORPUS=1 requires it`);
}

module.exports = { corpusRoot, corpusTestOptions, assertCorpusPresent };
