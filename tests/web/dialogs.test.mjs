// The about window, the message boxes and the close question, driven from the keyboard: their
// captions, places, texts and buttons, which keys answer them, that they keep the keyboard and give
// the focus back where the commands put it, and the end of the program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { box, form, launchBrowser, notice, openPage } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

// The about window and the close question as described (core/forms.cpp).
const form2 = form('Form2');
const aboutText = form2.controls.find((c) => c.name === 'Memo1').lines.join('\n');
const closeQuestion = box('confirmBox');
const ended = notice('ended');

const active = (page) => page.evaluate(() => document.activeElement.id);
const isOpen = (page, id) => page.evaluate((d) => document.getElementById(d).open, id);

// "O programu" from the keyboard: F10 reaches the menu bar, Enter chooses the item.
async function openAbout(page) {
  await page.keyboard.press('F10');
  assert.equal(await active(page), 'Oprogramu1');
  await page.keyboard.press('Enter');
  assert.ok(await isOpen(page, 'Form2'));
}

test('"O programu" shows Form2 at (163, 74) with its text; Esc does nothing, Konec closes it', async () => {
  const { page, problems } = await openPage(browser);
  await page.keyboard.press('Tab'); // Edit2
  await openAbout(page);
  const shown = await page.evaluate(() => {
    const d = document.getElementById('Form2');
    const r = d.getBoundingClientRect();
    const client = d.querySelector('.client').getBoundingClientRect();
    const place = (id) => {
      const e = document.getElementById(id).getBoundingClientRect();
      return [e.left - client.left, e.top - client.top, e.width, e.height];
    };
    return { frame: [r.left, r.top, r.width, r.height], caption: document.getElementById('Form2-caption').textContent,
             memo: place('Form2-Memo1'), button: place('Form2-Button1'),
             buttonText: document.getElementById('Form2-Button1').textContent,
             text: document.getElementById('Form2-Memo1').value };
  });
  const described = (name) => {
    const c = form2.controls.find((control) => control.name === name);
    return [c.left, c.top, c.width, c.height];
  };
  assert.deepEqual(shown.frame, [form2.left, form2.top, form2.width, form2.height]);
  assert.equal(shown.caption, form2.caption);
  assert.deepEqual(shown.memo, described('Memo1'));
  assert.deepEqual(shown.button, described('Button1'));
  assert.equal(shown.buttonText, form2.controls.find((c) => c.name === 'Button1').text);
  assert.equal(shown.text, aboutText);
  assert.equal(shown.text.split('\n').length, 21);
  assert.equal(await active(page), 'Form2-Memo1');
  // The text has no scroll bars; its long lines wrap at its width.
  assert.ok(await page.evaluate(() => {
    const m = document.getElementById('Form2-Memo1');
    return getComputedStyle(m).overflow === 'hidden' && m.scrollWidth <= m.clientWidth;
  }));

  for (let i = 0; i < 3; ++i) await page.keyboard.press('Escape');
  assert.ok(await isOpen(page, 'Form2'), 'Esc leaves the about window open');

  // The keyboard stays in the window: Tab goes between the text and Konec only.
  const walked = [];
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press('Tab');
    walked.push(await active(page));
  }
  assert.deepEqual(walked, ['Form2-Button1', 'Form2-Memo1', 'Form2-Button1', 'Form2-Memo1']);

  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter'); // Konec
  assert.ok(!(await isOpen(page, 'Form2')));
  assert.ok(!(await isOpen(page, 'confirmBox')), 'no question when the about window closes');
  // The focus is back on the control that had it before the menu bar.
  assert.equal(await active(page), 'Edit2');
  assert.deepEqual(problems, []);
  await page.close();
});

