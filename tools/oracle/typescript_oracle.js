'use strict';
// TypeScript 5.9 as an oracle: whether it accepts a module, and its tree in a
// form that survives reformatting. A batch of modules is checked as one
// program, each file forced to be a module, with no library: what remains
// of its checker's output after dropping type errors is the grammar
// checking that a compiler runs on top of the parser.

const ts = require('typescript');

const kOptions = {
  noLib: true,
  types: [],
  target: ts.ScriptTarget.ESNext,
  module: ts.ModuleKind.Preserve, // allows both `import x = require()` and top-level await
  moduleDetection: ts.ModuleDetectionKind.Force,
  alwaysStrict: true,
  allowJs: true,
  checkJs: true,
  noEmit: true,
  jsx: ts.JsxEmit.Preserve,
};

// Checker diagnostics below 2000 are grammar errors, except these, which
// follow from types, options or the missing library, or which TypeScript
// adds on top of the language.
const kNotGrammar = new Map([
  [1055, 'async return type needs the global Promise'],
  [1058, 'async return type needs a then member'],
  [1062, 'type is referenced in its own then'],
  [1064, 'async return type must be the global Promise'],
  [1117, 'duplicate property names in an object literal: allowed since ES2015'],
  [1192, 'module has no default export (module resolution)'],
  [1259, 'default import needs esModuleInterop (module resolution)'],
  [1320, 'type of await operand'],
  [1331, 'type of a decorated parameter (type information)'],
  [1225, 'an asserted parameter that is not found (names)'],
  [1355, 'a const assertion on a name (symbols: an enum member may stand there)'],
  [1345, 'a void expression tested for truthiness (types)'],
  [1361, 'a type-only import used as a value (symbols)'],
  [1362, 'a type-only export used as a value (symbols)'],
  [1479, 'CommonJS importing ESM (module resolution)'],
  [1238, 'decorator signature (types)'],
  [1239, 'decorator signature (types)'],
  [1240, 'decorator signature (types)'],
  [1241, 'decorator signature (types)'],
  [1270, 'decorator return type (types)'],
  [1271, 'decorator return type (types)'],
  [1166, 'type of a computed class field name (a literal or unique symbol type): any expression is valid ECMAScript'],
  [1061, 'an enum member without an initializer after one whose value is no constant number (constant evaluation)'],
  [1066, 'an ambient enum member whose initializer is no constant expression (constant evaluation)'],
  [1169, 'type of a computed property name in an interface (a literal or unique symbol type)'],
  [1170, 'type of a computed property name in a type literal (a literal or unique symbol type)'],
  [1360, 'a satisfies expression whose type does not satisfy its type (types)'],
]);
// Checker diagnostics at or above 2000 are type errors, except these early
// errors of the language and of TypeScript's own grammar, TypeScript syntax
// in JavaScript files, and the JSX grammar range.
const kEarlyErrors = new Set([
  2451, // Cannot redeclare block-scoped variable
  2452, // An enum member cannot have a numeric name
  2480, // 'let' is not allowed to be used as a name in 'let' or 'const' declarations
  2567, // Enum declarations can only merge with namespace or other enum declarations
  2777, // The operand of an increment or decrement operator may not be an optional property access
  2778, // The target of an object rest assignment may not be an optional property access
  2779, // The left-hand side of an assignment expression may not be an optional property access
  2499, // An interface can only extend an identifier/qualified-name with optional type arguments
  2500, // A class can only implement an identifier/qualified-name with optional type arguments
  2669, // Augmentations for the global scope can only be directly nested in external modules or ambient module declarations
  2369, // A parameter property is only allowed in a constructor implementation
  2670, // Augmentations for the global scope should have 'declare' modifier unless they appear in already ambient context
  5085, // A tuple member cannot be both optional and rest
  5086, // A labeled tuple element is declared as optional with a question mark after the name and before the colon, rather than after the type
  5087, // A labeled tuple element is declared as rest with a '...' before the name, rather than before the type
  18010, // An accessibility modifier cannot be used with a private identifier
  18037, // 'await' expression cannot be used inside a class static block
  7061, // A mapped type may not declare properties or methods
  8038, // Decorators may not appear after export or export default if they also appear before export
  18016, // Private identifiers are not allowed outside class bodies
  18019, // '...' modifier cannot be used with a private identifier
  18030, // An optional chain cannot contain private identifiers
  18058, // Default imports are not allowed in a deferred import
  18059, // Named imports are not allowed in a deferred import
]);

