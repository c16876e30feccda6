// Typings of the ECMAScript module entry: the same exports as index.d.ts.
export * from './index.js';
