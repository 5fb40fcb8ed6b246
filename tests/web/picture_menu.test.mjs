// The graph taken away: the picture's context menu ("Kopírovat obrázek", "Uložit obrázek jako…",
// "Vytisknout…", and the trace's "Procházet graf" and "Přehrát graf", which trace.test.mjs
// follows further) by the pointer, a long press and the keyboard, Ctrl+S and Ctrl+P, the saved
// and copied PNG (the raster's pixels exactly, the picture's description as its text), the
// refused clipboard, and the printout.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { launchBrowser, openPage, serveFolder, siteDir, form, box, description as windows, canvasPixels,
         differencesOutside, colours, openDialog } from './harness.mjs';
import { pixels, texts } from './png.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

const menuItems = () => form('Form1').pictureMenu;
const itemIds = () => menuItems().map((item) => item.name);

const focused = (page) => page.evaluate(() => document.activeElement.id);
const menuState = (page) => page.evaluate(() => {
  const menu = document.getElementById('PopupMenu1');
  const rect = menu.getBoundingClientRect();
  return { open: !menu.hidden, x: rect.left, y: rect.top, focus: document.activeElement.id };
});
const description = (page) => page.evaluate(() => document.getElementById('obrazek-popis').textContent);

// Presses a button from the keyboard: Tab to it, Enter.
async function press(page, id) {
  for (let i = 0; i < 10 && (await focused(page)) !== id; ++i) await page.keyboard.press('Tab');
  assert.equal(await focused(page), id);
  await page.keyboard.press('Enter');
}

// Two graphs: the start values, then "Nové zadání T" with T = 1.5.
async function drawTwo(page) {
  await press(page, 'Button1');
  await press(page, 'Button5');
  await page.keyboard.type('1.5');
  await press(page, 'Button1');
  assert.equal(await openDialog(page), null);
}

