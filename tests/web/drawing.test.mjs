// The picture in the page against the desktop's raster for the same inputs: lines, grid, curve and
// fills must be the same pixels; only the labels' glyphs (the browser's own) may differ, inside
// their cells. The reference comes from web_reference_raster (the core's raster with no text).
// Also the picture on a screen of device pixel ratio 2, where the raster is 1250 x 866.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { launchBrowser, openPage, canvasPixels, pixelAt, textCells } from './harness.mjs';

const referenceProgram = process.env.KMITAVKA_REFERENCE_RASTER;

const browsers = [];
after(async () => { for (const b of browsers) await b.close(); });

// The reference raster as { width, height, data } (RGBA), from the binary PPM the program writes.
function reference(width, height, dpi, a, T, fi, tmax) {
  assert.ok(referenceProgram, 'KMITAVKA_REFERENCE_RASTER names the reference program');
  const ppm = execFileSync(referenceProgram, [width, height, dpi, a, T, fi, tmax].map(String),
                           { maxBuffer: 64 << 20 });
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

// Compares two pictures outside the given cells; returns the first few differing pixels.
function differencesOutside(picture, expected, cells) {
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

function colours(picture) {
  const set = new Set();
  for (let i = 0; i < picture.data.length; i += 4) {
    set.add((picture.data[i] << 16) | (picture.data[i + 1] << 8) | picture.data[i + 2]);
  }
  return [...set].sort((x, y) => x - y);
}

async function drawWith(scale, inputs) {
  const browser = await launchBrowser({ scale });
  browsers.push(browser);
  const { page, problems } = await openPage(browser.context);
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
  const shot = await page.screenshot({ clip: box, scale: 'device', type: 'png' });
  const shown = await page.evaluate(async (png) => {
    const image = await createImageBitmap(new Blob([new Uint8Array(png)], { type: 'image/png' }));
    const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
    c.drawImage(image, 0, 0);
    const d = c.getImageData(0, 0, image.width, image.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: image.width, height: image.height, base64: btoa(s) };
  }, [...shot]);
  const screen = { width: shown.width, height: shown.height, data: Buffer.from(shown.base64, 'base64') };
  const diff = differencesOutside(screen, picture, []);
  assert.equal(diff.count, 0, diff.first.join('; '));
  await page.close();
});
