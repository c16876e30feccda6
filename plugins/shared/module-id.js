'use strict';
// Module ids: the path of a module relative to the project root, with '/'
// between folders on every platform. They are what references carry and the
// manifests are keyed by, so they must not depend on where the project sits
// on disk, on the working folder or on the bundler.
const path = require('node:path');

function moduleIdOf(root, file) {
  const relative = path.relative(root, file);
  return path.sep === '/' ? relative : relative.split(path.sep).join('/');
}

module.exports = { moduleIdOf };
