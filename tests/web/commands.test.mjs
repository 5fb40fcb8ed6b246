// The main window's commands in the page, from the keyboard: wrong input, the colour sequence, the
// new input commands' read-only flags, Mazání, and a fault. The commands are the shared C++ ones;
// these tests check what the page makes of them.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage, canvasPixels, pixelAt, textCells, openDialog } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

const Black = 0x000000, Maroon = 0x800000, Green = 0x008000, Purple = 0x800080, Gray = 0x808080,
  Red = 0xff0000, Yellow = 0xffff00, Blue = 0x0000ff, Fuchsia = 0xff00ff;

const focusState = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return { id: e.id, selected: e.value === undefined ? null : e.value.slice(e.selectionStart, e.selectionEnd) };
});
const readOnly = (page) => page.evaluate(() =>
  ['Edit1', 'Edit2', 'Edit3', 'Edit5'].map((id) => document.getElementById(id).readOnly));
const pictureShown = (page) => page.evaluate(() =>
  document.getElementById('obrazek').classList.contains('shown'));

// Presses a button from the keyboard: the focus walks there by Tab from wherever it is.
async function press(page, id) {
  for (let i = 0; i < 10 && (await page.evaluate(() => document.activeElement.id)) !== id; ++i) {
    await page.keyboard.press('Tab');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), id);
  await page.keyboard.press('Enter');
}

async function typeInto(page, id, text) {
  for (let i = 0; i < 10 && (await page.evaluate(() => document.activeElement.id)) !== id; ++i) {
    await page.keyboard.press('Tab');
  }
  await page.keyboard.press('Control+A');
  if (text === '') await page.keyboard.press('Delete');
  else await page.keyboard.type(text);
}

// The set of positions whose colour is `colour`.
function positionsOf(picture, colour) {
  const out = [];
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 0; x < picture.width; ++x) if (pixelAt(picture, x, y) === colour) out.push([x, y]);
  }
  return out;
}

test('wrong input: the focus goes to the field first, then the plain box tells what is wrong', async () => {
  const cases = [
    // field, text, message
    ['Edit2', 'abc', 'Chybně zadaný údaj T'],
    ['Edit3', '1,5', 'Chybně zadaný údaj fi'],
    ['Edit1', '', 'Chybně zadaný údaj a'],
    ['Edit5', '0x10', 'Chybně zadaný údaj tmax'],
  ];
  for (const [field, text, message] of cases) {
    const { page } = await openPage(browser);
    await typeInto(page, field, text);
    await page.evaluate(() => {
      window.focusLog = [];
      document.addEventListener('focusin', (e) => window.focusLog.push(e.target.id));
    });
    await press(page, 'Button1');
    assert.deepEqual(await openDialog(page),
                     { id: 'messageBox', caption: 'Kmitavka', text: message, icon: null, buttons: ['OK'] }, field);
    const log = await page.evaluate(() => window.focusLog);
    assert.deepEqual(log.slice(-2), [field, 'messageBox-ok'], `${field}: focus before the box`);
    await page.keyboard.press(field === 'Edit3' ? 'Escape' : 'Enter'); // OK answers both
    assert.equal(await openDialog(page), null);
    assert.deepEqual(await focusState(page), { id: field, selected: text }, field);
    assert.deepEqual(await readOnly(page), [false, false, false, false]);
    assert.equal(await pictureShown(page), false, `${field}: nothing drawn`);
    await page.close();
  }
});

test('ten drawings take black, red, green, blue, yellow, gray, purple, maroon, fuchsia, black', async () => {
  const { page } = await openPage(browser);
  await press(page, 'Button1');
  assert.equal(await openDialog(page), null);
  assert.ok(await pictureShown(page));
  await page.keyboard.press('Enter');
  // The second graph lies exactly on the first: its red pixels are the curve.
  const curve = positionsOf(await canvasPixels(page), Red);
  assert.ok(curve.length > 300, `the curve has ${curve.length} pixels`);
  const expected = [Green, Blue, Yellow, Gray, Purple, Maroon, Fuchsia, Black];
  for (const colour of expected) {
    await page.keyboard.press('Enter');
    const picture = await canvasPixels(page);
    const wrong = curve.filter(([x, y]) => pixelAt(picture, x, y) !== colour);
    assert.equal(wrong.length, 0, `colour ${colour.toString(16)}: ${wrong.length} curve pixels differ`);
    if (colour !== Black) assert.equal(positionsOf(picture, colour).length, curve.length);
  }
  assert.deepEqual(await readOnly(page), [false, false, false, false]);
  await page.close();
});

