// The page as it opens: title, menu bar, every control at its designed client coordinates with its
// text, font and colours, the start texts, the focus and selection, the tab order, and the
// accessible names; and what it says in a browser that runs no script.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { box, description as windows, form, launchBrowser, notice, openPage, serveFolder, siteDir, siteFileUrl } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

const form1 = form('Form1');
const tabOrder = form1.controls.filter((c) => c.tabOrder >= 0).sort((l, r) => l.tabOrder - r.tabOrder).map((c) => c.id);

function focusState(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    return { id: e.id, selected: e.value === undefined ? null : e.value.slice(e.selectionStart, e.selectionEnd) };
  });
}

// The window against its description: every described control, at its place and size (client
// coordinates), with its text, font, colours and accessible name, and no other control.
test('the window opens with its caption, its menu bar and every control as described', async () => {
  const { page, problems } = await openPage(browser);
  assert.equal(await page.title(), form1.caption);
  assert.deepEqual(await page.locator('#MainMenu1 [role=menuitem]').allTextContents(), form1.menu.map((m) => m.caption));
  const found = await page.evaluate((ids) => {
    const client = document.getElementById('client').getBoundingClientRect();
    return ids.map((id) => {
      const e = document.getElementById(id);
      const r = e.getBoundingClientRect();
      const style = getComputedStyle(e);
      return { place: [r.left - client.left, r.top - client.top, r.width, r.height], tag: e.tagName,
               text: e.tagName === 'INPUT' ? e.value : e.textContent, fontSize: parseFloat(style.fontSize),
               bold: style.fontWeight === '700', color: style.color, background: style.backgroundColor,
               name: e.getAttribute('aria-label'), description: e.getAttribute('aria-description'),
               labelFor: e.htmlFor ?? null, disabled: style.pointerEvents === 'none' };
    });
  }, form1.controls.map((c) => c.id));
  const rgb = (hex) => `rgb(${parseInt(hex.slice(1, 3), 16)}, ${parseInt(hex.slice(3, 5), 16)}, ${parseInt(hex.slice(5, 7), 16)})`;
  const tags = { Label: ['DIV', 'LABEL'], Edit: ['INPUT'], Button: ['BUTTON'], Image: ['CANVAS'] };
  for (const [i, c] of form1.controls.entries()) {
    const actual = found[i];
    assert.deepEqual(actual.place, [c.left, c.top, c.width, c.height], `${c.name}: place and size`);
    assert.ok(tags[c.kind].includes(actual.tag), `${c.name}: kind`);
    // The picture, disabled as on the desktop, still takes the pointer for its menu, and no
    // focus (picture_menu.test.mjs).
    if (c.kind !== 'Image') assert.equal(actual.disabled, !c.enabled, `${c.name}: takes mouse input`);
    if (c.kind === 'Image') {
      assert.equal(actual.name, c.accessibleName, `${c.name}: accessible name`);
      continue;
    }
    assert.equal(actual.text, c.text, `${c.name}: text`);
    assert.equal(actual.fontSize, c.font.pixelSize, `${c.name}: font size`);
    assert.equal(actual.bold, c.font.bold, `${c.name}: bold`);
    if (c.color.theme === 'Fixed') assert.equal(actual.color, rgb(c.color.rgb), `${c.name}: colour`);
    if (c.kind === 'Label' && c.background.theme === 'Fixed') assert.equal(actual.background, rgb(c.background.rgb), `${c.name}: background`);
    if (c.accessibleDescription) assert.equal(actual.description, c.accessibleDescription, `${c.name}: description`);
    if (c.focusControl) assert.equal(actual.labelFor, c.focusControl, `${c.name}: names its field`);
  }
  const count = await page.evaluate(() => document.querySelectorAll('#client > :not(.hidden-text)').length);
  assert.equal(count, form1.controls.length);
  // The client area starts below the menu bar.
  const menuBottom = await page.evaluate(() => document.getElementById('MainMenu1').getBoundingClientRect().bottom);
  const clientTop = await page.evaluate(() => document.getElementById('client').getBoundingClientRect().top);
  assert.equal(clientTop, menuBottom);
  // Labels without colours of their own are black on the window's colour.
  const colours = await page.evaluate(() => {
    const s = getComputedStyle(document.getElementById('Label1'));
    return [s.color, s.backgroundColor];
  });
  assert.equal(colours[0], 'rgb(0, 0, 0)');
  assert.equal(colours[1], await page.evaluate(() => getComputedStyle(document.body).backgroundColor));
  // Every text is drawn in the page's own Liberation Sans, regular and bold.
  assert.ok(await page.evaluate(() => document.fonts.check('13px "Kmitavka Sans"') &&
                                      document.fonts.check('bold 13px "Kmitavka Sans"')));
  assert.deepEqual(problems, []);
  await page.close();
});

