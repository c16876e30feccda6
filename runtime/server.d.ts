// Typings of rsc-boundary/runtime/server, the runtime of code generated for
// the react-server build.

/**
 * Registers `fn` as React's server reference `${moduleId}#${exportName}` and
 * returns it. Throws a TypeError naming the export when `fn` is no function.
 */
export declare function registerServerReference<T>(fn: T, moduleId: string, exportName: string): T;

/** Marks `proxy` as React's client reference `${moduleId}#${exportName}` and returns it. */
export declare function registerClientReference<T>(proxy: T, moduleId: string, exportName: string): T;

/** A client reference for every property of a module whose exports are known only at run time. */
export declare function createClientModuleProxy(moduleId: string): Record<string, unknown>;

/**
 * Seals the values an inline server function captures, for the action id
 * `actionId`: React's reply encoding, encrypted and authenticated with
 * AES-256-GCM. Rejects with a TypeError when a value cannot be encoded.
 */
export declare function encryptBoundArgs(actionId: string, values: readonly unknown[]): Promise<string>;

/**
 * Opens a value sealed by encryptBoundArgs for the same action id. Rejects with
 * an error whose `code` is 'RSC_BOUND_ARGS_REFUSED' when the value was altered,
 * sealed for another action or key, or is no sealed value.
 */
export declare function decryptBoundArgs(actionId: string, sealed: string | PromiseLike<string>): Promise<unknown[]>;

/**
 * Sets the AES-256 key: 32 bytes, or their base64 text. Without it the key
 * comes from the environment variable RSC_BOUNDARY_ACTION_KEY; without both a
 * random per-process key is made, except with NODE_ENV=production.
 */
export declare function setActionEncryptionKey(key: string | Uint8Array): void;
