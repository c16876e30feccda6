'use strict';
// Finds and loads one of the package's native modules by name
// (`rsc_boundary`, `rsc_boundary_compiler`). A prebuilt module for this
// platform (prebuilds/<platform>-<arch>/, shipped in the npm package) comes
// first, then the one built from source (build/Release/). When neither loads,
// the error says what was tried and how to build the module.

const fs = require('node:fs');
const path = require('node:path');

const PACKAGE_ROOT = path.resolve(__dirname, '..');

function native_candidates(name) {
  return [
    path.join(PACKAGE_ROOT, 'prebuilds', `${process.platform}-${process.arch}`, `${name}.node`),
    path.join(PACKAGE_ROOT, 'build', 'Release', `${name}.node`),
  ];
}

function loadNative(name) {
  const tried = [];
  for (const candidate of native_candidates(name)) {
    if (!fs.existsSync(candidate)) {
      tried.push(`${candidate}: not found`);
      continue;
    }
    try {
      return require(candidate);
    } catch (error) {
      tried.push(`${candidate}: ${error.message.split('\n')[0]}`);
    }
  }
  const error = new Error(
    `rsc-boundary: the native module ${name}.node could not be loaded.\n` +
      tried.map((line) => `  ${line}\n`).join('') +
      `No module prebuilt for ${process.platform}-${process.arch} loads here, so it has to be built from source:\n` +
      '  npm rebuild rsc-boundary   (in a clone of the repository: npm install)\n' +
      "npm runs the package's install script only once it is allowed: npm install-scripts approve rsc-boundary\n" +
      'The build needs CMake 3.20 or later, a C++20 compiler (g++ 12 or clang 14), make and bash\n' +
      '(Debian: apt-get install cmake g++ make bash).',
  );
  error.code = 'RSC_NATIVE_MODULE_NOT_FOUND';
  throw error;
}

module.exports = { loadNative, native_candidates, PACKAGE_ROOT };
