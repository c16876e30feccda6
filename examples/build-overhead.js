#!/usr/bin/env node
'use strict';
// How much of a build our plugin's compile step costs. Each app is built three
// ways, all cold (as a build from the command line), runs alternating, medians
// quoted:
//   ours      the plugin as it is
//   replay    the compiler replaced by a pass-through that hands out the
//             compiler's results of an earlier build: the same bundles, no
//             compiler work, so ours - replay is the compile step's cost
//   identity  a pass-through that hands every module back unchanged, with the
//             compiler's references (so the same client modules are entries).
//             Not the same bundles: its rsc build keeps client components
//             whole, bundling their code too, and reaches through them the
//             "use server" modules only client code imports, so it skips the
//             second rsc round the real build needs for those
//
//   node examples/build-overhead.js [--bundler esbuild] [--runs 9] [--modules 1000]
//
// Apps: examples/app, and a generated app of about --modules modules (server
// components, utilities, client components with their helpers, "use server"
// modules, inline server functions) with the example's entries.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseArgs, BUNDLERS, appRoot } = require('./build.js');

async function main() {
  const options = parseArgs(['--bundler', 'esbuild', ...process.argv.slice(2)], ['bundler', 'runs', 'modules']);
  if (!BUNDLERS.includes(options.bundler)) throw new Error(`Unknown bundler ${options.bundler}`);
  const { build } = require(path.join(__dirname, `build-${options.bundler}.js`));
  const runs = Number(options.runs ?? 9);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-overhead-'));
  try {
    const generated = generateApp(path.join(work, 'generated'), Number(options.modules ?? 1000));
    for (const [name, root] of [['examples/app', appRoot], [`generated (${generated.modules} modules)`, generated.root]]) {
      const { medians, minimums, compiled, compileMs } = await measure(build, root, path.join(work, 'out'), runs);
      for (const [label, f] of [[`medians of ${runs}`, medians], [`fastest of ${runs}`, minimums]]) {
        const share = (other) => `${(((f.ours - other) / f.ours) * 100).toFixed(1)}%`;
        console.log(
          `${options.bundler}, ${name}, ${label}: ours ${f.ours.toFixed(1)} ms, replay ${f.replay.toFixed(1)} ms, ` +
            `identity ${f.identity.toFixed(1)} ms; compile step ${share(f.replay)}, against identity ${share(f.identity)}`,
        );
      }
      console.log(`  ${compiled} modules compiled, ${compileMs.toFixed(1)} ms in the compiler`);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function measure(build, root, outDir, runs) {
  const { transformSync } = require('../compiler.js');
  // The compiler's results, for the pass-through to hand out the same references.
  const found = new Map();
  let compiled = 0;
  let compileMs = 0;
  const recording = async (code, options) => {
    const started = performance.now();
    const result = transformSync(code, options);
    compileMs += performance.now() - started;
    compiled++;
    found.set(`${options.environment}\0${options.filename}`, result);
    return result;
  };
  await build({ appRoot: root, outDir, mode: 'production', logLevel: 'silent', transform: recording });
  const replay = async (code, options) => found.get(`${options.environment}\0${options.filename}`);
  const identity = async (code, options) => {
    const result = found.get(`${options.environment}\0${options.filename}`);
    return { code, map: null, fileType: result.fileType, references: result.references, diagnostics: [] };
  };
  const variants = { ours: undefined, replay, identity };

  const times = { ours: [], replay: [], identity: [] };
  const order = Object.keys(variants);
  for (let run = 0; run < runs; run++) {
    for (let i = 0; i < order.length; i++) {
      const kind = order[(run + i) % order.length];
      const started = performance.now();
      await build({ appRoot: root, outDir, mode: 'production', logLevel: 'silent', transform: variants[kind] });
      times[kind].push(performance.now() - started);
    }
  }
  const pick = (select) => Object.fromEntries(order.map((kind) => [kind, select(times[kind])]));
  return { medians: pick(median), minimums: pick((values) => Math.min(...values)), compiled, compileMs };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The generated app: src/page.jsx renders S sections; each section imports six
// utilities (which import one another in chains), two client components and a
// "use server" module, and every fourth holds an inline server function.
function generateApp(root, modules) {
  const unit = Math.max(1, Math.round(modules / 10)); // 10 units: 1 page + 1 sections + 6 utilities + 2 client
  const counts = { sections: unit, utilities: unit * 6, clients: unit * 2, helpers: Math.ceil(unit / 2), actions: Math.ceil(unit / 2) };
  const files = {};
  for (const entry of ['entry.rsc.jsx', 'entry.ssr.jsx', 'entry.client.jsx']) {
    files[entry] = fs.readFileSync(path.join(appRoot, entry), 'utf8');
  }
  files['src/page.jsx'] =
    Array.from({ length: counts.sections }, (_, i) => `import Section${i} from './sections/s${i}.jsx';\n`).join('') +
    `\nexport default async function Page() {\n  return (\n    <html lang="en">\n      <head><title>Generated</title></head>\n      <body>\n` +
    Array.from({ length: counts.sections }, (_, i) => `        <Section${i} index={${i}} />\n`).join('') +
    `      </body>\n    </html>\n  );\n}\n`;
  for (let i = 0; i < counts.sections; i++) {
    const utils = Array.from({ length: 6 }, (_, k) => (i * 6 + k) % counts.utilities);
    const clients = [(2 * i) % counts.clients, (2 * i + 1) % counts.clients];
    const action = i % counts.actions;
    const inline = i % 4 === 0;
    files[`src/sections/s${i}.jsx`] =
      utils.map((u) => `import { format${u}, total${u} } from '../lib/u${u}.js';\n`).join('') +
      clients.map((c) => `import Widget${c} from '../client/c${c}.jsx';\n`).join('') +
      `import { save${action}, remove${action} } from '../actions/a${action}.js';\n\n` +
      `// Section ${i}: reads its rows and renders them with two client widgets.\n` +
      `async function loadRows(index) {\n  const rows = [];\n  for (let n = 0; n < 5; n++) rows.push({ id: index * 10 + n, label: 'row ' + n, value: n * index });\n  return rows;\n}\n\n` +
      `export default async function Section${i}({ index }) {\n  const rows = await loadRows(index);\n` +
      utils.map((u) => `  const part${u} = format${u}(rows.map((row) => row.label));\n`).join('') +
      `  const sum = ${utils.map((u) => `total${u}(rows.map((row) => row.value))`).join(' + ')};\n` +
      (inline ? `  async function rename(name) {\n    'use server';\n    return name + ' in section ' + index + ' of ' + sum;\n  }\n` : '') +
      `  return (\n    <section data-index={index}>\n      <h2>Section {index}: {sum}</h2>\n` +
      `      <ul>{rows.map((row) => <li key={row.id}>{row.label}</li>)}</ul>\n` +
      utils.map((u) => `      <p>{part${u}}</p>\n`).join('') +
      `      <Widget${clients[0]} label="first" onSave={save${action}} />\n` +
      `      <Widget${clients[1]} label="second" onSave={${inline ? 'rename' : `remove${action}`}} />\n` +
      `    </section>\n  );\n}\n`;
  }
  for (let u = 0; u < counts.utilities; u++) {
    const next = u % 10 !== 9 && u + 1 < counts.utilities ? u + 1 : null;
    files[`src/lib/u${u}.js`] =
      (next === null ? '' : `import { format${next} } from './u${next}.js';\n\n`) +
      `// Utility ${u}: formatting and sums used by the sections.\n` +
      `const SEPARATOR = ', ';\n\n` +
      `export function format${u}(labels) {\n  const cleaned = labels.map((label) => String(label).trim()).filter((label) => label.length > 0);\n` +
      `  const text = cleaned.join(SEPARATOR);\n  return ${next === null ? 'text' : `text.length > 80 ? format${next}(cleaned.slice(0, 3)) : text`};\n}\n\n` +
      `export function total${u}(values) {\n  let sum = 0;\n  for (const value of values) {\n    if (typeof value === 'number' && Number.isFinite(value)) sum += value;\n  }\n  return Math.round(sum * 100) / 100;\n}\n\n` +
      `export const describe${u} = (value) => {\n  switch (typeof value) {\n    case 'number': return 'number ' + value.toFixed(2);\n    case 'string': return 'text of ' + value.length;\n    default: return 'something else';\n  }\n};\n`;
  }
  for (let c = 0; c < counts.clients; c++) {
    const helper = c % counts.helpers;
    files[`src/client/c${c}.jsx`] =
      `'use client';\nimport { useState } from 'react';\nimport { clamp${helper}, label${helper} } from '../client-lib/h${helper}.js';\n\n` +
      `// Client widget ${c}: a counter that saves through a server function.\n` +
      `export default function Widget${c}({ label, onSave }) {\n  const [count, setCount] = useState(0);\n  const [saved, setSaved] = useState(null);\n` +
      `  return (\n    <div className="widget">\n      <button onClick={() => setCount((value) => clamp${helper}(value + 1))}>{label${helper}(label, count)}</button>\n` +
      `      <button onClick={async () => setSaved(await onSave(String(count)))}>Save</button>\n      {saved === null ? null : <span>{String(saved)}</span>}\n    </div>\n  );\n}\n`;
  }
  for (let h = 0; h < counts.helpers; h++) {
    files[`src/client-lib/h${h}.js`] =
      `// Client helper ${h}.\nexport function clamp${h}(value, low = 0, high = 100) {\n  return Math.min(high, Math.max(low, value));\n}\n\n` +
      `export function label${h}(label, count) {\n  return label + ': ' + count + (count === 1 ? ' click' : ' clicks');\n}\n`;
  }
  for (let a = 0; a < counts.actions; a++) {
    files[`src/actions/a${a}.js`] =
      `'use server';\n// Server functions ${a}.\nconst store = new Map();\n\n` +
      `export async function save${a}(value) {\n  store.set(String(value), Date.now());\n  return store.size;\n}\n\n` +
      `export async function remove${a}(value) {\n  store.delete(String(value));\n  return store.size;\n}\n\n` +
      `export const list${a} = async () => [...store.keys()];\n`;
  }
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), text);
  }
  fs.symlinkSync(path.join(__dirname, '..', 'node_modules'), path.join(root, 'node_modules'), 'dir');
  return { root, modules: Object.keys(files).length - 3 };
}

main().catch((error) => {
  console.error(error.stack || error.message);
  process.exit(1);
});
