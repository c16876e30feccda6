// Typings of the ECMAScript module form: the same exports as client.d.ts.
export * from './client.js';
