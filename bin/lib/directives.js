'use strict';
// Where a module's directives stand, read from its source text: the module's
// own directive prologue, each function whose body starts with "use server",
// and the imports of "client-only" and "server-only". The addon's validate
// says what a module is and which rule it breaks; this says where, and names
// the function, for the scan's report.
//
// A token scanner, not a parser: comments, strings, template literals and
// regular expressions are skipped so that their text is never taken for code,
// and a function is recognised from the tokens before the "{" of its body. A
// string that does not end on its line is no string (the apostrophe in JSX
// text), so a misreading never reaches past one line.

const KEYWORDS_BEFORE_EXPRESSION = new Set([
  'return', 'typeof', 'instanceof', 'in', 'of', 'new', 'delete', 'void', 'throw', 'case', 'do', 'else', 'yield', 'await',
]);
const CONTROL_KEYWORDS = new Set(['if', 'for', 'while', 'switch', 'catch', 'with']);
const METHOD_MODIFIERS = new Set(['static', 'get', 'set', 'public', 'private', 'protected', 'override', 'readonly', 'abstract']);

function is_name_start(c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c === '_' || c === '$' || c === '\\' || c > '\x7f';
}

function is_name_part(c) {
  return is_name_start(c) || (c >= '0' && c <= '9');
}

// Tokens: { kind: 'name' | 'string' | 'punct' | 'other', text, start, newline_before }.
// `text` of a string is its raw body between the quotes.
function tokenize(code) {
  const tokens = [];
  const braces = [];  // per open '{' or '${': whether it opened a template substitution
  let i = 0;
  let newline_before = true;
  const n = code.length;
  if (code.startsWith('#!')) {
    while (i < n && code[i] !== '\n') i++;
  }
  const push = (kind, text, start) => {
    tokens.push({ kind, text, start, newline_before });
    newline_before = false;
  };
  const regexp_allowed = () => {
    const last = tokens[tokens.length - 1];
    if (last === undefined) return true;
    if (last.kind === 'name') return KEYWORDS_BEFORE_EXPRESSION.has(last.text);
    if (last.kind === 'punct') return last.text !== ')' && last.text !== ']';
    return false;
  };
  // Skips a template's text from i (just after '`' or '}') to its end or to '${'.
  const template_text = () => {
    while (i < n) {
      const c = code[i];
      if (c === '\\') i += 2;
      else if (c === '`') {
        i++;
        return;
      } else if (c === '$' && code[i + 1] === '{') {
        i += 2;
        braces.push(true);
        push('punct', '${', i - 2);
        return;
      } else i++;
    }
  };
  while (i < n) {
    const c = code[i];
    if (c === '\n' || c === '\r' || c === '\u2028' || c === '\u2029') {
      newline_before = true;
      i++;
    } else if (c === ' ' || c === '\t' || c === '\v' || c === '\f' || c === '\ufeff' || c === '\u00a0') {
      i++;
    } else if (c === '/' && code[i + 1] === '/') {
      while (i < n && code[i] !== '\n' && code[i] !== '\r') i++;
    } else if (c === '/' && code[i + 1] === '*') {
      const end = code.indexOf('*/', i + 2);
      const stop = end === -1 ? n : end + 2;
      if (/[\n\r\u2028\u2029]/.test(code.slice(i, stop))) newline_before = true;
      i = stop;
    } else if (c === '"' || c === "'") {
      const start = i;
      let j = i + 1;
      while (j < n && code[j] !== c && code[j] !== '\n' && code[j] !== '\r') j += code[j] === '\\' ? 2 : 1;
      if (j < n && code[j] === c) {
        push('string', code.slice(start + 1, j), start);
        i = j + 1;
      } else {
        push('other', c, start);
        i = start + 1;
      }
    } else if (c === '`') {
      push('other', '`', i);
      i++;
      template_text();
    } else if (c === '/' && regexp_allowed()) {
      const start = i;
      let j = i + 1;
      let in_class = false;
      while (j < n && code[j] !== '\n' && code[j] !== '\r') {
        if (code[j] === '\\') j++;
        else if (code[j] === '[') in_class = true;
        else if (code[j] === ']') in_class = false;
        else if (code[j] === '/' && !in_class) break;
        j++;
      }
      if (j < n && code[j] === '/') {
        j++;
        while (j < n && is_name_part(code[j])) j++;
        push('other', code.slice(start, j), start);
        i = j;
      } else {
        push('punct', '/', start);
        i = start + 1;
      }
    } else if (is_name_start(c) || c === '#') {
      const start = i;
      i++;
      while (i < n && is_name_part(code[i])) i++;
      push('name', code.slice(start, i), start);
    } else if (c >= '0' && c <= '9') {
      const start = i;
      while (i < n && (is_name_part(code[i]) || code[i] === '.')) i++;
      push('other', code.slice(start, i), start);
    } else if (c === '=' && code[i + 1] === '>') {
      push('punct', '=>', i);
      i += 2;
    } else if (c === '{') {
      braces.push(false);
      push('punct', '{', i);
      i++;
    } else if (c === '}') {
      push('punct', '}', i);
      i++;
      if (braces.pop() === true) template_text();
    } else {
      push('punct', c, i);
      i++;
    }
  }
  return tokens;
}

