'use strict';
// The plugins' shared core: the quick test that keeps modules away from the
// compiler must never keep one away that the compiler would change.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { mayCarryDirective } = require('../../plugins/shared/index.js');
const { transformSync } = require('../../compiler.js');
const { corpusRoot, corpusTestOptions, assertCorpusPresent } = require('./corpus');

test('the quick test finds every form of directive, and not the words in messages', () => {
  // [source, may change in the server environment, may change in the client environment]
  const cases = [
    ["'use client';\nexport const a = 1;", true, false],
    ['"use server"\nexport async function f() {}', true, true],
    ['#!/usr/bin/env node\n"use client"', true, false],
    ['/* a library */ "use client";', true, false],
    ['// a library\n"use client"', true, false],
    ['"use strict";"use client";exports.a=1', true, false],
    ['\uFEFF"use client"', true, false],
    ['"use client" // note\n', true, false],
    ["'use client'", true, false],
    ['function f(){"use server";return 1}', true, true],
    ['"use client";\nconst f = async () => { "use server" };', true, true],
    ['export default async function Page() {\n  async function act() {\n    \'use server\';\n  }\n}', true, true],
    ['throw Error("add \'use client\' to the file")', false, false],
    ['x = "use client";', false, false],
    ['const s = "use server" + 1;', false, false],
    ['f("use client")', false, false],
    ['a, "use client"', false, false],
    ['"use client\'', false, false],
    ['"use  client"', false, false],
    ["'use\\x20client';", false, false],
    ['nothing here', false, false],
  ];
  for (const [source, server, client] of cases) {
    assert.equal(mayCarryDirective(source, 'server'), server, `server: ${JSON.stringify(source)}`);
    assert.equal(mayCarryDirective(Buffer.from(source), 'client'), client, `client: ${JSON.stringify(source)}`);
  }
});

test('the quick test takes linear time: long runs of white space around look-alikes', { timeout: 10000 }, () => {
  // Quadratic look-backs would take hours here.
  const blank = '\n'.repeat(1_000_000);
  assert.equal(mayCarryDirective(`use client${blank}x`, 'server'), false);
  assert.equal(mayCarryDirective(`${blank}"use client"`, 'server'), true);
  assert.equal(mayCarryDirective('\n\n\n"use client" x'.repeat(100_000), 'server'), false);
  assert.equal(mayCarryDirective(`x "use server"${' '.repeat(1_000_000)}x`, 'client'), false);
});

test('the quick test passes every real-world module the compiler changes, in both environments', corpusTestOptions(), () => {
  assertCorpusPresent();
  const folder = path.join(corpusRoot, 'real-world', 'pass');
  const files = [];
  (function walk(dir) {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else if (/\.[cm]?[jt]sx?$/.test(entry.name) && !/\.d\.[cm]?ts$/.test(entry.name)) files.push(file);
    }
  })(folder);
  assert.ok(files.length > 1000, `${files.length} modules`);
  const missed = [];
  let changed = 0;
  for (const file of files) {
    const code = fs.readFileSync(file, 'utf8');
    for (const environment of ['server', 'client']) {
      let changes;
      try {
        const result = transformSync(code, { filename: file, environment });
        changes = result.code !== code || result.references.length > 0 || result.diagnostics.length > 0;
      } catch (error) {
        // Rule violations must reach the compiler; early errors the bundler reports itself.
        changes = error.diagnostics?.some((d) => !['syntax', 'redeclaration', 'undeclared-export', 'duplicate-export'].includes(d.code)) ?? true;
      }
      if (!changes) continue;
      changed++;
      if (!mayCarryDirective(code, environment)) missed.push(`${environment} ${path.relative(folder, file)}`);
    }
  }
  assert.ok(changed > 40, `${changed} compiles that change something`);
  assert.deepEqual(missed, []);
});
