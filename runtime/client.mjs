// The ECMAScript module form of client.js: the same instance, so a callback set
// through either form serves both.
import runtime from './client.js';

export const { createServerReference, callServer, setServerCallback } = runtime;
