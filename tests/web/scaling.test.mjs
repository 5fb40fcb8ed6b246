// The picture at fractional device pixel ratios (Windows at 125 %, 150 %, 175 %; a browser zoom):
// the raster has the size of the canvas's box in device pixels, and the screen shows it pixel for
// pixel, so the start values show black and white only. Both on a screen of that ratio and where
// the browser emulates one (its developer tools' device mode). The picture at ratio r is the
// picture at ratio 1 drawn r times finer: every label whole, at r times its place. A later change
// of the ratio draws the picture again at the new ratio, as a fresh page there would have drawn
// it; saving it saves that raster.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { launchBrowser, openPage, canvasPixels, textCells, reference, differencesOutside, colours,
         cropped, pixelAt, screenshot } from './harness.mjs';
import { pixels } from './png.mjs';

const browsers = [];
after(async () => { for (const b of browsers) await b.close(); });

const White = 0xffffff;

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

// "Kreslení", then "Nové zadání T" with T = 1.5 and "Kreslení": two graphs.
async function drawTwoGraphs(page) {
  await draw(page);
  await press(page, 'Button5');
  await page.keyboard.type('1.5');
  await draw(page);
}

test('a zoom after two drawings: the picture is drawn again at the new ratio as a fresh page draws it there', async () => {
  // The fresh page at ratio 1.5: the same commands after the zoom.
  const browser = await launchBrowser({ screen: true });
  browsers.push(browser);
  const fresh = await openPage(browser);
  await setRatio(fresh.page, 1.5);
  await drawTwoGraphs(fresh.page);
  const wanted = await canvasPixels(fresh.page);
  assert.deepEqual([wanted.width, wanted.height], [938, 650]);
  await fresh.page.close();

  const { page, problems } = await openPage(browser);
  await drawTwoGraphs(page);
  const before = await canvasPixels(page);
  assert.deepEqual([before.width, before.height], [625, 433]);
  const description = await page.evaluate(() => document.getElementById('obrazek-popis').textContent);
  const ratioSession = await setRatio(page, 1.5);

  const redrawn = await canvasPixels(page);
  assert.deepEqual([redrawn.width, redrawn.height], [938, 650]);
  const diff = differencesOutside(redrawn, wanted, []);
  assert.equal(diff.count, 0, diff.first.join('; '));
  const place = await canvasPlace(page);
  assert.ok(findOnScreen(await screen(page, ratioSession), redrawn, place.x, place.y),
            'the picture is on the screen unchanged');
  // Nothing is said again, and the description stays.
  assert.equal(await page.evaluate(() => document.getElementById('obrazek-popis').textContent), description);
  // Saving saves the raster drawn again.
  const started = page.waitForEvent('download');
  await page.keyboard.press('Control+s');
  const saved = pixels(readFileSync(await (await started).path()));
  assert.equal(differencesOutside(saved, redrawn, []).count, 0);
  assert.deepEqual(problems, []);
  await page.close();
});

// The labels of the start values at ratio 1 (their cells' top-left corners).
const labelsAtOne = [{ x: 611, y: 221, text: '5' }, { x: 10, y: 223, text: '0' }, { x: 611, y: 196, text: 't' },
                     { x: 10, y: 1, text: 'y' }, { x: 25, y: 5, text: '3' }, { x: 25, y: 412, text: '-3' }];

for (const scale of [1.5, 2]) {
  test(`ratio ${scale}, emulated: every label whole inside the picture at ${scale} times its place, the y axis in column ${scale * 20}`, async () => {
    const browser = await launchBrowser({ scale });
    browsers.push(browser);
    const { page, problems } = await openPage(browser);
    await draw(page);
    const picture = await canvasPixels(page);
    const cells = await textCells(page);
    for (const label of labelsAtOne) {
      const cell = cells.find((c) => c.text === label.text);
      assert.ok(cell, `the label "${label.text}"`);
      assert.ok(Math.abs(cell.x - scale * label.x) <= 1 && Math.abs(cell.y - scale * label.y) <= 1,
                `"${label.text}" at (${cell.x}, ${cell.y}), ${scale} times (${label.x}, ${label.y})`);
      assert.ok(cell.x >= 0 && cell.y >= 0 && cell.x + cell.width <= picture.width &&
                cell.y + cell.height <= picture.height, `"${label.text}" whole inside the picture`);
      // Ink in the cell: the glyphs are drawn.
      let ink = 0;
      for (let y = cell.y; y < cell.y + cell.height; ++y) {
        for (let x = cell.x; x < cell.x + cell.width; ++x) ink += pixelAt(picture, x, y) === 0 ? 1 : 0;
      }
      assert.ok(ink >= 4 * scale, `"${label.text}" has ink`);
    }
    // The foot label "-3" is as tall as the top one, "3": not cut by the bottom edge.
    const inkRows = (cell) => {
      let rows = 0;
      for (let y = cell.y; y < Math.min(cell.y + cell.height, picture.height); ++y) {
        let ink = false;
        for (let x = cell.x; x < cell.x + cell.width; ++x) ink ||= pixelAt(picture, x, y) === 0;
        rows += ink ? 1 : 0;
      }
      return rows;
    };
    const top = cells.find((c) => c.text === '3');
    const foot = cells.find((c) => c.text === '-3');
    assert.equal(inkRows(foot), inkRows(top));
    assert.ok(inkRows(top) >= 8 * scale, `the digit is ${inkRows(top)} rows tall`);
    // The y axis: column round(20 r) black all the way down but where dotted grid rows cross it.
    const axis = Math.round(20 * scale);
    let black = 0;
    for (let y = 0; y < picture.height; ++y) black += pixelAt(picture, axis, y) === 0 ? 1 : 0;
    assert.ok(black >= picture.height - 10, `column ${axis}: ${black} of ${picture.height} black`);
    assert.deepEqual(problems, []);
    await page.close();
  });
}
