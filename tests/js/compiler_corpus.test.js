'use strict';
// The compiler over the shared corpora. test262: every negative test
// (parse and early errors) is rejected with a CompileError, as the
// conformance runner's parser does, and every positive one is accepted in
// both builds, unchanged byte for byte when it has no directive to act on.
// real-world: every file compiles in both builds, or breaks a rule of the
// boundary (never a syntax error); what it gives parses again, and a
// module with nothing to rewrite comes back as it went in. And with a
// "use server" directive put into every async function of those modules,
// every one is hoisted into code that still parses.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const babel = require('@babel/parser');

const { transformSync, CompileError } = require(path.resolve(__dirname, '../../compiler.js'));
const { corpusRoot, corpusTestOptions, assertCorpusPresent } = require('./corpus');

const ENVIRONMENTS = ['server', 'client'];
// Modules that may be rewritten: they hold a directive the compiler acts on.
const DIRECTIVE = /use (?:client|server)/;

function manifest(corpus) {
  const lines = fs.readFileSync(path.join(corpusRoot, corpus, 'MANIFEST.tsv'), 'utf8').split('\n').slice(1);
  return lines.filter(Boolean).map((line) => {
    const [file, expect] = line.split('\t');
    return { file, expect, code: fs.readFileSync(path.join(corpusRoot, corpus, file), 'utf8') };
  });
}

function compile(code, file, environment) {
  return transformSync(code, { filename: path.basename(file), moduleId: file, environment });
}

test('test262: every negative test is rejected and every positive one accepted', corpusTestOptions(), () => {
  assertCorpusPresent();
  const wrong = [];
  for (const { file, expect, code } of manifest('test262')) {
    for (const environment of ENVIRONMENTS) {
      let result;
      let error;
      try {
        result = compile(code, file, environment);
      } catch (thrown) {
        error = thrown;
      }
      if (error && !(error instanceof CompileError)) throw error;
      if (expect === 'fail' && !error) wrong.push(`${file} (${environment}): accepted`);
      if (expect === 'pass' && error) wrong.push(`${file} (${environment}): ${error.message}`);
      if (expect === 'pass' && result && !DIRECTIVE.test(code) && result.code !== code) {
        wrong.push(`${file} (${environment}): changed`);
      }
    }
  }
  assert.deepEqual(wrong, []);
});

function babelPlugins(file) {
  if (/\.[cm]?ts$/.test(file)) return ['typescript'];
  if (/\.tsx$/.test(file)) return ['typescript', 'jsx'];
  return ['jsx'];
}

function babelParses(code, file) {
  try {
    babel.parse(code, { sourceType: 'unambiguous', plugins: babelPlugins(file), errorRecovery: false });
    return true;
  } catch {
    return false;
  }
}

test('real-world: every module compiles in both builds, and what comes out parses again', corpusTestOptions(), () => {
  assertCorpusPresent();
  const wrong = [];
  let rewritten = 0;
  for (const { file, expect, code } of manifest('real-world')) {
    if (expect !== 'pass' || file.endsWith('.d.ts')) continue;
    const babelReadsInput = babelParses(code, file);
    for (const environment of ENVIRONMENTS) {
      let result;
      try {
        result = compile(code, file, environment);
      } catch (error) {
        if (!(error instanceof CompileError)) throw error;
        const codes = error.diagnostics.map((d) => d.code);
        if (codes.some((c) => ['syntax', 'nesting', 'internal'].includes(c) || !DIRECTIVE.test(code))) {
          wrong.push(`${file} (${environment}): ${error.message}`);
        }
        continue;
      }
      if (result.code === code) continue;
      if (!DIRECTIVE.test(code)) wrong.push(`${file} (${environment}): changed without a directive`);
      ++rewritten;
      try {
        compile(result.code, file, 'client');
      } catch (error) {
        wrong.push(`${file} (${environment}): the output does not compile again: ${error.message}`);
      }
      if (babelReadsInput && !babelParses(result.code, file)) {
        wrong.push(`${file} (${environment}): Babel cannot parse the output`);
      }
    }
  }
  assert.deepEqual(wrong, []);
  assert.ok(rewritten > 0, 'some real-world module has a directive to act on');
});

// Every async function with a block body (methods aside) of a module, found
// with Babel; an explicit stack, since some corpus files nest deeper than
// JavaScript's own stack goes.
function asyncFunctionBodies(program) {
  const starts = [];
  const pending = [[program, null]];
  while (pending.length > 0) {
    const [node, parent] = pending.pop();
    const isFunction = /^(?:FunctionDeclaration|FunctionExpression|ArrowFunctionExpression)$/.test(node.type);
    const isMethod = parent && (parent.type === 'ObjectMethod' || parent.type === 'ClassMethod');
    if (isFunction && node.async && node.body.type === 'BlockStatement' && !isMethod) starts.push(node.body.start + 1);
    for (const [key, value] of Object.entries(node)) {
      if (key === 'loc') continue;
      if (Array.isArray(value)) {
        for (const child of value) if (child && typeof child.type === 'string') pending.push([child, node]);
      } else if (value && typeof value.type === 'string') {
        pending.push([value, node]);
      }
    }
  }
  return starts;
}

test('real-world modules with "use server" in every async function compile, and the output parses', corpusTestOptions(), () => {
  assertCorpusPresent();
  const wrong = [];
  let functions = 0;
  for (const corpus of ['real-world', 'typescript']) {
    for (const { file, expect, code } of manifest(corpus)) {
      if (expect !== 'pass' || file.endsWith('.d.ts')) continue;
      let program;
      try {
        program = babel.parse(code, { sourceType: 'module', plugins: babelPlugins(file) }).program;
      } catch {
        continue;
      }
      const starts = asyncFunctionBodies(program).sort((a, b) => b - a);
      if (starts.length === 0) continue;
      functions += starts.length;
      let marked = code;
      for (const start of starts) marked = `${marked.slice(0, start)} "use server"; ${marked.slice(start)}`;
      let result;
      try {
        result = compile(marked, file, 'server');
      } catch (error) {
        // A "use client" module may not define server functions, an arrow that moves may not use `this`,
        // and a CommonJS module cannot register them.
        const allowed = ['server-function-in-client', 'server-function-this', 'commonjs-server-functions'];
        if (!(error instanceof CompileError) || error.diagnostics.some((d) => !allowed.includes(d.code))) {
          wrong.push(`${file}: ${error.message}`);
        }
        continue;
      }
      if (!babelParses(result.code, file)) wrong.push(`${file}: Babel cannot parse the output`);
    }
  }
  assert.deepEqual(wrong, []);
  assert.ok(functions > 1000, `only ${functions} functions were marked`);
});
