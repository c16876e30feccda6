'use strict';
// The compiler's source maps over the real-world corpus, read with the
// `source-map` consumer library:
// - every identifier of the output that comes from the input maps back to
//   the line and column where it stands in the input;
// - after an earlier step (esbuild's transform, with its map passed as
//   inputSourceMap), every identifier maps to where esbuild's own map says it
//   came from: the composed map leads back to the first source.
// Which output identifiers come from the input is found independently of the
// map: a diff of the identifier sequences of input and output (Myers), so
// generated names and removed code take no part.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const ts = require('typescript');
const esbuild = require('esbuild');
const { SourceMapConsumer } = require('source-map');

const { transformSync, CompileError } = require(path.resolve(__dirname, '../../compiler.js'));
const { corpusRoot, corpusTestOptions, assertCorpusPresent } = require('./corpus');

const corpus = path.join(corpusRoot, 'real-world');
// A diff longer than this (a whole module replaced) is not aligned token by token.
const MAX_DIFF = 4000;

function corpusFiles() {
  const lines = fs.readFileSync(path.join(corpus, 'MANIFEST.tsv'), 'utf8').split('\n').slice(1);
  return lines
    .filter(Boolean)
    .map((line) => line.split('\t'))
    .filter(([file, expect]) => expect === 'pass' && !file.endsWith('.d.ts'))
    .map(([file]) => ({ file, code: fs.readFileSync(path.join(corpus, file), 'utf8') }));
}

// Line and column (UTF-16) of every offset, lines split at every ECMAScript line terminator.
function lineStarts(text) {
  const starts = [0];
  const terminator = /\r\n|[\n\r\u2028\u2029]/g;
  for (let match; (match = terminator.exec(text)); ) starts.push(match.index + match[0].length);
  return starts;
}
function positionOf(starts, offset) {
  let low = 0;
  let high = starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle] <= offset) low = middle;
    else high = middle - 1;
  }
  return { line: low + 1, column: offset - starts[low] };
}

// Identifier tokens (TypeScript's scanner, no parser: text inside regular
// expressions, templates and JSX is scanned as code, alike in input and output).
function identifiers(text) {
  const scanner = ts.createScanner(ts.ScriptTarget.Latest, true, ts.LanguageVariant.Standard, text);
  const starts = lineStarts(text);
  const tokens = [];
  for (let kind = scanner.scan(); kind !== ts.SyntaxKind.EndOfFileToken; kind = scanner.scan()) {
    if (kind !== ts.SyntaxKind.Identifier) continue;
    tokens.push({ name: scanner.getTokenText(), ...positionOf(starts, scanner.getTokenStart()) });
  }
  return tokens;
}

