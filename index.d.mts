// Typings of the ECMAScript module entry: the same exports as index.d.ts,
// and the whole export object as the default export.
import * as addon from './index.js';

export * from './index.js';
export default addon;
