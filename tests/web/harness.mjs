// Starts Debian's Chromium headless through playwright-core (which downloads nothing) and opens the
// built page, from file:// or from a small static server on loopback.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import { after } from 'node:test';
import { mkdtempSync, rmSync, readFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, extname, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { pixels } from './png.mjs';

export const siteDir = resolve(process.env.KMITAVKA_WEB_SITE ?? new URL('../../build/web', import.meta.url).pathname);
export const chromiumPath = process.env.KMITAVKA_CHROMIUM ?? '/usr/bin/chromium';

// The description of the windows that the page is built from (core/forms.cpp), as the build's
// describe writes it: { applicationName, summary, look, forms: [Form1, Form2], boxes: [...],
// pictureFile, closeBox, notices: [...], tracing }. Without KMITAVKA_DESCRIBE, the dev build's.
const describer = process.env.KMITAVKA_DESCRIBE ?? new URL('../../build/dev/tests/web/web_describe', import.meta.url).pathname;
export const descriptionJson = execFileSync(describer, { encoding: 'utf8' });
export const description = JSON.parse(descriptionJson);
export const form = (name) => description.forms.find((f) => f.name === name);
export const box = (name) => description.boxes.find((b) => b.name === name);
export const notice = (name) => description.notices.find((n) => n.name === name);

// How long a page may take to become ready, and any other single step of a test.
const stepTimeout = 10000;

// The switches every Chromium starts with: no traffic of its own, a window of 1024 x 700, and
// the name kmitavka.test for this machine (a host that is not this one, for the tests that need
// a page served insecurely).
const switches = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--font-render-hinting=none', '--window-size=1024,700',
                  '--host-resolver-rules=MAP kmitavka.test 127.0.0.1'];

// Starting Chromium takes over a second of both cores, and a fresh profile has no compiled code
// of the page's script yet. So the tests of a process (a test file, or a group of them) start
// one Chromium with a profile of its own for each screen they need (a screen of a device pixel
// ratio of its own needs its own Chromium), and share it. Their pages are still apart: each test
// opens its own, and the pages that are served come from servers of their own ports, which are
// origins of their own.
const running = new Map();
after(async () => {
  for (const { context, profile } of await Promise.all(running.values())) {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// Pages on which a test opened a session of the developer tools' protocol: what it set there
// (an emulated screen, say) would outlast the document, so the tab is not used again.
const touched = new WeakSet();

function chromiumWith(extra) {
  const key = extra.join(' ');
  if (!running.has(key)) {
    running.set(key, (async () => {
      const profile = mkdtempSync(join(tmpdir(), 'kmitavka-chromium-'));
      const context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumPath,
        headless: true,
        args: [...switches, ...extra],
        viewport: extra.length ? null : { width: 1024, height: 700 },
      });
      context.setDefaultTimeout(stepTimeout);
      const session = context.newCDPSession.bind(context);
      context.newCDPSession = (page) => {
        touched.add(page);
        return session(page);
      };
      return { context, profile, session };
    })());
  }
  return running.get(key);
}

// A browser for a test: `scale` is the screen's device pixel ratio, which Chromium emulates (as
// its developer tools' device mode does), or, with `screen`, has as its own (as on a screen
// scaled to 125 %); the page sees 1024 x 700 CSS pixels (a few more on a screen of its own).
// `touch` gives it a touch screen; `javaScript: false` makes it run no script. What it emulates,
// it sets for each tab it opens, through a session of the developer tools' protocol that stays
// with the tab: emulationOf(page).
//
// A new tab costs about three times what loading the page into a tab costs. So a page closed by
// its test is kept, its listeners removed, and the next openPage() of the same browser loads the
// page into it again, as a fresh document with fresh history and no pointer over it. A tab whose
// viewport a test changed, or that a test reached through the protocol, is closed instead.
// close() closes every tab of the browser.
const browsers = new Map();
export async function launchBrowser({ scale = 1, screen = false, touch = false, javaScript = true } = {}) {
  const key = JSON.stringify({ scale, screen, touch, javaScript });
  if (!browsers.has(key)) browsers.set(key, makeBrowser({ scale, screen, touch, javaScript }));
  return browsers.get(key);
}

async function makeBrowser({ scale, screen, touch, javaScript }) {
  const { context, session } = await chromiumWith(screen ? [`--force-device-scale-factor=${scale}`] : []);
  const viewport = screen ? null : { width: 1024, height: 700 };
  const pages = new Set();
  const kept = [];
  const newPage = async () => {
    const page = await context.newPage();
    pages.add(page);
    const own = await session(page);
    if (!screen && scale !== 1) {
      await own.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 700, deviceScaleFactor: scale, mobile: false });
      emulations.set(page, own);
    }
    if (touch) await own.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    if (!javaScript) await own.send('Emulation.setScriptExecutionDisabled', { value: true });
    const close = page.close.bind(page);
    closers.set(page, close);
    page.close = async (options) => {
      const same = JSON.stringify(page.viewportSize()) === JSON.stringify(viewport);
      if (page.isClosed() || options?.runBeforeUnload || touched.has(page) || !same) {
        pages.delete(page);
        await close(options);
        return;
      }
      await page.removeAllListeners();
      await page.emulateMedia({ media: null });
      // The pointer leaves the page, as if it had never been over it: the next document would
      // otherwise show the hover where it was.
      await page.mouse.move(-1, -1);
      kept.push(page);
    };
    // Loads `url` into the tab as a fresh document with no history before it: the page the tab
    // had may ask before it is left.
    page.loadAfresh = async (url) => {
      const leave = (dialog) => dialog.accept();
      page.on('dialog', leave);
      await page.goto(url);
      page.off('dialog', leave);
      await own.send('Page.resetNavigationHistory');
    };
    return page;
  };
  const reusedPage = () => {
    const page = kept.pop();
    return page && !page.isClosed() ? page : null;
  };
  const close = async () => {
    kept.length = 0;
    for (const page of pages) await closers.get(page)();
    pages.clear();
  };
  return { context, newPage, reusedPage, close };
}

