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

const FILE_TYPES = ['Client', 'Server', 'Isomorphic'];

// The v3 map object from the native parts [mappings, composed, sourceRoot,
// sources, sourcesContent, names, ignoreList], in the order source_map_json
// writes it: the input is the one source unless an input map was composed
// in, whose members are passed on as they stand.
function sourceMap(parts, code, filename) {
  const [mappings, composed, sourceRoot, sources, sourcesContent, names, ignoreList] = parts;
  if (!composed) return { version: 3, file: filename, sources: [filename], sourcesContent: [code], names: [], mappings };
  const map = { version: 3, file: filename };
  if (sourceRoot) map.sourceRoot = JSON.parse(sourceRoot);
  map.sources = JSON.parse(sources);
  if (sourcesContent) map.sourcesContent = JSON.parse(sourcesContent);
  map.names = names ? JSON.parse(names) : [];
  if (ignoreList) map.ignoreList = JSON.parse(ignoreList);
  map.mappings = mappings;
  return map;
}

// The result object from the native module's array (src/compiler_module.cpp,
// result_array), or from its file type alone for a module handed back as it came.
function finish(raw, code, filename) {
  if (typeof raw === 'number') return { code, map: null, fileType: FILE_TYPES[raw], references: [], diagnostics: [] };
  const [failed, unchanged, outputCode, mapParts, fileType, flatReferences, flatDiagnostics] = raw;
  const diagnostics = [];
  for (let i = 0; i < flatDiagnostics.length; i += 10) {
    diagnostics.push({
      severity: flatDiagnostics[i] ? 'error' : 'warning',
      code: flatDiagnostics[i + 1],
      message: flatDiagnostics[i + 2],
      file: filename,
      line: flatDiagnostics[i + 3],
      column: flatDiagnostics[i + 4],
      endLine: flatDiagnostics[i + 5],
      endColumn: flatDiagnostics[i + 6],
      span: { start: flatDiagnostics[i + 7], end: flatDiagnostics[i + 8] },
      frame: flatDiagnostics[i + 9],
    });
  }
  if (failed) throw new CompileError(diagnostics);
  const references = [];
  for (let i = 0; i < flatReferences.length; i += 7) {
    references.push({
      kind: flatReferences[i] === 0 ? 'client' : 'server',
      exportName: flatReferences[i + 1],
      localName: flatReferences[i + 2],
      id: flatReferences[i + 3],
      line: flatReferences[i + 4],
      column: flatReferences[i + 5],
      inline: flatReferences[i + 6],
    });
  }
  return {
    code: unchanged ? code : outputCode,
    map: mapParts === null ? null : sourceMap(mapParts, code, filename),
    fileType: FILE_TYPES[fileType],
    references,
    diagnostics,
  };
}

function transformSync(code, options) {
  const args = nativeArguments(code, options);
  return finish(native.transformSync(...args), code, args[1]);
}

// The transform calls made in one turn of the event loop go to the native
// module together, which shares them out among the runtime's workers: a
// batch of files costs a few wake-ups of a worker rather than one per file.
let pendingCalls = null;

function transform(code, options) {
  let args;
  try {
    args = nativeArguments(code, options);
  } catch (error) {
    return Promise.reject(error);
  }
  return new Promise((resolve, reject) => {
    if (pendingCalls === null) {
      pendingCalls = [];
      queueMicrotask(sendPendingCalls);
    }
    pendingCalls.push({ args, resolve, reject });
  });
}

function sendPendingCalls() {
  const calls = pendingCalls;
  pendingCalls = null;
  const list = [];
  for (const call of calls) list.push(...call.args);
  let promises;
  try {
    promises = native.transformBatch(list);
  } catch (error) {
    for (const call of calls) call.reject(error);
    return;
  }
  calls.forEach((call, i) => {
    promises[i].then((raw) => {
      try {
        call.resolve(finish(raw, call.args[0], call.args[1]));
      } catch (error) {
        call.reject(error);
      }
    }, call.reject);
  });
}

module.exports = { transformSync, transform, CompileError };
