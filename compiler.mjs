// The ECMAScript module entry of rsc-boundary/compiler: the same functions as
// require('rsc-boundary/compiler').
import compiler from './compiler.js';

export const { transformSync, transform, CompileError } = compiler;
export default compiler;
