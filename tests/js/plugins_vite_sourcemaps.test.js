'use strict';
// The Vite plugin hands the compiler's map on: in builds with source maps,
// code the compiler kept, and code it moved (an inline server function lifted
// to the module's top level), maps back to its line and column in the source,
// through Vite's chain of maps, in the rsc and in the browser build.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { SourceMapConsumer } = require('source-map');

const repoRoot = path.join(__dirname, '..', '..');

const files = {
  'entry.rsc.jsx':
    "import { renderToPipeableStream } from 'react-server-dom-webpack/server';\n" +
    "import Page from './src/page.jsx';\n" +
    'export const render = (manifest) => renderToPipeableStream(<Page />, manifest);\n',
  'entry.ssr.jsx': "export { createFromNodeStream } from 'react-server-dom-webpack/client';\n",
  'entry.client.jsx': "export { createFromFetch } from 'react-server-dom-webpack/client';\n",
  'src/page.tsx':
    "import { Greeting } from './greeting.jsx';\n" +
    '\n' +
    'export default async function Page({ visitor = "guest" }: { visitor?: string }) {\n' +
    '  async function greet(name: string) {\n' +
    "    'use server';\n" +
    '    return `hello ${name} from ${visitor}`;\n' +
    '  }\n' +
    '  return <main><Greeting greet={greet} /></main>;\n' +
    '}\n',
  'src/greeting.jsx':
    "'use client';\n" +
    'export function Greeting({ greet }) {\n' +
    "  return <button onClick={() => greet('reader')}>Say hello</button>;\n" +
    '}\n',
};

// Where `needle` stands in `code`: { line (1-based), column (0-based) }.
function positionOf(code, needle) {
  const at = code.indexOf(needle);
  assert.notEqual(at, -1, `${needle} in the output`);
  const before = code.slice(0, at);
  return { line: before.split('\n').length, column: at - before.lastIndexOf('\n') - 1 };
}

test('vite: the built code maps back to the app source, moved code included', async (t) => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-vite-maps-'));
  t.after(() => fs.rmSync(root, { recursive: true, force: true }));
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), name === 'entry.rsc.jsx' ? text.replace('page.jsx', 'page.tsx') : text);
  }
  fs.symlinkSync(path.join(repoRoot, 'node_modules'), path.join(root, 'node_modules'), 'dir');
  const { createBuilder } = await import('vite');
  const rscBoundary = require(path.join(repoRoot, 'plugins', 'vite', 'index.js'));
  const builder = await createBuilder({
    root,
    configFile: false,
    logLevel: 'silent',
    build: { sourcemap: true, minify: false },
    plugins: [rscBoundary({ entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' } })],
  });
  await builder.buildApp();
  const dist = path.join(root, 'dist');

  const check = async (file, needle, source, line, column) => {
    const code = fs.readFileSync(file, 'utf8');
    const map = JSON.parse(fs.readFileSync(`${file}.map`, 'utf8'));
    await SourceMapConsumer.with(map, null, (consumer) => {
      const original = consumer.originalPositionFor(positionOf(code, needle));
      assert.equal(path.resolve(path.dirname(file), original.source), path.join(root, source), needle);
      assert.deepEqual({ line: original.line, column: original.column }, { line, column }, needle);
    });
  };
  // The inline server function, lifted to the top of the rsc build's module.
  await check(path.join(dist, 'rsc', 'index.js'), 'return `hello', 'src/page.tsx', 6, 4);
  // The page's own code after it.
  await check(path.join(dist, 'rsc', 'index.js'), 'visitor = "guest"', 'src/page.tsx', 3, 37);
  // The client component in its browser chunk.
  const clientManifest = JSON.parse(fs.readFileSync(path.join(dist, 'client-manifest.json'), 'utf8'));
  const chunk = path.join(dist, 'client', clientManifest['src/greeting.jsx'].chunks[1].replace(/^\/assets\//, ''));
  await check(chunk, '"reader"', 'src/greeting.jsx', 3, 38);
});