// The file the next action downloads: { name, bytes }.
async function download(page, action) {
  const started = page.waitForEvent('download');
  await action();
  const file = await started;
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

// The saved PNG's pixels and text against the picture's raster and description.
async function assertHoldsThePicture(page, png) {
  const raster = await canvasPixels(page);
  const saved = pixels(png);
  const diff = differencesOutside(saved, raster, []);
  assert.equal(diff.count, 0, diff.first.join('; '));
  assert.deepEqual(texts(png), [{ type: 'iTXt', keyword: windows.pictureFile.descriptionKey, language: 'cs', translated: 'Popis',
                                   text: await description(page) }]);
}

test('the menu: by a right click at the pointer, its items in order, Esc closes it and the focus returns', async () => {
  const { page, problems } = await openPage(browser);
  assert.deepEqual(menuItems().map((item) => item.caption), ['Kopírovat obrázek', 'Uložit obrázek jako…', 'Vytisknout…',
                                                            'Procházet graf', 'Přehrát graf']);
  assert.deepEqual(await page.$$eval('#PopupMenu1 [role="menuitem"]', (items) => items.map((item) => [item.id, item.firstChild.textContent])),
                   menuItems().map((item) => [item.name, item.caption]));
  // Each item's key shown beside it and told to assistive technology.
  assert.deepEqual(await page.$$eval('#PopupMenu1 [role="menuitem"]', (items) => items.map((item) =>
    [item.querySelector('.shortcut')?.textContent ?? '', item.getAttribute('aria-keyshortcuts') ?? ''])),
  [['', ''], ['Ctrl+S', 'Control+S'], ['Ctrl+P', 'Control+P'], ['Alt+G', 'Alt+G'], ['', '']]);
  await press(page, 'Button1');
  // A left click on the picture opens no menu: it traces the picture until Esc gives the focus back.
  await page.click('#obrazek', { position: { x: 100, y: 100 } });
  assert.deepEqual(await menuState(page), { open: false, x: 0, y: 0, focus: 'obrazek' });
  await page.keyboard.press('Escape');
  assert.deepEqual(await menuState(page), { open: false, x: 0, y: 0, focus: 'Button1' });

  await page.click('#obrazek', { button: 'right', position: { x: 300, y: 200 } });
  const area = await page.locator('#obrazek').boundingBox();
  assert.deepEqual(await menuState(page), { open: true, x: area.x + 300, y: area.y + 200, focus: itemIds()[0] });
  await page.keyboard.press('Escape');
  assert.deepEqual(await menuState(page), { open: false, x: 0, y: 0, focus: 'Button1' });
  // A click elsewhere closes it too.
  await page.click('#obrazek', { button: 'right', position: { x: 10, y: 10 } });
  await page.mouse.click(900, 650);
  assert.equal((await menuState(page)).open, false);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the menu from the keyboard: Shift+F10 and the Menu key, the arrows, Home, End, Tab and F10', async () => {
  const { page, problems } = await openPage(browser);
  const area = await page.locator('#obrazek').boundingBox();
  // Anywhere in the window: at the picture's corner.
  assert.equal(await focused(page), 'Edit1');
  await page.keyboard.press('Shift+F10');
  assert.deepEqual(await menuState(page), { open: true, x: area.x, y: area.y, focus: itemIds()[0] });
  const last = itemIds().length - 1;
  const walk = [['ArrowDown', 1], ['ArrowDown', 2], ['ArrowDown', 3], ['ArrowDown', 4], ['ArrowDown', 0],
                ['ArrowUp', last], ['Home', 0], ['End', last], ['ArrowUp', last - 1]];
  for (const [key, item] of walk) {
    await page.keyboard.press(key);
    assert.equal(await focused(page), itemIds()[item], key);
  }
  // Tab leaves the menu for the control that had the focus.
  await page.keyboard.press('Tab');
  assert.deepEqual(await menuState(page), { open: false, x: 0, y: 0, focus: 'Edit1' });

  // With the pointer over the picture: at the pointer.
  await page.mouse.move(area.x + 400, area.y + 50);
  await page.keyboard.press('ContextMenu');
  assert.deepEqual(await menuState(page), { open: true, x: area.x + 400, y: area.y + 50, focus: itemIds()[0] });
  await page.keyboard.press('Escape');
  assert.equal(await focused(page), 'Edit1');

  // F10 from the open menu: to the menu bar, and Esc from there back to the field.
  await page.keyboard.press('Shift+F10');
  await page.keyboard.press('F10');
  assert.deepEqual(await menuState(page), { open: false, x: 0, y: 0, focus: 'Oprogramu1' });
  await page.keyboard.press('Escape');
  assert.equal(await focused(page), 'Edit1');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a long press on a touch screen opens the menu where the finger is', async () => {
  const touch = await launchBrowser({ touch: true });
  try {
    const { page, problems } = await openPage(touch);
    const area = await page.locator('#obrazek').boundingBox();
    const point = { x: area.x + 200, y: area.y + 150 };
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await page.waitForTimeout(200);
    assert.equal((await menuState(page)).open, false, 'not yet after 200 ms');
    await page.waitForTimeout(600);
    assert.deepEqual(await menuState(page), { open: true, ...point, focus: itemIds()[0] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    assert.equal((await menuState(page)).open, true, 'the finger lifted, the menu stays');
    assert.deepEqual(problems, []);
  } finally {
    await touch.close();
  }
});

test('"Uložit obrázek jako…" and Ctrl+S save kmitavka.png: the raster\'s pixels and the description as its text', async () => {
  const { page, problems } = await openPage(browser);
  // A picture never drawn: the white raster, and the text that says it is empty.
  const empty = await download(page, () => page.keyboard.press('Control+s'));
  assert.equal(empty.name, 'kmitavka.png');
  assert.equal(windows.pictureFile.fileName, empty.name);
  const white = pixels(empty.bytes);
  assert.deepEqual([white.width, white.height, colours(white)], [625, 433, [0xffffff]]);
  assert.match(texts(empty.bytes)[0].text, /^Obrázek je prázdný/);

  await drawTwo(page);
  // From the menu, chosen by the keyboard.
  await page.keyboard.press('Shift+F10');
  await page.keyboard.press('ArrowDown');
  const chosen = await download(page, () => page.keyboard.press('Enter'));
  assert.equal(chosen.name, 'kmitavka.png');
  assert.match(texts(chosen.bytes)[0].text, /Počet grafů: 2\. Graf 1: barva černá.* Graf 2: barva zelená, a = 2\.5 j, T = 1\.5 s/);
  await assertHoldsThePicture(page, chosen.bytes);
  assert.equal(await focused(page), 'Button1', 'the focus back where it was');

  // Ctrl+S from a field: the same file.
  await page.focus('#Edit1');
  const typed = await download(page, () => page.keyboard.press('Control+s'));
  assert.ok(typed.bytes.equals(chosen.bytes));

  // After "Mazání" the white raster again.
  await press(page, 'Button4');
  const erased = await download(page, () => page.keyboard.press('Control+s'));
  assert.deepEqual(colours(pixels(erased.bytes)), [0xffffff]);
  assert.match(texts(erased.bytes)[0].text, /^Obrázek je prázdný/);
  assert.deepEqual(problems, []);
  await page.close();
});

test('on a screen of ratio 2 the saved picture is the 1250 x 866 raster', async () => {
  const sharp = await launchBrowser({ scale: 2 });
  try {
    const { page } = await openPage(sharp);
    await press(page, 'Button1');
    const saved = await download(page, () => page.keyboard.press('Control+s'));
    assert.deepEqual([pixels(saved.bytes).width, pixels(saved.bytes).height], [1250, 866]);
    await assertHoldsThePicture(page, saved.bytes);
  } finally {
    await sharp.close();
  }
});

test('Ctrl+P and "Vytisknout…" print; while a dialog is open, or after the end, Ctrl+S and Ctrl+P do nothing', async () => {
  const { page, problems } = await openPage(browser);
  // The browser's print dialog, counted instead of shown.
  await page.evaluate(() => { window.printed = 0; window.print = () => { window.printed += 1; }; });
  const printed = () => page.evaluate(() => window.printed);
  await page.keyboard.press('Control+p');
  assert.equal(await printed(), 1);
  await page.keyboard.press('Shift+F10');
  for (const item of itemIds().slice(1, itemIds().indexOf('Vytisknout1') + 1)) {
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(page), item);
  }
  await page.keyboard.press('Enter');
  assert.equal(await printed(), 2);
  assert.equal((await menuState(page)).open, false);

  // The wrong-input box is open.
  await page.fill('#Edit1', 'x');
  await press(page, 'Button1');
  assert.equal((await openDialog(page)).id, 'messageBox');
  let downloads = 0;
  page.on('download', () => { downloads += 1; });
  await page.keyboard.press('Control+s');
  await page.keyboard.press('Control+p');
  await page.keyboard.press('Shift+F10');
  await page.waitForTimeout(500);
  assert.deepEqual([downloads, await printed(), (await menuState(page)).open], [0, 2, false]);
  assert.equal((await openDialog(page)).id, 'messageBox');

  // Nor once the program has ended ("Konec", "Yes") in a tab that the browser keeps.
  await page.keyboard.press('Enter');
  await page.evaluate(() => { window.close = () => {}; });
  await press(page, 'Button3');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.kmitavka?.ended === true);
  await page.keyboard.press('Control+s');
  await page.keyboard.press('Control+p');
  await page.keyboard.press('Shift+F10');
  await page.waitForTimeout(500);
  assert.deepEqual([downloads, await printed(), (await menuState(page)).open], [0, 2, false]);
  assert.deepEqual(problems, []);
  await page.close();
});

test('printing prints the picture alone, unsmoothed, with the description beneath it; as a PDF, the raster\'s pixels', async () => {
  const { page, problems } = await openPage(browser);
  await drawTwo(page);
  await page.emulateMedia({ media: 'print' });
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  const printout = await page.evaluate(() => {
    const shown = [...document.body.children].filter((e) => getComputedStyle(e).display !== 'none');
    const canvas = document.querySelector('.printout canvas');
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    const area = canvas.getBoundingClientRect();
    const text = document.querySelector('.printout p');
    return { shown: shown.map((e) => e.className), width: canvas.width, height: canvas.height, base64: btoa(s),
             rendering: getComputedStyle(canvas).imageRendering, area: [area.width, area.height],
             text: text.textContent, textBelow: text.getBoundingClientRect().top >= area.bottom };
  });
  assert.deepEqual(printout.shown, ['printout']);
  assert.equal(printout.rendering, 'pixelated');
  assert.deepEqual(printout.area, [625, 433]);
  const diff = differencesOutside({ width: printout.width, height: printout.height, data: Buffer.from(printout.base64, 'base64') },
                                  await canvasPixels(page), []);
  assert.equal(diff.count, 0, diff.first.join('; '));
  assert.equal(printout.text, await description(page));
  assert.ok(printout.textBelow);
  await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
  await page.emulateMedia({ media: 'screen' });
  assert.equal(await page.$('.printout'), null);

  // Printed to a PDF file: one image, the raster's samples unchanged (no resampling).
  const pdf = (await page.pdf()).toString('latin1');
  const images = [...pdf.matchAll(/\/Subtype \/Image\s*\/Width (\d+)\s*\/Height (\d+)[^>]*?\/Length (\d+)>>\s*stream\r?\n/g)];
  assert.equal(images.length, 1);
  const [header, width, height, length] = images[0];
  const samples = inflateSync(Buffer.from(pdf.substr(images[0].index + header.length, Number(length)), 'latin1'));
  const raster = await canvasPixels(page);
  assert.deepEqual([Number(width), Number(height), samples.length], [raster.width, raster.height, raster.width * raster.height * 3]);
  const rgba = Buffer.alloc(raster.width * raster.height * 4, 255);
  for (let i = 0; i < raster.width * raster.height; ++i) samples.copy(rgba, 4 * i, 3 * i, 3 * i + 3);
  const printed = differencesOutside({ width: raster.width, height: raster.height, data: rgba }, raster, []);
  assert.equal(printed.count, 0, printed.first.join('; '));
  assert.equal(await page.$('.printout'), null);
  assert.deepEqual(problems, []);
  await page.close();
});

test('"Kopírovat obrázek" puts the raster\'s pixels on the clipboard as PNG', async () => {
  const server = await serveFolder(siteDir);
  try {
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url.slice(0, -1) });
    const { page, problems } = await openPage(browser, server.url);
    await drawTwo(page);
    await page.keyboard.press('Shift+F10');
    await page.keyboard.press('Enter');
    const clipboardPng = () => page.evaluate(async () => {
      const [item] = await navigator.clipboard.read();
      if (!item?.types.includes('image/png')) return null;
      return [...new Uint8Array(await (await item.getType('image/png')).arrayBuffer())];
    });
    let png = null;
    for (let i = 0; i < 100 && !png; ++i) {
      png = await clipboardPng();
      if (!png) await page.waitForTimeout(100);
    }
    assert.ok(png, 'a PNG on the clipboard');
    // The browser writes the image to the system's clipboard anew (it drops the PNG's text).
    const copied = pixels(Buffer.from(png));
    const diff = differencesOutside(copied, await canvasPixels(page), []);
    assert.equal(diff.count, 0, diff.first.join('; '));
    assert.equal(await openDialog(page), null);
    assert.equal(await focused(page), 'Button1');
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await browser.context.clearPermissions();
    await server.close();
  }
});

