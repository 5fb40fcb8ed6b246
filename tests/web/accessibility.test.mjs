// What assistive technology finds on the page: axe-core's rules on the window, its menus open, on
// each box, on the about window and on the notice after the end, where the one finding allowed is the design's own
// colours of the title (red on silver); the landmark and the heading; the platform's English texts
// marked as English; the picture's description as the accessibility tree gives it; and what the
// live region says as the picture changes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { box, description, form, launchBrowser, openPage } from './harness.mjs';

const axeScript = new URL('./node_modules/axe-core/axe.min.js', import.meta.url).pathname;

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

// axe-core's violations on the page as it is now, but the title's colours: [{ id, targets }].
async function violations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ path: axeScript });
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => ({ id: v.id, targets: v.nodes.map((n) => n.target.join(' ')) }));
  });
  const designed = (v) => v.id === 'color-contrast' && v.targets.every((t) => /^#Label4( |$)/.test(t));
  return found.filter((v) => !designed(v));
}

test('axe-core finds nothing on the window, its menus, the boxes, the about window and the end but the title\'s colours', async () => {
  const { page, problems } = await openPage(browser);
  // A window that the browser keeps open at the end, so that the notice shows.
  await page.goto('about:blank');
  await page.goBack();
  await page.waitForFunction(() => window.kmitavka?.ready === true);
  // The title's colours are what axe-core finds without the exception.
  const all = await page.evaluate(async () => (await window.axe?.run(document)) ?? null);
  assert.equal(all, null, 'axe-core is not in the page by itself');
  const steps = [
    ['the window', async () => {}],
    ['the window with a graph', async () => { await page.focus('#Button1'); await page.keyboard.press('Enter'); }],
    // The cursor and the readout over the picture, which is an application.
    ['the traced picture', async () => {
      await page.keyboard.press('Alt+g');
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('role')), 'application');
      assert.ok(await page.isVisible('#obrazek-stopa'));
    }],
    // A menu's current item in the highlight's colours.
    ['the picture\'s menu, its first item current', async () => {
      await page.keyboard.press('Shift+F10');
      assert.ok(await page.isVisible('#PopupMenu1'));
    }],
    ['the menu bar, its item current', async () => {
      await page.keyboard.press('Escape');
      await page.keyboard.press('F10');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'Oprogramu1');
    }],
    ['the box of a wrong input', async () => {
      await page.keyboard.press('Escape');
      await page.fill('#Edit2', 'x');
      await page.focus('#Button1');
      await page.keyboard.press('Enter');
    }],
    ['the stop box', async () => {
      await page.keyboard.press('Enter');
      await page.fill('#Edit2', '3');
      await page.fill('#Edit1', '8e18');
      await page.focus('#Button1');
      await page.keyboard.press('Enter');
    }],
    ['the close question', async () => {
      await page.keyboard.press('Enter');
      await page.focus('#Button3');
      await page.keyboard.press('Enter');
    }],
    ['the about window', async () => {
      await page.keyboard.press('Escape');
      await page.keyboard.press('F10');
      await page.keyboard.press('Enter');
    }],
    ['the notice after the end', async () => {
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
      await page.focus('#Button3');
      await page.keyboard.press('Enter');
      await page.keyboard.press('Enter'); // Yes
      await page.waitForFunction(() => window.kmitavka?.ended === true);
    }],
  ];
  const expectedDialogs = [null, null, null, null, null, 'messageBox', 'messageBox', 'confirmBox', 'Form2', null];
  for (const [i, [name, step]] of steps.entries()) {
    await step();
    assert.equal(await page.evaluate(() => document.querySelector('dialog[open]')?.id ?? null), expectedDialogs[i], name);
    assert.deepEqual(await violations(page), [], name);
  }
  assert.ok(await page.isVisible('#ended'));
  assert.deepEqual(problems, []);
  await page.close();
});

test('one main landmark with a level-one heading of the window\'s caption, seen by screen readers only', async () => {
  const { page } = await openPage(browser);
  const found = await page.evaluate(() => {
    const heading = document.querySelector('h1');
    const r = heading.getBoundingClientRect();
    return {
      mains: document.querySelectorAll('main, [role=main]').length,
      inMain: heading.closest('main') !== null && document.getElementById('Form1').closest('main') !== null,
      menuInMain: document.getElementById('PopupMenu1').closest('main') !== null,
      headings: document.querySelectorAll('h1').length,
      text: heading.textContent,
      area: r.width * r.height,
      clipped: getComputedStyle(heading).clip,
    };
  });
  assert.equal(found.mains, 1);
  assert.ok(found.inMain, 'the heading and the window are in the main landmark');
  assert.ok(found.menuInMain, 'the picture\'s menu is in the main landmark');
  assert.equal(found.headings, 1);
  assert.equal(found.text, form('Form1').caption);
  assert.ok(found.area <= 1 && found.clipped === 'rect(0px, 0px, 0px, 0px)', 'not seen');
  assert.equal(await page.getByRole('heading', { level: 1 }).textContent(), 'Kmitavka');
  await page.close();
});