test('each line of the about text takes exactly one row of the memo, as tightly as it fits', async () => {
  const { page, problems } = await openPage(browser);
  await openAbout(page);
  const layout = await page.evaluate((text) => {
    const memo = document.getElementById('Form2-Memo1');
    const style = getComputedStyle(memo);
    // A copy of the memo in the same place, with the memo's font and letter spacing and no height,
    // so that its scroll height counts the rows of whatever text it holds.
    const copy = memo.cloneNode(false);
    copy.style.letterSpacing = style.letterSpacing;
    copy.style.height = '0px';
    memo.parentNode.appendChild(copy);
    const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const height = (value) => {
      copy.value = value;
      return copy.scrollHeight - padding;
    };
    const rowHeight = height('x');
    const rows = (value) => Math.round(height(value) / rowHeight);
    const lines = text.split('\n');
    const result = { rowHeight, rowsPerLine: lines.map(rows), rowsOfText: rows(text) };
    copy.remove();
    // The widest line's width as the memo draws it (blanks at the end of a row hang and do not
    // count), against the room the memo has for a row.
    const span = document.createElement('span');
    span.style.cssText = `position:absolute;white-space:pre;font:${style.font};letter-spacing:${style.letterSpacing}`;
    document.body.appendChild(span);
    result.widest = Math.max(...lines.map((line) => {
      span.textContent = line.trimEnd();
      return span.getBoundingClientRect().width;
    }));
    span.remove();
    result.room = memo.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    result.letterSpacing = style.letterSpacing;
    return result;
  }, aboutText);
  assert.ok(layout.rowHeight > 0);
  assert.equal(layout.rowsPerLine.length, 21);
  const wrapped = layout.rowsPerLine.flatMap((rows, i) => (rows === 1 ? [] : [`line ${i + 1}: ${rows} rows`]));
  assert.deepEqual(wrapped, [], `letter spacing ${layout.letterSpacing}`);
  assert.equal(layout.rowsOfText, 21);
  assert.ok(layout.widest <= layout.room, `widest line ${layout.widest} px in ${layout.room} px`);
  assert.ok(layout.widest >= layout.room - 3,
            `the text is narrowed no more than it takes: widest line ${layout.widest} px in ${layout.room} px`);
  // The text is still the designed text, and still editable.
  assert.equal(await page.inputValue('#Form2-Memo1'), aboutText);
  assert.equal(await page.evaluate(() => document.getElementById('Form2-Memo1').readOnly), false);
  assert.deepEqual(problems, []);
  await page.close();
});

test('edits in the about window stay, and the focus comes back to where it was', async () => {
  const { page } = await openPage(browser);
  await openAbout(page);
  await page.keyboard.press('Control+Home');
  await page.keyboard.type('Poznámka. ');
  await page.keyboard.press('Tab'); // Konec
  await page.keyboard.press('Space');
  assert.ok(!(await isOpen(page, 'Form2')));
  assert.equal(await active(page), 'Edit1');
  await openAbout(page);
  assert.equal(await active(page), 'Form2-Button1');
  assert.equal(await page.inputValue('#Form2-Memo1'), 'Poznámka. ' + aboutText);
  await page.click('#Form2-Button1');
  assert.ok(!(await isOpen(page, 'Form2')));
  // The close box closes it too, with no question.
  await openAbout(page);
  await page.click('#Form2-close');
  assert.ok(!(await isOpen(page, 'Form2')));
  assert.ok(!(await isOpen(page, 'confirmBox')));
  await page.close();
});

test('the about window opens with the focus in the control that last had it, never on its close box', async () => {
  const { page } = await openPage(browser);
  await page.click('#Edit3');
  // The mouse on the menu bar leaves the focus in the window.
  await page.click('#Oprogramu1');
  assert.ok(await isOpen(page, 'Form2'));
  assert.equal(await active(page), 'Form2-Memo1', 'first in the text');
  await page.keyboard.press('Tab');
  await page.click('#Form2-close');
  assert.ok(!(await isOpen(page, 'Form2')));
  assert.equal(await active(page), 'Edit3');
  for (const close of ['#Form2-close', '#Form2-Button1']) {
    await page.click('#Oprogramu1');
    assert.equal(await active(page), 'Form2-Button1', `after closing with ${close}`);
    // Tab never visits the close box.
    const walked = [];
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Shift+Tab');
      walked.push(await active(page));
    }
    assert.deepEqual(walked, ['Form2-Memo1', 'Form2-Button1', 'Form2-Memo1']);
    await page.keyboard.press('Tab');
    await page.click(close);
    assert.ok(!(await isOpen(page, 'Form2')));
    assert.equal(await active(page), 'Edit3');
  }
  await page.close();
});

// Which controls Tab and Shift+Tab reach from the focus, `times` presses each.
async function walk(page, times) {
  const forward = [];
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press('Tab');
    forward.push(await active(page));
  }
  const backward = [];
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press('Shift+Tab');
    backward.push(await active(page));
  }
  return { forward, backward };
}

