/** Rule violations a module can be found to break. */
export declare const RSCError: {
  readonly CannotUseBothClientAndServer: 0;
  readonly ServerActionMustBeAsync: 1;
};
export type RSCError = (typeof RSCError)[keyof typeof RSCError];

/** Which side of the client/server boundary a module belongs to. */
export declare const FileType: {
  readonly Client: 'Client';
  readonly Server: 'Server';
  readonly Isomorphic: 'Isomorphic';
};
export type FileType = (typeof FileType)[keyof typeof FileType];

export interface ImportInfo {
  /** The module specifier of one import declaration. */
  name: string;
}

export interface ValidationResult {
  fileType: FileType;
  isServerAction: boolean;
  /** Present only when the module breaks a rule. */
  error?: RSCError;
  /** One entry per import declaration, in source order. */
  imports: ImportInfo[];
}

/**
 * Classifies one module from its source text, synchronously. `fileName`
 * chooses the language by its extension (.js .mjs .cjs .jsx .ts .mts .cts .tsx).
 * Throws an Error with a `code` (a status name) on bad arguments, an unusable
 * file name or a syntax error.
 */
export declare function validate(code: string, fileName: string, isServer: boolean): ValidationResult;

/**
 * Reads the module at `filePath` and rewrites it for the server (`isServer`)
 * or the client side. Resolves with the generated code; rejects with an Error
 * whose `code` is a status name. Bad arguments throw before a Promise exists.
 */
export declare function reactServerAction(filePath: string, fileName: string, isServer: boolean): Promise<string>;