// Where the clipboard is refused: a page served insecurely (no secure context: no clipboard), and
// a page whose permission to write it is denied.
const refusals = [
  { name: 'a page served over plain http from another host', host: 'kmitavka.test', deny: false },
  { name: 'the permission denied', host: '127.0.0.1', deny: true },
];
for (const refusal of refusals) {
  test(`"Kopírovat obrázek" says so where the browser refuses the clipboard: ${refusal.name}`, async () => {
    const server = await serveFolder(siteDir);
    // kmitavka.test is this machine to every browser of the tests.
    const refusing = await launchBrowser();
    try {
      const url = server.url.replace('127.0.0.1', refusal.host);
      if (refusal.deny) {
        const cdp = await refusing.context.newCDPSession(await refusing.newPage());
        const { targetInfo } = await cdp.send('Target.getTargetInfo');
        await cdp.send('Browser.setPermission', { permission: { name: 'clipboard-write' }, setting: 'denied',
                                                  origin: url.slice(0, -1), browserContextId: targetInfo.browserContextId });
      }
      const { page, problems } = await openPage(refusing, url);
      await press(page, 'Button1');
      await page.keyboard.press('Shift+F10');
      await page.keyboard.press('Enter');
      await page.waitForSelector('dialog[open]');
      const refused = box('copyRefusedBox');
      assert.deepEqual(await openDialog(page), { id: 'messageBox', caption: refused.caption, text: refused.text,
                                                 icon: null, buttons: refused.buttons.map((b) => b.shown) });
      await page.keyboard.press('Enter');
      assert.equal(await openDialog(page), null);
      assert.equal(await focused(page), 'Button1');
      assert.deepEqual(problems, []);
    } finally {
      await refusing.close();
      await server.close();
    }
  });
}
