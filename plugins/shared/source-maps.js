'use strict';
// A module's own source map, named by its trailing sourceMappingURL comment
// (packages often ship maps beside their files): read so the compiler can
// compose it, and the comment's place, so a plugin can put its own map there.
const fs = require('node:fs');
const path = require('node:path');

const MAP_COMMENT = /(?:^|\n)[ \t]*\/\/[#@][ \t]*sourceMappingURL=([^\s'"]+)[ \t]*(?:\r?\n)?[ \t\r\n]*$/;

// { map, commentStart } when the module ends with such a comment and the map
// can be read; null otherwise. A map that cannot be read is no error: the
// module is then mapped to itself, as the bundler would do.
async function readOwnSourceMap(code, file) {
  const match = MAP_COMMENT.exec(code);
  if (match === null) return null;
  const commentStart = match.index + (code[match.index] === '\n' ? 1 : 0);
  const url = match[1];
  let text = null;
  try {
    if (url.startsWith('data:')) {
      const comma = url.indexOf(',');
      if (comma === -1) return null;
      const payload = url.slice(comma + 1);
      text = /;base64$/i.test(url.slice(0, comma)) ? Buffer.from(payload, 'base64').toString('utf8') : decodeURIComponent(payload);
    } else if (!/^[a-z][a-z0-9+.-]*:/i.test(url)) {
      text = await fs.promises.readFile(path.resolve(path.dirname(file), decodeURIComponent(url)), 'utf8');
    }
    if (text === null) return null;
    return { map: JSON.parse(text), commentStart };
  } catch {
    return null;
  }
}

// `code` without its trailing sourceMappingURL comment, if it has one.
function stripSourceMapComment(code) {
  const match = MAP_COMMENT.exec(code);
  if (match === null) return code;
  return code.slice(0, match.index + (code[match.index] === '\n' ? 1 : 0));
}

function inlineSourceMapComment(map) {
  return `//# sourceMappingURL=data:application/json;charset=utf-8;base64,${Buffer.from(JSON.stringify(map)).toString('base64')}\n`;
}

module.exports = { readOwnSourceMap, stripSourceMapComment, inlineSourceMapComment };
