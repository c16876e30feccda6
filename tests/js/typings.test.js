'use strict';
// index.d.ts and index.d.mts: a small TypeScript caller, ECMAScript module and
// CommonJS, type-checks against them with `tsc --noEmit` (its @ts-expect-error
// lines fail the compile if the typings are too loose).
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

test('the typings compile a TypeScript caller', () => {
  const tsc = require.resolve('typescript/bin/tsc');
  const project = path.join(__dirname, 'typings/tsconfig.json');
  const { status, stdout, stderr } = spawnSync(process.execPath, [tsc, '-p', project], { encoding: 'utf8' });
  assert.equal(status, 0, stdout + stderr);
});
