'use strict';
// The Vite plugin across builds of one app with one plugin instance: what the
// compiler is asked to do the first time, the second time (nothing: every
// module's text is the same) and after one module is edited (that module alone),
// and which environment each module is compiled for.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');

const repoRoot = path.join(__dirname, '..', '..');
const compiler = require(path.join(repoRoot, 'compiler.js'));

const files = {
  'entry.rsc.jsx':
    "import { renderToPipeableStream } from 'react-server-dom-webpack/server';\n" +
    "import Page from './src/page.jsx';\n" +
    'export const render = (manifest) => renderToPipeableStream(<Page />, manifest);\n',
  'entry.ssr.jsx': "export { createFromNodeStream } from 'react-server-dom-webpack/client';\n",
  'entry.client.jsx': "export { createFromFetch } from 'react-server-dom-webpack/client';\n",
  'src/page.jsx':
    "import { Greeting } from './greeting.jsx';\n" +
    "import { title } from './title.js';\n" +
    'export default function Page() {\n  return <main><h1>{title}</h1><Greeting /></main>;\n}\n',
  'src/title.js': "export const title = 'Hello';\n",
  'src/greeting.jsx':
    "'use client';\n" +
    "import { wave } from './actions.js';\n" +
    'export function Greeting() {\n  return <button onClick={() => wave()}>Greet</button>;\n}\n',
  'src/actions.js': "'use server';\nexport async function wave() {\n  return 'waved';\n}\n",
};

test('vite: a rebuild compiles only the modules whose text changed, each for its environment', async (t) => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-vite-rebuild-'));
  t.after(() => fs.rmSync(root, { recursive: true, force: true }));
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), text);
  }
  fs.symlinkSync(path.join(repoRoot, 'node_modules'), path.join(root, 'node_modules'), 'dir');

  // The real compiler, with each call noted, through whichever of its two
  // entry points the compile step takes.
  const calls = [];
  for (const name of ['transform', 'transformSync']) {
    const original = compiler[name];
    compiler[name] = (code, options) => {
      calls.push(`${options.environment} ${options.moduleId}`);
      return original(code, options);
    };
    t.after(() => {
      compiler[name] = original;
    });
  }
  const rscBoundary = require(path.join(repoRoot, 'plugins', 'vite', 'index.js'));
  const plugin = rscBoundary({ entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' } });
  const { createBuilder } = await import('vite');
  const build = async () => {
    calls.length = 0;
    const builder = await createBuilder({ root, configFile: false, logLevel: 'silent', plugins: [plugin] });
    await builder.buildApp();
    return [...calls].sort();
  };

  // Modules that name no directive are never compiled; the ssr and client
  // builds share one compile of the actions module.
  assert.deepEqual(await build(), ['client src/actions.js', 'server src/actions.js', 'server src/greeting.jsx']);
  assert.deepEqual(await build(), []);

  const greeting = path.join(root, 'src', 'greeting.jsx');
  fs.writeFileSync(greeting, files['src/greeting.jsx'].replace('Greet<', 'Wave<'));
  assert.deepEqual(await build(), ['server src/greeting.jsx']);

  const dist = path.join(root, 'dist');
  const clientManifest = JSON.parse(fs.readFileSync(path.join(dist, 'client-manifest.json'), 'utf8'));
  const chunk = clientManifest['src/greeting.jsx'].chunks[1];
  assert.match(fs.readFileSync(path.join(dist, 'client', chunk.replace('/assets/', '')), 'utf8'), /Wave/);
  assert.deepEqual(Object.keys(JSON.parse(fs.readFileSync(path.join(dist, 'server-manifest.json'), 'utf8'))), ['src/actions.js#wave']);
});
