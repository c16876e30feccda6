// The CommonJS view of the same typings (compiled by typings.test.js).
import rsc = require('rsc-boundary');

const result: rsc.ValidationResult = rsc.validate('"use client";', 'a.tsx', false);
const isClient: boolean = result.fileType === rsc.FileType.Client;
const transformed: Promise<string> = rsc.reactServerAction('a.tsx', 'a.tsx', true);
// @ts-expect-error validate returns no Promise
rsc.validate('', 'a.js', true).then(() => {});

export { isClient, transformed };
