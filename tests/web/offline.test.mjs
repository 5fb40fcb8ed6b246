// The page as an installable application that works offline: from a web server it links its web
// app manifest and registers its service worker. The worker takes the page's files from the server
// whenever it answers and keeps them: a change on the server shows at the next load, a damaged or
// missing kept file is kept anew; offline, or with a server that does not answer, the page reloads
// from the kept files and draws, but never from a kept file that is not whole. A new build replaces
// the kept files. From file:// nothing of it happens. The icon is inside the page either way.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, openPage, serveFolder, siteDir, siteFileUrl, canvasPixels, textCells, reference,
         differencesOutside, openDialog, description, descriptionJson } from './harness.mjs';

const root = new URL('../..', import.meta.url).pathname;

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

// A copy of the site that a test may change, served.
async function servedCopy() {
  const folder = mkdtempSync(join(tmpdir(), 'kmitavka-site-'));
  cpSync(siteDir, folder, { recursive: true });
  const server = await serveFolder(folder);
  return { folder, server, close: async () => { await server.close(); rmSync(folder, { recursive: true, force: true }); } };
}

// The files that the worker keeps, with the SHA-256 of each as the build wrote it, from sw.js.
const buildHashes = (folder) => JSON.parse(/const kept = (\{[^;]*\});/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1]);
const keptFileNames = (folder) => Object.keys(buildHashes(folder));

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const fileHashes = (folder, names) => Object.fromEntries(names.map((name) => [name, sha256(readFileSync(join(folder, name)))]));

// What the page's origin keeps in its caches: the SHA-256 of each kept file's bytes, by file name.
const keptHashes = (page) => page.evaluate(async () => {
  const hex = async (bytes) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
                                          (byte) => byte.toString(16).padStart(2, '0')).join('');
  const hashes = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      hashes[new URL(request.url).pathname.split('/').pop()] = await hex(await (await cache.match(request)).arrayBuffer());
    }
  }
  return hashes;
});

const sameHashes = (x, y) => JSON.stringify(Object.entries(x).sort()) === JSON.stringify(Object.entries(y).sort());

// What is kept once it is what `expected` says, or after a few seconds what there is: the worker
// serves an answer as it comes and keeps it meanwhile.
async function keptOnceAs(page, expected) {
  let hashes = await keptHashes(page);
  for (let i = 0; i < 50 && !sameHashes(hashes, expected); ++i) {
    await page.waitForTimeout(100);
    hashes = await keptHashes(page);
  }
  return hashes;
}

// Puts other bytes in place of a kept file, as anything else with the page's origin could.
const damageKept = (page, file, text) => page.evaluate(async ([name, bytes]) => {
  const [cacheName] = await caches.keys();
  await (await caches.open(cacheName)).put(name, new Response(bytes));
}, [file, text]);

const deleteKept = (page, file) => page.evaluate(async (name) => {
  const [cacheName] = await caches.keys();
  return (await caches.open(cacheName)).delete(name);
}, file);

const ready = (page) => page.waitForFunction(() => window.kmitavka?.ready === true);

// The page once its worker is active and in charge of it.
async function openWithWorker(within, url) {
  const opened = await openPage(within, url);
  await opened.page.evaluate(() => navigator.serviceWorker.ready);
  await opened.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return opened;
}

