'use strict';
// What every bundler plugin of rsc-boundary shares: the compile step with its
// cache, module ids, the quick skip of package files, the references the builds
// collect, the manifests, diagnostics and source maps.
module.exports = {
  ...require('./compile.js'),
  ...require('./directives.js'),
  ...require('./module-id.js'),
  ...require('./references.js'),
  ...require('./manifests.js'),
  ...require('./diagnostics.js'),
  ...require('./source-maps.js'),
};
