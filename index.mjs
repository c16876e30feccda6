// The ECMAScript module entry: the same addon instance as require('rsc-boundary'),
// with its four exports as named bindings.
import addon from './index.js';

export const { RSCError, validate, FileType, reactServerAction } = addon;
export default addon;
