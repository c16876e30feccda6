'use strict';
// The esbuild plugin end to end: examples/app built with it and served (the
// checks of plugins_harness.js), a violation reported in esbuild's error form,
// and the shared compile step's cache and package skip as the plugin uses them.
const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');
const { exampleAppSuite, violationApp, repoRoot } = require('./plugins_harness.js');
const { build } = require(path.join(repoRoot, 'examples', 'build-esbuild.js'));
const { buildApp } = require(path.join(repoRoot, 'plugins', 'esbuild', 'index.js'));

exampleAppSuite('esbuild', build);

test('esbuild: a rule violation fails the build with file, line, column and frame', async (t) => {
  const app = violationApp();
  t.after(app.remove);
  const error = await build({ appRoot: app.appRoot, outDir: path.join(app.appRoot, 'dist'), mode: 'production', logLevel: 'silent' }).then(
    () => assert.fail('the build succeeded'),
    (failure) => failure,
  );
  assert.equal(error.errors.length, 1);
  const [message] = error.errors;
  assert.equal(message.pluginName, 'rsc-boundary');
  assert.equal(message.detail.code, 'export-not-action');
  assert.match(message.text, /Only async functions can be exported from a "use server" module, but "limit" is a number/);
  assert.deepEqual(
    { ...message.location, suggestion: undefined },
    { file: 'src/settings.js', namespace: 'file', line: 3, column: app.column - 1, length: 9, lineText: 'export const limit = 5;', suggestion: undefined },
  );
  // esbuild's own rendering of it, as printed on a terminal.
  const [text] = await require('esbuild').formatMessages(error.errors, { kind: 'error' });
  assert.match(text, /src\/settings\.js:3:13:\n\s+3 │ export const limit = 5;\n\s+╵\s+~~~~~~~~~/);
});

test('esbuild: only modules that may carry a directive reach the compiler, and a rebuild compiles nothing unchanged', async (t) => {
  const fs = require('node:fs');
  const os = require('node:os');
  const { createCompileStep } = require(path.join(repoRoot, 'plugins', 'shared', 'index.js'));
  const { transform } = require(path.join(repoRoot, 'compiler.js'));
  const compiled = [];
  const compile = createCompileStep({
    transform: (code, options) => {
      compiled.push(`${options.environment} ${options.moduleId}`);
      return transform(code, options);
    },
  });
  const outDir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-esbuild-cache-'));
  t.after(() => fs.rmSync(outDir, { recursive: true, force: true }));
  const options = {
    root: path.join(repoRoot, 'examples', 'app'),
    entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' },
    outDir,
    compile,
    logLevel: 'silent',
  };
  await buildApp(options);
  // The server build: every module with a directive (React's own files hold
  // the words in messages, and are skipped); the browser and SSR builds: the
  // "use server" module client code imports, once for both.
  assert.deepEqual(compiled.sort(), [
    'client src/likes.js',
    'server node_modules/example-ui/index.js',
    'server src/actions.js',
    'server src/counter.jsx',
    'server src/greet-button.jsx',
    'server src/like-button.jsx',
    'server src/likes.js',
    'server src/page.jsx',
  ]);
  const before = compiled.length;
  await buildApp(options);
  assert.equal(compiled.length, before, 'the second build compiled again');
});
