// The picture at fractional device pixel ratios (Windows at 125 %, 150 %, 175 %; a browser zoom):
// the raster has the size of the canvas's box in device pixels, and the screen shows it pixel for
// pixel, so the start values show black and white only. Both on a screen of that ratio and where
// the browser emulates one (its developer tools' device mode). A later change of the ratio shows
// the picture drawn so far again, unscaled, as the desktop program does; saving it saves the
// raster.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { launchBrowser, openPage, canvasPixels, textCells, reference, differencesOutside, colours,
         cropped, pixelAt, screenshot } from './harness.mjs';
import { pixels } from './png.mjs';

const browsers = [];
after(async () => { for (const b of browsers) await b.close(); });

const White = 0xffffff;
const WindowColour = 0xefefef;

// Presses a button from the keyboard: Tab to it, Enter.
async function press(page, id) {
  for (let i = 0; i < 10 && (await page.evaluate(() => document.activeElement.id)) !== id; ++i) {
    await page.keyboard.press('Tab');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), id);
  await page.keyboard.press('Enter');
}

// "Kreslení", and no box.
async function draw(page) {
  await press(page, 'Button1');
  assert.equal(await page.evaluate(() => document.querySelector('dialog[open]')), null);
}

// The whole page as the screen shows it, in device pixels. After setRatio, only the session
// that set the ratio sees it.
async function screen(page, ratioSession = null) {
  if (!ratioSession) return screenshot(page);
  const { data } = await ratioSession.send('Page.captureScreenshot', { format: 'png' });
  return pixels(Buffer.from(data, 'base64'));
}

// Where on the screen `picture` shows unchanged, searched a device pixel around (x, y); null if
// nowhere.
function findOnScreen(shot, picture, x, y) {
  for (const dy of [0, -1, 1]) {
    for (const dx of [0, -1, 1]) {
      if (x + dx < 0 || y + dy < 0 || x + dx + picture.width > shot.width ||
          y + dy + picture.height > shot.height) continue;
      const region = cropped(shot, x + dx, y + dy, picture.width, picture.height);
      if (differencesOutside(region, picture, []).count === 0) return { x: x + dx, y: y + dy };
    }
  }
  return null;
}

// The canvas's place in device pixels as its box's corner gives it, and its box in device pixels
// as the browser reports it (null where it does not).
const canvasPlace = (page) => page.evaluate(() => new Promise((done) => {
  const canvas = document.getElementById('obrazek');
  const box = canvas.getBoundingClientRect();
  new ResizeObserver(([entry], observer) => {
    observer.disconnect();
    const size = entry.devicePixelContentBoxSize?.[0];
    done({ x: Math.round(box.left * devicePixelRatio), y: Math.round(box.top * devicePixelRatio),
           device: size ? [size.inlineSize, size.blockSize] : null });
  }).observe(canvas, { box: 'device-pixel-content-box' });
}));

const cases = [];
for (const scale of [1.25, 1.5, 1.75]) {
  for (const screenScale of [true, false]) cases.push({ scale, screenScale });
}

for (const { scale, screenScale } of cases) {
  test(`ratio ${scale}, ${screenScale ? 'a screen of that ratio' : 'emulated'}: the screen shows the raster pixel for pixel`, async () => {
    const browser = await launchBrowser({ scale, screen: screenScale });
    browsers.push(browser);
    const { page, problems } = await openPage(browser);
    await draw(page);
    const picture = await canvasPixels(page);
    const place = await canvasPlace(page);
    // The raster: the box's size in device pixels where the browser reports it, else the
    // designed size times the ratio.
    const size = screenScale ? place.device : [Math.round(625 * scale), Math.round(433 * scale)];
    assert.deepEqual([picture.width, picture.height], size);
    // The desktop's raster of that size, outside the labels.
    const expected = reference(picture.width, picture.height, 96 * scale, '2.5', '3', '1', '5');
    const diff = differencesOutside(picture, expected, await textCells(page));
    assert.equal(diff.count, 0, diff.first.join('; '));

    const shot = await screen(page);
    const at = findOnScreen(shot, picture, place.x, place.y);
    assert.ok(at, `the raster is on the screen near (${place.x}, ${place.y}) unchanged`);
    assert.deepEqual(colours(cropped(shot, at.x, at.y, picture.width, picture.height)), [0x000000, White]);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

// The ratio changed as a zoom changes it (and the page's size in CSS pixels with it: here to
// 1024 x 700), through the developer tools' protocol, in a browser that emulates no screen of its
// own. Returns the session, which keeps the ratio.
async function setRatio(page, scale) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 700, deviceScaleFactor: scale, mobile: false });
  await page.waitForFunction((s) => devicePixelRatio === s, scale, { polling: 50 });
  // The page follows at its next frame.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return cdp;
}

test('a zoom before the first drawing: the raster takes the new ratio, sharp', async () => {
  const browser = await launchBrowser({ screen: true });
  browsers.push(browser);
  const { page, problems } = await openPage(browser);
  const ratioSession = await setRatio(page, 1.75);
  await draw(page);
  const picture = await canvasPixels(page);
  assert.deepEqual([picture.width, picture.height], [1094, 758]);
  const place = await canvasPlace(page);
  const shot = await screen(page, ratioSession);
  assert.ok(findOnScreen(shot, picture, place.x, place.y), 'the raster is on the screen unchanged');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a zoom after a drawing: the picture drawn so far shows unscaled from the corner, and the next drawing adds to it', async () => {
  const browser = await launchBrowser({ screen: true });
  browsers.push(browser);
  const { page, problems } = await openPage(browser);
  await draw(page);
  const before = await canvasPixels(page);
  assert.deepEqual([before.width, before.height], [625, 433]);
  const ratioSession = await setRatio(page, 1.5);

  // The canvas's bitmap follows the box (938 x 650 device pixels); the raster stays 625 x 433 in
  // its corner, the rest shows the window.
  const box = await canvasPixels(page);
  assert.deepEqual([box.width, box.height], [938, 650]);
  const diff = differencesOutside(cropped(box, 0, 0, 625, 433), before, []);
  assert.equal(diff.count, 0, diff.first.join('; '));
  assert.equal(pixelAt(box, 700, 100), WindowColour);
  assert.equal(pixelAt(box, 100, 500), WindowColour);
  const place = await canvasPlace(page);
  assert.ok(findOnScreen(await screen(page, ratioSession), box, place.x, place.y),
            'the box is on the screen unchanged');
  // Saving saves the raster, not the box.
  const started = page.waitForEvent('download');
  await page.keyboard.press('Control+s');
  const saved = pixels(readFileSync(await (await started).path()));
  assert.equal(differencesOutside(saved, before, []).count, 0);

  // "Nové zadání T", T = 1.5, "Kreslení": the second graph on the same raster.
  await press(page, 'Button5');
  await page.keyboard.type('1.5');
  await draw(page);
  const second = cropped(await canvasPixels(page), 0, 0, 625, 433);
  assert.ok(colours(second).includes(0x008000), 'the green graph of the second drawing');
  assert.equal(pixelAt(await canvasPixels(page), 700, 100), WindowColour);
  assert.deepEqual(problems, []);
  await page.close();
});