// The directives of a prologue whose first token is tokens[index]: [{ value, token }].
function prologue_at(tokens, index) {
  const directives = [];
  for (let k = index; k < tokens.length && tokens[k].kind === 'string'; ) {
    const next = tokens[k + 1];
    const ends = next === undefined || next.text === ';' || next.text === '}' ||
      (next.newline_before && !(next.kind === 'punct' && '.[(+-*/%<>=!?&|,`'.includes(next.text)));
    if (!ends) break;
    directives.push({ value: tokens[k].text, token: tokens[k] });
    k += next !== undefined && next.text === ';' ? 2 : 1;
  }
  return directives;
}

// How far back a look over type parameters or a return type goes: they are
// short, and a file full of '<' and '>' comparisons must still cost linear time.
const MAX_LOOK_BACK = 256;

// For each closing ')', ']' and '}', the index of the token that opens it
// ('${' for the end of a template substitution); -1 elsewhere. One pass.
function match_brackets(tokens) {
  const opener_of = new Int32Array(tokens.length).fill(-1);
  const open = [];
  const pairs = { ')': '(', ']': '[', '}': '{' };
  tokens.forEach((token, k) => {
    if (token.kind !== 'punct') return;
    if (token.text === '(' || token.text === '[' || token.text === '{' || token.text === '${') {
      open.push(k);
    } else if (Object.hasOwn(pairs, token.text) && open.length > 0) {
      const top = tokens[open[open.length - 1]].text;
      if (top === pairs[token.text] || (token.text === '}' && top === '${')) opener_of[k] = open.pop();
    }
  });
  return opener_of;
}

// The index of the bracket that opens the one closing at tokens[close], or -1.
function matching_open(tokens, close) {
  if (tokens[close].text !== '>') return tokens.opener_of[close];
  let depth = 0;
  for (let k = close; k >= 0 && close - k < MAX_LOOK_BACK; k--) {
    if (tokens[k].text === '>') depth++;
    else if (tokens[k].text === '<' && --depth === 0) return k;
  }
  return -1;
}

// From the token before a body's '{' (or an arrow's '=>'), back over a
// TypeScript return type to the ':' after the parameters: the index of the ')'.
function skip_return_type(tokens, last) {
  let depth = 0;
  for (let k = last; k >= 0 && last - k < MAX_LOOK_BACK; k--) {
    const text = tokens[k].text;
    if (text === ')' || text === ']' || text === '}' || text === '>') depth++;
    else if (text === '(' || text === '[' || text === '{' || text === '<') {
      if (--depth < 0) return -1;
    } else if (depth === 0 && text === ':') return tokens[k - 1]?.text === ')' ? k - 1 : -1;
    else if (depth === 0 && (text === ';' || text === '=' || text === '=>')) return -1;
  }
  return -1;
}

// The name a function expression or arrow gets from where it stands: `const x =`, `x:`, `export default`.
function name_from_context(tokens, before) {
  const t = tokens[before];
  if (t === undefined) return null;
  if ((t.text === '=' || t.text === ':') && tokens[before - 1]?.kind === 'name') return tokens[before - 1].text;
  if (t.text === ':' && tokens[before - 1]?.kind === 'string') return tokens[before - 1].text;
  if (t.text === 'default' && tokens[before - 1]?.text === 'export') return 'default';
  return null;
}

