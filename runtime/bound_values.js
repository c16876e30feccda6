'use strict';
// The values an inline server function captures, sealed for their trip
// through the client and opened when they come back with a call.

const crypto = require('node:crypto');
const { decodeReply } = require('react-server-dom-webpack/server');

// Sealed values are "rsc1." + base64url(iv | ciphertext | tag): AES-256-GCM
// with a fresh 12-byte IV per value and the action id as additional data, so
// a value sealed for one server function is refused by every other.
const SEAL_PREFIX = 'rsc1.';
const KEY_BYTES = 32;
const IV_BYTES = 12;
const TAG_BYTES = 16;
const KEY_ENV = 'RSC_BOUNDARY_ACTION_KEY';

// KeyObjects, so that inspecting or logging them never shows the key bytes.
let configuredKey = null;
let developmentKey = null;

function setActionEncryptionKey(key) {
  configuredKey = crypto.createSecretKey(keyBytes(key, 'the key given to setActionEncryptionKey'));
}

function keyBytes(key, source) {
  let bytes;
  if (typeof key === 'string') {
    const text = key.trim();
    if (!/^[A-Za-z0-9+/_-]*={0,2}$/.test(text)) {
      throw new TypeError(`rsc-boundary: ${source} is not base64 text`);
    }
    bytes = Buffer.from(text, 'base64');
  } else if (key instanceof Uint8Array) {
    bytes = Buffer.from(key);
  } else {
    throw new TypeError(`rsc-boundary: ${source} must be base64 text or a Uint8Array of ${KEY_BYTES} bytes`);
  }
  if (bytes.length !== KEY_BYTES) {
    throw new TypeError(
      `rsc-boundary: ${source} must hold exactly ${KEY_BYTES} bytes (AES-256), but it holds ${bytes.length}; ` +
        `make one with: node -e "console.log(require('crypto').randomBytes(32).toString('base64'))"`,
    );
  }
  return bytes;
}

// The key is looked up on first use, so it may be set after this module loads.
function actionKey() {
  if (configuredKey !== null) return configuredKey;
  const fromEnvironment = process.env[KEY_ENV];
  if (fromEnvironment !== undefined && fromEnvironment !== '') {
    configuredKey = crypto.createSecretKey(keyBytes(fromEnvironment, `the environment variable ${KEY_ENV}`));
    return configuredKey;
  }
  if (process.env.NODE_ENV === 'production') {
    throw new Error(
      `rsc-boundary: no key to seal the values that server functions capture; set ${KEY_ENV} to the base64 of ` +
        `${KEY_BYTES} random bytes, the same on every server process, or call setActionEncryptionKey(key) ` +
        'from rsc-boundary/runtime/server before the first request',
    );
  }
  // Development: one random key for the life of this process.
  if (developmentKey === null) developmentKey = crypto.createSecretKey(crypto.randomBytes(KEY_BYTES));
  return developmentKey;
}

let replyEncoder = null;

// Bound values are written in React's own reply encoding (the one a client
// uses to send arguments to a server function), so they may be anything that
// encoding carries, and they are read back with React's decodeReply. The
// encoder lives in React's client package; it is loaded on first use.
function encodeReply(values) {
  if (replyEncoder === null) replyEncoder = require('react-server-dom-webpack/client').encodeReply;
  return replyEncoder(values);
}

// Checks its arguments and the key at once, so a missing key fails the render
// that binds the values; the encoding, asynchronous, gives the promise.
function encryptBoundArgs(actionId, values) {
  checkActionId(actionId, 'encryptBoundArgs');
  if (!Array.isArray(values)) throw new TypeError('rsc-boundary: encryptBoundArgs expects an array of values');
  const sealed = seal(actionId, values, actionKey());
  // A bound function that is never rendered is never read: its failure must not
  // end the process as an unhandled rejection. Whoever reads it gets the error.
  sealed.catch(() => {});
  return sealed;
}