test('"Nové zadání T" and "Nové zadání fi" empty their field and lock the other three', async () => {
  for (const [button, field, index, label] of [['Button5', 'Edit2', 1, 'T'], ['Button2', 'Edit3', 2, 'fi']]) {
    const { page } = await openPage(browser);
    await press(page, 'Button1');
    await press(page, button);
    assert.deepEqual(await focusState(page), { id: field, selected: '' });
    assert.equal(await page.inputValue(`#${field}`), '');
    const locks = [true, true, true, true];
    locks[index] = false;
    assert.deepEqual(await readOnly(page), locks, button);
    // A locked field takes the focus but not the keyboard's text.
    await typeInto(page, 'Edit1', '9');
    assert.equal(await page.inputValue('#Edit1'), '2.5');
    // Drawing with the field still empty reports it and unlocks all four.
    await press(page, 'Button1');
    assert.equal((await openDialog(page)).text, `Chybně zadaný údaj ${label}`);
    await page.keyboard.press('Enter');
    assert.deepEqual(await focusState(page), { id: field, selected: '' });
    assert.deepEqual(await readOnly(page), [false, false, false, false]);
    await page.close();
  }
});

test('new input commands advance the colour: black, green, yellow, purple, fuchsia, black', async () => {
  const { page } = await openPage(browser);
  await press(page, 'Button1');
  await press(page, 'Button5');
  await page.keyboard.type('3');
  await press(page, 'Button1');
  const curve = positionsOf(await canvasPixels(page), Green);
  assert.ok(curve.length > 300);
  for (const colour of [Yellow, Purple, Fuchsia, Black]) {
    await press(page, 'Button2');
    await page.keyboard.type('1');
    await press(page, 'Button1');
    const picture = await canvasPixels(page);
    assert.equal(curve.filter(([x, y]) => pixelAt(picture, x, y) !== colour).length, 0, colour.toString(16));
  }
  await page.close();
});

test('"Mazání" empties the fields, hides the picture and starts again with black', async () => {
  const { page } = await openPage(browser);
  await press(page, 'Button1');
  await page.keyboard.press('Enter'); // a red graph over the black one
  const description = () => page.evaluate(() => document.getElementById('obrazek-popis').textContent);
  assert.match(await description(), /Počet grafů: 2\..*Graf 1: barva černá.*Graf 2: barva červená/);
  await press(page, 'Button4');
  assert.match(await description(), /prázdný/);
  assert.deepEqual(await page.evaluate(() => ['Edit1', 'Edit2', 'Edit3', 'Edit5'].map((id) => document.getElementById(id).value)),
                   ['', '', '', '']);
  assert.deepEqual(await focusState(page), { id: 'Edit1', selected: '' });
  assert.equal(await pictureShown(page), false);
  for (const [field, text] of [['Edit1', '2.5'], ['Edit2', '3'], ['Edit5', '5'], ['Edit3', '1']]) {
    await typeInto(page, field, text);
  }
  await press(page, 'Button1');
  assert.ok(await pictureShown(page));
  const picture = await canvasPixels(page);
  assert.equal(positionsOf(picture, Red).length, 0, 'the red graph was erased');
  // Only white, black and the labels' colour remain.
  const colours = new Set();
  for (let i = 0; i < picture.data.length; i += 4) colours.add((picture.data[i] << 16) | (picture.data[i + 1] << 8) | picture.data[i + 2]);
  assert.deepEqual([...colours].sort(), [Black, 0xffffff].sort());
  await page.close();
});

test('a fault shows the stop box with its message and a full stop; what was drawn stays', async () => {
  const { page } = await openPage(browser);
  await typeInto(page, 'Edit1', '8e18');
  const cellsBefore = (await textCells(page)).length;
  await press(page, 'Button1');
  assert.deepEqual(await openDialog(page), { id: 'messageBox', caption: 'Kmitavka',
                   text: 'Invalid floating point operation.', icon: 'stop', buttons: ['OK'] });
  await page.keyboard.press('Enter');
  assert.equal(await openDialog(page), null);
  // The four labels were drawn before the fault, and the picture shows them.
  const cells = (await textCells(page)).slice(cellsBefore);
  assert.equal(cells.length, 4, JSON.stringify(cells));
  assert.ok(await pictureShown(page));
  const picture = await canvasPixels(page);
  const inCells = cells.some((c) => {
    for (let y = c.y; y < c.y + c.height; ++y) {
      for (let x = c.x; x < c.x + c.width; ++x) if (pixelAt(picture, x, y) === Black) return true;
    }
    return false;
  });
  assert.ok(inCells, 'the labels\' glyphs are in the picture');
  // The program goes on: sound inputs draw the first graph, black.
  await typeInto(page, 'Edit1', '2.5');
  await press(page, 'Button1');
  assert.equal(await openDialog(page), null);
  await page.keyboard.press('Enter');
  assert.ok(positionsOf(await canvasPixels(page), Red).length > 300, 'the second graph is red');
  await page.close();
});