// Pairs [i, j] of a longest common subsequence of a and b (by name), from
// Myers' O(ND) diff; null when the two differ in more than MAX_DIFF tokens.
function commonTokens(a, b) {
  const n = a.length;
  const m = b.length;
  const offset = MAX_DIFF + 1;
  const v = new Int32Array(2 * offset + 1);
  const trace = [];
  let found = -1;
  for (let d = 0; d <= MAX_DIFF && found < 0; ++d) {
    trace.push(v.slice(offset - d - 1, offset + d + 2));
    for (let k = -d; k <= d; k += 2) {
      let x = k === -d || (k !== d && v[offset + k - 1] < v[offset + k + 1]) ? v[offset + k + 1] : v[offset + k - 1] + 1;
      let y = x - k;
      while (x < n && y < m && a[x].name === b[y].name) {
        ++x;
        ++y;
      }
      v[offset + k] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return null;
  // Walk the trace back from the end, collecting the diagonal steps.
  const pairs = [];
  let x = n;
  let y = m;
  for (let d = found; d >= 0; --d) {
    const saved = trace[d];
    const at = (k) => saved[k + d + 1];
    const k = x - y;
    const previousK = d === 0 ? 0 : k === -d || (k !== d && at(k - 1) < at(k + 1)) ? k + 1 : k - 1;
    const previousX = d === 0 ? 0 : at(previousK);
    const previousY = previousX - previousK;
    while (x > previousX && y > previousY) pairs.push([--x, --y]);
    if (d > 0) {
      x = previousX;
      y = previousY;
    }
  }
  return pairs.reverse();
}

function compile(code, filename, extra) {
  try {
    return transformSync(code, { filename, environment: 'server', sourceMap: true, ...extra });
  } catch (error) {
    // A module that breaks a rule of the boundary has no output to map.
    if (error instanceof CompileError) return null;
    throw error;
  }
}

function differs(found, expected) {
  return found.source !== expected.source || found.line !== expected.line || found.column !== expected.column;
}

test('every identifier copied from the input maps to where it stands there', corpusTestOptions(), async () => {
  assertCorpusPresent();
  const wrong = [];
  let checked = 0;
  let files = 0;
  for (const { file, code } of corpusFiles()) {
    const filename = path.basename(file);
    const result = compile(code, filename);
    // A "use client" module becomes references alone: nothing of it is copied.
    if (!result || result.fileType === 'Client') continue;
    assert.equal(result.map.version, 3, file);
    assert.deepEqual(result.map.sources, [filename], file);
    assert.deepEqual(result.map.sourcesContent, [code], file);
    const input = identifiers(code);
    const output = identifiers(result.code);
    const pairs = commonTokens(input, output);
    if (!pairs) continue;
    ++files;
    const consumer = await new SourceMapConsumer(result.map);
    try {
      for (const [i, j] of pairs) {
        const expected = { source: filename, line: input[i].line, column: input[i].column };
        const found = consumer.originalPositionFor({ line: output[j].line, column: output[j].column });
        ++checked;
        if (differs(found, expected)) {
          wrong.push(`${file}: ${output[j].name} at ${output[j].line}:${output[j].column} maps to ` +
            `${found.line}:${found.column}, not ${expected.line}:${expected.column}`);
          break;
        }
      }
    } finally {
      consumer.destroy();
    }
  }
  assert.deepEqual(wrong, []);
  assert.ok(files > 3000 && checked > 5e5, `${files} files, ${checked} identifiers checked`);
});

function esbuildLoader(file) {
  if (file.endsWith('.tsx')) return 'tsx';
  if (/\.[cm]?ts$/.test(file)) return 'ts';
  return 'jsx';
}

test('through esbuild\'s map, every identifier maps to where esbuild says it came from', corpusTestOptions(), async () => {
  assertCorpusPresent();
  const wrong = [];
  let checked = 0;
  let files = 0;
  let sameName = 0;
  for (const { file, code } of corpusFiles()) {
    const filename = path.basename(file);
    let step;
    try {
      step = esbuild.transformSync(code, {
        loader: esbuildLoader(file),
        sourcefile: file,
        sourcemap: 'external',
        sourcesContent: true,
        format: 'esm',
        jsx: 'preserve',
        target: 'esnext',
      });
    } catch {
      continue;  // what esbuild cannot read has no map to compose
    }
    const jsName = filename.replace(/\.[cm]?[jt]sx?$/, esbuildLoader(file) === 'ts' ? '.js' : '.jsx');
    // Every other file gets its map as an object, the rest as JSON text.
    const inputSourceMap = files % 2 === 0 ? JSON.parse(step.map) : step.map;
    const result = compile(step.code, jsName, { inputSourceMap });
    if (!result || result.fileType === 'Client') continue;
    const firstMap = JSON.parse(step.map);
    assert.deepEqual(result.map.sources, firstMap.sources, file);
    assert.deepEqual(result.map.sourcesContent, firstMap.sourcesContent, file);
    const middle = identifiers(step.code);
    const output = identifiers(result.code);
    const pairs = commonTokens(middle, output);
    if (!pairs) continue;
    ++files;
    const first = await new SourceMapConsumer(firstMap);
    const composed = await new SourceMapConsumer(result.map);
    const originalLines = code.split(/\r\n|[\n\r\u2028\u2029]/);
    try {
      for (const [i, j] of pairs) {
        const expected = first.originalPositionFor({ line: middle[i].line, column: middle[i].column });
        if (expected.source === null) continue;  // esbuild's map says nothing here
        const found = composed.originalPositionFor({ line: output[j].line, column: output[j].column });
        ++checked;
        if (differs(found, expected) || found.name !== expected.name) {
          wrong.push(`${file}: ${output[j].name} at ${output[j].line}:${output[j].column} maps to ` +
            `${found.source} ${found.line}:${found.column}, not ${expected.line}:${expected.column}`);
          break;
        }
        const original = originalLines[found.line - 1] || '';
        if (original.startsWith(output[j].name, found.column)) ++sameName;
      }
    } finally {
      first.destroy();
      composed.destroy();
    }
  }
  assert.deepEqual(wrong, []);
  assert.ok(files > 3000 && checked > 5e5, `${files} files, ${checked} identifiers checked`);
  // Most land on their very name in the first source; the others where
  // esbuild's own map puts them (it has no segment for every name).
  assert.ok(sameName / checked > 0.8, `${sameName} of ${checked} identifiers land on their name in the first source`);
});
