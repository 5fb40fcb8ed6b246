// A seeded monkey on the page: thousands of random actions from the keyboard and the mouse (keys
// and shortcuts, clicks on every control, dialog button and the picture, nasty texts put into
// whatever has the focus), with the program ended and started again now and then. After each
// action: no script error, at most one dialog open, and a dialog that is open has the focus
// inside it (the keyboard never escapes it); now and then every open dialog must close from the
// keyboard. At the end, Mazání and the start values draw the same pixels as on a fresh page.
//
// KMITAVKA_MONKEY_ACTIONS (2000 unless set) and KMITAVKA_MONKEY_SEED (1 unless set) choose the
// run; a failure names the seed and the last actions.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { canvasPixels, launchBrowser, openPage } from './harness.mjs';

const actions = Number(process.env.KMITAVKA_MONKEY_ACTIONS ?? 2000);
const seed = Number(process.env.KMITAVKA_MONKEY_SEED ?? 1);

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

// mulberry32: a small seeded generator of numbers in [0, 1).
function random(state) {
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let x = Math.imul(state ^ (state >>> 15), 1 | state);
    x = (x + Math.imul(x ^ (x >>> 7), 61 | x)) ^ x;
    return ((x ^ (x >>> 14)) >>> 0) / 4294967296;
  };
}

const keys = ['Tab', 'Shift+Tab', 'Enter', 'Space', 'Escape', 'F10', 'Alt', 'Alt+Y', 'Alt+N',
  'Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'Control+A', 'Control+Z',
  'Shift+End', 'Shift+Home', 'Control+ArrowLeft', 'Shift+ArrowRight', 'Control+Backspace', '0',
  '1', '2', '3', '5', '9', '.', '-', 'e', ',', 'x', ' '];
// Everything a click may land on: the window's controls, its labels and menu item, the dialogs'
// buttons, text and close box, the picture, the page beyond the window and the notice's button.
const targets = ['Edit1', 'Edit2', 'Edit3', 'Edit5', 'Button1', 'Button2', 'Button3', 'Button4',
  'Button5', 'Oprogramu1', 'Label1', 'Label4', 'Label7', 'obrazek', 'messageBox-ok',
  'confirmBox-yes', 'confirmBox-no', 'Form2-Memo1', 'Form2-Button1', 'Form2-close',
  'messageBox-text', 'ended-restart'];
const nastyTexts = ['2.5\u0000junk', '\u0000', '\ud800', '\udfff2', '1e4932', '-0', '8e18', '1e30',
  '4e18', '1e-4951', '0x10', 'NaN', 'Infinity', '1,5', ' 2.5', '2.5 ', '.5', '5.', '3e2', '٣',
  'Ｔ', '🙂', '\u202e5', 'e', '-', '1e', '00000000000000000000001', '1.' + '9'.repeat(3000),
  '7'.repeat(10000), '2.' + '5'.repeat(40000), '<b>1</b>', '"\'&', '\t3', '\r\n4'];

// The page's state as the checks see it.
const state = (page) => page.evaluate(() => {
  const open = [...document.querySelectorAll('dialog[open]')].map((d) => d.id);
  const a = document.activeElement;
  const topDialog = open.length ? document.getElementById(open[open.length - 1]) : null;
  return {
    open,
    active: a === document.body ? 'body' : a.id || a.tagName,
    focusInDialog: topDialog ? topDialog.contains(a) : null,
    ended: window.kmitavka?.ended === true,
    ready: window.kmitavka?.ready === true,
  };
});

// Closes every open dialog from the keyboard; the program's end question is answered No.
async function closeDialogs(page, log) {
  for (let i = 0; i < 6; ++i) {
    const s = await state(page);
    if (s.open.length === 0) return;
    const top = s.open[s.open.length - 1];
    if (top === 'messageBox') await page.keyboard.press('Escape');
    else if (top === 'confirmBox') await page.keyboard.press('Escape');
    else {
      // The about window answers no Esc: Tab to "Konec" and press it.
      if (s.active !== 'Form2-Button1') await page.keyboard.press('Tab');
      if ((await state(page)).active === 'Form2-Button1') await page.keyboard.press('Space');
    }
  }
  assert.deepEqual((await state(page)).open, [], `a dialog does not close from the keyboard; last actions:\n${log.slice(-20).join('\n')}`);
}