// Where each value of the description is on the page, by its place in the description ("[]": any
// item of a list): 'markup', a text or an attribute of the page as built; 'said', given to the page
// by the shared commands as they run (the messages, the picture's description); null, no text
// (names, ids, kinds, colours, languages); or why the page has none.
const placeOnThePage = {
  applicationName: 'markup', summary: 'markup', 'look.window': null, 'look.highlight': null,
  'look.highlightedText': null,
  'forms[].name': null, 'forms[].className': null, 'forms[].caption': 'markup',
  'forms[].color.theme': null, 'forms[].fontName': null, 'forms[].menuName': null,
  'forms[].menuAccessibleName': 'markup', 'forms[].menu[].name': null,
  'forms[].menu[].caption': 'markup', 'forms[].menu[].shortcut': 'markup',
  'forms[].pictureMenuName': null, 'forms[].pictureMenu[].name': null,
  'forms[].pictureMenu[].caption': 'markup', 'forms[].pictureMenu[].shortcut': 'markup',
  'forms[].controls[].name': null, 'forms[].controls[].kind': null,
  'forms[].controls[].text': 'markup', 'forms[].controls[].color.theme': null,
  'forms[].controls[].color.rgb': null, 'forms[].controls[].background.theme': null,
  'forms[].controls[].background.rgb': null, 'forms[].controls[].focusControl': null,
  'forms[].controls[].accessibleName': 'markup', 'forms[].controls[].accessibleDescription': 'markup',
  'forms[].controls[].lines[]': 'markup', 'forms[].controls[].wrongInputMessage': 'said',
  'forms[].controls[].id': null,
  'boxes[].name': null, 'boxes[].caption': 'markup', 'boxes[].captionLanguage': null,
  'boxes[].text': 'markup', 'boxes[].textLanguage': null, 'boxes[].icon': null,
  'boxes[].buttons[].name': null, 'boxes[].buttons[].caption': 'with its access key: shown',
  'boxes[].buttons[].language': null, 'boxes[].buttons[].id': null,
  'boxes[].buttons[].shown': 'markup',
  'pictureFile.dialogCaption': 'the page saves without a dialog of its own: the browser downloads',
  'pictureFile.filter': 'the page saves without a dialog of its own: the browser downloads',
  'pictureFile.fileName': 'markup', 'pictureFile.descriptionKey': 'markup',
  'pictureFile.descriptionLanguage': 'markup', 'pictureFile.translatedDescriptionKey': 'markup',
  'closeBox.text': 'markup', 'closeBox.language': null, closeBoxGlyph: 'markup',
  'notices[].name': null, 'notices[].text': 'markup', 'notices[].button': 'markup',
  'faults.overflow': 'said', 'faults.invalid': 'said',
  'faults.zeroDivide': 'no input divides by zero: a period T > 0 is checked before 2*pi is divided by it',
  'colorNames.names[].color': null, 'colorNames.names[].name': 'said',
  'colorNames.other': 'every graph has a colour of its own name',
  'pictureDescription.empty': 'said', 'pictureDescription.opening': 'said',
  'pictureDescription.oneEarlier': 'said', 'pictureDescription.fewEarlier': 'said',
  'pictureDescription.manyEarlier': 'said', 'pictureDescription.graph': 'said',
  'pictureDescription.interruptedGraph': 'said', 'pictureDescription.longText': 'said',
  'pictureDescription.separator': 'said',
  // The trace mode's words and keys are shown and said by the trace mode, whose tests check them.
  'tracePoint.point': 'trace', 'tracePoint.kindSeparator': 'trace', 'tracePoint.start': 'trace',
  'tracePoint.end': 'trace', 'tracePoint.maximum': 'trace', 'tracePoint.minimum': 'trace',
  'tracePoint.crossing': 'trace', 'tracing.keys[].key': 'trace', 'tracing.keys[].action': null,
  'tracing.keysHelp': 'trace', 'tracing.pictureName': 'trace', 'tracing.nothingDrawn': 'trace',
  'tracing.noSound': 'trace', 'tracing.cursorColor': null,
};

// Every text of a JSON value with its place: [place, text].
function* textsOf(value, place = '') {
  if (typeof value === 'string') yield [place, value];
  else if (Array.isArray(value)) for (const item of value) yield* textsOf(item, `${place}[]`);
  else if (value && typeof value === 'object') {
    for (const [key, item] of Object.entries(value)) yield* textsOf(item, place ? `${place}.${key}` : key);
  }
}

