'use strict';
// Classification by the module's directive prologue.
const test = require('node:test');
const assert = require('node:assert/strict');
const { validate, FileType, RSCError } = require('../..');

test('directive prologue markers', () => {
  const cases = [
    { code: '', fileType: FileType.Isomorphic },
    { code: '"use client";', fileType: FileType.Client },
    { code: "'use server'", fileType: FileType.Server },
    { code: '"use strict";\n"use server";\nexport async function f() {}', fileType: FileType.Server },
    { code: '#!/usr/bin/env node\n// note\n/* block */ "use client"\nfoo()', fileType: FileType.Client },
    { code: '"use\\u0020server";', fileType: FileType.Server },
    { code: '"use\\x20client"', fileType: FileType.Client },
    { code: '"use client"\n"use server"', fileType: FileType.Client, error: RSCError.CannotUseBothClientAndServer },
    { code: "'use server';'use client';", fileType: FileType.Client, error: RSCError.CannotUseBothClientAndServer },
    // Not directives: after another statement, parenthesized, part of an expression, other text.
    { code: 'import "x";\n"use server";', fileType: FileType.Isomorphic },
    { code: '("use server");', fileType: FileType.Isomorphic },
    { code: '"use server".length;', fileType: FileType.Isomorphic },
    { code: '"use server"\n+ 1;', fileType: FileType.Isomorphic },
    { code: '"use server"\ninstanceof X;', fileType: FileType.Isomorphic },
    { code: '"Use Server";', fileType: FileType.Isomorphic },
    { code: '"use server ";', fileType: FileType.Isomorphic },
  ];
  for (const { code, fileType, error } of cases) {
    for (const isServer of [true, false]) {
      const result = validate(code, 'm.tsx', isServer);
      assert.equal(result.fileType, fileType, JSON.stringify(code));
      assert.equal(result.error, error, JSON.stringify(code));
    }
  }
});
