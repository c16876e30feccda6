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

// The oracle's normal tree of a module that it accepts.
function oracleTree(name, source) {
  return isTypeScript(name) ? typescript.parseTree(name, source) : babel.parseModule(name, source).tree();
}

// The first place where two normal trees differ: the path of node kinds
// (TypeScript) or keys (Babel) down to it.
function firstDifference(left, right, path = []) {
  if (isDeepStrictEqual(left, right)) return null;
  if (typeof left !== 'object' || typeof right !== 'object' || left === null || right === null) {
    return `${path.join(' > ') || '(root)'}: ${JSON.stringify(left)} / ${JSON.stringify(right)}`.slice(0, 300);
  }
  for (const key of new Set([...Object.keys(left), ...Object.keys(right)])) {
    if (isDeepStrictEqual(left[key], right[key])) continue;
    const step = Array.isArray(left) ? (Array.isArray(left[key]) ? left[key][0] : `[${key}]`) : key;
    return firstDifference(left[key], right[key], [...path, step]);
  }
  return path.join(' > ') || '(root)';
}

function describeOurs(ours) {
  if (ours.crash) return `crashes: ${ours.crash}`;
  if (ours.accepted) return 'accepts';
  return `rejects: ${firstMessage(ours.syntax) ?? firstMessage(ours.early)}`;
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

// The oracle's verdict on each module of a batch.
function verdicts(modules, onStage) {
  onStage("TypeScript's checker");
  const ts = typescript.checkModules(modules);
  onStage('Babel');
  return modules.map((module, index) => oracleVerdict(module.name, ts[index], babel.parseModule(module.name, module.source)));
}

// modules: [{name, source}] → per module, null or {kind, ours, oracle, detail}.
// Where TypeScript fails, the batch throws its TypeScriptFailure. onStage(what)
// is told each step as it starts, so that a caller who gives up on a batch
// knows where it was.
function compareBatch(modules, onStage = () => {}) {
  onStage('our parser and printer');
  const ours = runOursSafely(modules);
  const inputVerdicts = verdicts(modules, onStage);
  const results = modules.map(() => null);
  const prints = []; // the printed texts of modules both sides accept, with where they came from
  modules.forEach((module, index) => {
    const our = ours[index];
    if (our.crash) {
      results[index] = { kind: 'we crash', ours: describeOurs(our), oracle: '', detail: '' };
      return;
    }
    const verdict = inputVerdicts[index];
    const oracle = verdict.accepted ? `accepts (${verdict.other})` : `rejects: ${verdict.why}; ${verdict.other}`;
    if (our.accepted !== verdict.accepted) {
      const kind = our.accepted ? 'we accept, the oracle rejects' : 'we reject, the oracle accepts';
      results[index] = { kind, ours: describeOurs(our), oracle, detail: '' };
    } else if (our.accepted) {
      prints.push({ index, which: 'our', name: module.name, source: our.printed, oracle });
      if (our.bare !== null && our.bare !== our.printed) prints.push({ index, which: 'bare', name: module.name, source: our.bare, oracle });
    }
  });
  // The prints are checked as the inputs were: accepted first (grammar
  // included), then read to the same tree.
  const printVerdicts = verdicts(prints, onStage);
  onStage('the trees');
  const inputTrees = new Map();
  prints.forEach((print, i) => {
    if (results[print.index]) return;
    const ours = `prints ${JSON.stringify(print.source)}`;
    if (!printVerdicts[i].accepted) {
      results[print.index] = { kind: `${print.which} print is rejected`, ours, oracle: print.oracle, detail: `the oracle on the print: ${printVerdicts[i].why}` };
      return;
    }
    const module = modules[print.index];
    if (!inputTrees.has(print.index)) inputTrees.set(print.index, oracleTree(module.name, module.source));
    const printTree = oracleTree(module.name, print.source);
    const where = firstDifference(inputTrees.get(print.index), printTree);
    if (where) results[print.index] = { kind: `${print.which} print changes the tree`, ours, oracle: print.oracle, detail: `differs at ${where}` };
  });
  return results;
}

module.exports = { compareBatch };