// A page that the browser keeps open after the end (it has history of its own).
async function keptPage() {
  const opened = await openPage(browser);
  await opened.page.goto('about:blank');
  await opened.page.goBack();
  await opened.page.waitForFunction(() => window.kmitavka?.ready === true);
  return opened;
}

// The start values typed into the fields from the keyboard, then Kreslení.
async function drawStartValues(page) {
  for (const [id, text] of [['Edit1', '2.5'], ['Edit2', '3'], ['Edit3', '1'], ['Edit5', '5']]) {
    await page.focus(`#${id}`);
    await page.keyboard.press('Control+A');
    await page.keyboard.type(text);
  }
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
}

test(`${actions} random actions (seed ${seed}): no error, no focus out of a dialog, no dialog that sticks`, async (t) => {
  const { page, problems } = await keptPage();
  page.setDefaultTimeout(30000);
  const next = random(seed);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const log = [];
  let restarts = 0;
  const where = () => `seed ${seed}, action ${log.length}; last actions:\n${log.slice(-20).join('\n')}`;

  for (let i = 0; i < actions; ++i) {
    const roll = next();
    if (roll < 0.6) {
      const key = pick(keys);
      log.push(`key ${key}`);
      await page.keyboard.press(key);
    } else if (roll < 0.9) {
      const id = pick(targets);
      const box = await page.evaluate((target) => {
        const r = document.getElementById(target)?.getBoundingClientRect();
        return r && r.width > 0 && r.height > 0 ? [r.left + r.width / 2, r.top + r.height / 2] : null;
      }, id);
      // A target that is not shown: the click lands on the page beyond the window.
      const [x, y] = box ?? [900, 650];
      log.push(`click ${id} at (${x.toFixed(0)}, ${y.toFixed(0)})`);
      await page.mouse.click(x, y);
    } else {
      const text = next() < 0.5 ? pick(nastyTexts) : String(Math.floor(next() * 1e6) / 10 ** Math.floor(next() * 6));
      log.push(`text ${JSON.stringify(text.length > 40 ? `${text.slice(0, 40)}… (${text.length})` : text)}`);
      await page.keyboard.insertText(text);
    }
    let s;
    try {
      s = await state(page);
    } catch {
      // The notice's button started the program again: the page is loading.
      await page.waitForLoadState('load');
      await page.waitForFunction(() => window.kmitavka?.ready === true);
      s = await state(page);
      ++restarts;
    }
    if (!s.ready) {
      await page.waitForFunction(() => window.kmitavka?.ready === true);
      ++restarts;
    }
    assert.deepEqual(problems, [], where());
    assert.ok(s.open.length <= 1, `dialogs ${s.open} open at once; ${where()}`);
    if (s.open.length) assert.ok(s.focusInDialog, `the focus (${s.active}) is outside ${s.open[0]}; ${where()}`);
    if (i % 250 === 249) await closeDialogs(page, log);
  }
  await closeDialogs(page, log);
  // Started again if it has ended, then Mazání, Kreslení (which makes every field editable and
  // reports the empty T), and the start values.
  if ((await state(page)).ended) {
    await Promise.all([page.waitForEvent('load'), page.click('#ended-restart')]);
    await page.waitForFunction(() => window.kmitavka?.ready === true);
  }
  await page.focus('#Button4');
  await page.keyboard.press('Enter');
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await drawStartValues(page);
  assert.deepEqual((await state(page)).open, []);
  const drawn = await canvasPixels(page);

  const fresh = await openPage(browser);
  await drawStartValues(fresh.page);
  const expected = await canvasPixels(fresh.page);
  assert.deepEqual([drawn.width, drawn.height], [expected.width, expected.height]);
  assert.ok(drawn.data.equals(expected.data), `the start values draw other pixels after the actions; ${where()}`);
  assert.deepEqual(problems, []);
  assert.deepEqual(fresh.problems, []);
  t.diagnostic(`started again ${restarts} times`);
  await fresh.page.close();
  await page.close();
});