// The function whose body opens at tokens[brace]: { name, async, start } or null when the block is no function body.
function function_of_body(tokens, brace) {
  let last = brace - 1;
  let arrow = false;
  if (tokens[last]?.text === '=>') {
    arrow = true;
    last--;
    // `async x => {` and `x => {`
    if (tokens[last]?.kind === 'name') {
      const is_async = tokens[last - 1]?.text === 'async';
      const head = is_async ? last - 1 : last;
      return { name: name_from_context(tokens, head - 1), async: is_async, start: tokens[head].start };
    }
  }
  const close = tokens[last]?.text === ')' ? last : skip_return_type(tokens, last);
  if (close === -1) return null;
  const open = matching_open(tokens, close);
  if (open === -1) return null;
  let before = open - 1;
  if (tokens[before]?.text === '>') {  // type parameters
    const angle = matching_open(tokens, before);
    if (angle === -1) return null;
    before = angle - 1;
  }
  const t = tokens[before];
  if (arrow) {
    const is_async = t?.text === 'async';
    const head = is_async ? before : open;
    return { name: name_from_context(tokens, head - 1), async: is_async, start: tokens[head].start };
  }
  if (t === undefined) return null;
  if (t.text === 'function' || (t.text === '*' && tokens[before - 1]?.text === 'function')) {
    const keyword = t.text === 'function' ? before : before - 1;
    const is_async = tokens[keyword - 1]?.text === 'async';
    const head = is_async ? keyword - 1 : keyword;
    return { name: name_from_context(tokens, head - 1), async: is_async, start: tokens[head].start };
  }
  if (t.kind !== 'name' && t.kind !== 'string' && t.text !== ']') return null;
  if (t.kind === 'name' && CONTROL_KEYWORDS.has(t.text)) return null;
  // A named function declaration or expression: `function name(`, `function* name(`.
  const k1 = tokens[before - 1];
  if (t.kind === 'name' && (k1?.text === 'function' || (k1?.text === '*' && tokens[before - 2]?.text === 'function'))) {
    const keyword = k1.text === 'function' ? before - 1 : before - 2;
    const is_async = tokens[keyword - 1]?.text === 'async';
    return { name: t.text, async: is_async, start: tokens[is_async ? keyword - 1 : keyword].start };
  }
  // A method: `name(`, `async name(`, `async *name(`, `static async name(`, `[key](`.
  let name = t.kind === 'name' || t.kind === 'string' ? t.text : null;
  let head = before;
  if (t.text === ']') {
    head = matching_open(tokens, before);
    if (head === -1) return null;
  }
  let is_async = false;
  for (let k = head - 1; k >= 0; k--) {
    const m = tokens[k];
    if (m.text === '*') continue;
    if (m.text === 'async' && !tokens[head].newline_before) is_async = true;
    else if (!(m.kind === 'name' && METHOD_MODIFIERS.has(m.text))) break;
    head = k;
  }
  if (name === null) name = '[computed]';
  return { name, async: is_async, start: tokens[head].start };
}

function line_starts(code) {
  const starts = [0];
  for (let i = 0; i < code.length; i++) {
    const c = code[i];
    if (c === '\n' || c === '\u2028' || c === '\u2029' || (c === '\r' && code[i + 1] !== '\n')) starts.push(i + 1);
  }
  return starts;
}

// 1-based line and column (in UTF-16 code units) of an offset.
function position_of(starts, offset) {
  let low = 0;
  let high = starts.length - 1;
  while (low < high) {
    const mid = (low + high + 1) >> 1;
    if (starts[mid] <= offset) low = mid;
    else high = mid - 1;
  }
  return { line: low + 1, column: offset - starts[low] + 1 };
}

// The `import` keyword of the import declaration whose specifier is
// tokens[specifier] (`import 'x'`, `import a, { b } from 'x'`), or -1 (a
// re-export, a dynamic import, a plain string).
function import_keyword_before(tokens, specifier) {
  if (tokens[specifier - 1]?.text === 'import') return specifier - 1;
  if (tokens[specifier - 1]?.text !== 'from') return -1;
  for (let k = specifier - 2; k >= 0 && specifier - k < MAX_LOOK_BACK; k--) {
    const text = tokens[k].text;
    if (text === 'import') return k;
    if (text === 'export' || text === ';') return -1;
  }
  return -1;
}

// What the scan needs to know of one module:
//   moduleDirectives: [{ value, line, column }] of the module's prologue
//   serverFunctions:  [{ name, async, line, column }] of functions whose body starts with "use server"
//   markerImports:    [{ specifier, line, column }] of imports of "client-only" and "server-only"
function find_directives(code) {
  const tokens = tokenize(code);
  tokens.opener_of = match_brackets(tokens);
  const starts = line_starts(code);
  const at = (offset) => position_of(starts, offset);
  const moduleDirectives = prologue_at(tokens, 0).map(({ value, token }) => ({ value, ...at(token.start) }));
  const serverFunctions = [];
  const markerImports = [];
  for (let k = 0; k < tokens.length; k++) {
    const token = tokens[k];
    if (token.text === '{' && token.kind === 'punct' && tokens[k + 1]?.kind === 'string') {
      if (!prologue_at(tokens, k + 1).some(({ value }) => value === 'use server')) continue;
      const found = function_of_body(tokens, k);
      if (found !== null) serverFunctions.push({ name: found.name, async: found.async, ...at(found.start) });
    } else if (token.kind === 'string' && (token.text === 'client-only' || token.text === 'server-only')) {
      const statement = import_keyword_before(tokens, k);
      if (statement !== -1) markerImports.push({ specifier: token.text, ...at(tokens[statement].start) });
    }
  }
  return { moduleDirectives, serverFunctions, markerImports };
}

module.exports = { find_directives };
