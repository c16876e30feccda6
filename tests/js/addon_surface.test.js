'use strict';
// The module's exported surface and the argument and file-name checks of validate.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

const addon = require('../..');
const { RSCError, FileType, validate, reactServerAction } = addon;

const extensionMessage = (name) =>
  `Please provide a valid file extension for ${name}: .js, .mjs, .jsx or .cjs for JavaScript, ` +
  'or .ts, .mts, .cts or .tsx for TypeScript';

test('exports exactly RSCError, validate, FileType, reactServerAction in this order', () => {
  assert.deepEqual(Object.getOwnPropertyNames(addon), ['RSCError', 'validate', 'FileType', 'reactServerAction']);
  assert.deepEqual({ ...RSCError }, { CannotUseBothClientAndServer: 0, ServerActionMustBeAsync: 1 });
  assert.deepEqual(Object.keys(FileType), ['Client', 'Server', 'Isomorphic']);
  assert.deepEqual({ ...FileType }, { Client: 'Client', Server: 'Server', Isomorphic: 'Isomorphic' });
  assert.equal(validate.name, 'validate');
  assert.equal(reactServerAction.name, 'reactServerAction');
});

test('validate converts its arguments in order and names the types', () => {
  const cases = [
    { args: [1, 'a.js', true], code: 'StringExpected', message: 'Expected `string`, received `number`' },
    { args: ['', null, true], code: 'StringExpected', message: 'Expected `string`, received `null`' },
    { args: [{}, 1, 'x'], code: 'StringExpected', message: 'Expected `string`, received `object`' },
    { args: ['', 'a.js'], code: 'BooleanExpected', message: 'Expected `boolean`, received `undefined`' },
    { args: ['', 'a.js', 'true'], code: 'BooleanExpected', message: 'Expected `boolean`, received `string`' },
    { args: ['', 'README', 0], code: 'BooleanExpected', message: 'Expected `boolean`, received `number`' },
  ];
  for (const { args, code, message } of cases) {
    assert.throws(() => validate(...args), (error) => {
      assert.ok(error instanceof Error);
      assert.equal(error.code, code, `for ${JSON.stringify(args)}`);
      assert.equal(error.message, message);
      return true;
    });
  }
  // Arguments after the third are ignored.
  assert.equal(validate('', 'a.js', false, 'extra').fileType, 'Isomorphic');
});

test('validate with two arguments prints nothing', () => {
  const script = `try { require(${JSON.stringify(path.resolve(__dirname, '../..'))}).validate('"use client" +', 'a.js') }
                  catch (e) { process.exitCode = e.code === 'BooleanExpected' ? 0 : 1 }`;
  const child = spawnSync(process.execPath, ['-e', script], { encoding: 'utf8' });
  assert.equal(child.status, 0, child.stderr);
  assert.equal(child.stdout, '');
  assert.equal(child.stderr, '');
});

test('the file name chooses the source type, or fails with the exact text', () => {
  for (const name of ['page.tsx', 'page.ts', 'page.js', 'page.mjs', 'page.cjs', 'page.jsx', 'page.mts', 'page.cts',
    'types.d.ts', 'types.d.tsx', 'dir/page.js/', 'dir/./page.js/.', '/abs/x.y.js']) {
    assert.equal(validate('', name, false).fileType, 'Isomorphic', name);
  }
  const failures = [
    ['Page.JS', extensionMessage('Page.JS')],
    ['README', extensionMessage('README')],
    ['dir/.js', extensionMessage('dir/.js')],
    ['dir/', extensionMessage('dir/')],
    ['data.json', extensionMessage('data.json')],
    ['a/..', 'Please provide a valid file name.'],
    ['/', 'Please provide a valid file name.'],
    ['', 'Please provide a valid file name.'],
  ];
  for (const [name, message] of failures) {
    assert.throws(() => validate('', name, true), (error) => {
      assert.equal(error.code, 'InvalidArg', name);
      assert.equal(error.message, message);
      return true;
    });
  }
});

test('a result without a rule violation has no error property', () => {
  const result = validate('export const x = 1;\n', 'a.js', true);
  assert.deepEqual(Object.keys(result), ['fileType', 'isServerAction', 'imports']);
  assert.equal('error' in result, false);
  assert.deepEqual(result.imports, []);
});

test('the result object holds its properties in order, with error when there is one', () => {
  const result = validate('"use client";\n"use server";\n', 'a.ts', true);
  assert.deepEqual(Object.keys(result), ['fileType', 'isServerAction', 'error', 'imports']);
  assert.equal(result.fileType, FileType.Client);
  assert.equal(result.isServerAction, false);
  assert.equal(result.error, RSCError.CannotUseBothClientAndServer);
  assert.deepEqual(result.imports, []);
});
