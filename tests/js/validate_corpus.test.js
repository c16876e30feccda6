'use strict';
// validate on every `pass` file of the conformance corpora, through the addon.
// Files that the parser does not accept yet are listed in the conformance
// baseline ("failing parse ..."); those are left to the conformance runner.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const { validate } = require(root);
const { corpusRoot, corpusTestOptions, assertCorpusPresent } = require('./corpus');

function passFiles(corpus) {
  const lines = fs.readFileSync(path.join(corpusRoot, corpus, 'MANIFEST.tsv'), 'utf8').split('\n').slice(1);
  return lines.filter((line) => line.split('\t')[1] === 'pass').map((line) => line.split('\t')[0]);
}

function knownParseFailures(corpus) {
  const baseline = path.join(root, 'tests/conformance/baseline', `${corpus}.txt`);
  if (!fs.existsSync(baseline)) return new Set();
  const prefix = 'failing parse ';
  const lines = fs.readFileSync(baseline, 'utf8').split('\n');
  return new Set(lines.filter((line) => line.startsWith(prefix)).map((line) => line.slice(prefix.length)));
}

for (const corpus of ['test262', 'typescript', 'real-world']) {
  test(`validate returns a result for every pass file of ${corpus}`, corpusTestOptions(), () => {
    assertCorpusPresent();
    const skipped = knownParseFailures(corpus);
    let checked = 0;
    for (const file of passFiles(corpus)) {
      if (skipped.has(file)) continue;
      const code = fs.readFileSync(path.join(corpusRoot, corpus, file), 'utf8');
      let result;
      assert.doesNotThrow(() => {
        result = validate(code, path.basename(file), true);
      }, file);
      assert.equal(typeof result.fileType, 'string', file);
      ++checked;
    }
    assert.ok(checked > 0);
  });
}
