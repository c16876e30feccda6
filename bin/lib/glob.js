'use strict';
// Glob patterns for --include and --exclude, matched against a path relative
// to the scanned folder, with '/' as separator:
//   *  any characters but '/'     ?  one character but '/'
//   ** any number of folders      {a,b}  either alternative     [abc] [!abc]  character classes
// A pattern without '/' is matched against the last component only, so
// `--exclude dist` skips every folder named dist and `--include '*.tsx'` every .tsx file.

function glob_to_regexp(pattern) {
  let source = '';
  let braces = 0;
  for (let i = 0; i < pattern.length; i++) {
    const c = pattern[i];
    if (c === '*') {
      if (pattern[i + 1] === '*') {
        const at_segment_start = i === 0 || pattern[i - 1] === '/';
        i++;
        if (at_segment_start && pattern[i + 1] === '/') {
          source += '(?:.*/)?';  // `**/`: no folder or any number of them
          i++;
        } else {
          source += '.*';
        }
      } else {
        source += '[^/]*';
      }
    } else if (c === '?') {
      source += '[^/]';
    } else if (c === '[') {
      const end = pattern.indexOf(']', i + 2);
      if (end === -1) {
        source += '\\[';
        continue;
      }
      let body = pattern.slice(i + 1, end);
      if (body[0] === '!') body = '^' + body.slice(1);
      source += '[' + body.replace(/\\/g, '\\\\') + ']';
      i = end;
    } else if (c === '{') {
      braces++;
      source += '(?:';
    } else if (c === '}' && braces > 0) {
      braces--;
      source += ')';
    } else if (c === ',' && braces > 0) {
      source += '|';
    } else {
      source += c.replace(/[.+^$()|\\\]{}]/g, '\\$&');
    }
  }
  if (braces > 0) throw new Error(`unclosed '{' in the pattern ${JSON.stringify(pattern)}`);
  return new RegExp('^' + source + '$');
}

// A predicate over relative paths for a list of patterns (false when the list is empty).
function glob_matcher(patterns) {
  const compiled = patterns.map((pattern) => {
    const cleaned = pattern.replace(/^\.\//, '').replace(/\/+$/, '');
    return { regexp: glob_to_regexp(cleaned), whole_path: cleaned.includes('/') };
  });
  return (relative_path) => {
    const base = relative_path.slice(relative_path.lastIndexOf('/') + 1);
    return compiled.some(({ regexp, whole_path }) => regexp.test(whole_path ? relative_path : base));
  };
}

module.exports = { glob_to_regexp, glob_matcher };
