'use strict';
// rsc-boundary/esbuild: buildApp() runs the three builds of a server-components
// app and writes the manifests; rscBoundary() is the plugin of one build.
const { buildApp } = require('./build-app.js');
const { rscBoundary } = require('./plugin.js');

module.exports = { buildApp, rscBoundary };