// A text of the description with places (%1, %2, ...) that the commands fill: a pattern.
const patternOf = (text) => new RegExp(text.split(/%[1-9]/).map((part) => part.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('(.*?)'));
const filled = (text, ...values) => text.replace(/%([1-9])/g, (place, n) => values[n - 1] ?? place);

// Every text and key of the description is on the page: in its markup, or said by the shared
// commands when they run (a wrong input's message, a fault's, the picture's description with its
// colour names), or the walk says why the page has none. A text added to the description fails
// here until the page shows it and this walk knows where.
test('every text and key of the description is on the page, in its markup or as the commands say it', async () => {
  const { page, problems } = await openPage(browser);
  const markup = new Set(await page.evaluate(() => {
    const found = [document.title];
    for (const e of document.querySelectorAll('*')) {
      found.push(e.textContent);
      for (const attribute of e.attributes) found.push(attribute.value);
      for (const node of e.childNodes) if (node.nodeType === Node.TEXT_NODE) found.push(node.textContent);
    }
    for (const memo of document.querySelectorAll('textarea')) found.push(...memo.defaultValue.split('\n'));
    // What the page says where it runs no script.
    for (const words of document.querySelectorAll('noscript')) {
      found.push(new DOMParser().parseFromString(words.textContent, 'text/html').body.textContent);
    }
    return found;
  }));

  const said = [];
  const unknown = [];
  for (const [place, text] of textsOf(windows)) {
    if (!(place in placeOnThePage)) unknown.push(place);
    // A text with places is filled when it is shown (the stop box's, with the fault's message).
    const where = placeOnThePage[place] === 'markup' && /%[1-9]/.test(text) ? 'said' : placeOnThePage[place];
    if (where === 'markup' && text) assert.ok(markup.has(text), `${place}: "${text}" is not on the page`);
    if (where === 'said') said.push([place, text]);
  }
  assert.deepEqual(unknown, [], 'values of the description that this walk does not place');

  // The boxes' keys, as the markup gives them to the dialogs: the default button (Enter, the
  // focus at first), the Esc button, and Alt with the access key.
  for (const name of ['messageBox', 'confirmBox']) {
    for (const button of box(name).buttons) {
      const keys = await page.$eval(`#${button.id}`, (b) => ({ answer: b.dataset.answer, isDefault: 'default' in b.dataset,
        answersEscape: 'escape' in b.dataset, shortcut: b.getAttribute('aria-keyshortcuts') }));
      assert.deepEqual(keys, { answer: button.name.toLowerCase(), isDefault: button.isDefault, answersEscape: button.answersEscape,
        shortcut: button.accessKeyIndex < 0 ? null : `Alt+${button.shown[button.accessKeyIndex]}` }, button.id);
    }
  }

  // What the commands say: the page shows it as they give it.
  const saidTexts = [];
  const start = Object.fromEntries(form1.controls.filter((c) => c.kind === 'Edit').map((c) => [c.id, c.text]));
  const fill = async (texts) => { for (const [id, text] of Object.entries(texts)) await page.fill(`#${id}`, text); };
  const draw = async () => {
    await page.click('#Button1');
    const message = await page.evaluate(() => (document.querySelector('dialog[open]') ? document.getElementById('messageBox-text').textContent : null));
    if (message !== null) {
      saidTexts.push(message);
      await page.keyboard.press('Enter');
    }
    saidTexts.push(await page.textContent('#obrazek-popis'));
  };
  saidTexts.push(await page.textContent('#obrazek-popis'));
  for (const field of form1.controls.filter((c) => c.wrongInputMessage)) {
    await fill({ ...start, [field.id]: 'x' });
    await draw();
  }
  // An overflow (2*pi divided by a tiny period) and an invalid operation (a label too large).
  await fill({ ...start, Edit2: '1e-4940' });
  await draw();
  await fill({ ...start, Edit1: '8e18' });
  await draw();
  // Fourteen graphs (the earlier ones counted one, two to four, five or more), a text too long to
  // be read out, and a drawing that a fault stopped.
  await page.click('#Button4');
  await fill(start);
  for (let n = 1; n <= 14; ++n) {
    await fill({ Edit2: String(n) });
    await draw();
  }
  await fill({ Edit2: `3.${'0'.repeat(40)}` });
  await draw();
  await fill({ Edit2: '3', Edit5: '1e30' });
  await draw();
  const all = saidTexts.join('\n');
  for (const [place, text] of said) {
    if (place === 'colorNames.names[].name') continue;
    if (place === 'boxes[].text') continue; // the stop box's: filled with each fault's message below
    const expected = place.startsWith('faults.') ? filled(box('stopBox').text, text) : text;
    assert.match(all, patternOf(expected), `${place}: "${text}" is never said`);
  }
  // Each graph colour by its name: every name but those of no graph's colour.
  const graphColour = patternOf(windows.pictureDescription.graph);
  const namesSaid = new Set(saidTexts.flatMap((t) => [...t.matchAll(new RegExp(graphColour.source, 'g'))].map((m) => m[2])));
  const names = windows.colorNames.names.map((c) => c.name);
  assert.deepEqual(names.filter((name) => namesSaid.has(name)), names.filter((name, i) => windows.colorNames.names[i].color !== '#ffffff'));
  assert.deepEqual([...namesSaid].filter((name) => !names.includes(name)), []);
  assert.deepEqual(problems, []);
  await page.close();
});

test('labels do not wrap and every text fits its designed width', async () => {
  const { page } = await openPage(browser);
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
  const { page } = await openPage(browser);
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
  const { page } = await openPage(browser);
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
  const { page } = await openPage(browser);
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
  const { page } = await openPage(browser);
  await page.click('#Edit5', { position: { x: 30, y: 12 } });
  assert.deepEqual(await focusState(page), { id: 'Edit5', selected: '5' });
  await page.fill('#Edit3', '12.75');
  await page.click('#Edit1');
  await page.click('#Edit3', { position: { x: 12, y: 12 } });
  assert.deepEqual(await focusState(page), { id: 'Edit3', selected: '12.75' });
  await page.close();
});

test('fields carry their labels as accessible names; the picture is a described image', async () => {
  const { page } = await openPage(browser);
  for (const [label, id] of [['Zadejte a', 'Edit1'], ['Zadejte T', 'Edit2'], ['Zadejte fi', 'Edit3'], ['tmax', 'Edit5']]) {
    assert.equal(await page.getByLabel(label, { exact: true }).getAttribute('id'), id, label);
  }
  const descriptions = await page.evaluate(() => ['Edit1', 'Edit2', 'Edit3', 'Edit5'].map((id) =>
    document.getElementById(id).getAttribute('aria-description')));
  for (const [i, unit] of ['jednotka j', 'jednotka s', 'jednotka násobky pi', 'jednotka s'].entries()) assert.match(descriptions[i], new RegExp(unit));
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
    const { page, problems } = await openPage(browser, server.url);
    assert.equal(await page.title(), 'Kmitavka');
    assert.deepEqual(await focusState(page), { id: 'Edit1', selected: '2.5' });
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await server.close();
  }
});

