'use strict';
// The marker that starts each answer of a checker process on its standard
// output. A NUL and a random token per process, so no source text or report
// can contain it by chance.
function frame_marker(token) {
  return `\u0000rsc-boundary-frame-${token}:`;
}

module.exports = { frame_marker };
