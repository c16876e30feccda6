'use strict';
// @babel/parser 7 as an oracle: whether it accepts a module, and its tree
// with positions, raw text, parentheses and comments left out. JavaScript is
// read with the syntax our parser takes in .js files (JSX, decorators and
// their auto-accessors);
// TypeScript with the typescript plugin, as a second opinion.

const babel = require('@babel/parser');

// Proposals our parser reads in every file.
const kProposals = ['explicitResourceManagement', 'sourcePhaseImports', 'deferredImportEvaluation'];

function pluginsFor(name) {
  if (/\.[cm]?tsx?$/.test(name)) {
    const plugins = ['typescript', 'decorators-legacy', ...kProposals];
    if (name.endsWith('.tsx')) plugins.push('jsx');
    return { plugins, dts: /\.d\.([^/]*\.)?[cm]?ts$/.test(name) };
  }
  return { plugins: ['jsx', 'decorators', 'decoratorAutoAccessors', ...kProposals], dts: false };
}

// → {accepted, error, tree}
function parseModule(name, source) {
  const { plugins, dts } = pluginsFor(name);
  if (dts) plugins[0] = ['typescript', { dts: true }];
  let file;
  try {
    file = babel.parse(source, { sourceType: 'module', plugins, errorRecovery: false });
  } catch (error) {
    return { accepted: false, error: error.message, tree: null };
  }
  return { accepted: true, error: null, tree: () => normalTree(file.program) };
}

const kDropped = new Set([
  'start', 'end', 'loc', 'range', 'extra', 'comments', 'leadingComments', 'trailingComments', 'innerComments',
  'errors', 'tokens', 'interpreter', 'sourceType',
]);

function normalTree(node) {
  // A `;` alone in a list of statements stands for nothing.
  if (Array.isArray(node)) return node.filter((item) => item?.type !== 'EmptyStatement').map(normalTree);
  if (node === null || typeof node !== 'object') return typeof node === 'bigint' ? String(node) : node;
  // Parentheses, and a union or intersection of one type (`| T`), are the type or expression they hold.
  while (node.type === 'ParenthesizedExpression' || node.type === 'TSParenthesizedType' ||
         ((node.type === 'TSUnionType' || node.type === 'TSIntersectionType') && node.types.length === 1)) {
    node = node.types?.[0] ?? node.expression ?? node.typeAnnotation;
  }
  const out = {};
  for (const key of Object.keys(node)) if (!kDropped.has(key) && node[key] !== undefined) out[key] = normalTree(node[key]);
  return out;
}

module.exports = { parseModule };