test('a field\'s whole text reaches the commands: a NUL character and what follows it are refused', async () => {
  const { page, problems } = await openPage(browser);
  const cases = [
    // field, text, message (null: draws)
    ['Edit1', '2.5\u0000junk', 'Chybně zadaný údaj a'],
    ['Edit1', '2.5\u0000', 'Chybně zadaný údaj a'],
    ['Edit2', '3\u00000', 'Chybně zadaný údaj T'],
    ['Edit3', '\u00001', 'Chybně zadaný údaj fi'],
    ['Edit5', '5\u0000\u0000', 'Chybně zadaný údaj tmax'],
    // A lone surrogate half is no character; it is refused, as on the desktop.
    ['Edit1', '2.5\ud800', 'Chybně zadaný údaj a'],
    ['Edit1', '2.5', null],
  ];
  for (const [field, text, message] of cases) {
    await page.evaluate(([id, value]) => { document.getElementById(id).value = value; }, [field, text]);
    await page.focus('#Button1');
    await page.keyboard.press('Enter');
    const box = await openDialog(page);
    assert.equal(box?.text ?? null, message, JSON.stringify(text));
    if (box) {
      await page.keyboard.press('Enter');
      assert.equal(await page.evaluate(() => document.activeElement.id), field);
      // The text is left as it was, NUL and all.
      assert.equal(await page.inputValue(`#${field}`), text);
    }
    await page.evaluate(([id, value]) => { document.getElementById(id).value = value; }, [field, { Edit1: '2.5', Edit2: '3', Edit3: '1', Edit5: '5' }[field]]);
  }
  assert.ok(await pictureShown(page));
  assert.deepEqual(problems, []);
  await page.close();
});

test('the label cells the page lists are those the picture shows, however many graphs are drawn', async () => {
  const { page } = await openPage(browser);
  await press(page, 'Button1');
  const one = await textCells(page);
  assert.ok(one.length >= 4, JSON.stringify(one));
  // The same labels again at their places, and other ones (a and tmax change the labels' texts: ymax = 1.2 a).
  await page.evaluate(() => { for (let i = 0; i < 300; ++i) document.getElementById('Button1').click(); });
  assert.deepEqual(await textCells(page), one);
  // The picture's description counts all 301 graphs and gives the last nine in order.
  const described = await page.textContent('#obrazek-popis');
  assert.ok(/^Grafy funkce .* Počet grafů: 301\. Prvních 292 grafů není popsáno jednotlivě; následuje popis posledních devíti\. Graf 293: barva černá/.test(described),
            described.slice(0, 400));
  const numbers = [...described.matchAll(/ Graf (\d+): barva/g)].map((m) => Number(m[1]));
  assert.deepEqual(numbers, Array.from({ length: 9 }, (_, i) => 293 + i));
  // From the tenth graph on, every graph is black.
  assert.ok(described.endsWith(' Graf 301: barva černá, a = 2.5 j, T = 3 s, fi = 1 (v násobcích pi), tmax = 5 s.'),
            described.slice(-200));
  await page.fill('#Edit1', '1234.5');
  await page.fill('#Edit5', '5.25');
  await press(page, 'Button1');
  const mixed = await textCells(page);
  assert.equal(mixed.length, one.length, JSON.stringify(mixed));
  // Each place keeps the larger cell of the two drawn there, and the last text.
  for (const [i, cell] of mixed.entries()) {
    assert.deepEqual([cell.x, cell.y], [one[i].x, one[i].y]);
    assert.ok(cell.width >= one[i].width && cell.height >= one[i].height, JSON.stringify([cell, one[i]]));
  }
  assert.ok(mixed.some((c) => c.text === '1481') && mixed.some((c) => c.text === '5.25'), JSON.stringify(mixed));
  // Mazání whitens the picture: no label shows.
  await press(page, 'Button4');
  assert.deepEqual(await textCells(page), []);
  await page.close();
});