test('no control takes a tab position of its own: the tab order is the order of the page', async () => {
  const { page } = await openPage(browser);
  const positive = await page.evaluate(() =>
    [...document.querySelectorAll('[tabindex]')].filter((e) => e.tabIndex > 0).map((e) => e.id));
  assert.deepEqual(positive, []);
  // What does carry a tab index keeps out of the tab order: the menu bar's item, the caption's
  // close box and the items of the picture's menu, which the arrow keys walk.
  const listed = await page.evaluate(() => [...document.querySelectorAll('[tabindex]')]
    .filter((e) => !e.closest('#PopupMenu1')).map((e) => [e.id, e.tabIndex]));
  assert.deepEqual(listed, [['Oprogramu1', -1], ['Form2-close', -1]]);
  const menuItems = await page.evaluate(() => [...document.querySelectorAll('#PopupMenu1 [role=menuitem]')]
    .map((e) => e.tabIndex));
  assert.ok(menuItems.length > 0 && menuItems.every((t) => t === -1), `picture menu: ${menuItems}`);
  await page.close();
});

test('the platform\'s English texts are marked as English; the program\'s own are Czech', async () => {
  const { page } = await openPage(browser);
  // The language a screen reader reads the text of an element in: one for all of its text.
  const language = (selector) => page.evaluate((s) => {
    const e = document.querySelector(s);
    const walker = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
    const languages = new Set();
    for (let t = walker.nextNode(); t; t = walker.nextNode()) languages.add(t.parentElement.closest('[lang]').lang);
    // An element without text of its own (the close box) is read by its name, in its language.
    if (languages.size === 0) languages.add(e.closest('[lang]').lang);
    return [...languages].join(' ');
  }, selector);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'cs');
  for (const b of description.boxes) {
    if (b.name === 'stopBox' || b.name === 'copyRefusedBox') continue; // shown in the message box
    for (const button of b.buttons) {
      assert.equal(await language(`#${button.id}`), button.language || 'cs', button.id);
    }
    assert.equal(await language(`#${b.name}-caption`), b.captionLanguage || 'cs', `${b.name} caption`);
    // The marked part is the caption's whole text.
    if (b.captionLanguage) assert.equal(await page.textContent(`#${b.name}-caption [lang]`), b.caption);
  }
  assert.ok(description.boxes.flatMap((b) => b.buttons).every((b) => b.language === 'en'), 'OK, Yes and No are English');
  assert.equal(box('confirmBox').captionLanguage, 'en');
  assert.equal(await language('#confirmBox-text'), 'cs');
  assert.equal(await page.getAttribute('#Form2-close', 'aria-label'), description.closeBox.text);
  assert.equal(await language('#Form2-close'), description.closeBox.language);
  // A wrong input is reported in Czech, a fault in the platform's English.
  await page.fill('#Edit5', 'x');
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  assert.equal(await language('#messageBox-text'), 'cs');
  await page.keyboard.press('Enter');
  await page.fill('#Edit5', '5');
  await page.fill('#Edit1', '8e18');
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  assert.equal(await language('#messageBox-text'), box('stopBox').textLanguage);
  assert.equal(box('stopBox').textLanguage, 'en');
  await page.close();
});

// The picture's accessible description as Chromium's accessibility tree has it.
async function treeDescription(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { root } = await cdp.send('DOM.getDocument');
    const { nodes } = await cdp.send('Accessibility.queryAXTree', { nodeId: root.nodeId, accessibleName: 'Obrázek s grafy' });
    assert.equal(nodes.length, 1);
    assert.equal(nodes[0].role.value, 'image');
    return nodes[0].description?.value ?? '';
  } finally {
    await cdp.detach();
  }
}

test('the picture\'s description reaches the accessibility tree without being laid out', async () => {
  const { page } = await openPage(browser);
  const text = () => page.textContent('#obrazek-popis');
  assert.match(await text(), /prázdný/);
  assert.equal(await treeDescription(page), await text());
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  assert.match(await text(), /Počet grafů: 2\./);
  assert.equal(await treeDescription(page), await text());
  // The text is not laid out: its length costs no layout at the next drawing.
  assert.equal(await page.evaluate(() => document.getElementById('obrazek-popis').getClientRects().length), 0);
  await page.close();
});

