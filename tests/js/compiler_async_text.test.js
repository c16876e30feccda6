'use strict';
// transform (many calls in one batch) copies each code string as UTF-16 and
// makes it UTF-8 on a worker; transformSync has V8 do the UTF-8. Both must see
// the same bytes for every string JavaScript can hold: outputs, references,
// maps and diagnostic positions all follow from them.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { transformSync, transform } = require(path.resolve(__dirname, '../../compiler.js'));

const LONE_LEAD = String.fromCharCode(0xd800);
const LONE_TRAIL = String.fromCharCode(0xdc00);

// Text placed in a comment, a string, a template and (where it is a name) an identifier.
const TEXTS = [
  ['ASCII', 'plain'],
  ['Latin-1', 'café ÿ'],
  ['two-byte', '日本語 Ω'],
  ['astral', '😀𝒳'],
  ['a lone lead surrogate', `a${LONE_LEAD}b`],
  ['a lone trail surrogate', `a${LONE_TRAIL}b`],
  ['a lone lead surrogate at the end', `ab${LONE_LEAD}`],
  ['surrogates in the wrong order', `${LONE_TRAIL}${LONE_LEAD}`],
  ['a pair after a lone lead', `${LONE_LEAD}😀`],
  ['a pair split by ASCII', `\ud83dx\ude00`],
  ['U+FFFF and U+0800', '\uffff\u0800\u07ff\u0080\u007f'],
];

function modules(text) {
  const quoted = `"${text}"`; // as written: JSON.stringify would escape a lone surrogate
  return [
    [`// ${text}\nexport const a = ${quoted};\n`, 'plain.js', 'server'],
    [`"use client";\n/* ${text} */\nexport const label = \`${text}\`;\nexport default function X() { return ${quoted}; }\n`, 'client.jsx', 'server'],
    [`"use server";\n// ${text}\nexport async function save(v) { return ${quoted} + v; }\nexport const b = async () => ${quoted};\n`, 'server.ts', 'client'],
    [`export function P(x) {\n  const t = ${quoted};\n  return async () => { "use server"; return t + x; };\n}\n`, 'inline.js', 'server'],
    [`const s = ${quoted}; let q = ;`, 'broken.js', 'server'],
    [`"use server";\nconst s = ${quoted};\nexport const n = 1;\n`, 'rule.js', 'server'],
  ];
}

function syncOutcome(code, options) {
  try {
    return { value: transformSync(code, options) };
  } catch (error) {
    return { diagnostics: error.diagnostics };
  }
}

test('transform sees the same text as transformSync for every kind of string, at every offset', async () => {
  const calls = [];
  for (const [label, text] of TEXTS) {
    for (const [code, filename, environment] of modules(text)) {
      // Shifts the text across the four-unit steps of the ASCII scan.
      for (let pad = 0; pad < 5; ++pad) {
        for (const sourceMap of [false, true]) {
          calls.push({ label, code: ' '.repeat(pad) + code, options: { filename, environment, sourceMap } });
        }
      }
    }
  }
  const outcomes = await Promise.allSettled(calls.map(({ code, options }) => transform(code, options)));
  outcomes.forEach((outcome, i) => {
    const { label, code, options } = calls[i];
    const expected = syncOutcome(code, options);
    const what = `${label}, ${options.filename}, ${JSON.stringify(code.slice(0, 40))}`;
    if (expected.value) {
      assert.equal(outcome.status, 'fulfilled', what);
      assert.deepEqual(outcome.value, expected.value, what);
    } else {
      assert.equal(outcome.status, 'rejected', what);
      assert.deepEqual(outcome.reason.diagnostics, expected.diagnostics, what);
    }
  });
});
