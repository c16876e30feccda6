'use strict';
// The Vite plugin end to end: examples/app built with `vite build` (the
// builder: rsc, ssr and client environments) and served (the checks of
// plugins_harness.js), and a violation reported in Vite's error form.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { PassThrough } = require('node:stream');
const { pathToFileURL } = require('node:url');
const { test } = require('node:test');
const { exampleAppSuite, violationApp, repoRoot } = require('./plugins_harness.js');
const { build } = require(path.join(repoRoot, 'examples', 'build-vite.js'));

let builtTo = null;
exampleAppSuite('vite', (options) => {
  builtTo = options.outDir;
  return build(options);
});

// The browser build of a production build takes React's production client,
// which refuses a payload with development rows: the server builds must take
// React's production build too, whatever NODE_ENV the server runs with.
test('vite: the server builds of a production build are production builds', async () => {
  for (const name of ['rsc', 'ssr']) {
    const code = fs.readFileSync(path.join(builtTo, name, 'index.js'), 'utf8');
    assert.ok(!code.includes('process.env.NODE_ENV'), `${name} leaves React's build to the server's NODE_ENV`);
  }
  const clientManifest = JSON.parse(fs.readFileSync(path.join(builtTo, 'client-manifest.json'), 'utf8'));
  const rsc = await import(pathToFileURL(path.join(builtTo, 'rsc', 'index.js')).href);
  const out = new PassThrough();
  let flight = '';
  out.on('data', (chunk) => (flight += chunk));
  rsc.renderFlight({ clientManifest }).pipe(out);
  await new Promise((resolve) => out.on('end', resolve));
  assert.match(flight, /^0:\{"root":/m);
  assert.doesNotMatch(flight, /^[0-9a-f]+:[DJW]/m, 'no debug rows of a development server');
});

test('vite: a rule violation fails the build with file, line, column and frame', async (t) => {
  const app = violationApp();
  t.after(app.remove);
  const error = await build({ appRoot: app.appRoot, outDir: path.join(app.appRoot, 'dist'), mode: 'production', logLevel: 'silent' }).then(
    () => assert.fail('the build succeeded'),
    (failure) => failure,
  );
  // Rolldown gathers the build's errors; ours is the only one.
  assert.equal(error.errors.length, 1);
  const [reported] = error.errors;
  assert.equal(reported.plugin, 'rsc-boundary:compile-server-app');
  assert.equal(reported.pluginCode, 'export-not-action');
  assert.equal(reported.id, app.file);
  assert.deepEqual(reported.loc, { file: app.file, line: app.line, column: app.column - 1 });
  assert.match(reported.frame, /^ 3 │ export const limit = 5;\n\s+· {14}─{4}┬─{4}$/m);
  // What `vite build` prints: the place, then the message and the frame.
  assert.ok(error.message.includes(`${app.file}:${app.line}:${app.column}: Only async functions can be exported`), error.message);
  assert.ok(error.message.includes('export const limit = 5;'), error.message);
});
