'use strict';
// The webpack (and Rspack) loader of rsc-boundary: runs the boundary compiler
// on one JavaScript or TypeScript module, in the environment of the build it
// belongs to, and records the references it made for the build's plugin.
//
// Put in place by RscBoundaryWebpack#plugin(side), whose options name the
// plugin instance ({ instance }). Used on its own, it takes
// { environment: 'server' | 'client', root } and records nothing.
const path = require('node:path');
const shared = require('../shared/index.js');
const { instanceOf } = require('./instances.js');

const TYPE_DECLARATIONS = /\.d\.[cm]?ts$/;
let standaloneCompile = null;

module.exports = function rscBoundaryLoader(code, inputMap) {
  const file = this.resourcePath;
  if (TYPE_DECLARATIONS.test(file)) return void this.callback(null, code, inputMap);
  const options = this.getOptions();
  const owner = options.instance === undefined ? null : instanceOf(options.instance);
  const environment = owner === null ? options.environment : owner.environment;
  if (environment !== 'server' && environment !== 'client') {
    return void this.callback(new TypeError(`rsc-boundary/webpack: the loader needs { environment: 'server' | 'client' }, not ${JSON.stringify(environment)}`));
  }
  const root = owner === null ? path.resolve(options.root ?? this.rootContext) : owner.root;
  const moduleId = shared.moduleIdOf(root, file);
  // Most modules hold no directive where one can stand: they are handed back
  // at once, as a loader without a callback to wait for, which webpack moves
  // on from without a turn of the event loop.
  if (!shared.mayCarryDirective(code, environment)) {
    owner?.record(file, moduleId, [], undefined);
    return void this.callback(null, code, inputMap);
  }
  const callback = this.async();
  const compile = owner === null ? (standaloneCompile ??= shared.createCompileStep()) : owner.compile;
  const sourceMap = Boolean(this.sourceMap);

  compileModule({ code, file, moduleId, environment, sourceMap, inputMap, compile }).then(
    ({ result, out, map }) => {
      owner?.record(file, moduleId, result.references, this._module);
      for (const diagnostic of result.diagnostics) this.emitWarning(diagnosticError(diagnostic, file, 'warning'));
      callback(null, out, map);
    },
    (error) => {
      if (!shared.isCompileError(error)) return callback(error);
      const [first, ...rest] = error.diagnostics;
      for (const diagnostic of rest) this.emitError(diagnosticError(diagnostic, file, diagnostic.severity));
      callback(diagnosticError(first, file, 'error'));
    },
  );
};

// The compiled module and its map. With maps on and none handed in, a module
// the compiler will change may name its own map (packages ship them beside
// their files): it is composed in, and its comment dropped, as ours replaces it.
async function compileModule({ code, file, moduleId, environment, sourceMap, inputMap, compile }) {
  let inputSourceMap = inputMap ?? undefined;
  let ownMap = null;
  if (sourceMap && inputSourceMap === undefined) {
    ownMap = await shared.readOwnSourceMap(code, file);
    if (ownMap !== null) inputSourceMap = ownMap.map;
  }
  const result = await compile({ code, file, moduleId, environment, sourceMap, inputSourceMap });
  if (result.unchanged) return { result, out: code, map: inputMap ?? undefined };
  const out = ownMap === null ? result.code : shared.stripSourceMapComment(result.code);
  return { result, out, map: result.map ?? undefined };
}

// A diagnostic as the error a loader reports: webpack prints its message
// under the module's name, so the message carries the place (file:line:column,
// column 1-based as editors count) and the code frame. The stack would only
// show our own frames, so it is the message itself, which webpack then prints
// once (with hideStack it would print it again as the error's details).
function diagnosticError(diagnostic, file, severity) {
  const error = new Error(`${shared.describe(diagnostic, file)} [${diagnostic.code}]\n${diagnostic.frame ?? ''}`.trimEnd());
  error.name = severity === 'warning' ? 'RscBoundaryWarning' : 'RscBoundaryError';
  error.stack = error.message;
  error.code = diagnostic.code;
  error.diagnostic = diagnostic;
  error.loc = { line: diagnostic.line, column: diagnostic.column };
  return error;
}
