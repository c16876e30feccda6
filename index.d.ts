// Typings of rsc-boundary. The addon has exactly four exports: RSCError,
// validate, FileType and reactServerAction.

/** Rule violations a module can be found to break, as numbers. */
export declare const RSCError: {
  /** A module marked as client code ("use client", or an import of "client-only") and as server code. */
  readonly CannotUseBothClientAndServer: 0;
  /** A function whose body starts with "use server" is not async. */
  readonly ServerActionMustBeAsync: 1;
};
export type RSCError = (typeof RSCError)[keyof typeof RSCError];

/** Which side of the client/server boundary a module belongs to, as strings. */
export declare const FileType: {
  /** "use client" in the module's prologue, or an import of "client-only". */
  readonly Client: 'Client';
  /** "use server" in the module's prologue, or an import of "server-only". */
  readonly Server: 'Server';
  /** Neither: code that may run on both sides. */
  readonly Isomorphic: 'Isomorphic';
};
export type FileType = (typeof FileType)[keyof typeof FileType];

export interface ImportInfo {
  /** The module specifier of one import declaration. */
  name: string;
}

/** The object `validate` returns; its properties come in this order. */
export interface ValidationResult {
  fileType: FileType;
  /**
   * Whether the module counts as a server-action module: a server module with
   * an async function, or (only when `isServer` is true) an isomorphic one.
   */
  isServerAction: boolean;
  /** The rule the module breaks; the property is absent when it breaks none. */
  error?: RSCError;
  /** One entry per import declaration, in source order, duplicates kept. */
  imports: ImportInfo[];
}

/** The `code` of an error thrown or rejected by the addon: a Node-API status name. */
export type StatusName =
  | 'Ok'
  | 'InvalidArg'
  | 'ObjectExpected'
  | 'StringExpected'
  | 'NameExpected'
  | 'FunctionExpected'
  | 'NumberExpected'
  | 'BooleanExpected'
  | 'ArrayExpected'
  | 'GenericFailure'
  | 'PendingException'
  | 'Cancelled'
  | 'EscapeCalledTwice'
  | 'HandleScopeMismatch'
  | 'CallbackScopeMismatch'
  | 'QueueFull'
  | 'Closing'
  | 'BigintExpected'
  | 'DateExpected'
  | 'ArrayBufferExpected'
  | 'DetachableArraybufferExpected'
  | 'WouldDeadlock'
  | 'NoExternalBuffersAllowed'
  | 'Unknown';

/** The errors the addon throws and rejects with. */
export interface RSCBoundaryError extends Error {
  code: StatusName;
}

/**
 * Classifies one module from its source text, synchronously, on the calling
 * thread. `fileName` only chooses the language by its extension (.js .mjs .cjs
 * .jsx .ts .mts .cts .tsx; .d.ts files are read as declarations); `isServer`
 * says whether the caller builds for the server.
 *
 * Throws an {@link RSCBoundaryError}: `StringExpected` or `BooleanExpected` for
 * bad arguments, `InvalidArg` for a file name without one of the extensions,
 * `Unknown` with "Failed to parse file" for syntax errors, whose reports are
 * printed on standard output first.
 */
export declare function validate(code: string, fileName: string, isServer: boolean): ValidationResult;

/**
 * Reads the module at `filePath` (relative to the working directory) on a
 * background thread pool and resolves with the module rewritten for the server
 * (`isServer` true) or the client. `fileName` chooses the language and gives
 * the module id; `filePath` is the prefix of generated names.
 *
 * Bad arguments throw before a Promise exists. The Promise rejects with an
 * {@link RSCBoundaryError}: `Unknown` and "Failed to read file: ..." for an
 * unreadable file; `GenericFailure` and "Panic in async function" for a syntax
 * error, a file name without a module extension or a file that is not UTF-8.
 */
export declare function reactServerAction(filePath: string, fileName: string, isServer: boolean): Promise<string>;
