'use strict';
// The Vite plugin with a component library published as CommonJS: its
// "use client" file becomes one module proxy on the server, the SSR build
// renders it, and its browser chunk offers the names React asks for
// (`exports.Badge`), not only a default export.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { PassThrough } = require('node:stream');
const { pathToFileURL } = require('node:url');
const { test } = require('node:test');

const repoRoot = path.join(__dirname, '..', '..');

const files = {
  'entry.rsc.jsx':
    "import { renderToPipeableStream } from 'react-server-dom-webpack/server';\n" +
    "import { Badge } from 'cjs-ui';\n" +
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

const read = (stream) =>
  new Promise((resolve, reject) => {
    let text = '';
    stream.on('data', (chunk) => (text += chunk));
    stream.on('end', () => resolve(text));
    stream.on('error', reject);
  });

test('vite: a CommonJS "use client" package renders on the server and offers its names in the browser', async (t) => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-vite-cjs-'));
  t.after(() => fs.rmSync(root, { recursive: true, force: true }));
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), text);
  }
  for (const name of ['react', 'react-dom', 'react-server-dom-webpack', 'scheduler']) {
    fs.symlinkSync(path.join(repoRoot, 'node_modules', name), path.join(root, 'node_modules', name), 'dir');
  }
  const { createBuilder } = await import('vite');
  const rscBoundary = require(path.join(repoRoot, 'plugins', 'vite', 'index.js'));
  const builder = await createBuilder({
    root,
    configFile: false,
    logLevel: 'silent',
    plugins: [rscBoundary({ entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' } })],
  });
  await builder.buildApp();

  const dist = path.join(root, 'dist');
  const manifest = (name) => JSON.parse(fs.readFileSync(path.join(dist, `${name}-manifest.json`), 'utf8'));
  const clientManifest = manifest('client');
  assert.deepEqual(Object.keys(clientManifest), ['node_modules/cjs-ui/index.js']);

  const rsc = await import(pathToFileURL(path.join(dist, 'rsc', 'index.js')).href);
  const ssr = await import(pathToFileURL(path.join(dist, 'ssr', 'index.js')).href);
  const flight = new PassThrough();
  rsc.render(clientManifest).pipe(flight);
  const out = new PassThrough();
  ssr.renderHTML(flight, manifest('ssr')).pipe(out);
  assert.equal(await read(out), '<main><b>badge: new</b></main>');

  // The browser chunk, as __webpack_chunk_load__ imports it.
  const url = clientManifest['node_modules/cjs-ui/index.js'].chunks[1];
  const chunk = await import(pathToFileURL(path.join(dist, 'client', url.replace(/^\/assets\//, ''))).href);
  assert.equal(typeof chunk.namespace.Badge, 'function');
});
