// Starts Debian's Chromium headless through playwright-core (which downloads nothing) and opens the
// built page, from file:// or from a small static server on loopback.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, readFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, extname, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export const siteDir = resolve(process.env.KMITAVKA_WEB_SITE ?? new URL('../../build/web', import.meta.url).pathname);
export const chromiumPath = process.env.KMITAVKA_CHROMIUM ?? '/usr/bin/chromium';

// The description of the windows that the page is built from (core/forms.cpp), as the build's
// make_page writes it: { applicationName, forms: [Form1, Form2], boxes: [...], closeBox,
// notices: [...] }. Without KMITAVKA_MAKE_PAGE, the dev build's.
const makePage = process.env.KMITAVKA_MAKE_PAGE ?? new URL('../../build/dev/tests/web/web_make_page', import.meta.url).pathname;
export const description = JSON.parse(execFileSync(makePage, ['--json'], { encoding: 'utf8' }));
export const form = (name) => description.forms.find((f) => f.name === name);
export const box = (name) => description.boxes.find((b) => b.name === name);
export const notice = (name) => description.notices.find((n) => n.name === name);

// A fresh profile for every browser, and no traffic of Chromium's own. `scale` is the screen's
// device pixel ratio; `javaScript: false` is a browser that runs no script.
export async function launchBrowser({ scale = 1, javaScript = true } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'kmitavka-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--font-render-hinting=none'],
    viewport: { width: 1024, height: 700 },
    deviceScaleFactor: scale,
    javaScriptEnabled: javaScript,
  });
  context.setDefaultTimeout(10000);
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.png': 'image/png' };

// A static server for a folder, on a free loopback port.
export async function serveFolder(folder) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = join(folder, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(folder) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, close: () => new Promise((done) => server.close(done)) };
}

export function siteFileUrl(file = 'index.html') {
  return pathToFileURL(join(siteDir, file)).href;
}

// Opens the page in a new tab and waits until the window is ready for input.
export async function openPage(context, url = siteFileUrl()) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  await page.goto(url);
  await page.waitForFunction(() => window.appReady === true);
  return { page, problems };
}

// The picture's pixels as the page shows them: { width, height, data } with 4 bytes (RGBA) a pixel.
export async function canvasPixels(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const canvas = document.getElementById('obrazek');
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, base64: btoa(s) };
  });
  return { width, height, data: Buffer.from(base64, 'base64') };
}

// The colour of a pixel as 0xRRGGBB.
export function pixelAt(picture, x, y) {
  const i = 4 * (y * picture.width + x);
  return (picture.data[i] << 16) | (picture.data[i + 1] << 8) | picture.data[i + 2];
}

// Where the page drew label cells since it opened: [{ x, y, width, height, text }].
export function textCells(page) {
  return page.evaluate(() => window.kmitavka.textCells);
}

// What the dialog on top says, or null when none is open.
export function openDialog(page) {
  return page.evaluate(() => {
    const d = document.querySelector('dialog[open]');
    if (!d) return null;
    const icon = d.querySelector('.icon');
    return {
      id: d.id,
      caption: d.querySelector('.caption').textContent,
      text: d.querySelector('.box-text')?.textContent ?? null,
      icon: icon && getComputedStyle(icon).display !== 'none' ? (icon.classList.contains('stop') ? 'stop' : 'question') : null,
      buttons: [...d.querySelectorAll('button')].map((b) => b.textContent),
    };
  });
}