function isGrammar(code) {
  if (code < 2000) return !kNotGrammar.has(code);
  // 8002-8017: TypeScript syntax in a JavaScript file; 8020: a JSDoc-only type in TypeScript.
  // 17000-17008, 17014, 17015: JSX; 17019-17021: a JSDoc-only token in a type.
  return kEarlyErrors.has(code) || (code >= 8002 && code <= 8017) || code === 8020 ||
    (code >= 17000 && code <= 17008) || code === 17014 || code === 17015 || (code >= 17019 && code <= 17021);
}

function describe(diagnostic) {
  return {
    code: diagnostic.code,
    message: ts.flattenDiagnosticMessageText(diagnostic.messageText, ' '),
    at: diagnostic.start === undefined ? -1 : diagnostic.start,
  };
}

function virtualName(index, name) {
  return `/oracle/${index}/${name.replace(/^.*\//, '')}`;
}

// TypeScript itself fails on some inputs (a "Debug Failure", or its stack run
// out), and may stay broken after that, failing alike on every later program
// of its process. Such a failure is thrown as a TypeScriptFailure, for the
// caller to find the input in a fresh process (compare_pool.js does).
class TypeScriptFailure extends Error {}

function runTypeScript(work) {
  try {
    return work();
  } catch (error) {
    throw new TypeScriptFailure(`TypeScript failed: ${String(error.message).split('\n')[0]}`);
  }
}

// modules: [{name, source}] → [{syntax: [...], grammar: [...], accepted}], one per module.
function checkModules(modules) {
  return runTypeScript(() => checkProgram(modules));
}

function checkProgram(modules) {
  // A file marked @ts-nocheck gets no checker at all; the mark is defused,
  // keeping every offset.
  const files = new Map(modules.map((module, index) => [virtualName(index, module.name), module.source.replace(/@ts-nocheck/gi, '@ts-nochec_')]));
  const host = ts.createCompilerHost(kOptions);
  host.getSourceFile = (name, languageVersion) =>
    files.has(name) ? ts.createSourceFile(name, files.get(name), languageVersion, true) : undefined;
  host.fileExists = (name) => files.has(name);
  host.readFile = (name) => files.get(name);
  host.writeFile = () => {};
  const program = ts.createProgram([...files.keys()], kOptions, host);
  const checker = program.getTypeChecker();
  return modules.map((module, index) => {
    const file = program.getSourceFile(virtualName(index, module.name));
    const syntax = program.getSyntacticDiagnostics(file).map(describe);
    // The checker stays silent on grammar once the parser has reported.
    // The binder's and the checker's own lists, as the program's would skip a
    // file marked @ts-nocheck and drop lines after @ts-ignore. Declaration
    // files that are not modules share one global scope, so a redeclaration
    // counts only within its own file.
    const ownFile = (d) => (d.relatedInformation ?? []).every((related) => related.file === file);
    // TypeScript reads the JSDoc comments of JavaScript files, checking their
    // types (a labeled tuple in `@type {[a: 1?]}`, TS5086) and reporting an
    // accessibility tag (`/** @private */ #a`) as it does the modifier
    // (TS18010), but a comment is nothing to the language.
    const inJsDoc = (d) => d.start !== undefined &&
      ts.findAncestor(ts.getTokenAtPosition(file, d.start), (node) => (node.flags & ts.NodeFlags.JSDoc) !== 0) !== undefined;
    const grammar = syntax.length > 0 ? [] : [...file.bindDiagnostics, ...checker.getDiagnostics(file)]
      .filter((d) => isGrammar(d.code) && ownFile(d) && !inJsDoc(d)).map(describe);
    return { syntax, grammar, accepted: syntax.length === 0 && grammar.length === 0 };
  });
}

// The normal tree of one module, parsed as checkModules does (as a module).
function parseTree(name, source) {
  const markModule = (file) => { file.externalModuleIndicator = true; }; // as moduleDetection: force does
  const options = { languageVersion: ts.ScriptTarget.ESNext, setExternalModuleIndicator: markModule };
  return normalTree(runTypeScript(() => ts.createSourceFile(virtualName(0, name), source, options, true)));
}

// SyntaxKind names, without the First/Last markers that share their values.
const kKindNames = new Map();
for (const [name, value] of Object.entries(ts.SyntaxKind)) {
  if (typeof value === 'number' && !/^(First|Last)/.test(name)) kKindNames.set(value, name);
}
const kindName = (kind) => kKindNames.get(kind) ?? String(kind);

// Node flags that change the meaning of a node; the rest record where it was
// found or what the parser inferred along the way.
const kMeaningFlags =
  ts.NodeFlags.Let | ts.NodeFlags.Const | ts.NodeFlags.Using | ts.NodeFlags.AwaitUsing |
  ts.NodeFlags.Namespace | ts.NodeFlags.GlobalAugmentation | ts.NodeFlags.OptionalChain;

