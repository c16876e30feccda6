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

test('esbuild: with sourcemap on, the bundles map compiled code back to the app source, a moved inline action included', async (t) => {
  const fs = require('node:fs');
  const os = require('node:os');
  const { SourceMapConsumer } = require('source-map');
  const outDir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-esbuild-maps-'));
  t.after(() => fs.rmSync(outDir, { recursive: true, force: true }));
  const root = path.join(repoRoot, 'examples', 'app');
  await buildApp({
    root,
    entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' },
    outDir,
    sourcemap: true,
    logLevel: 'silent',
  });
  // [bundle, text in the bundle, source file, line, column]
  const cases = [
    ['rsc/index.js', 'return `Hello ${name}', 'src/page.jsx', 18, 4], // hoisted to module level by the compiler
    ['rsc/index.js', 'throw new Error("Likes are closed', 'src/likes.js', 11, 2],
    ['rsc/index.js', 'await addEntry(text.slice(0, 200))', 'src/actions.js', 10, 2],
    ['client/index.js', 'setServerCallback(callServer)', 'entry.client.jsx', 22, 0],
  ];
  for (const [bundle, needle, source, line, column] of cases) {
    const file = path.join(outDir, bundle);
    const lines = fs.readFileSync(file, 'utf8').split('\n');
    const at = lines.findIndex((text) => text.includes(needle));
    assert.notEqual(at, -1, needle);
    const map = JSON.parse(fs.readFileSync(`${file}.map`, 'utf8'));
    const original = await SourceMapConsumer.with(map, null, (consumer) =>
      consumer.originalPositionFor({ line: at + 1, column: lines[at].indexOf(needle) }),
    );
    assert.equal(path.resolve(path.dirname(file), original.source), path.join(root, source), needle);
    assert.deepEqual([original.line, original.column], [line, column], needle);
  }
});

test('esbuild: a CommonJS "use client" package renders on the server and offers its names in the browser chunk', async (t) => {
  const fs = require('node:fs');
  const os = require('node:os');
  const { PassThrough } = require('node:stream');
  const { pathToFileURL } = require('node:url');
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-esbuild-cjs-'));
  t.after(() => fs.rmSync(root, { recursive: true, force: true }));
  const files = {
    'entry.rsc.jsx':
      "import { renderToPipeableStream } from 'react-server-dom-webpack/server';\nimport { Badge } from 'cjs-ui';\n" +
      'export const render = (manifest) => renderToPipeableStream(<main><Badge text="new" /></main>, manifest);\n',
    'entry.ssr.jsx':
      "import { use } from 'react';\nimport { renderToPipeableStream } from 'react-dom/server';\n" +
      "import { createFromNodeStream } from 'react-server-dom-webpack/client';\n" +
      'export function renderHTML(flight, manifest) {\n  const payload = createFromNodeStream(flight, manifest);\n' +
      '  const Root = () => use(payload);\n  return renderToPipeableStream(<Root />);\n}\n',
    'entry.client.jsx': 'export {};\n',
    'node_modules/cjs-ui/package.json': '{ "name": "cjs-ui", "version": "1.0.0", "main": "index.js" }\n',
    'node_modules/cjs-ui/index.js':
      "'use client';\n'use strict';\nconst React = require('react');\n" +
      "exports.Badge = function Badge(props) {\n  return React.createElement('b', null, 'badge: ' + props.text);\n};\n",
  };
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), text);
  }
  for (const name of ['react', 'react-dom', 'react-server-dom-webpack', 'scheduler']) {
    fs.symlinkSync(path.join(repoRoot, 'node_modules', name), path.join(root, 'node_modules', name), 'dir');
  }
  const { manifests } = await buildApp({
    root,
    entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' },
    outDir: 'dist',
    logLevel: 'silent',
  });
  const entry = manifests.clientManifest['node_modules/cjs-ui/index.js'];
  assert.ok(entry, 'the package is a client module');

  const rsc = await import(pathToFileURL(path.join(root, 'dist', 'rsc', 'index.js')).href);
  const ssr = await import(pathToFileURL(path.join(root, 'dist', 'ssr', 'index.js')).href);
  const flight = new PassThrough();
  rsc.render(manifests.clientManifest).pipe(flight);
  const html = await new Promise((resolve, reject) => {
    let text = '';
    const out = new PassThrough();
    out.on('data', (chunk) => (text += chunk));
    out.on('end', () => resolve(text));
    out.on('error', reject);
    ssr.renderHTML(flight, manifests.ssrManifest).pipe(out);
  });
  assert.equal(html, '<main><b>badge: new</b></main>');

  const chunk = await import(pathToFileURL(path.join(root, 'dist', 'client', entry.id.replace(/^\/assets\//, ''))).href);
  assert.equal(typeof chunk.namespace.Badge, 'function');
});

test('esbuild: a module that names its own source map is mapped through it to its first source', async (t) => {
  const fs = require('node:fs');
  const os = require('node:os');
  const { SourceMapConsumer, SourceMapGenerator } = require('source-map');
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-esbuild-ownmap-'));
  t.after(() => fs.rmSync(root, { recursive: true, force: true }));
  // A "use server" module as a package ships it: built from src/save.ts, whose
  // lines sit 10 lines further down, with the map beside it.
  const built = "'use server';\nexport async function save(value) {\n  return 'saved ' + value;\n}\n";
  const generator = new SourceMapGenerator({ file: 'save.js' });
  built.split('\n').forEach((text, line) => {
    for (const match of text.matchAll(/\S+/g)) {
      generator.addMapping({ generated: { line: line + 1, column: match.index }, original: { line: line + 11, column: match.index }, source: '../src/save.ts' });
    }
  });
  const files = {
    'entry.rsc.jsx': "import { save } from 'saver';\nexport { save };\n",
    'entry.ssr.jsx': 'export {};\n',
    'entry.client.jsx': 'export {};\n',
    'node_modules/saver/package.json': '{ "name": "saver", "version": "1.0.0", "main": "dist/save.js" }\n',
    'node_modules/saver/dist/save.js': built + '//# sourceMappingURL=save.js.map\n',
    'node_modules/saver/dist/save.js.map': generator.toString(),
  };
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), text);
  }
  fs.symlinkSync(path.join(repoRoot, 'node_modules', 'react-server-dom-webpack'), path.join(root, 'node_modules', 'react-server-dom-webpack'), 'dir');
  for (const name of ['react', 'react-dom']) fs.symlinkSync(path.join(repoRoot, 'node_modules', name), path.join(root, 'node_modules', name), 'dir');
  await buildApp({ root, entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' }, outDir: 'dist', sourcemap: true, logLevel: 'silent' });
  const bundle = path.join(root, 'dist', 'rsc', 'index.js');
  const lines = fs.readFileSync(bundle, 'utf8').split('\n');
  const at = lines.findIndex((text) => text.includes("return 'saved ' + value;") || text.includes('return "saved " + value;'));
  assert.notEqual(at, -1);
  const original = await SourceMapConsumer.with(JSON.parse(fs.readFileSync(`${bundle}.map`, 'utf8')), null, (consumer) =>
    consumer.originalPositionFor({ line: at + 1, column: lines[at].indexOf('return') }),
  );
  assert.equal(path.resolve(path.dirname(bundle), original.source), path.join(root, 'node_modules', 'saver', 'src', 'save.ts'));
  assert.deepEqual([original.line, original.column], [13, 2]);
  assert.ok(lines.some((text) => text.includes('registerServerReference')), 'the module was compiled');
});
