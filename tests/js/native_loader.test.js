'use strict';
// The native-module loader: what it loads, and the error that tells a user
// without a usable module how to build one.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { loadNative, native_candidates } = require('../../lib/native');

const root = path.resolve(__dirname, '../..');

test('the prebuilt module for this platform comes first, then the one built from source', () => {
  assert.deepEqual(native_candidates('rsc_boundary'), [
    path.join(root, 'prebuilds', `${process.platform}-${process.arch}`, 'rsc_boundary.node'),
    path.join(root, 'build', 'Release', 'rsc_boundary.node'),
  ]);
  assert.equal(loadNative('rsc_boundary'), require(root));
});

test('a module that is nowhere gives an error naming the places tried and how to build it', () => {
  assert.throws(() => loadNative('rsc_boundary_missing'), (error) => {
    assert.equal(error.code, 'RSC_NATIVE_MODULE_NOT_FOUND');
    for (const candidate of native_candidates('rsc_boundary_missing')) assert.ok(error.message.includes(`${candidate}: not found`));
    assert.match(error.message, /npm rebuild rsc-boundary/);
    assert.match(error.message, /npm install-scripts approve rsc-boundary/);
    assert.match(error.message, /CMake 3\.20 or later, a C\+\+20 compiler .*, make and bash\n\(Debian: apt-get install cmake g\+\+ make bash\)/);
    return true;
  });
});
