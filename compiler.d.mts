// Typings of rsc-boundary/compiler (ECMAScript module entry).

export interface TransformOptions {
  /** The module's file name: chooses the language by its extension; the source map's source. */
  filename: string;
  /** 'server' for the react-server build; 'client' for the browser and server-side-rendering builds. */
  environment: 'server' | 'client';
  /** The id that references carry. Default: `filename` as given. */
  moduleId?: string;
  /** false (default): no map; true: `map` is a source map object; 'inline': also appended to `code` as a comment. */
  sourceMap?: boolean | 'inline';
  /** A previous loader's source map of `code`, composed into ours. */
  inputSourceMap?: SourceMap | string | null;
  /** The module specifier prefix of the generated imports. Default: 'rsc-boundary/runtime'. */
  runtime?: string;
}

export interface SourceMap {
  version: 3;
  file?: string;
  sourceRoot?: string;
  sources: string[];
  sourcesContent?: (string | null)[];
  names: string[];
  mappings: string;
  ignoreList?: number[];
}

export interface Reference {
  /** 'client': a client reference (React's `$$id` is `${id}#${exportName}`); 'server': a server reference. */
  kind: 'client' | 'server';
  /** The export name; '*' for the one proxy of a CommonJS "use client" module. */
  exportName: string;
  /** The local binding in the module, or '' when the export has none. */
  localName: string;
  /** Client: the module id. Server: `${moduleId}#${exportName}`, the action id React sees. */
  id: string;
  /** 1-based line of the declaration in the input. */
  line: number;
  /** 0-based column, in UTF-16 code units. */
  column: number;
  /** True for an inline "use server" function, exported under a generated name. */
  inline: boolean;
}

export interface Diagnostic {
  severity: 'error' | 'warning';
  /** A stable short code: 'syntax', 'both-directives', 'action-not-async', 'export-not-action', ... */
  code: string;
  message: string;
  file: string;
  /** 1-based lines, 0-based columns in UTF-16 code units. */
  line: number;
  column: number;
  endLine: number;
  endColumn: number;
  /** Offsets into the input, in UTF-16 code units. */
  span: { start: number; end: number };
  /** The source excerpt with the span underlined, as plain text. */
  frame: string;
}

export interface TransformResult {
  code: string;
  map: SourceMap | null;
  /** The module's side: "use client" / "client-only", "use server" / "server-only", or neither. */
  fileType: 'Client' | 'Server' | 'Isomorphic';
  /** Every client or server reference made, in source order. */
  references: Reference[];
  /** Warnings that did not stop the compile. */
  diagnostics: Diagnostic[];
}

/** Thrown (or rejected with) when the module has a syntax error or breaks a rule. */
export declare class CompileError extends Error {
  readonly code: 'RSC_COMPILE_ERROR';
  readonly diagnostics: Diagnostic[];
  /** The file of the first error, and its position, as bundlers show them. */
  readonly id: string;
  readonly loc: { file: string; line: number; column: number };
  readonly frame: string;
}

/** Compiles on the calling thread. Throws a TypeError for bad options and a CompileError for a bad module. */
export declare function transformSync(code: string, options: TransformOptions): TransformResult;

/** Compiles on the background runtime's workers. Rejects as transformSync throws. */
export declare function transform(code: string, options: TransformOptions): Promise<TransformResult>;

declare const compiler: {
  transformSync: typeof transformSync;
  transform: typeof transform;
  CompileError: typeof CompileError;
};
export default compiler;
