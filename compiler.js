'use strict';
// rsc-boundary/compiler: rewrites one module in memory for the react-server
// build or the client build of a server-components app. The options are
// checked here (a TypeError names the bad one); the native module does the
// rest. Nothing is ever printed: problems come back as diagnostics, and an
// error among them throws (or rejects with) a CompileError that carries them.

const native = require('./lib/native.js').loadNative('rsc_boundary_compiler');

const DEFAULT_RUNTIME = 'rsc-boundary/runtime';
const KNOWN_OPTIONS = new Set(['filename', 'environment', 'moduleId', 'sourceMap', 'inputSourceMap', 'runtime']);
const SOURCE_EXTENSION = /\.(?:[cm]?[jt]s|[jt]sx)$/;
const SOURCE_MAP_MODES = new Map([
  [false, 0],
  [true, 1],
  ['inline', 2],
]);

class CompileError extends Error {
  constructor(diagnostics) {
    const first = diagnostics.find((diagnostic) => diagnostic.severity === 'error') || diagnostics[0];
    super(`${first.file}:${first.line}:${first.column + 1}: ${first.message}`);
    this.name = 'CompileError';
    this.code = 'RSC_COMPILE_ERROR';
    this.diagnostics = diagnostics;
    // What bundlers show beside the message (Vite's overlay reads these).
    this.id = first.file;
    this.loc = { file: first.file, line: first.line, column: first.column };
    this.frame = first.frame;
  }
}

function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an array';
  return typeof value === 'string' ? `the string ${JSON.stringify(value)}` : `a value of type ${typeof value}`;
}

function optionError(message) {
  return new TypeError(`rsc-boundary/compiler: ${message}`);
}

// The native call's arguments, or a TypeError for the first bad option.
function nativeArguments(code, options) {
  if (typeof code !== 'string') throw optionError(`code must be a string, got ${describe(code)}`);
  if (options === null || typeof options !== 'object' || Array.isArray(options)) {
    throw optionError(`options must be an object, got ${describe(options)}`);
  }
  for (const key of Object.keys(options)) {
    if (!KNOWN_OPTIONS.has(key)) {
      throw optionError(`unknown option ${JSON.stringify(key)}; the options are ${[...KNOWN_OPTIONS].join(', ')}`);
    }
  }
  const { filename, environment, moduleId = filename, sourceMap = false, inputSourceMap, runtime = DEFAULT_RUNTIME } =
    options;
  if (typeof filename !== 'string' || filename === '') {
    throw optionError(`options.filename must be a non-empty string, got ${describe(filename)}`);
  }
  if (!SOURCE_EXTENSION.test(filename)) {
    throw optionError(
      `options.filename must end in .js, .mjs, .cjs, .jsx, .ts, .mts, .cts or .tsx, got ${JSON.stringify(filename)}`,
    );
  }
  if (environment !== 'server' && environment !== 'client') {
    throw optionError(`options.environment must be 'server' or 'client', got ${describe(environment)}`);
  }
  if (typeof moduleId !== 'string' || moduleId === '') {
    throw optionError(`options.moduleId must be a non-empty string, got ${describe(moduleId)}`);
  }
  if (!SOURCE_MAP_MODES.has(sourceMap)) {
    throw optionError(`options.sourceMap must be false, true or 'inline', got ${describe(sourceMap)}`);
  }
  let inputMap = null;
  if (typeof inputSourceMap === 'string') {
    inputMap = inputSourceMap;
  } else if (inputSourceMap !== undefined && inputSourceMap !== null) {
    if (typeof inputSourceMap !== 'object' || Array.isArray(inputSourceMap)) {
      throw optionError(`options.inputSourceMap must be a source map object or JSON string, got ${describe(inputSourceMap)}`);
    }
    inputMap = JSON.stringify(inputSourceMap);
  }
  if (typeof runtime !== 'string' || runtime === '') {
    throw optionError(`options.runtime must be a non-empty module specifier, got ${describe(runtime)}`);
  }
  return [code, filename, environment, moduleId, runtime, SOURCE_MAP_MODES.get(sourceMap), inputMap];
}

// The v3 map object from the native parts, in the order source_map_json
// writes it: the input is the one source unless an input map was composed in,
// whose members are passed on as they stand.
function sourceMap(parts, code, filename) {
  if (!parts.composed) {
    return { version: 3, file: filename, sources: [filename], sourcesContent: [code], names: [], mappings: parts.mappings };
  }
  const map = { version: 3, file: filename };
  if (parts.sourceRoot) map.sourceRoot = JSON.parse(parts.sourceRoot);
  map.sources = JSON.parse(parts.sources);
  if (parts.sourcesContent) map.sourcesContent = JSON.parse(parts.sourcesContent);
  map.names = parts.names ? JSON.parse(parts.names) : [];
  if (parts.ignoreList) map.ignoreList = JSON.parse(parts.ignoreList);
  map.mappings = parts.mappings;
  return map;
}

function finish(raw, code, filename) {
  const diagnostics = raw.diagnostics.map((diagnostic) => ({
    severity: diagnostic.severity,
    code: diagnostic.code,
    message: diagnostic.message,
    file: filename,
    line: diagnostic.line,
    column: diagnostic.column,
    endLine: diagnostic.endLine,
    endColumn: diagnostic.endColumn,
    span: { start: diagnostic.start, end: diagnostic.end },
    frame: diagnostic.frame,
  }));
  if (raw.failed) throw new CompileError(diagnostics);
  return {
    code: raw.unchanged ? code : raw.code,
    map: raw.map === null ? null : sourceMap(raw.map, code, filename),
    fileType: raw.fileType,
    references: raw.references,
    diagnostics,
  };
}

function transformSync(code, options) {
  const args = nativeArguments(code, options);
  return finish(native.transformSync(...args), code, args[1]);
}

function transform(code, options) {
  let args;
  try {
    args = nativeArguments(code, options);
  } catch (error) {
    return Promise.reject(error);
  }
  return native.transform(...args).then((raw) => finish(raw, code, args[1]));
}

module.exports = { transformSync, transform, CompileError };