// "Kreslení" with the start values from the keyboard; the picture against the desktop's raster.
async function drawStartValues(page) {
  for (let i = 0; i < 10 && (await page.evaluate(() => document.activeElement.id)) !== 'Button1'; ++i) {
    await page.keyboard.press('Tab');
  }
  await page.keyboard.press('Enter');
  assert.equal(await openDialog(page), null);
  const picture = await canvasPixels(page);
  const diff = differencesOutside(picture, reference(625, 433, 96, '2.5', '3', '1', '5'), await textCells(page));
  assert.equal(diff.count, 0, diff.first.join('; '));
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

test('from file:// the page loads itself and its script only: no manifest, no worker, no error', async () => {
  const { page, problems } = await openPage(browser, siteFileUrl());
  const loaded = [];
  page.on('request', (request) => loaded.push(request.url()));
  // Past the moment a page served over http registers its worker.
  await page.waitForFunction(() => window.kmitavka.warmedUp === true);
  await page.waitForTimeout(300);
  assert.deepEqual(loaded, []);
  assert.equal(await page.$('link[rel="manifest"]'), null);
  // The icon is inside the page: the package's SVG, which the browser can show.
  const icon = await page.evaluate(async () => {
    const href = document.querySelector('link[rel="icon"]').href;
    const image = new Image();
    image.src = href;
    await image.decode();
    return { scheme: href.slice(0, href.indexOf(',') + 1), size: [image.naturalWidth, image.naturalHeight] };
  });
  assert.deepEqual(icon, { scheme: 'data:image/svg+xml,', size: [128, 128] });
  assert.deepEqual(problems, []);
  await page.close();
});

test('over http the page is installable: its manifest names it in Czech, with its icons and the window\'s colour', async () => {
  const { server, close } = await servedCopy();
  try {
    const { page, problems } = await openPage(browser, server.url);
    const href = await page.waitForFunction(() => document.querySelector('link[rel="manifest"]')?.href);
    const manifestUrl = await href.jsonValue();
    const manifest = await (await fetch(manifestUrl)).json();
    const desktopEntry = readFileSync(join(root, 'packaging/cz.kmitavka.Kmitavka.desktop'), 'utf8');
    assert.equal(manifest.name, 'Kmitavka');
    assert.equal(manifest.description, /^Comment=(.*)$/m.exec(desktopEntry)[1]);
    assert.equal(manifest.lang, 'cs');
    assert.equal(manifest.display, 'standalone');
    assert.equal(new URL(manifest.start_url, manifestUrl).href, server.url);
    // The window's colour, the face of the windows in their description.
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.equal(background, 'rgb(239, 239, 239)');
    assert.equal(description.look.window, '#efefef');
    assert.equal(manifest.theme_color, description.look.window);
    assert.equal(manifest.background_color, description.look.window);
    assert.equal(await page.$eval('meta[name="theme-color"]', (m) => m.content), manifest.theme_color);
    // The page's one-line description, the software centres' Czech summary.
    const metainfo = readFileSync(join(root, 'packaging/cz.kmitavka.Kmitavka.metainfo.xml.in'), 'utf8');
    assert.equal(await page.$eval('meta[name="description"]', (m) => m.content), description.summary);
    assert.equal(/<summary xml:lang="cs">([^<]*)<\/summary>/.exec(metainfo)[1], description.summary);
    // Each icon is what it says.
    const icons = [];
    for (const icon of manifest.icons) {
      const data = Buffer.from(await (await fetch(new URL(icon.src, manifestUrl))).arrayBuffer());
      const size = icon.type === 'image/png' ? `${data.readUInt32BE(16)}x${data.readUInt32BE(20)}` : /<svg/.test(data) && 'any';
      icons.push([icon.type, icon.sizes, size]);
    }
    assert.deepEqual(icons, [['image/png', '192x192', '192x192'], ['image/png', '512x512', '512x512'],
                             ['image/svg+xml', 'any', 'any']]);
    // The browser finds nothing that keeps it from installing the page, once the worker is there.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.context().newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    await cdp.detach();
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await close();
  }
});

test('visited once over http, the page reloads offline and draws; its manifest and icons are kept', async () => {
  const { folder, server, close } = await servedCopy();
  const offline = await launchBrowser();
  try {
    const { page, problems } = await openWithWorker(offline, server.url);
    assert.equal((await cacheNames(page)).length, 1);
    const files = keptFileNames(folder);
    assert.deepEqual(files.sort(), ['index.html', 'kmitavka-192.png', 'kmitavka-512.png', 'kmitavka.js', 'kmitavka.svg',
                                    'manifest.webmanifest']);
    assert.deepEqual(await keptHashes(page), fileHashes(folder, files));
    // The server stops taking connections, and the browser goes offline.
    server.close();
    await offline.context.setOffline(true);
    await page.reload();
    await ready(page);
    assert.equal(await page.title(), 'Kmitavka');
    await drawStartValues(page);
    // The manifest and every icon it names come, whole, as the browser asks for them.
    const fetched = await page.evaluate(async () => {
      const hex = async (bytes) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
                                              (byte) => byte.toString(16).padStart(2, '0')).join('');
      const manifest = await fetch(document.querySelector('link[rel="manifest"]').href);
      const { icons } = await manifest.clone().json();
      const hashes = { 'manifest.webmanifest': await hex(await manifest.arrayBuffer()) };
      for (const icon of icons) {
        const answer = await fetch(icon.src);
        hashes[icon.src] = answer.status === 200 ? await hex(await answer.arrayBuffer()) : answer.status;
      }
      return hashes;
    });
    assert.deepEqual(fetched, fileHashes(folder, ['manifest.webmanifest', 'kmitavka-192.png', 'kmitavka-512.png', 'kmitavka.svg']));
    const cdp = await page.context().newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    await cdp.detach();
    assert.deepEqual(problems, []);
  } finally {
    await offline.context.setOffline(false);
    await offline.close();
    await close();
  }
});

