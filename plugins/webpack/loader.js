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
  const callback = this.async();
  const file = this.resourcePath;
  if (TYPE_DECLARATIONS.test(file)) return callback(null, code, inputMap);
  const options = this.getOptions();
  const owner = options.instance === undefined ? null : instanceOf(options.instance);
  const environment = owner === null ? options.environment : owner.environment;
  if (environment !== 'server' && environment !== 'client') {
    return callback(new TypeError(`rsc-boundary/webpack: the loader needs { environment: 'server' | 'client' }, not ${JSON.stringify(environment)}`));
  }
  const root = owner === null ? path.resolve(options.root ?? this.rootContext) : owner.root;
  const compile = owner === null ? (standaloneCompile ??= shared.createCompileStep()) : owner.compile;
  const moduleId = shared.moduleIdOf(root, file);

  compile({
    code,
    file,
    moduleId,
    environment,
    sourceMap: Boolean(this.sourceMap),
    inputSourceMap: inputMap == null ? undefined : inputMap,
  }).then(
    (result) => {
      owner?.record(file, moduleId, result.references, this._module);
      for (const diagnostic of result.diagnostics) this.emitWarning(diagnosticError(diagnostic, file, 'warning'));
      if (result.unchanged) return callback(null, code, inputMap);
      callback(null, result.code, result.map ?? undefined);
    },
    (error) => {
      if (!shared.isCompileError(error)) return callback(error);
      const [first, ...rest] = error.diagnostics;
      for (const diagnostic of rest) this.emitError(diagnosticError(diagnostic, file, diagnostic.severity));
      callback(diagnosticError(first, file, 'error'));
    },
  );
};

// A diagnostic as the error a loader reports: webpack prints its message
// under the module's name, so the message carries the place (file:line:column,
// column 1-based as editors count) and the code frame; the stack would only
// show our own frames.
function diagnosticError(diagnostic, file, severity) {
  const error = new Error(`${shared.describe(diagnostic, file)} [${diagnostic.code}]\n${diagnostic.frame ?? ''}`.trimEnd());
  error.name = severity === 'warning' ? 'RscBoundaryWarning' : 'RscBoundaryError';
  error.hideStack = true;
  error.stack = error.message;
  error.code = diagnostic.code;
  error.diagnostic = diagnostic;
  error.loc = { line: diagnostic.line, column: diagnostic.column };
  return error;
}
