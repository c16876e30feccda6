'use strict';
// The example app as a person sees it: each bundler's build served on a
// loopback port and driven in headless Chromium. Screenshots of the final
// pages land in build/browser/.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { findChromium, launchChromium } = require('./chromium.js');

const root = path.resolve(__dirname, '../..');
const screenshots = path.join(root, 'build', 'browser');
const bundlers = ['vite', 'webpack', 'rspack', 'esbuild'];

const chromiumPath = findChromium();
const skipReason = chromiumPath
  ? false
  : 'no Chromium on PATH (Debian: apt-get install chromium), or set CHROMIUM_PATH';
if (skipReason && process.env.RSC_REQUIRE_BROWSER === '1') {
  throw new Error(`The browser test needs Chromium: ${skipReason}`);
}

// Every console error, page error and failed or refused request of a page.
// With JavaScript off, Chromium blocks the page's module scripts itself and
// reports them as failed with 'csp'; that is the setting at work, not a fault.
function watchForProblems(page, origin, { javaScriptEnabled = true } = {}) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => {
    const reason = request.failure()?.errorText;
    if (!javaScriptEnabled && request.resourceType() === 'script' && reason === 'csp') return;
    problems.push(`failed: ${request.url()} ${reason}`);
  });
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(origin) && !url.startsWith('data:')) problems.push(`outside request: ${url}`);
  });
  return problems;
}

async function hydrated(page) {
  await page.waitForFunction(() => document.documentElement.dataset.hydrated === 'true', null, { timeout: 15000 });
}

// A full navigation replaces the document, and with it this marker.
async function markDocument(page) {
  await page.evaluate(() => {
    window.__sameDocument = true;
  });
}
async function stillSameDocument(page) {
  return page.evaluate(() => window.__sameDocument === true);
}

async function noteTexts(page) {
  return page.getByTestId('note-list').locator('li').allInnerTexts();
}

for (const bundler of bundlers) {
  test(`example app built with ${bundler}, in Chromium`, { skip: skipReason, timeout: 180000 }, async (t) => {
    const { buildExample } = require(path.join(root, 'examples/build.js'));
    const { startServer } = require(path.join(root, 'examples/server.js'));
    // Its own output folder: the plugin tests build the same app at the same time.
    const dist = await buildExample({ bundler, outDir: path.join(screenshots, `dist-${bundler}`) });
    const server = await startServer({ dist, port: 0, host: '127.0.0.1' });
    const origin = `http://127.0.0.1:${server.address().port}`;
    const browser = await launchChromium(chromiumPath);
    t.after(async () => {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    });

    const page = await (await browser.newContext()).newPage();
    const problems = watchForProblems(page, origin);
    await page.goto(`${origin}/`);
    await hydrated(page);
    await markDocument(page);

    await t.test('the counter changes without a reload', async () => {
      const before = Number(await page.getByTestId('counter-value').innerText());
      await page.getByTestId('counter-button').click();
      await page.getByTestId('counter-value').filter({ hasText: String(before + 1) }).waitFor();
      assert.equal(await stillSameDocument(page), true);
    });

    const firstNote = `from JavaScript ${bundler}`;
    await t.test('the form posts through the action and the page updates in place', async () => {
      await page.getByTestId('note-input').fill(firstNote);
      await page.getByTestId('note-form').locator('button[type="submit"], button:not([type])').first().click();
      await page.getByTestId('note-list').getByText(firstNote).waitFor();
      assert.equal(await stillSameDocument(page), true);
    });

    await t.test('the action called from client code shows its result', async () => {
      await page.getByTestId('action-button').click();
      await page.getByTestId('action-result').filter({ hasText: /^Likes: \d+$/ }).waitFor();
    });

    await t.test('the inline action shows a result made with its captured value', async () => {
      await page.getByTestId('inline-button').click();
      // The greeting names the entry count the page captured when it rendered.
      await page.getByTestId('inline-result').filter({ hasText: /^Hello visitor, from a page rendered with \d+ entries$/ }).waitFor();
    });

    await t.test('an action that throws shows its error as React reports it', async () => {
      await page.getByTestId('throw-button').click();
      // Development builds carry the message; production builds only React's
      // notice and the digest the server logged the error under.
      await page
        .getByTestId('throw-error')
        .filter({ hasText: /Likes are closed for maintenance|digest \S+/ })
        .waitFor();
    });

    fs.mkdirSync(screenshots, { recursive: true });
    await page.screenshot({ path: path.join(screenshots, `${bundler}.png`), fullPage: true });
    assert.deepEqual(problems, []);

    await t.test('the form works with JavaScript disabled', async () => {
      const context = await browser.newContext({ javaScriptEnabled: false });
      const plain = await context.newPage();
      const plainProblems = watchForProblems(plain, origin, { javaScriptEnabled: false });
      await plain.goto(`${origin}/`);
      const secondNote = `without JavaScript ${bundler}`;
      await plain.getByTestId('note-input').fill(secondNote);
      await Promise.all([
        plain.waitForNavigation(),
        plain.getByTestId('note-form').locator('button[type="submit"], button:not([type])').first().click(),
      ]);
      const notes = await noteTexts(plain);
      assert.ok(notes.some((text) => text.includes(secondNote)), `notes after the post: ${notes.join(' | ')}`);
      assert.ok(notes.some((text) => text.includes(firstNote)));
      await plain.screenshot({ path: path.join(screenshots, `${bundler}-no-javascript.png`), fullPage: true });
      await context.close();
      assert.deepEqual(plainProblems, []);
    });
  });
}