test('a new build published: the first reload shows it, and the new worker keeps its files instead of the old ones', async () => {
  const { folder, server, close } = await servedCopy();
  const updating = await launchBrowser();
  const scratch = mkdtempSync(join(tmpdir(), 'kmitavka-build-'));
  try {
    const { page, problems } = await openWithWorker(updating, server.url);
    const oldWorker = readFileSync(join(folder, 'sw.js'), 'utf8');

    // The new build: a changed page, and its worker written again by the build's step.
    const page2 = join(folder, 'index.html');
    writeFileSync(page2, readFileSync(page2, 'utf8').replace('<title>Kmitavka</title>', '<title>Kmitavka 2</title>'));
    writeFileSync(join(scratch, 'description.json'), descriptionJson);
    execFileSync('python3', [join(root, 'web/make_offline.py'), folder, join(scratch, 'description.json'),
                             join(root, 'packaging/cz.kmitavka.Kmitavka.desktop'), join(root, 'web/service_worker.js')]);
    assert.notEqual(readFileSync(join(folder, 'sw.js'), 'utf8'), oldWorker);
    await page.reload();
    await ready(page);
    assert.equal(await page.title(), 'Kmitavka 2');
    // The new worker takes over; what is kept is the new build's, in one cache.
    const expected = fileHashes(folder, keptFileNames(folder));
    const settled = () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !registration.installing && !registration.waiting && registration.active?.state === 'activated';
    });
    for (let i = 0; i < 100 && !(await settled() && sameHashes(await keptHashes(page), expected)); ++i) {
      await page.waitForTimeout(100);
    }
    assert.equal((await cacheNames(page)).length, 1);
    assert.deepEqual(await keptHashes(page), expected);

    await updating.context.setOffline(true);
    await page.reload();
    await ready(page);
    assert.equal(await page.title(), 'Kmitavka 2');
    assert.deepEqual(problems, []);
  } finally {
    await updating.context.setOffline(false);
    await updating.close();
    await close();
    rmSync(scratch, { recursive: true, force: true });
  }
});

test('a page edited on the server, its worker unchanged: the first reload shows it, and offline too', async () => {
  const { folder, server, close } = await servedCopy();
  const editing = await launchBrowser();
  try {
    const { page, problems } = await openWithWorker(editing, server.url);
    const indexFile = join(folder, 'index.html');
    writeFileSync(indexFile, readFileSync(indexFile, 'utf8').replace('<title>Kmitavka</title>', '<title>Kmitavka ve třídě</title>'));
    await page.reload();
    await ready(page);
    assert.equal(await page.title(), 'Kmitavka ve třídě');
    // Kept as the server gave it, although the build's hash is another.
    const edited = fileHashes(folder, keptFileNames(folder));
    assert.notEqual(edited['index.html'], buildHashes(folder)['index.html']);
    assert.deepEqual(await keptOnceAs(page, edited), edited);

    server.close();
    await editing.context.setOffline(true);
    await page.reload();
    await ready(page);
    assert.equal(await page.title(), 'Kmitavka ve třídě');
    await drawStartValues(page);
    assert.deepEqual(problems, []);
  } finally {
    await editing.context.setOffline(false);
    await editing.close();
    await close();
  }
});

