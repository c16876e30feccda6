// Compiled by typings.test.js: rsc-boundary/compiler as a CommonJS caller writes it.
import compiler = require('rsc-boundary/compiler');

const result: compiler.TransformResult = compiler.transformSync('"use client"; export const A = 1;', {
  filename: 'a.jsx',
  environment: 'server',
});
const ids: string[] = result.references.map((reference) => reference.id);
const pending: Promise<compiler.TransformResult> = compiler.transform('', { filename: 'a.ts', environment: 'client' });
const isError: boolean = new Error() instanceof compiler.CompileError;
