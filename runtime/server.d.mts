// Typings of the ECMAScript module form: the same exports as server.d.ts.
export * from './server.js';
