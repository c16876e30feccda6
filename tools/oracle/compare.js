'use strict';
// Compares our reading of a batch of modules with the oracles'. For each
// module: do we accept what the oracle accepts, and when both accept, does
// the oracle read our printed text (as parsed, and with parentheses
// stripped) as the same tree it read from the input?
//
// The oracle's verdict: TypeScript (parser and grammar checks) for
// TypeScript files; Babel for JavaScript, with TypeScript's diagnostics
// where Babel is silent. Trees come from TypeScript for TypeScript files and
// from Babel for JavaScript.

const { isDeepStrictEqual } = require('node:util');
const { runOurs } = require('./ours');
const typescript = require('./typescript_oracle');
const babel = require('./babel_oracle');

const isTypeScript = (name) => /\.[cm]?tsx?$/.test(name);

function firstMessage(diagnostics) {
  return diagnostics.length === 0 ? null : `${diagnostics[0].message} (at ${diagnostics[0].at})`;
}

function oracleVerdict(name, ts, bab) {
  const tsWhy = ts.syntax[0] ?? ts.grammar[0];
  const tsText = tsWhy ? `TS${tsWhy.code} ${tsWhy.message} (at ${tsWhy.at})` : null;
  const babelText = bab.accepted ? null : `Babel: ${bab.error}`;
  const other = (text, oracle) => text ?? `${oracle} accepts`;
  if (isTypeScript(name)) return { accepted: ts.accepted, why: tsText, other: other(babelText, 'Babel') };
  return { accepted: bab.accepted && ts.accepted, why: babelText ?? tsText, other: babelText ? other(tsText, 'TypeScript') : other(null, 'Babel') };
}

function oracleTree(name, source) {
  if (isTypeScript(name)) return typescript.parseTree(name, source);
  const parsed = babel.parseModule(name, source);
  return { accepted: parsed.accepted, why: parsed.error, tree: parsed.accepted ? parsed.tree() : null };
}

// The first place where two normal trees differ, as a path of keys.
function firstDifference(left, right, path = '') {
  if (isDeepStrictEqual(left, right)) return null;
  if (typeof left !== 'object' || typeof right !== 'object' || left === null || right === null) return path || '(root)';
  for (const key of new Set([...Object.keys(left), ...Object.keys(right)])) {
    const label = Array.isArray(left) && typeof left[0] === 'string' && key !== '0' ? `${left[0]}[${key}]` : key;
    if (!isDeepStrictEqual(left[key], right[key])) return firstDifference(left[key], right[key], `${path}/${label}`);
  }
  return path || '(root)';
}

function describeOurs(ours) {
  if (ours.crash) return `crashes: ${ours.crash}`;
  if (ours.accepted) return 'accepts';
  return `rejects: ${firstMessage(ours.syntax) ?? firstMessage(ours.early)}`;
}

// Tree checks of one print ('printed' or 'bare') that both sides accepted.
function checkPrint(module, printed, which, inputTree) {
  const reread = oracleTree(module.name, printed);
  if (!reread.accepted) return { kind: `${which} print does not parse`, detail: reread.why ?? 'rejected' };
  const where = firstDifference(inputTree, reread.tree);
  if (where) return { kind: `${which} print changes the tree`, detail: `differs at ${where}` };
  return null;
}

// Ours on a batch; a crash takes the batch down, so the batch is split until
// the module that crashes is found.
function runOursSafely(modules) {
  try {
    return runOurs(modules);
  } catch (error) {
    if (!error.crashed) throw error;
    if (modules.length === 1) return [{ crash: error.message, accepted: false, syntax: [], early: [] }];
    const half = modules.length >> 1;
    return [...runOursSafely(modules.slice(0, half)), ...runOursSafely(modules.slice(half))];
  }
}

// modules: [{name, source}] → per module, null or {kind, ours, oracle, detail}
function compareBatch(modules) {
  const ours = runOursSafely(modules);
  const ts = typescript.checkModules(modules);
  return modules.map((module, index) => {
    const our = ours[index];
    if (our.crash) return { kind: 'we crash', ours: describeOurs(our), oracle: '', detail: '' };
    const bab = babel.parseModule(module.name, module.source);
    const verdict = oracleVerdict(module.name, ts[index], bab);
    const oracle = verdict.accepted ? `accepts (${verdict.other})` : `rejects: ${verdict.why}; ${verdict.other}`;
    if (our.accepted !== verdict.accepted) {
      return { kind: our.accepted ? 'we accept, the oracle rejects' : 'we reject, the oracle accepts', ours: describeOurs(our), oracle, detail: '' };
    }
    if (!our.accepted) return null;
    const inputTree = oracleTree(module.name, module.source).tree;
    for (const [which, printed] of [['our', our.printed], ['bare', our.bare]]) {
      if (printed === null) continue;
      const found = checkPrint(module, printed, which, inputTree);
      if (found) return { ...found, ours: `prints ${JSON.stringify(printed)}`, oracle };
    }
    return null;
  });
}

module.exports = { compareBatch };
