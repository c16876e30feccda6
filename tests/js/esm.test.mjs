// Loading the package by name from an ECMAScript module and from CommonJS:
// both give the same addon instance and the same four exports.
import test from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import rsc, * as namespace from 'rsc-boundary';
import { FileType, RSCError, reactServerAction, validate } from 'rsc-boundary';

const require = createRequire(import.meta.url);

test('import and require give the same exports', () => {
  const commonjs = require('rsc-boundary');
  assert.deepEqual(Object.keys(commonjs), ['RSCError', 'validate', 'FileType', 'reactServerAction']);
  assert.deepEqual(Object.keys(namespace).sort(), ['FileType', 'RSCError', 'default', 'reactServerAction', 'validate']);
  assert.equal(rsc, commonjs);
  assert.equal(validate, commonjs.validate);
  assert.equal(reactServerAction, commonjs.reactServerAction);
  assert.equal(RSCError, commonjs.RSCError);
  assert.equal(FileType, commonjs.FileType);
});

test('the named imports work', () => {
  const result = validate('"use server";\nexport async function save() {}\n', 'actions.mjs', true);
  assert.deepEqual(result, { fileType: FileType.Server, isServerAction: true, imports: [] });
  assert.equal(validate('"use client";"use server";', 'a.js', true).error, RSCError.CannotUseBothClientAndServer);
});