test('a damaged kept file, or one gone, is kept anew from the server at the next load', async () => {
  const { folder, server, close } = await servedCopy();
  const repairing = await launchBrowser();
  try {
    const { page, problems } = await openWithWorker(repairing, server.url);
    const expected = fileHashes(folder, keptFileNames(folder));
    for (const [what, harm] of [['damaged', () => damageKept(page, 'kmitavka.js', 'x(')],
                                ['gone', () => deleteKept(page, 'kmitavka.js')],
                                ['page damaged', () => damageKept(page, 'index.html', '<title>Poškozená</title>')]]) {
      await harm();
      assert.notDeepEqual(await keptHashes(page), expected, what);
      await page.reload();
      await ready(page);
      assert.equal(await page.title(), 'Kmitavka', what);
      assert.deepEqual(await keptOnceAs(page, expected), expected, what);
    }
    // And whole offline.
    server.close();
    await repairing.context.setOffline(true);
    await page.reload();
    await ready(page);
    await drawStartValues(page);
    assert.deepEqual(problems, []);
  } finally {
    await repairing.context.setOffline(false);
    await repairing.close();
    await close();
  }
});

test('offline, a kept file that is not whole is never served: the page says it could not be loaded, or the browser fails the page', async () => {
  const { server, close } = await servedCopy();
  const damaged = await launchBrowser();
  try {
    const { page } = await openWithWorker(damaged, server.url);
    // A script that would run, were it served.
    await damageKept(page, 'kmitavka.js', 'window.damagedScriptRan = true;');
    server.close();
    await damaged.context.setOffline(true);
    await page.reload();
    await page.waitForSelector('#loadFailed:not([hidden])');
    const notice = description.notices.find((n) => n.name === 'loadFailed');
    assert.equal(await page.textContent('#loadFailed p'), notice.text);
    assert.equal(await page.textContent('#loadFailed button'), notice.button);
    assert.deepEqual(await page.evaluate(() => [window.damagedScriptRan, window.kmitavka, document.title]),
                     [undefined, undefined, 'Kmitavka']);
    assert.ok(!(await page.isVisible('#Form1')));

    // The page itself not whole: no page at all, as without the worker.
    await damageKept(page, 'index.html', '<title>Poškozená</title>');
    await assert.rejects(page.reload(), /net::ERR_FAILED/);
    await page.waitForURL(/^chrome-error:/);
    assert.equal(await page.evaluate(() => document.getElementById('Form1')), null);
    assert.notEqual(await page.title(), 'Poškozená');
  } finally {
    await damaged.context.setOffline(false);
    await damaged.close();
    await close();
  }
});

test('a page whose script did not come whole says so in place of the window', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'kmitavka-site-'));
  try {
    cpSync(siteDir, folder, { recursive: true });
    // Cut off halfway, as by a copy that stopped.
    const script = readFileSync(join(folder, 'kmitavka.js'));
    writeFileSync(join(folder, 'kmitavka.js'), script.subarray(0, script.length >> 1));
    const page = await browser.newPage();
    await page.goto(pathToFileURL(join(folder, 'index.html')).href);
    await page.waitForSelector('#loadFailed:not([hidden])');
    assert.equal(await page.textContent('#loadFailed p'), description.notices.find((n) => n.name === 'loadFailed').text);
    assert.ok(!(await page.isVisible('#Form1')));
    assert.equal(await page.evaluate(() => window.kmitavka), undefined);
    await page.close();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a server that takes the requests and answers none: the page comes from the kept files after the wait', async () => {
  const { server, close } = await servedCopy();
  const waiting = await launchBrowser();
  try {
    const { page, problems } = await openWithWorker(waiting, server.url);
    server.hang();
    const asked = server.requests;
    await page.reload();
    await ready(page);
    assert.equal(await page.title(), 'Kmitavka');
    await drawStartValues(page);
    // The worker asked the server first.
    assert.ok(server.requests > asked, `${server.requests - asked} requests`);
    assert.deepEqual(problems, []);
  } finally {
    await waiting.close();
    await close();
  }
});
