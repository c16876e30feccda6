// Compiled by typings.test.js with `tsc --noEmit`: what a TypeScript caller
// writes must type-check, and each @ts-expect-error line must be an error.
import rsc, { FileType, RSCError, reactServerAction, validate } from 'rsc-boundary';
import type { ImportInfo, RSCBoundaryError, StatusName, ValidationResult } from 'rsc-boundary';

const result: ValidationResult = validate('export const a = 1;', 'a.ts', true);
const side: 'Client' | 'Server' | 'Isomorphic' = result.fileType;
const imports: ImportInfo[] = result.imports;
const first: string | undefined = imports[0]?.name;
const serverAction: boolean = result.isServerAction;

// The enumerations are literal types, so comparisons narrow.
const zero: 0 = RSCError.CannotUseBothClientAndServer;
const one: 1 = RSCError.ServerActionMustBeAsync;
const client: 'Client' = FileType.Client;
if (result.error === RSCError.ServerActionMustBeAsync) {
  const rule: 1 = result.error;
}
// @ts-expect-error error may be absent
const always: RSCError = result.error;
// @ts-expect-error FileType.Server is not 'Client'
const wrong: 'Client' = FileType.Server;
// @ts-expect-error the members are read-only
FileType.Client = 'Server';
// @ts-expect-error isServer is required
validate('', 'a.js');
// @ts-expect-error code must be a string
validate(1, 'a.js', true);

const code: Promise<string> = reactServerAction('app/actions.ts', 'app/actions.ts', false);
code.catch((error: RSCBoundaryError) => {
  const status: StatusName = error.code;
  return status;
});

// The default export of the ECMAScript entry is the export object.
const same: typeof validate = rsc.validate;

export { side, first, serverAction, zero, one, client, always, wrong, same };
