// Compiled by typings.test.js: rsc-boundary/compiler as an ECMAScript module caller writes it.
import compiler, { CompileError, transform, transformSync } from 'rsc-boundary/compiler';
import type { Diagnostic, Reference, SourceMap, TransformOptions, TransformResult } from 'rsc-boundary/compiler';

const options: TransformOptions = { filename: 'app/actions.ts', environment: 'server', sourceMap: 'inline' };
const result: TransformResult = transformSync('"use server"; export async function a() {}', options);
const code: string = result.code;
const map: SourceMap | null = result.map;
const side: 'Client' | 'Server' | 'Isomorphic' = result.fileType;
const reference: Reference | undefined = result.references[0];
const kind: 'client' | 'server' | undefined = reference?.kind;
const later: Promise<TransformResult> = transform('', { filename: 'a.js', environment: 'client', moduleId: 'a' });
const same: typeof transformSync = compiler.transformSync;

try {
  transformSync('let x = ;', { filename: 'a.js', environment: 'client' });
} catch (error) {
  if (error instanceof CompileError) {
    const first: Diagnostic | undefined = error.diagnostics[0];
    const where: number | undefined = first?.span.start;
    const code: 'RSC_COMPILE_ERROR' = error.code;
  }
}

// @ts-expect-error environment is required
transformSync('', { filename: 'a.js' });
// @ts-expect-error only 'server' and 'client'
transformSync('', { filename: 'a.js', environment: 'ssr' });
// @ts-expect-error sourceMap is a boolean or 'inline'
transformSync('', { filename: 'a.js', environment: 'server', sourceMap: 'external' });