async function seal(actionId, values, key) {
  let reply;
  try {
    reply = await encodeReply(values);
  } catch (error) {
    throw new TypeError(
      `rsc-boundary: a value captured by the server function ${JSON.stringify(actionId)} cannot be sent to the ` +
        `client: ${error && error.message}`,
      { cause: error },
    );
  }
  const plaintext = Buffer.from(JSON.stringify(await replyEntries(reply)), 'utf8');
  const iv = crypto.randomBytes(IV_BYTES);
  const cipher = crypto.createCipheriv('aes-256-gcm', key, iv, { authTagLength: TAG_BYTES });
  cipher.setAAD(Buffer.from(actionId, 'utf8'));
  const ciphertext = Buffer.concat([cipher.update(plaintext), cipher.final()]);
  return SEAL_PREFIX + Buffer.concat([iv, ciphertext, cipher.getAuthTag()]).toString('base64url');
}

async function decryptBoundArgs(actionId, sealed) {
  checkActionId(actionId, 'decryptBoundArgs');
  // The value may arrive as a promise: the client sends back what the server
  // bound, and encryptBoundArgs is asynchronous.
  const text = await sealed;
  if (typeof text !== 'string' || !text.startsWith(SEAL_PREFIX)) {
    throw refused(actionId, 'it is not a value sealed by rsc-boundary');
  }
  const raw = Buffer.from(text.slice(SEAL_PREFIX.length), 'base64url');
  if (raw.length < IV_BYTES + TAG_BYTES) throw refused(actionId, 'it is too short to be a sealed value');
  const key = actionKey();
  const decipher = crypto.createDecipheriv('aes-256-gcm', key, raw.subarray(0, IV_BYTES), {
    authTagLength: TAG_BYTES,
  });
  decipher.setAAD(Buffer.from(actionId, 'utf8'));
  decipher.setAuthTag(raw.subarray(raw.length - TAG_BYTES));
  let plaintext;
  try {
    plaintext = Buffer.concat([decipher.update(raw.subarray(IV_BYTES, raw.length - TAG_BYTES)), decipher.final()]);
  } catch {
    throw refused(actionId, 'it was altered, or sealed for another server function or with another key');
  }
  // Authenticated, so this is text that encryptBoundArgs wrote.
  const values = await decodeReply(replyForm(JSON.parse(plaintext.toString('utf8'))), {});
  if (!Array.isArray(values)) throw refused(actionId, 'it does not hold a list of values');
  return values;
}

function checkActionId(actionId, caller) {
  if (typeof actionId !== 'string' || actionId === '') {
    throw new TypeError(`rsc-boundary: ${caller} expects the action id as a non-empty string`);
  }
}

function refused(actionId, why) {
  const error = new Error(`rsc-boundary: refused the bound values of server function ${JSON.stringify(actionId)}: ${why}`);
  error.code = 'RSC_BOUND_ARGS_REFUSED';
  return error;
}

// encodeReply gives a string, or a FormData when the values hold binary data or
// streams. Both become one list of [name, entry] pairs, an entry being a
// string or { file: base64, type, name } (FormData holds every Blob as a File).
async function replyEntries(reply) {
  if (typeof reply === 'string') return [['0', reply]];
  const entries = [];
  for (const [name, value] of reply.entries()) {
    if (typeof value === 'string') {
      entries.push([name, value]);
    } else {
      const file = Buffer.from(await value.arrayBuffer()).toString('base64');
      entries.push([name, { file, type: value.type, name: value.name }]);
    }
  }
  return entries;
}

function replyForm(entries) {
  const form = new FormData();
  for (const [name, value] of entries) {
    if (typeof value === 'string') form.append(name, value);
    else form.append(name, new Blob([Buffer.from(value.file, 'base64')], { type: value.type }), value.name);
  }
  return form;
}

module.exports = { encryptBoundArgs, decryptBoundArgs, setActionEncryptionKey };