// A lesson that draws and draws: over thousands of drawings without Mazání the page keeps a fixed
// number of nodes, the description under the picture stays two text nodes about as long as after a
// dozen drawings, and so do the live region and the listed label cells.
test('thousands of drawings keep the page\'s nodes and the description\'s text bounded', async () => {
  const { page, problems } = await openPage(browser);
  const measure = () => page.evaluate(() => {
    const count = (root) => {
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_ALL);
      let n = 0;
      while (walker.nextNode()) ++n;
      return n;
    };
    const description = document.getElementById('obrazek-popis');
    return {
      nodes: count(document.documentElement),
      descriptionNodes: count(description),
      descriptionLength: description.textContent.length,
      textLength: document.body.textContent.length,
      cells: window.kmitavka.textCells.length,
    };
  });
  const drawTimes = (n) => page.evaluate((count) => {
    for (let i = 0; i < count; ++i) document.getElementById('Button1').click();
  }, n);
  await drawTimes(12);
  const dozen = await measure();
  assert.ok(dozen.descriptionNodes <= 2, JSON.stringify(dozen));
  assert.ok(dozen.descriptionLength < 1500, JSON.stringify(dozen));
  await drawTimes(3000 - 12);
  const many = await measure();
  assert.equal(many.nodes, dozen.nodes, JSON.stringify([dozen, many]));
  assert.equal(many.descriptionNodes, dozen.descriptionNodes);
  // Only the numbers grow: the count, the earlier ones' count and the nine graphs' numbers.
  assert.ok(many.descriptionLength <= dozen.descriptionLength + 11 * 3, JSON.stringify([dozen, many]));
  assert.ok(many.textLength <= dozen.textLength + 2 * 11 * 3, JSON.stringify([dozen, many]));
  assert.equal(many.cells, dozen.cells);
  const described = await page.textContent('#obrazek-popis');
  assert.ok(described.includes('Počet grafů: 3000. Prvních 2991 grafů není popsáno jednotlivě;'), described.slice(0, 400));
  assert.ok(described.endsWith(' Graf 3000: barva černá, a = 2.5 j, T = 3 s, fi = 1 (v násobcích pi), tmax = 5 s.'),
            described.slice(-200));
  assert.deepEqual(problems, []);
  await page.close();
});

test('a field of 100,000 characters is edited as a short one, and the commands read it whole', async () => {
  const { page, problems } = await openPage(browser);
  page.setDefaultTimeout(60000);
  // The numbers 0, 1, 2, ... one after another: no stretch of it stands twice in it.
  const digits = Array.from({ length: 30000 }, (_, i) => String(i)).join('').slice(0, 100000);
  await page.fill('#Edit1', digits);
  // What the page holds (the commands' reading) against what the keys do to the text.
  let text = digits;
  const whole = () => page.evaluate(() => window.kmitavka.fieldTexts()[0]);
  const inField = () => page.evaluate(() => document.getElementById('Edit1').value.length);
  const expectText = async (step) => {
    const held = await whole();
    assert.equal(held.length, text.length, step);
    assert.ok(held === text, `${step}: the text differs`);
  };
  await page.keyboard.press('End');
  await page.keyboard.type('ab');
  text += 'ab';
  await expectText('typed at the end');
  assert.ok(await inField() < 20000, 'the field holds a stretch of the text');
  await page.keyboard.press('Home');
  await page.keyboard.type('c');
  text = `c${text}`;
  await expectText('typed at the start');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Delete');
  text = text.slice(0, 3) + text.slice(5);
  await expectText('deleted in the text');
  // The caret a few characters from the stretch's start (as a click there puts it), then moved on
  // by the keys past where the stretch began.
  await page.keyboard.press('End');
  await page.evaluate(() => document.getElementById('Edit1').setSelectionRange(5, 5));
  const stretchStart = await page.evaluate(() => {
    const field = document.getElementById('Edit1');
    const held = window.kmitavka.fieldTexts()[0];
    // Where the stretch lies in the whole text: its value is there.
    return held.indexOf(field.value);
  });
  assert.ok(stretchStart > 12, `the stretch begins at ${stretchStart}`);
  for (let i = 0; i < 12; ++i) await page.keyboard.press('ArrowLeft');
  await page.keyboard.type('x');
  const at = stretchStart + 5 - 12;
  text = `${text.slice(0, at)}x${text.slice(at)}`;
  await expectText('typed after moving past the stretch');
  // Word keys and selections act on the whole text.
  await page.keyboard.press('End');
  await page.keyboard.press('Shift+Home');
  await page.keyboard.type('2.');
  text = '2.';
  await expectText('a selection of the whole text replaced');
  assert.equal(await inField(), 2);
  // A long number is read whole: its description counts every character.
  await page.fill('#Edit1', `2.${'5'.repeat(100000)}`);
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  assert.equal(await openDialog(page), null);
  assert.match(await page.textContent('#obrazek-popis'), /a = 2\.5{30}… \(celkem 100002 znaků\) j/);
  assert.deepEqual(problems, []);
  await page.close();
});