test('the traced picture is an application named for the trace and described by its keys; outside it, the image as before', async () => {
  const { page, problems } = await openPage(browser);
  const node = async (name) => {
    const cdp = await page.context().newCDPSession(page);
    try {
      const { root } = await cdp.send('DOM.getDocument');
      const { nodes } = await cdp.send('Accessibility.queryAXTree', { nodeId: root.nodeId, accessibleName: name });
      return nodes.map((n) => ({ role: n.role.value, description: n.description?.value ?? '',
                                 focused: n.properties?.find((p) => p.name === 'focused')?.value.value ?? false }));
    } finally {
      await cdp.detach();
    }
  };
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  const image = await node('Obrázek s grafy');
  assert.deepEqual(image.map((n) => n.role), ['image']);
  await page.keyboard.press('Alt+g');
  assert.deepEqual(await node(description.tracing.pictureName),
                   [{ role: 'application', description: description.tracing.keysHelp, focused: true }]);
  assert.deepEqual(await node('Obrázek s grafy'), []);
  // The cursor and the readout are not read: the live region says the point.
  assert.deepEqual(await page.evaluate(() => ['obrazek-kurzor', 'obrazek-stopa'].map((id) => document.getElementById(id).getAttribute('aria-hidden'))),
                   ['true', 'true']);
  await page.keyboard.press('Escape');
  assert.deepEqual(await node('Obrázek s grafy'), image);
  assert.deepEqual(problems, []);
  await page.close();
});

test('each drawing, erase and fault is announced politely, in the words of the picture\'s description', async () => {
  const { page, problems } = await openPage(browser);
  const region = await page.evaluate(() => {
    const r = document.getElementById('obrazek-hlaseni');
    return { role: r.getAttribute('role'), live: r.getAttribute('aria-live'), text: r.textContent, shown: r.getClientRects().length > 0 };
  });
  // A status region is polite; it is laid out (as a screen reader's live region must be) in one
  // pixel, out of sight.
  assert.deepEqual(region, { role: 'status', live: null, text: '', shown: true });
  const said = () => page.evaluate(() => {
    const r = document.getElementById('obrazek-hlaseni');
    const english = r.querySelector('[lang]');
    return { paragraphs: r.children.length, text: r.textContent, english: english ? [english.lang, english.textContent] : null };
  });
  const pictureText = () => page.textContent('#obrazek-popis');
  const lastSentence = (text) => text.slice(text.lastIndexOf(' Graf ') + 1);

  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  const first = await said();
  assert.equal(first.text, 'Graf 1: barva černá, a = 2.5 j, T = 3 s, fi = 1 (v násobcích pi), tmax = 5 s.');
  assert.ok((await pictureText()).endsWith(` ${first.text}`));
  await page.keyboard.press('Enter');
  assert.equal((await said()).text, lastSentence(await pictureText()));
  assert.match((await said()).text, /^Graf 2: barva červená/);

  // A wrong input says nothing here: its box does.
  await page.fill('#Edit3', 'x');
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  assert.match((await said()).text, /^Graf 2:/);

  // Mazání: the picture is empty, twice in the same words, each time a new paragraph.
  for (let i = 0; i < 2; ++i) {
    const old = await page.evaluate(() => document.getElementById('obrazek-hlaseni').firstChild);
    await page.focus('#Button4');
    await page.keyboard.press('Enter');
    assert.deepEqual(await said(), { paragraphs: 1, text: await pictureText(), english: null });
    assert.ok(await page.evaluate((paragraph) => document.getElementById('obrazek-hlaseni').firstChild !== paragraph, old));
  }

  // A fault: the stop box's message in English, after the graph it interrupted if it had begun.
  for (const [id, text] of [['Edit1', '8e18'], ['Edit2', '3'], ['Edit3', '1'], ['Edit5', '5']]) await page.fill(`#${id}`, text);
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  const stop = await page.textContent('#messageBox-text');
  assert.equal(stop, 'Invalid floating point operation.');
  assert.deepEqual(await said(), { paragraphs: 1, text: stop, english: ['en', stop] });
  await page.keyboard.press('Enter');
  await page.fill('#Edit1', '2.5');
  await page.fill('#Edit5', '1e30');
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  const interrupted = await said();
  assert.match(interrupted.text, /^Graf 1: barva černá, a = 2\.5 j.*tmax = 1e30 s, kreslení přerušila chyba\. /);
  assert.equal(interrupted.text, `${lastSentence(await pictureText())} ${await page.textContent('#messageBox-text')}`);
  assert.deepEqual(interrupted.english, ['en', await page.textContent('#messageBox-text')]);
  assert.equal(interrupted.paragraphs, 1);
  assert.deepEqual(problems, []);
  await page.close();
});