const closers = new WeakMap();
const emulations = new WeakMap();
// The session that set the emulated screen of the page's browser (only it sees that screen in a
// screenshot), or undefined.
export const emulationOf = (page) => emulations.get(page);

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
                '.webmanifest': 'application/manifest+json' };

// A static server for a folder, on a free loopback port. Every answer closes its connection, and
// `close()` destroys whatever sockets are still open: Chromium keeps connections alive and opens
// spare ones ahead of need, and a plain server.close() waits for them to time out (minutes for a
// spare socket that never sends a request). After `hang()` it takes every request and answers
// none, as a server that has stopped working; `requests` counts the requests it took.
export async function serveFolder(folder) {
  let hanging = false;
  let requests = 0;
  const server = createServer((request, response) => {
    ++requests;
    if (hanging) return;
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = join(folder, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(folder) || !existsSync(file)) {
      response.writeHead(404, { Connection: 'close' }).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                              Connection: 'close' });
    response.end(readFileSync(file));
  });
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.once('close', () => sockets.delete(socket));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  const close = () => new Promise((done) => {
    server.close(done);
    for (const socket of sockets) socket.destroy();
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    close,
    hang: () => { hanging = true; },
    get requests() { return requests; },
  };
}

export function siteFileUrl(file = 'index.html') {
  return pathToFileURL(join(siteDir, file)).href;
}

// Opens the page in a tab of a browser (launchBrowser's) and waits until the window is ready for
// input.
export async function openPage(browser, url = siteFileUrl()) {
  const page = browser.reusedPage() ?? await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  await page.loadAfresh(url);
  // Checked frame by frame in the page itself: cheaper than waitForFunction, which first puts
  // Playwright's selector engine into the page.
  await page.evaluate((ms) => new Promise((ready, fail) => {
    const deadline = performance.now() + ms;
    const check = () => {
      if (window.kmitavka?.ready === true) ready();
      else if (performance.now() > deadline) fail(new Error(`the page was not ready after ${ms} ms`));
      else requestAnimationFrame(check);
    };
    check();
  }), stepTimeout);
  return { page, problems };
}

// What the screen shows of the page, or of `clip` ({ x, y, width, height } in CSS pixels), in
// device pixels, as { width, height, data }.
export async function screenshot(page, clip) {
  const session = emulationOf(page);
  if (!session) return pixels(await page.screenshot({ scale: 'device', type: 'png', ...(clip ? { clip } : {}) }));
  const { data } = await session.send('Page.captureScreenshot', { format: 'png', ...(clip ? { clip: { ...clip, scale: 1 } } : {}) });
  return pixels(Buffer.from(data, 'base64'));
}

