// Typings of the ECMAScript module entry: the same exports as compiler.d.ts,
// and the whole export object as the default export.
import * as compiler from './compiler.js';

export * from './compiler.js';
export default compiler;