// A `;` alone in a list of statements or class members stands for nothing.
function isMeaningful(node) {
  return node.kind !== ts.SyntaxKind.EmptyStatement && node.kind !== ts.SyntaxKind.SemicolonClassElement;
}

// Modifier keywords mean the same in any order that TypeScript accepts; an
// order it rejects is caught by checking the printed text. Decorators keep
// their order, ahead of the keywords.
const kModifierKinds = new Set(['Public', 'Private', 'Protected', 'Static', 'Readonly', 'Abstract', 'Declare', 'Override',
  'Async', 'Export', 'Default', 'Const', 'Accessor', 'In', 'Out'].map((word) => `${word}Keyword`));

function inOneOrder(items) {
  const isKeyword = (item) => item.length === 1 && kModifierKinds.has(item[0]);
  if (!items.some(isKeyword)) return items;
  return [...items.filter((item) => !isKeyword(item)), ...items.filter(isKeyword).sort()];
}

// The tree as nested arrays: [kind, flags?, own data..., children...], with
// no positions, no parentheses and no comments. Literal values are cooked, so
// quote style and escapes do not show.
function normalTree(file) {
  function visit(node) {
    // Parentheses, and a union or intersection of one type (`| T`), are the type or expression they hold.
    while (node.kind === ts.SyntaxKind.ParenthesizedExpression || node.kind === ts.SyntaxKind.ParenthesizedType ||
           ((node.kind === ts.SyntaxKind.UnionType || node.kind === ts.SyntaxKind.IntersectionType) && node.types.length === 1)) {
      node = node.types?.[0] ?? node.type ?? node.expression;
    }
    const out = [kindName(node.kind)];
    const flags = node.flags & kMeaningFlags;
    if (flags) out.push(`flags:${flags}`);
    switch (node.kind) {
      case ts.SyntaxKind.Identifier:
      case ts.SyntaxKind.PrivateIdentifier:
        out.push(ts.idText(node));
        break;
      case ts.SyntaxKind.StringLiteral:
      case ts.SyntaxKind.NoSubstitutionTemplateLiteral:
      case ts.SyntaxKind.TemplateHead:
      case ts.SyntaxKind.TemplateMiddle:
      case ts.SyntaxKind.TemplateTail:
      case ts.SyntaxKind.RegularExpressionLiteral:
      case ts.SyntaxKind.JsxText:
        out.push(node.text);
        break;
      case ts.SyntaxKind.NumericLiteral:
        out.push(String(Number(node.text)));
        break;
      case ts.SyntaxKind.BigIntLiteral:
        out.push(String(BigInt(node.text.slice(0, -1))));
        break;
      case ts.SyntaxKind.PrefixUnaryExpression:
      case ts.SyntaxKind.PostfixUnaryExpression:
      case ts.SyntaxKind.TypeOperator:
        out.push(kindName(node.operator));
        break;
      case ts.SyntaxKind.HeritageClause:
      case ts.SyntaxKind.MetaProperty:
        out.push(kindName(node.token ?? node.keywordToken));
        break;
      case ts.SyntaxKind.ImportClause:
      case ts.SyntaxKind.ImportSpecifier:
      case ts.SyntaxKind.ExportSpecifier:
      case ts.SyntaxKind.ExportDeclaration:
      case ts.SyntaxKind.ImportEqualsDeclaration:
        if (node.isTypeOnly) out.push('type');
        if (node.phaseModifier) out.push(kindName(node.phaseModifier));
        break;
      case ts.SyntaxKind.ExportAssignment:
        if (node.isExportEquals) out.push('=');
        break;
      case ts.SyntaxKind.ImportType:
        if (node.isTypeOf) out.push('typeof');
        break;
    }
    // `{ a as a }` and `{ a }` import or export one binding under one name.
    const sameName = (node.kind === ts.SyntaxKind.ImportSpecifier || node.kind === ts.SyntaxKind.ExportSpecifier) &&
      node.propertyName !== undefined && node.propertyName.text === node.name.text;
    ts.forEachChild(
      node,
      (child) => { if (!(sameName && child === node.propertyName)) out.push(visit(child)); },
      (children) => { out.push(['list', ...inOneOrder(children.filter(isMeaningful).map(visit))]); },
    );
    // `new C` and `new C()` are one expression.
    if (node.kind === ts.SyntaxKind.NewExpression && !node.arguments) out.push(['list']);
    return out;
  }
  return visit(file).slice(1); // the SourceFile node itself carries only its statements and end token
}

module.exports = { checkModules, parseTree, TypeScriptFailure };
