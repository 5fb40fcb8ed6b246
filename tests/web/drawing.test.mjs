// The picture in the page against the desktop's raster for the same inputs: lines, grid, curve and
// fills must be the same pixels; only the labels' glyphs (the browser's own) may differ, inside
// their cells. The reference comes from web_reference_raster (the core's raster with no text).
// Also the picture on a screen of device pixel ratio 2, where the raster is 1250 x 866, and in a
// browser that decodes the page's embedded module with the page's own code.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage, canvasPixels, textCells, reference, differencesOutside, colours, screenshot,
         siteFileUrl } from './harness.mjs';

const browsers = [];
after(async () => { for (const b of browsers) await b.close(); });

async function drawWith(scale, inputs) {
  const browser = await launchBrowser({ scale });
  browsers.push(browser);
  const { page, problems } = await openPage(browser);
  for (const [id, text] of Object.entries(inputs)) await page.fill(`#${id}`, text);
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.querySelector('dialog[open]')), null);
  return { page, problems };
}

const cases = [
  // scale, a, T, fi, tmax
  { name: 'start values', scale: 1, a: '2.5', T: '3', fi: '1', tmax: '5' },
  { name: 'scale 2', scale: 2, a: '2.5', T: '3', fi: '1', tmax: '5' },
  { name: 'many grid lines', scale: 1, a: '12', T: '0.7', fi: '-0.25', tmax: '31' },
];

for (const c of cases) {
  test(`the picture equals the desktop raster outside the label cells: ${c.name}`, async () => {
    const { page, problems } = await drawWith(c.scale, { Edit1: c.a, Edit2: c.T, Edit3: c.fi, Edit5: c.tmax });
    const picture = await canvasPixels(page);
    const width = Math.round(625 * c.scale);
    const height = Math.round(433 * c.scale);
    assert.deepEqual([picture.width, picture.height], [width, height]);
    const expected = reference(width, height, 96 * c.scale, c.a, c.T, c.fi, c.tmax);
    const cells = await textCells(page);
    assert.ok(cells.length >= 4, `labels drawn: ${cells.length}`);
    const diff = differencesOutside(picture, expected, cells);
    assert.equal(diff.count, 0, diff.first.join('; '));
    // The labels are drawn without smoothing: the picture holds only the pen's and the brush's
    // colours.
    assert.deepEqual(colours(picture), [0x000000, 0xffffff]);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test('on a screen of ratio 2 the 1250 x 866 raster is shown unscaled in the 625 x 433 area', async () => {
  const { page } = await drawWith(2, {});
  const geometry = await page.evaluate(() => {
    const r = document.getElementById('obrazek').getBoundingClientRect();
    const client = document.getElementById('client').getBoundingClientRect();
    return [r.left - client.left, r.top - client.top, r.width, r.height, devicePixelRatio];
  });
  assert.deepEqual(geometry, [152, 72, 625, 433, 2]);
  // What the screen shows is the raster, pixel for pixel.
  const picture = await canvasPixels(page);
  const box = await page.locator('#obrazek').boundingBox();
  const screen = await screenshot(page, box);
  const diff = differencesOutside(screen, picture, []);
  assert.equal(diff.count, 0, diff.first.join('; '));
  await page.close();
});

test('a browser without Uint8Array.fromHex decodes the embedded module itself: the same picture', async () => {
  const browser = await launchBrowser();
  browsers.push(browser);
  const plain = await drawWith(1, {});
  const wanted = await canvasPixels(plain.page);
  await plain.page.close();
  // A tab whose browser lacks the decoder, from before the page's script runs (a tab reached
  // through the protocol is closed after its test, not loaded again).
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.context().newCDPSession(page);
  await page.addInitScript(() => { delete Uint8Array.fromHex; });
  await page.loadAfresh(siteFileUrl());
  await page.waitForFunction(() => window.kmitavka?.ready === true);
  assert.equal(await page.evaluate(() => typeof Uint8Array.fromHex), 'undefined');
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  const diff = differencesOutside(await canvasPixels(page), wanted, []);
  assert.equal(diff.count, 0, diff.first.join('; '));
  assert.deepEqual(problems, []);
  await page.close();
});
