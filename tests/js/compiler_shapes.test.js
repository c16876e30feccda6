'use strict';
// The compiler's output for every shape of module, in both builds, as exact
// text: what stays byte for byte, where registrations and imports go, how an
// inline server function moves and what takes its place. Every output must
// also parse again as a module of its language.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const babel = require('@babel/parser');

const { transformSync } = require(path.resolve(__dirname, '../../compiler.js'));

// The client build of a module that is neither "use server" nor breaks a rule is its input.
const UNCHANGED = Symbol('unchanged');

// References as [kind, exportName, localName, id, line, column, inline].
const SHAPES = [
  {
    name: '"use server": every export form',
    filename: 'app/actions.js',
    input: String.raw`"use server";
import { db } from "./db";

// Saves the form.
export async function save(data) { await db.save(data); }
export const rename = async (id, name) => { await db.rename(id, name); };
export const remove = async function (id) { await db.remove(id); }
export const act = withAuth(async () => {});
export { save as store, helper };
async function helper() {}
export default async function () {}
`,
    server: String.raw`"use server"; import { registerServerReference as $$rsc_registerServerReference } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference(save, "app/actions.js", "save"); $$rsc_registerServerReference(helper, "app/actions.js", "helper");
import { db } from "./db";

// Saves the form.
export async function save(data) { await db.save(data); }
export const rename = async (id, name) => { await db.rename(id, name); }; $$rsc_registerServerReference(rename, "app/actions.js", "rename");
export const remove = async function (id) { await db.remove(id); }; $$rsc_registerServerReference(remove, "app/actions.js", "remove");
export const act = withAuth(async () => {}); $$rsc_registerServerReference(act, "app/actions.js", "act");
export { save as store, helper };
async function helper() {}
export default $$rsc_registerServerReference(async function () {}, "app/actions.js", "default");
`,
    serverReferences: [
      ["server","save","save","app/actions.js#save",5,7,false],
      ["server","rename","rename","app/actions.js#rename",6,13,false],
      ["server","remove","remove","app/actions.js#remove",7,13,false],
      ["server","act","act","app/actions.js#act",8,13,false],
      ["server","store","save","app/actions.js#save",9,9,false],
      ["server","helper","helper","app/actions.js#helper",9,24,false],
      ["server","default","","app/actions.js#default",11,15,false],
    ],
    client: String.raw`import { createServerReference as $$rsc_createServerReference, callServer as $$rsc_callServer } from "rsc-boundary/runtime/client";
export const save = $$rsc_createServerReference("app/actions.js#save", $$rsc_callServer);
export const rename = $$rsc_createServerReference("app/actions.js#rename", $$rsc_callServer);
export const remove = $$rsc_createServerReference("app/actions.js#remove", $$rsc_callServer);
export const act = $$rsc_createServerReference("app/actions.js#act", $$rsc_callServer);
export const store = $$rsc_createServerReference("app/actions.js#save", $$rsc_callServer);
export const helper = $$rsc_createServerReference("app/actions.js#helper", $$rsc_callServer);
export default $$rsc_createServerReference("app/actions.js#default", $$rsc_callServer);
`,
    clientReferences: [
      ["server","save","save","app/actions.js#save",5,7,false],
      ["server","rename","rename","app/actions.js#rename",6,13,false],
      ["server","remove","remove","app/actions.js#remove",7,13,false],
      ["server","act","act","app/actions.js#act",8,13,false],
      ["server","store","save","app/actions.js#save",9,9,false],
      ["server","helper","helper","app/actions.js#helper",9,24,false],
      ["server","default","","app/actions.js#default",11,15,false],
    ],
  },
  {
    name: '"use server": named default and a default arrow',
    filename: 'app/more.js',
    input: String.raw`'use server'
export default async function submit() {}
`,
    server: String.raw`'use server'; import { registerServerReference as $$rsc_registerServerReference } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference(submit, "app/more.js", "default");
export default async function submit() {}
`,
    serverReferences: [
      ["server","default","submit","app/more.js#default",2,15,false],
    ],
    client: String.raw`import { createServerReference as $$rsc_createServerReference, callServer as $$rsc_callServer } from "rsc-boundary/runtime/client";
export default $$rsc_createServerReference("app/more.js#default", $$rsc_callServer);
`,
    clientReferences: [
      ["server","default","submit","app/more.js#default",2,15,false],
    ],
  },
  {
    name: '"use server": default arrow',
    filename: 'app/arrow.js',
    input: String.raw`"use server";
export default async (form) => form;
`,
    server: String.raw`"use server"; import { registerServerReference as $$rsc_registerServerReference } from "rsc-boundary/runtime/server";
export default $$rsc_registerServerReference(async (form) => form, "app/arrow.js", "default");
`,
    serverReferences: [
      ["server","default","","app/arrow.js#default",2,15,false],
    ],
    client: String.raw`import { createServerReference as $$rsc_createServerReference, callServer as $$rsc_callServer } from "rsc-boundary/runtime/client";
export default $$rsc_createServerReference("app/arrow.js#default", $$rsc_callServer);
`,
    clientReferences: [
      ["server","default","","app/arrow.js#default",2,15,false],
    ],
  },
  {
    name: '"use server": TypeScript, type-only exports',
    filename: 'app/typed.ts',
    input: String.raw`"use server";
import type { User } from "./types";
export type Result = { ok: boolean };
export interface Props { user: User }
export async function save(user: User): Promise<Result> { return { ok: true }; }
export const load = async <T,>(id: T): Promise<T> => id;
export { type Result as Outcome };
`,
    server: String.raw`"use server"; import { registerServerReference as $$rsc_registerServerReference } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference(save, "app/typed.ts", "save");
import type { User } from "./types";
export type Result = { ok: boolean };
export interface Props { user: User }
export async function save(user: User): Promise<Result> { return { ok: true }; }
export const load = async <T,>(id: T): Promise<T> => id; $$rsc_registerServerReference(load, "app/typed.ts", "load");
export { type Result as Outcome };
`,
    serverReferences: [
      ["server","save","save","app/typed.ts#save",5,7,false],
      ["server","load","load","app/typed.ts#load",6,13,false],
    ],
    client: String.raw`import { createServerReference as $$rsc_createServerReference, callServer as $$rsc_callServer } from "rsc-boundary/runtime/client";
export const save = $$rsc_createServerReference("app/typed.ts#save", $$rsc_callServer);
export const load = $$rsc_createServerReference("app/typed.ts#load", $$rsc_callServer);
`,
    clientReferences: [
      ["server","save","save","app/typed.ts#save",5,7,false],
      ["server","load","load","app/typed.ts#load",6,13,false],
    ],
  },
  {
    name: '"use client": every export form',
    filename: 'app/button.jsx',
    input: String.raw`"use client";
import { useState } from "react";

export function Button({ label }) { const [n] = useState(0); return <button>{label}{n}</button>; }
export const Label = () => <span />;
export const theme = { color: "red" };
const Icon = () => null, size = 3;
export { Icon as Glyph, size };
export { Tooltip } from "./tooltip";
export default function App() { return <Button />; }
`,
    server: String.raw`import { registerClientReference as $$rsc_registerClientReference } from "rsc-boundary/runtime/server";
export const Button = $$rsc_registerClientReference(function () { throw new Error("Attempted to call Button() of app/button.jsx from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/button.jsx", "Button");
export const Label = $$rsc_registerClientReference(function () { throw new Error("Attempted to call Label() of app/button.jsx from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/button.jsx", "Label");
export const theme = $$rsc_registerClientReference(function () { throw new Error("Attempted to call theme() of app/button.jsx from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/button.jsx", "theme");
export const Glyph = $$rsc_registerClientReference(function () { throw new Error("Attempted to call Glyph() of app/button.jsx from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/button.jsx", "Glyph");
export const size = $$rsc_registerClientReference(function () { throw new Error("Attempted to call size() of app/button.jsx from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/button.jsx", "size");
export const Tooltip = $$rsc_registerClientReference(function () { throw new Error("Attempted to call Tooltip() of app/button.jsx from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/button.jsx", "Tooltip");
export default $$rsc_registerClientReference(function () { throw new Error("Attempted to call the default export of app/button.jsx from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/button.jsx", "default");
`,
    serverReferences: [
      ["client","Button","Button","app/button.jsx",4,7,false],
      ["client","Label","Label","app/button.jsx",5,13,false],
      ["client","theme","theme","app/button.jsx",6,13,false],
      ["client","Glyph","Icon","app/button.jsx",8,9,false],
      ["client","size","size","app/button.jsx",8,24,false],
      ["client","Tooltip","","app/button.jsx",9,9,false],
      ["client","default","App","app/button.jsx",10,15,false],
    ],
    client: UNCHANGED,
  },
  {
    name: '"use client": anonymous default function',
    filename: 'app/anon.jsx',
    input: String.raw`"use client";
export default function () { return null; }
`,
    server: String.raw`import { registerClientReference as $$rsc_registerClientReference } from "rsc-boundary/runtime/server";
export default $$rsc_registerClientReference(function () { throw new Error("Attempted to call the default export of app/anon.jsx from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/anon.jsx", "default");
`,
    serverReferences: [
      ["client","default","","app/anon.jsx",2,15,false],
    ],
    client: UNCHANGED,
  },
  {
    name: '"use client": default class and a string export name',
    filename: 'app/klass.tsx',
    input: String.raw`"use client";
type Props = { a: string };
const value = 1;
export { value as "odd-name" };
export type { Props };
export default class Panel {}
`,
    server: String.raw`import { registerClientReference as $$rsc_registerClientReference } from "rsc-boundary/runtime/server";
const $$rsc_export = $$rsc_registerClientReference(function () { throw new Error("Attempted to call odd-name() of app/klass.tsx from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/klass.tsx", "odd-name"); export { $$rsc_export as "odd-name" };
export default $$rsc_registerClientReference(function () { throw new Error("Attempted to call the default export of app/klass.tsx from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/klass.tsx", "default");
`,
    serverReferences: [
      ["client","odd-name","value","app/klass.tsx",4,9,false],
      ["client","default","Panel","app/klass.tsx",6,15,false],
    ],
    client: UNCHANGED,
  },
  {
    name: '"use client": default expression',
    filename: 'app/memo.js',
    input: String.raw`"use client";
import { memo } from "react";
export default memo(function Card() { return null; });
`,
    server: String.raw`import { registerClientReference as $$rsc_registerClientReference } from "rsc-boundary/runtime/server";
export default $$rsc_registerClientReference(function () { throw new Error("Attempted to call the default export of app/memo.js from the server, but it is a client reference: a \"use client\" module's exports can only be rendered as components or passed to client components."); }, "app/memo.js", "default");
`,
    serverReferences: [
      ["client","default","","app/memo.js",3,15,false],
    ],
    client: UNCHANGED,
  },
  {
    name: '"use client": CommonJS exports',
    filename: 'lib/cjs.js',
    input: String.raw`"use client";
"use strict";
Object.defineProperty(exports, "__esModule", { value: true });
exports.Button = void 0;
const Button = () => null;
exports.Button = Button;
`,
    server: String.raw`module.exports = require("rsc-boundary/runtime/server").createClientModuleProxy("lib/cjs.js");
`,
    serverReferences: [
      ["client","*","","lib/cjs.js",1,0,false],
    ],
    client: UNCHANGED,
  },
  {
    name: '"use client": module.exports',
    filename: 'lib/cjs2.cjs',
    input: String.raw`'use client';
module.exports = { Dialog: function Dialog() { return null; } };
`,
    server: String.raw`module.exports = require("rsc-boundary/runtime/server").createClientModuleProxy("lib/cjs2.cjs");
`,
    serverReferences: [
      ["client","*","","lib/cjs2.cjs",1,0,false],
    ],
    client: UNCHANGED,
  },
  {
    name: '"use client": a bundler export table',
    filename: 'lib/bundled.js',
    input: String.raw`"use client";
var __defProp = Object.defineProperty;
var __export = (target, all) => { for (var name in all) __defProp(target, name, { get: all[name], enumerable: true }); };
var src_exports = {};
__export(src_exports, { Menu: () => Menu });
module.exports = __toCommonJS(src_exports);
function Menu() { return null; }
`,
    server: String.raw`module.exports = require("rsc-boundary/runtime/server").createClientModuleProxy("lib/bundled.js");
`,
    serverReferences: [
      ["client","*","","lib/bundled.js",1,0,false],
    ],
    client: UNCHANGED,
  },
  {
    name: 'inline server functions capture what they use',
    filename: 'app/page.jsx',
    input: String.raw`import { db } from "./db";

export default function Page({ id }) {
  const label = "Save";
  async function save(formData) {
    "use server";
    await db.update(id, formData);
  }
  return (
    <form action={save}>
      <button formAction={async () => { "use server"; await db.remove(id); }}>{label}</button>
    </form>
  );
}
`,
    server: String.raw`import { registerServerReference as $$rsc_registerServerReference, encryptBoundArgs as $$rsc_encryptBoundArgs, decryptBoundArgs as $$rsc_decryptBoundArgs } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference($$rsc_action_0, "app/page.jsx", "$$rsc_action_0"); $$rsc_registerServerReference($$rsc_action_1, "app/page.jsx", "$$rsc_action_1"); import { db } from "./db";

export default function Page({ id }) { var save = $$rsc_action_0.bind(null, $$rsc_encryptBoundArgs("app/page.jsx#$$rsc_action_0", [id]));
  const label = "Save";
  



  return (
    <form action={save}>
      <button formAction={$$rsc_action_1.bind(null, $$rsc_encryptBoundArgs("app/page.jsx#$$rsc_action_1", [id]))}>{label}</button>
    </form>
  );
}

export async function $$rsc_action_0($$rsc_bound, formData) {
    "use server"; const [id] = await $$rsc_decryptBoundArgs("app/page.jsx#$$rsc_action_0", $$rsc_bound);
    await db.update(id, formData);
  }
export async function $$rsc_action_1($$rsc_bound) { "use server"; const [id] = await $$rsc_decryptBoundArgs("app/page.jsx#$$rsc_action_1", $$rsc_bound); await db.remove(id); }`,
    serverReferences: [
      ["server","$$rsc_action_0","$$rsc_action_0","app/page.jsx#$$rsc_action_0",5,2,true],
      ["server","$$rsc_action_1","$$rsc_action_1","app/page.jsx#$$rsc_action_1",11,26,true],
    ],
    client: UNCHANGED,
  },
  {
    name: 'an inline server function that captures nothing',
    filename: 'app/plain.jsx',
    input: String.raw`const prefix = "x";
export function Form() {
  return <form action={async (data) => { "use server"; return prefix + data.get("q"); }} />;
}
`,
    server: String.raw`import { registerServerReference as $$rsc_registerServerReference } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference($$rsc_action_0, "app/plain.jsx", "$$rsc_action_0"); const prefix = "x";
export function Form() {
  return <form action={$$rsc_action_0} />;
}

export async function $$rsc_action_0(data) { "use server"; return prefix + data.get("q"); }`,
    serverReferences: [
      ["server","$$rsc_action_0","$$rsc_action_0","app/plain.jsx#$$rsc_action_0",3,23,true],
    ],
    client: UNCHANGED,
  },
  {
    name: 'nested inline server functions',
    filename: 'app/nested.js',
    input: String.raw`export function outer(items) {
  return items.map((item) => async (x) => {
    "use server";
    async function inner() { "use server"; return [item, x]; }
    return inner;
  });
}
`,
    server: String.raw`import { registerServerReference as $$rsc_registerServerReference, encryptBoundArgs as $$rsc_encryptBoundArgs, decryptBoundArgs as $$rsc_decryptBoundArgs } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference($$rsc_action_0, "app/nested.js", "$$rsc_action_0"); $$rsc_registerServerReference($$rsc_action_1, "app/nested.js", "$$rsc_action_1"); export function outer(items) {
  return items.map((item) => $$rsc_action_0.bind(null, $$rsc_encryptBoundArgs("app/nested.js#$$rsc_action_0", [item])



));
}

export async function $$rsc_action_0($$rsc_bound, x) {
    "use server"; const [item] = await $$rsc_decryptBoundArgs("app/nested.js#$$rsc_action_0", $$rsc_bound);
    var inner = $$rsc_action_1.bind(null, $$rsc_encryptBoundArgs("app/nested.js#$$rsc_action_1", [item, x]));
    return inner;
  }
export async function $$rsc_action_1($$rsc_bound) { "use server"; const [item, x] = await $$rsc_decryptBoundArgs("app/nested.js#$$rsc_action_1", $$rsc_bound); return [item, x]; }`,
    serverReferences: [
      ["server","$$rsc_action_0","$$rsc_action_0","app/nested.js#$$rsc_action_0",2,29,true],
      ["server","$$rsc_action_1","$$rsc_action_1","app/nested.js#$$rsc_action_1",4,4,true],
    ],
    client: UNCHANGED,
  },
  {
    name: 'module-level inline server functions',
    filename: 'app/module-level.js',
    input: String.raw`#!/usr/bin/env node
export async function exported() { "use server"; return 1; }
async function hidden() { "use server"; }
const arrow = async () => { "use server" }
export default async () => { "use server"; };
`,
    server: String.raw`#!/usr/bin/env node
import { registerServerReference as $$rsc_registerServerReference } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference(exported, "app/module-level.js", "exported"); export { hidden as $$rsc_action_0 }; $$rsc_registerServerReference(hidden, "app/module-level.js", "$$rsc_action_0"); export { arrow as $$rsc_action_1 }; export async function exported() { "use server"; return 1; }
async function hidden() { "use server"; }
const arrow = async () => { "use server" }; $$rsc_registerServerReference(arrow, "app/module-level.js", "$$rsc_action_1");
export default $$rsc_registerServerReference(async () => { "use server"; }, "app/module-level.js", "default");
`,
    serverReferences: [
      ["server","exported","exported","app/module-level.js#exported",2,7,false],
      ["server","$$rsc_action_0","hidden","app/module-level.js#$$rsc_action_0",3,0,true],
      ["server","$$rsc_action_1","arrow","app/module-level.js#$$rsc_action_1",4,14,true],
      ["server","default","","app/module-level.js#default",5,15,false],
    ],
    client: UNCHANGED,
  },
  {
    name: 'multi-line inline functions before a TypeScript `as`',
    filename: 'app/typed-inline.ts',
    input: String.raw`export function make(user: string) {
  const load = async function () {
    "use server";
    return 1;
  } as () => Promise<number>;
  return async function () {
    "use server";
    return user;
  }!;
}
`,
    server: String.raw`import { registerServerReference as $$rsc_registerServerReference, encryptBoundArgs as $$rsc_encryptBoundArgs, decryptBoundArgs as $$rsc_decryptBoundArgs } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference($$rsc_action_0, "app/typed-inline.ts", "$$rsc_action_0"); $$rsc_registerServerReference($$rsc_action_1, "app/typed-inline.ts", "$$rsc_action_1"); export function make(user: string) {
  const load = ($$rsc_action_0


) as () => Promise<number>;
  return $$rsc_action_1.bind(null, $$rsc_encryptBoundArgs("app/typed-inline.ts#$$rsc_action_1", [user])


)!;
}

export async function $$rsc_action_0() {
    "use server";
    return 1;
  }
export async function $$rsc_action_1($$rsc_bound) {
    "use server"; const [user] = await $$rsc_decryptBoundArgs("app/typed-inline.ts#$$rsc_action_1", $$rsc_bound);
    return user;
  }`,
    serverReferences: [
      ["server","$$rsc_action_0","$$rsc_action_0","app/typed-inline.ts#$$rsc_action_0",2,15,true],
      ["server","$$rsc_action_1","$$rsc_action_1","app/typed-inline.ts#$$rsc_action_1",6,9,true],
    ],
    client: UNCHANGED,
  },
  {
    name: 'an inline server function that calls itself by name',
    filename: 'app/retry.js',
    input: String.raw`export function Retry({ id }) {
  async function retry(attempt) {
    "use server";
    return attempt > 0 ? retry(attempt - 1) : id;
  }
  return retry;
}
`,
    server: String.raw`import { registerServerReference as $$rsc_registerServerReference, encryptBoundArgs as $$rsc_encryptBoundArgs, decryptBoundArgs as $$rsc_decryptBoundArgs } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference($$rsc_action_0, "app/retry.js", "$$rsc_action_0"); export function Retry({ id }) { var retry = $$rsc_action_0.bind(null, $$rsc_encryptBoundArgs("app/retry.js#$$rsc_action_0", [id]));
  



  return retry;
}

export async function $$rsc_action_0($$rsc_bound, attempt) {
    "use server"; const [id] = await $$rsc_decryptBoundArgs("app/retry.js#$$rsc_action_0", $$rsc_bound); const retry = $$rsc_action_0.bind(null, $$rsc_bound);
    return attempt > 0 ? retry(attempt - 1) : id;
  }`,
    serverReferences: [
      ["server","$$rsc_action_0","$$rsc_action_0","app/retry.js#$$rsc_action_0",2,2,true],
    ],
    client: UNCHANGED,
  },
  {
    name: 'an inline server function declaration used before it and sharing a name',
    filename: 'app/early.js',
    input: String.raw`export function Page(id, save) {
  const handlers = { save };
  async function save() {
    "use server";
    return id;
  }
  if (id) {
    async function save() { "use server"; return 1; }
    return save;
  }
  return handlers;
}
`,
    server: String.raw`import { registerServerReference as $$rsc_registerServerReference, encryptBoundArgs as $$rsc_encryptBoundArgs, decryptBoundArgs as $$rsc_decryptBoundArgs } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference($$rsc_action_0, "app/early.js", "$$rsc_action_0"); $$rsc_registerServerReference($$rsc_action_1, "app/early.js", "$$rsc_action_1"); export function Page(id, save) { var save = $$rsc_action_0.bind(null, $$rsc_encryptBoundArgs("app/early.js#$$rsc_action_0", [id]));
  const handlers = { save };
  



  if (id) { let save = $$rsc_action_1;
    
    return save;
  }
  return handlers;
}

export async function $$rsc_action_0($$rsc_bound) {
    "use server"; const [id] = await $$rsc_decryptBoundArgs("app/early.js#$$rsc_action_0", $$rsc_bound);
    return id;
  }
export async function $$rsc_action_1() { "use server"; return 1; }`,
    serverReferences: [
      ["server","$$rsc_action_0","$$rsc_action_0","app/early.js#$$rsc_action_0",3,2,true],
      ["server","$$rsc_action_1","$$rsc_action_1","app/early.js#$$rsc_action_1",8,4,true],
    ],
    client: UNCHANGED,
  },
  {
    name: 'inline server functions in a call chain inside another one',
    filename: 'app/chain.js',
    input: String.raw`export function Form(schema, v) {
  return async () => {
    "use server";
    return schema.refine(async () => { "use server"; return v; }).refine(async () => { "use server"; return 2; });
  };
}
`,
    server: String.raw`import { registerServerReference as $$rsc_registerServerReference, encryptBoundArgs as $$rsc_encryptBoundArgs, decryptBoundArgs as $$rsc_decryptBoundArgs } from "rsc-boundary/runtime/server"; $$rsc_registerServerReference($$rsc_action_0, "app/chain.js", "$$rsc_action_0"); $$rsc_registerServerReference($$rsc_action_1, "app/chain.js", "$$rsc_action_1"); $$rsc_registerServerReference($$rsc_action_2, "app/chain.js", "$$rsc_action_2"); export function Form(schema, v) {
  return $$rsc_action_0.bind(null, $$rsc_encryptBoundArgs("app/chain.js#$$rsc_action_0", [v, schema])


);
}

export async function $$rsc_action_0($$rsc_bound) {
    "use server"; const [v, schema] = await $$rsc_decryptBoundArgs("app/chain.js#$$rsc_action_0", $$rsc_bound);
    return schema.refine($$rsc_action_2.bind(null, $$rsc_encryptBoundArgs("app/chain.js#$$rsc_action_2", [v]))).refine($$rsc_action_1);
  }
export async function $$rsc_action_1() { "use server"; return 2; }
export async function $$rsc_action_2($$rsc_bound) { "use server"; const [v] = await $$rsc_decryptBoundArgs("app/chain.js#$$rsc_action_2", $$rsc_bound); return v; }`,
    serverReferences: [
      ["server","$$rsc_action_0","$$rsc_action_0","app/chain.js#$$rsc_action_0",2,9,true],
      ["server","$$rsc_action_2","$$rsc_action_2","app/chain.js#$$rsc_action_2",4,25,true],
      ["server","$$rsc_action_1","$$rsc_action_1","app/chain.js#$$rsc_action_1",4,73,true],
    ],
    client: UNCHANGED,
  },
  {
    name: 'escaped directives are no directives',
    filename: 'app/escaped.js',
    input: String.raw`'use\x20server';
export const limit = 10;
export function F(v) { return async () => { 'use\u0020server'; return v; }; }
`,
    server: UNCHANGED,
    client: UNCHANGED,
  },
  {
    name: '"use server": an export assigned after its declaration',
    filename: 'app/later.js',
    input: String.raw`"use server";
export let later;
later = async () => "ready";
`,
    server: String.raw`"use server"; import { registerServerReference as $$rsc_registerServerReference } from "rsc-boundary/runtime/server";
export let later;
later = async () => "ready";

$$rsc_registerServerReference(later, "app/later.js", "later");`,
    serverReferences: [
      ["server","later","later","app/later.js#later",2,11,false],
    ],
    client: String.raw`import { createServerReference as $$rsc_createServerReference, callServer as $$rsc_callServer } from "rsc-boundary/runtime/client";
export const later = $$rsc_createServerReference("app/later.js#later", $$rsc_callServer);
`,
    clientReferences: [
      ["server","later","later","app/later.js#later",2,11,false],
    ],
  },
];

function parses(code, filename) {
  const plugins = [];
  if (/\.[cm]?tsx?$/.test(filename)) plugins.push('typescript');
  if (/x$/.test(filename) || /\.[cm]?js$/.test(filename)) plugins.push('jsx');
  babel.parse(code, { sourceType: /\.cjs$/.test(filename) || code.startsWith('module.exports') ? 'script' : 'module', plugins });
}

for (const shape of SHAPES) {
  for (const environment of ['server', 'client']) {
    test(`${shape.name}: the ${environment} build`, () => {
      const result = transformSync(shape.input, { filename: shape.filename, environment });
      const expected = shape[environment] === UNCHANGED ? shape.input : shape[environment];
      assert.equal(result.code, expected);
      const references = result.references.map((r) => [r.kind, r.exportName, r.localName, r.id, r.line, r.column, r.inline]);
      assert.deepEqual(references, shape[`${environment}References`] || []);
      assert.deepEqual(result.diagnostics, []);
      assert.equal(result.map, null);
      parses(result.code, shape.filename);
    });
  }
}
