// The page as it opens: title, menu bar, every control at its designed client coordinates with its
// text, font and colours, the start texts, the focus and selection, the tab order, and the
// accessible names.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage, serveFolder, siteDir, siteFileUrl } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

const controls = [
  // id, left, top, width, height, text, font size, bold
  ['Label1', 8, 75, 57, 16, 'Zadejte a', 13, false],
  ['Label2', 8, 115, 58, 16, 'Zadejte T', 13, false],
  ['Label4', 312, 8, 298, 20, 'Graf funkce y=a*sin(om*t+fi), om=2*pi/T.', 16, false],
  ['obrazek', 152, 72, 625, 433, '', null, null],
  ['Label6', 8, 195, 28, 16, 'tmax', 13, false],
  ['Label3', 8, 155, 55, 16, 'Zadejte fi', 13, false],
  ['Label5', 126, 155, 20, 16, '*pi', 13, true],
  ['Label8', 128, 115, 9, 16, 's', 13, true],
  ['Label9', 128, 195, 9, 16, 's', 13, true],
  ['Label10', 128, 75, 5, 17, 'j', 13, true],
  ['Label7', 152, 32, 622, 13, 'Je možno modelovat grafy výše popsané funkce. Amplituda a>=1, aby se ' +
   'dobře vykreslovalo měřítko na ose y. Toho lze dosáhnout ', 11, false],
  ['Label11', 136, 48, 3, 13, '', 11, false],
  ['Label12', 155, 48, 555, 13, 'pomocí vhodně  zvolených jednotek - j. Fázový posun fi je nutno ' +
   'zadávat jako násobky pi - je to kvůli lepší představě.', 11, false],
  ['Edit1', 80, 72, 41, 24, '2.5', 13, false],
  ['Edit2', 80, 112, 41, 24, '3', 13, false],
  ['Button1', 8, 280, 73, 33, 'Kreslení', 13, true],
  ['Button2', 8, 376, 113, 33, 'Nové zadání fi', 13, true],
  ['Button3', 8, 472, 65, 33, 'Konec', 13, true],
  ['Edit5', 80, 192, 41, 24, '5', 13, false],
  ['Button4', 8, 424, 73, 33, 'Mazání', 13, true],
  ['Edit3', 80, 152, 41, 24, '1', 13, false],
  ['Button5', 8, 328, 113, 33, 'Nové zadání T', 13, true],
];

const tabOrder = ['Edit1', 'Edit2', 'Button1', 'Button2', 'Button3', 'Edit5', 'Button4', 'Edit3', 'Button5'];

function focusState(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    return { id: e.id, selected: e.value === undefined ? null : e.value.slice(e.selectionStart, e.selectionEnd) };
  });
}

test('the window opens with its caption, its menu bar and every control at its place', async () => {
  const { page, problems } = await openPage(browser.context);
  assert.equal(await page.title(), 'Kmitavka');
  assert.deepEqual(await page.locator('#MainMenu1 [role=menuitem]').allTextContents(), ['O programu']);
  const found = await page.evaluate((ids) => {
    const client = document.getElementById('client').getBoundingClientRect();
    return ids.map((id) => {
      const e = document.getElementById(id);
      const r = e.getBoundingClientRect();
      const style = getComputedStyle(e);
      return [id, r.left - client.left, r.top - client.top, r.width, r.height,
              e.tagName === 'INPUT' ? e.value : e.textContent, parseFloat(style.fontSize), style.fontWeight === '700'];
    });
  }, controls.map((c) => c[0]));
  for (const [i, expected] of controls.entries()) {
    const actual = found[i];
    assert.deepEqual(actual.slice(0, 5), expected.slice(0, 5), `${expected[0]}: place and size`);
    if (expected[0] === 'obrazek') continue;
    assert.equal(actual[5], expected[5], `${expected[0]}: text`);
    assert.equal(actual[6], expected[6], `${expected[0]}: font size`);
    assert.equal(actual[7], expected[7], `${expected[0]}: bold`);
  }
  // The client area starts below the menu bar.
  const menuBottom = await page.evaluate(() => document.getElementById('MainMenu1').getBoundingClientRect().bottom);
  const clientTop = await page.evaluate(() => document.getElementById('client').getBoundingClientRect().top);
  assert.equal(clientTop, menuBottom);
  // The title label: red on silver; the others on the window's colour.
  const colours = await page.evaluate(() => ['Label4', 'Label1'].map((id) => {
    const s = getComputedStyle(document.getElementById(id));
    return [s.color, s.backgroundColor];
  }));
  assert.deepEqual(colours[0], ['rgb(255, 0, 0)', 'rgb(192, 192, 192)']);
  assert.equal(colours[1][0], 'rgb(0, 0, 0)');
  assert.equal(colours[1][1], await page.evaluate(() => getComputedStyle(document.body).backgroundColor));
  // Every text is drawn in the page's own Liberation Sans, regular and bold.
  assert.ok(await page.evaluate(() => document.fonts.check('13px "Kmitavka Sans"') &&
                                      document.fonts.check('bold 13px "Kmitavka Sans"')));
  assert.deepEqual(problems, []);
  await page.close();
});

test('labels do not wrap and every text fits its designed width', async () => {
  const { page } = await openPage(browser.context);
  const overflowing = await page.evaluate(() => [...document.querySelectorAll('.label')].filter((label) => {
    const r = label.getBoundingClientRect();
    return [...label.querySelectorAll('span')].some((s) => {
      const t = s.getBoundingClientRect();
      return t.right > r.right + 0.5 || t.height > r.height + 0.5;
    });
  }).map((label) => label.id));
  assert.deepEqual(overflowing, []);
  await page.close();
});