// The picture's pixels as the page shows them: { width, height, data } with 4 bytes (RGBA) a pixel.
// The canvas comes over as a PNG (lossless, and a fraction of the raw pixels' size).
export async function canvasPixels(page) {
  const url = await page.evaluate(() => document.getElementById('obrazek').toDataURL('image/png'));
  return pixels(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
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

// The region of `picture` of the given size at (x, y), as { width, height, data }.
export function cropped(picture, x, y, width, height) {
  const data = Buffer.alloc(width * height * 4);
  for (let row = 0; row < height; ++row) {
    picture.data.copy(data, row * width * 4, ((y + row) * picture.width + x) * 4, ((y + row) * picture.width + x + width) * 4);
  }
  return { width, height, data };
}

// The colours of a picture, as sorted 0xRRGGBB values.
export function colours(picture) {
  const set = new Set();
  for (let i = 0; i < picture.data.length; i += 4) {
    set.add((picture.data[i] << 16) | (picture.data[i + 1] << 8) | picture.data[i + 2]);
  }
  return [...set].sort((x, y) => x - y);
}

// The desktop's raster for one "Kreslení" on a fresh window, without the labels' glyphs (their
// cells stay as the drawing left them), as { width, height, data } (RGBA): web_reference_raster's
// binary PPM.
export function reference(width, height, dpi, a, T, fi, tmax) {
  const program = process.env.KMITAVKA_REFERENCE_RASTER;
  assert.ok(program, 'KMITAVKA_REFERENCE_RASTER names the reference program');
  const ppm = execFileSync(program, [width, height, dpi, a, T, fi, tmax].map(String), { maxBuffer: 64 << 20 });
  const header = ppm.subarray(0, 32).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  assert.ok(header, 'a binary PPM');
  const [w, h] = [Number(header[1]), Number(header[2])];
  const rgb = ppm.subarray(header[0].length);
  const data = Buffer.alloc(w * h * 4);
  for (let i = 0; i < w * h; ++i) {
    data[4 * i] = rgb[3 * i];
    data[4 * i + 1] = rgb[3 * i + 1];
    data[4 * i + 2] = rgb[3 * i + 2];
    data[4 * i + 3] = 255;
  }
  return { width: w, height: h, data };
}

// The desktop's trace (web_reference_trace; without KMITAVKA_REFERENCE_TRACE, the dev build's):
// "Kreslení" with each of `drawings` ('a,T,fi,tmax', or 'newT' for "Nové zadání T") on a picture
// of width x height pixels at dpi, the trace mode at the start of the last graph (or at a click,
// when the first key is '@x,y'), then `keys` as Qt names them. Returns { points: [{ text,
// column, row, outcome }] for the start and after each key, tone, graph }, the last point's tone
// and its graph's sound as Int16Arrays (left, right, ...).
const tracer = process.env.KMITAVKA_REFERENCE_TRACE ?? new URL('../../build/dev/tests/web/web_reference_trace', import.meta.url).pathname;
export function referenceTrace(width, height, dpi, drawings, keys = []) {
  const out = JSON.parse(execFileSync(tracer, [width, height, dpi, ...drawings, '--', ...keys].map(String),
                                      { encoding: 'utf8', maxBuffer: 64 << 20 }));
  const samples = (base64) => {
    const bytes = new Uint8Array(Buffer.from(base64 ?? '', 'base64')); // its own, aligned store
    return new Int16Array(bytes.buffer);
  };
  return { points: out.points, tone: samples(out.tone), graph: samples(out.graph) };
}

// Compares two pictures of the same size outside the given cells: the number of differing pixels
// and the first few.
export function differencesOutside(picture, expected, cells) {
  assert.deepEqual([picture.width, picture.height], [expected.width, expected.height]);
  const inCell = new Uint8Array(picture.width * picture.height);
  for (const c of cells) {
    for (let y = Math.max(0, c.y); y < Math.min(picture.height, c.y + c.height); ++y) {
      for (let x = Math.max(0, c.x); x < Math.min(picture.width, c.x + c.width); ++x) inCell[y * picture.width + x] = 1;
    }
  }
  const out = [];
  let count = 0;
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 0; x < picture.width; ++x) {
      if (inCell[y * picture.width + x]) continue;
      const p = pixelAt(picture, x, y);
      const e = pixelAt(expected, x, y);
      if (p !== e) {
        ++count;
        if (out.length < 5) out.push(`(${x}, ${y}) ${p.toString(16)} instead of ${e.toString(16)}`);
      }
    }
  }
  return { count, first: out };
}
