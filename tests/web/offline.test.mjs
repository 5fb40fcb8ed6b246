// The page as an installable application that works offline: from a web server it links its web
// app manifest and registers its service worker, which keeps the page's files; offline, the page
// reloads and draws; a new build replaces the kept files. From file:// nothing of it happens. The
// icon is inside the page either way.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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

test('visited once over http, the page reloads offline and draws', async () => {
  const { server, close } = await servedCopy();
  const offline = await launchBrowser();
  try {
    const { page, problems } = await openWithWorker(offline, server.url);
    assert.equal((await cacheNames(page)).length, 1);
    // The server stops taking connections, and the browser goes offline.
    server.close();
    await offline.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.kmitavka?.ready === true);
    assert.equal(await page.title(), 'Kmitavka');
    await drawStartValues(page);
    assert.deepEqual(problems, []);
  } finally {
    await offline.context.setOffline(false);
    await offline.close();
    await close();
  }
});

test('a new build published: the worker keeps its files instead of the old ones', async () => {
  const { folder, server, close } = await servedCopy();
  const updating = await launchBrowser();
  const scratch = mkdtempSync(join(tmpdir(), 'kmitavka-build-'));
  try {
    const { page, problems } = await openWithWorker(updating, server.url);
    const [oldCache] = await cacheNames(page);

    // The new build: a changed page, and its worker written again by the build's step.
    const page2 = join(folder, 'index.html');
    writeFileSync(page2, readFileSync(page2, 'utf8').replace('<title>Kmitavka</title>', '<title>Kmitavka 2</title>'));
    writeFileSync(join(scratch, 'description.json'), descriptionJson);
    execFileSync('python3', [join(root, 'web/make_offline.py'), folder, join(scratch, 'description.json'),
                             join(root, 'packaging/cz.kmitavka.Kmitavka.desktop'), join(root, 'web/service_worker.js')]);
    // The next visit finds the new worker, which takes over and drops the old files.
    await page.reload();
    let names = [oldCache];
    for (let i = 0; i < 100 && (names.length !== 1 || names[0] === oldCache); ++i) {
      await page.waitForTimeout(100);
      names = await cacheNames(page);
    }
    assert.equal(names.length, 1);
    assert.notEqual(names[0], oldCache);
    await page.waitForFunction((script) => navigator.serviceWorker.controller?.scriptURL === script, `${server.url}sw.js`);

    await updating.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.kmitavka?.ready === true);
    assert.equal(await page.title(), 'Kmitavka 2');
    assert.deepEqual(problems, []);
  } finally {
    await updating.context.setOffline(false);
    await updating.close();
    await close();
    rmSync(scratch, { recursive: true, force: true });
  }
});