test('Tab and Shift+Tab go round each open dialog\'s own buttons and never leave it', async () => {
  const { page, problems } = await openPage(browser);
  const cases = [
    // how the dialog opens, the dialog, its buttons from where the focus starts, Tab-wise
    { name: 'wrong input', open: async () => {
      await page.keyboard.press('Delete'); // Edit1 emptied
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter'); // Kreslení
    }, dialog: 'messageBox', stops: ['messageBox-ok'] },
    { name: 'fault', open: async () => {
      await page.fill('#Edit1', '8e18');
      await page.focus('#Button1');
      await page.keyboard.press('Enter');
    }, dialog: 'messageBox', stops: ['messageBox-ok'] },
    { name: 'close question', open: async () => {
      await page.focus('#Button3');
      await page.keyboard.press('Enter');
    }, dialog: 'confirmBox', stops: ['confirmBox-yes', 'confirmBox-no'] },
    { name: 'about window', open: () => openAbout(page), dialog: 'Form2', stops: ['Form2-Memo1', 'Form2-Button1'] },
  ];
  for (const c of cases) {
    await c.open();
    assert.ok(await isOpen(page, c.dialog), c.name);
    assert.equal(await active(page), c.stops[0], c.name);
    // Round the buttons and one further, forward and then back from there.
    const n = c.stops.length;
    const times = 2 * n + 1;
    const expected = { forward: [], backward: [] };
    for (let i = 0; i < times; ++i) {
      expected.forward.push(c.stops[(i + 1) % n]);
      expected.backward.push(c.stops[(times - 1 - i) % n]);
    }
    assert.deepEqual(await walk(page, times), expected, c.name);
    // The keys still answer the dialog.
    await page.focus(`#${c.stops[c.stops.length - 1]}`);
    await page.keyboard.press('Enter');
    assert.ok(!(await isOpen(page, c.dialog)), c.name);
    await page.fill('#Edit1', '2.5');
    await page.focus('#Edit1');
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('when a dialog closes, the focus is where the commands put it', async () => {
  const { page } = await openPage(browser);
  // A wrong input names its field: after OK the focus is there, its text selected.
  await page.fill('#Edit5', 'x');
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter'); // OK
  assert.equal(await active(page), 'Edit5');
  // No to the question leaves the focus on Konec, also when Konec was clicked.
  await page.fill('#Edit5', '5');
  await page.click('#Button3');
  await page.click('#confirmBox-no');
  assert.equal(await active(page), 'Button3');
  // After the about window, the focus is back on the control that had it.
  await page.click('#Edit2');
  await openAbout(page);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter'); // Konec
  assert.equal(await active(page), 'Edit2');
  await page.close();
});

test('the about window can be read and closed in a small page', async () => {
  const sizes = [[683, 384], [420, 300]];
  for (const [width, height] of sizes) {
    const { page } = await openPage(browser);
    await page.setViewportSize({ width, height });
    await openAbout(page);
    const inside = (id) => page.evaluate((e) => {
      const r = document.getElementById(e).getBoundingClientRect();
      return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
    }, id);
    if (width >= form2.width && height >= form2.height) {
      assert.ok(await inside('Form2'), `${width} x ${height}: the window lies inside the page`);
    }
    await page.keyboard.press('Tab');
    assert.equal(await active(page), 'Form2-Button1');
    assert.ok(await inside('Form2-Button1'), `${width} x ${height}: Konec can be seen`);
    await page.keyboard.press('Enter');
    assert.ok(!(await isOpen(page, 'Form2')), `${width} x ${height}`);
    await page.close();
  }
});

test('while the about window is open the main window takes no input', async () => {
  const { page } = await openPage(browser);
  await openAbout(page);
  // The window below is inert: a click on Konec reaches nothing, F10 does not leave the dialog.
  await page.mouse.click(8 + 30, 18 + 472 + 15);
  assert.ok(!(await isOpen(page, 'confirmBox')));
  await page.keyboard.press('F10');
  assert.equal(await active(page), 'Form2-Memo1');
  assert.equal(await page.evaluate(() => document.getElementById('Form1').matches(':modal, :modal *')), false);
  await page.close();
});

// Konec from the keyboard: Tab to it from Edit1 and press Enter.
async function askToEnd(page) {
  for (let i = 0; i < 4; ++i) await page.keyboard.press('Tab');
  assert.equal(await active(page), 'Button3');
  await page.keyboard.press('Enter');
  assert.ok(await isOpen(page, 'confirmBox'));
}

test('Konec asks "Opravdu chcete skončit?" with caption Confirm, the question icon, Yes left of No', async () => {
  const { page } = await openPage(browser);
  await askToEnd(page);
  const question = await page.evaluate(() => {
    const d = document.getElementById('confirmBox');
    const r = d.getBoundingClientRect();
    const yes = document.getElementById('confirmBox-yes').getBoundingClientRect();
    const no = document.getElementById('confirmBox-no').getBoundingClientRect();
    const icon = d.querySelector('.icon');
    return { caption: d.querySelector('.caption').textContent, text: document.getElementById('confirmBox-text').textContent,
             yes: document.getElementById('confirmBox-yes').textContent, no: document.getElementById('confirmBox-no').textContent,
             yesLeftOfNo: yes.right <= no.left, sameRow: yes.top === no.top,
             iconShown: getComputedStyle(icon).display !== 'none',
             centre: [r.left + r.width / 2, r.top + r.height / 2], viewport: [innerWidth / 2, innerHeight / 2] };
  });
  assert.equal(question.caption, closeQuestion.caption);
  assert.equal(question.text, closeQuestion.text);
  assert.deepEqual([question.yes, question.no], closeQuestion.buttons.map((b) => b.shown));
  assert.ok(question.yesLeftOfNo && question.sameRow);
  assert.ok(question.iconShown);
  assert.ok(Math.abs(question.centre[0] - question.viewport[0]) <= 1 && Math.abs(question.centre[1] - question.viewport[1]) <= 1);
  assert.equal(await active(page), 'confirmBox-yes');
  await page.close();
});

test('Esc, Alt+N and No leave the window open and unchanged', async () => {
  const { page } = await openPage(browser);
  for (const answer of ['Escape', 'Alt+N', 'Tab Enter']) {
    await askToEnd(page);
    for (const key of answer.split(' ')) await page.keyboard.press(key);
    assert.ok(!(await isOpen(page, 'confirmBox')), answer);
    assert.equal(await active(page), 'Button3', answer);
    assert.ok(await page.isVisible('#Form1'), answer);
    assert.equal(await page.title(), 'Kmitavka');
    // Back to Edit1 for the next round.
    for (let i = 0; i < 5; ++i) await page.keyboard.press('Tab');
  }
  assert.equal(await page.inputValue('#Edit1'), '2.5');
  await page.close();
});

// After Yes the page closes the window; where the browser refuses, the window gives way to the
// notice that the program has ended, with the focus on its button.
async function expectEnded(page) {
  await page.waitForFunction(() => window.kmitavka?.ended === true).catch(() => {});
  if (page.isClosed()) return 'closed';
  assert.equal(await page.isVisible('#Form1'), false);
  assert.ok(await page.isVisible('#ended'));
  assert.equal(await page.textContent('#ended p'), ended.text);
  assert.equal(await page.textContent('#ended-restart'), ended.button);
  assert.equal(await active(page), 'ended-restart');
  assert.equal(await page.title(), 'Kmitavka');
  return 'notice';
}

test('Enter (Yes, the default) and Alt+Y end the program', async () => {
  for (const answer of ['Enter', 'Alt+Y']) {
    const { page } = await openPage(browser);
    await askToEnd(page);
    // The window may be gone before the key comes up.
    await page.keyboard.press(answer).catch(() => {});
    const how = await expectEnded(page);
    assert.ok(how === 'closed' || how === 'notice', answer);
    if (!page.isClosed()) await page.close();
  }
});

test('a window that a script opened closes on Yes', async () => {
  // The opener: a page whose button opens the program in a new window.
  const { page: opener } = await openPage(browser);
  await opener.evaluate(() => {
    const button = document.createElement('button');
    button.id = 'opener';
    button.textContent = 'open';
    button.addEventListener('click', () => window.open(location.href, '_blank', 'popup'));
    document.body.prepend(button);
  });
  const [popup] = await Promise.all([browser.context.waitForEvent('page'), opener.click('#opener')]);
  await popup.waitForFunction(() => window.kmitavka?.ready === true);
  await askToEnd(popup);
  const closed = popup.waitForEvent('close');
  // The window may be gone before the key comes up.
  await popup.keyboard.press('Enter').catch(() => {});
  await closed;
  assert.ok(popup.isClosed());
  await opener.close();
});

test('where the browser refuses window.close() a notice says the program has ended; its button starts it again', async () => {
  const { page, problems } = await openPage(browser);
  // A window with history of its own may not be closed by its script.
  await page.goto('about:blank');
  await page.goBack();
  await page.waitForFunction(() => window.kmitavka?.ready === true);
  await page.keyboard.type('7');
  await askToEnd(page);
  await page.keyboard.press('Enter');
  assert.equal(await expectEnded(page), 'notice');
  // No leave-page prompt: the program has ended.
  let prompted = false;
  page.on('dialog', async (dialog) => {
    prompted = true;
    await dialog.dismiss();
  });
  await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
  await page.waitForFunction(() => window.kmitavka?.ready === true);
  assert.ok(!prompted);
  assert.ok(await page.isVisible('#Form1'));
  assert.equal(await page.inputValue('#Edit1'), '2.5');
  assert.equal(await active(page), 'Edit1');
  assert.deepEqual(problems, []);
  await page.close();
});

test('closing the tab asks through the browser\'s own leave-page prompt', async () => {
  const { page } = await openPage(browser);
  await page.keyboard.type('4'); // the page has been used
  const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
    resolve(dialog.type());
    await dialog.dismiss();
  }));
  await page.close({ runBeforeUnload: true });
  assert.equal(await asked, 'beforeunload');
  assert.ok(!page.isClosed(), 'staying on the page keeps it');
  assert.equal(await page.inputValue('#Edit1'), '4');
  await page.close();
});