// From a web server, once the window is ready, the page also links its web app manifest, which
// the browser loads with the icon it names, and registers its service worker, which loads the
// page's files once more to keep them (offline.test.mjs); the page itself loads nothing else.
test('the page loads two files, from a static server and from file://: itself and its one script', async () => {
  const server = await serveFolder(siteDir);
  try {
    for (const url of [server.url, siteFileUrl()]) {
      const page = await browser.newPage();
      const loaded = [];
      page.on('request', (request) => {
        if (!request.url().startsWith('data:')) loaded.push(new URL(request.url()).pathname.split('/').pop());
      });
      await page.goto(url);
      await page.waitForFunction(() => window.kmitavka?.ready === true);
      if (url === server.url) {
        assert.deepEqual(loaded.slice(0, 2).sort(), ['', 'kmitavka.js']);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        // The browser may take the manifest and its icon later, or never.
        const later = loaded.slice(2).filter((file) => !['manifest.webmanifest', 'kmitavka.svg'].includes(file));
        assert.deepEqual(later, []);
      } else {
        await page.waitForFunction(() => window.kmitavka.warmedUp === true);
        assert.deepEqual(loaded.sort(), ['index.html', 'kmitavka.js']);
      }
      await page.close();
    }
  } finally {
    await server.close();
  }
});

test('in a browser that runs no script the page says in Czech that it needs JavaScript', async () => {
  const noScript = await launchBrowser({ javaScript: false });
  try {
    const page = await noScript.newPage();
    await page.goto(siteFileUrl());
    const noScriptNotice = notice('noScript');
    assert.match(noScriptNotice.text, /JavaScript/);
    assert.equal(await page.title(), form1.caption);
    assert.equal(await page.locator('main > noscript > p').innerText(), noScriptNotice.text);
    assert.ok(await page.isVisible('main > noscript > p'));
    assert.equal(await page.isVisible('#Form1'), false);
    assert.equal(await page.isVisible('#ended'), false);
  } finally {
    await noScript.close();
  }
});