test('the fields start with their texts, editable, the focus in Edit1 with "2.5" selected', async () => {
  const { page } = await openPage(browser.context);
  const fields = await page.evaluate(() => ['Edit1', 'Edit2', 'Edit3', 'Edit5'].map((id) => {
    const e = document.getElementById(id);
    return [e.value, e.readOnly];
  }));
  assert.deepEqual(fields, [['2.5', false], ['3', false], ['1', false], ['5', false]]);
  assert.deepEqual(await focusState(page), { id: 'Edit1', selected: '2.5' });
  // Typing replaces the selected text.
  await page.keyboard.type('7');
  assert.equal(await page.inputValue('#Edit1'), '7');
  await page.close();
});

test('before the first drawing the picture area shows only the window background', async () => {
  const { page } = await openPage(browser.context);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('obrazek')).opacity), '0');
  const shot = await page.screenshot({ clip: { x: 152, y: 18 + 72, width: 625, height: 433 } });
  const background = await page.evaluate(async (png) => {
    const image = await createImageBitmap(new Blob([new Uint8Array(png)], { type: 'image/png' }));
    const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
    c.drawImage(image, 0, 0);
    const d = c.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) colours.add(`${d[i]},${d[i + 1]},${d[i + 2]}`);
    return [...colours];
  }, [...shot]);
  assert.deepEqual(background, ['239,239,239']);
  await page.close();
});

test('Tab walks the designed order and wraps; each field selects its whole text on entry', async () => {
  const { page } = await openPage(browser.context);
  const walked = [];
  for (let i = 0; i < tabOrder.length; ++i) {
    await page.keyboard.press('Tab');
    walked.push(await focusState(page));
  }
  assert.deepEqual(walked.map((s) => s.id), [...tabOrder.slice(1), tabOrder[0]]);
  const texts = { Edit1: '2.5', Edit2: '3', Edit3: '1', Edit5: '5' };
  for (const s of walked) if (s.id in texts) assert.equal(s.selected, texts[s.id], s.id);
  const back = [];
  for (let i = 0; i < tabOrder.length; ++i) {
    await page.keyboard.press('Shift+Tab');
    back.push((await focusState(page)).id);
  }
  assert.deepEqual(back, [...tabOrder].reverse());
  await page.close();
});

test('a click into a field selects its whole text', async () => {
  const { page } = await openPage(browser.context);
  await page.click('#Edit5', { position: { x: 30, y: 12 } });
  assert.deepEqual(await focusState(page), { id: 'Edit5', selected: '5' });
  await page.fill('#Edit3', '12.75');
  await page.click('#Edit1');
  await page.click('#Edit3', { position: { x: 12, y: 12 } });
  assert.deepEqual(await focusState(page), { id: 'Edit3', selected: '12.75' });
  await page.close();
});

test('fields carry their labels as accessible names; the picture is a described image', async () => {
  const { page } = await openPage(browser.context);
  for (const [label, id] of [['Zadejte a', 'Edit1'], ['Zadejte T', 'Edit2'], ['Zadejte fi', 'Edit3'], ['tmax', 'Edit5']]) {
    assert.equal(await page.getByLabel(label, { exact: true }).getAttribute('id'), id, label);
  }
  const descriptions = await page.evaluate(() => ['Edit1', 'Edit2', 'Edit3', 'Edit5'].map((id) =>
    document.getElementById(id).getAttribute('aria-description')));
  assert.deepEqual(descriptions, ['Amplituda a, jednotka j', 'Perioda T, jednotka s (sekundy)',
                                  'Počáteční fáze fi, jednotka násobky pi',
                                  'Konec časové osy tmax, jednotka s (sekundy)']);
  const picture = page.getByRole('img', { name: 'Obrázek s grafy' });
  assert.equal(await picture.getAttribute('id'), 'obrazek');
  const description = await page.evaluate(() =>
    document.getElementById(document.getElementById('obrazek').getAttribute('aria-describedby')).textContent);
  // Nothing is drawn yet.
  assert.match(description, /prázdný/);
  assert.equal(await page.getByRole('button', { name: 'Nové zadání T' }).getAttribute('id'), 'Button5');
  await page.close();
});

test('the page works from a static server as from file://', async () => {
  const server = await serveFolder(siteDir);
  try {
    const { page, problems } = await openPage(browser.context, server.url);
    assert.equal(await page.title(), 'Kmitavka');
    assert.deepEqual(await focusState(page), { id: 'Edit1', selected: '2.5' });
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await server.close();
  }
});

test('the page loads two files, from a static server and from file://: itself and its one script', async () => {
  const server = await serveFolder(siteDir);
  try {
    for (const url of [server.url, siteFileUrl()]) {
      const page = await browser.context.newPage();
      const loaded = [];
      page.on('request', (request) => {
        if (!request.url().startsWith('data:')) loaded.push(new URL(request.url()).pathname.split('/').pop());
      });
      await page.goto(url);
      await page.waitForFunction(() => window.appReady === true);
      assert.deepEqual(loaded.sort(), url === server.url ? ['', 'kmitavka.js'] : ['index.html', 'kmitavka.js']);
      await page.close();
    }
  } finally {
    await server.close();
  }
});
