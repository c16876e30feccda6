'use strict';
// The globs of `scan --include/--exclude`, as a table of pattern, path, match.
const test = require('node:test');
const assert = require('node:assert/strict');
const { glob_matcher } = require('../../bin/lib/glob');

test('globs match relative paths; a glob without / matches the last component', () => {
  const cases = [
    ['*.test.js', 'a/b/c.test.js', true],
    ['*.test.js', 'c.test.jsx', false],
    ['a.b', 'axb', false],  // '.' is literal
    ['dist', 'packages/ui/dist', true],
    ['dist', 'dist.js', false],
    ['src/*.ts', 'src/a.ts', true],
    ['src/*.ts', 'src/deep/a.ts', false],  // '*' stays within one component
    ['src/**/*.ts', 'src/a.ts', true],  // '**/' may match no folder
    ['src/**/*.ts', 'src/x/y/a.ts', true],
    ['src/**', 'src/x/a.js', true],
    ['**/gen/**', 'gen/a.js', true],
    ['**/gen/**', 'app/gen/a.js', true],
    ['./src/*.js', 'src/a.js', true],
    ['app/', 'app', true],
    ['?.js', 'a.js', true],
    ['?.js', 'ab.js', false],
    ['{app,lib}/*.js', 'lib/a.js', true],
    ['{app,lib}/*.js', 'src/a.js', false],
    ['[!_]*.js', '_private.js', false],
    ['[!_]*.js', 'public.js', true],
    ['[ab].js', 'b.js', true],
    ['a(b).js', 'a(b).js', true],  // regular-expression characters are literal
    ['a+.js', 'aa.js', false],
  ];
  for (const [pattern, file, expected] of cases) {
    assert.equal(glob_matcher([pattern])(file), expected, `${pattern} against ${file}`);
  }
  assert.equal(glob_matcher([])('a.js'), false);
  assert.equal(glob_matcher(['*.ts', '*.js'])('a.js'), true);
  assert.throws(() => glob_matcher(['{a,b']), /unclosed '\{'/);
});
