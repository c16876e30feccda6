// The ECMAScript module form of server.js: the same instance, so a key set
// through either form serves both.
import runtime from './server.js';

export const {
  registerServerReference,
  registerClientReference,
  createClientModuleProxy,
  encryptBoundArgs,
  decryptBoundArgs,
  setActionEncryptionKey,
} = runtime;
