// The graphs read without seeing them: the trace mode entered by Alt+G, by the picture's menu and
// by a click on the picture; its keys (columns, seconds, points of interest, graphs, start and
// end), each point said through the live region, shown by the cursor and the readout over the
// picture, and heard; the whole graph played; the focus given back; what ends it. Every text,
// column, row and sample is the desktop's own (web_reference_trace, the core built natively).
// The picture's raster, the saved PNG and the print stay the drawings alone.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { launchBrowser, openPage, description, form, canvasPixels, differencesOutside, referenceTrace,
         screenshot, pixelAt, openDialog } from './harness.mjs';
import { pixels } from './png.mjs';

const tracing = description.tracing;
const startValues = '2.5,3,1,5';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

// Each key of the trace mode (as Qt names it in the description) as Playwright presses it.
const pressed = {
  Left: 'ArrowLeft', Right: 'ArrowRight', 'Shift+Left': 'Shift+ArrowLeft', 'Shift+Right': 'Shift+ArrowRight',
  Home: 'Home', End: 'End', PgUp: 'PageUp', PgDown: 'PageDown', Up: 'ArrowUp', Down: 'ArrowDown',
  Space: 'Space', Esc: 'Escape',
};

// Records every announcement of the live region, in order: window.said.
async function listen(page) {
  await page.evaluate(() => {
    window.said = [];
    const region = document.getElementById('obrazek-hlaseni');
    new MutationObserver(() => window.said.push(region.textContent)).observe(region, { childList: true });
  });
}
// The next announcement after the `count` made so far.
async function nextSaid(page, count) {
  await page.waitForFunction((n) => window.said.length > n, count, { polling: 20 });
  const said = await page.evaluate(() => window.said);
  assert.equal(said.length, count + 1, `one announcement, not ${said.slice(count).join(' | ')}`);
  return said[count];
}
const saidCount = (page) => page.evaluate(() => window.said.length);

// Presses a key and returns what the live region says next.
async function pressAndHear(page, key) {
  const count = await saidCount(page);
  await page.keyboard.press(key);
  return nextSaid(page, count);
}

// The picture as assistive technology and the tests see it, the trace's point, and what shows
// over the picture.
const state = (page) => page.evaluate(() => {
  const picture = document.getElementById('obrazek');
  const readout = document.getElementById('obrazek-stopa');
  return {
    focus: document.activeElement.id,
    role: picture.getAttribute('role'),
    name: picture.getAttribute('aria-label'),
    describedBy: picture.getAttribute('aria-describedby'),
    tabIndex: picture.getAttribute('tabindex'),
    point: window.kmitavka.tracePoint(),
    cursor: !document.getElementById('obrazek-kurzor').hidden,
    readout: readout.hidden ? null : readout.innerText.split(/\n+/),
  };
});

// The picture outside the trace mode, as the page describes it.
const image = form('Form1').controls.find((c) => c.name === 'obrazek');
const untraced = (focus) => ({ focus, role: 'img', name: image.accessibleName || null, describedBy: 'obrazek-popis',
                                tabIndex: null, point: null, cursor: false, readout: null });
// In the trace mode at `point` (the reference's).
const traced = (point) => ({ focus: 'obrazek', role: 'application', name: tracing.pictureName,
                             describedBy: 'obrazek-stopa-klavesy', tabIndex: '-1',
                             point: { text: point.text, column: point.column, row: point.row },
                             cursor: true, readout: [point.text, tracing.keysHelp] });

async function click(page, id) {
  await page.focus(`#${id}`);
  await page.keyboard.press('Enter');
  assert.equal(await openDialog(page), null);
}
// "Kreslení" with the start values; with `second`, then "Nové zadání T" with T = 1.5 and "Kreslení".
async function draw(page, second = false) {
  await click(page, 'Button1');
  if (!second) return;
  await click(page, 'Button5');
  await page.keyboard.type('1.5');
  await click(page, 'Button1');
}
const twoGraphs = [startValues, 'newT', '2.5,1.5,1,5'];

// Records, from now on, each sound the page starts (its rate, channels and samples, 16 bits
// interleaved as the core makes them, base64), how many were stopped, and the AudioContexts made.
async function recordSound(page) {
  await page.evaluate(() => {
    window.sound = { contexts: 0, started: [], stopped: 0 };
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
      constructor(...options) {
        super(...options);
        window.sound.contexts += 1;
      }
    };
    const { start, stop } = AudioBufferSourceNode.prototype;
    AudioBufferSourceNode.prototype.start = function started(...args) {
      const b = this.buffer;
      const channels = [...Array(b.numberOfChannels).keys()].map((c) => b.getChannelData(c));
      const samples = new Int16Array(b.length * channels.length);
      for (let i = 0; i < b.length; ++i) {
        for (let c = 0; c < channels.length; ++c) samples[i * channels.length + c] = Math.round(channels[c][i] * 32768);
      }
      const bytes = new Uint8Array(samples.buffer);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      window.sound.started.push({ rate: b.sampleRate, channels: b.numberOfChannels, base64: btoa(text) });
      return start.apply(this, args);
    };
    AudioBufferSourceNode.prototype.stop = function stopped(...args) {
      window.sound.stopped += 1;
      return stop.apply(this, args);
    };
  });
}
const sounds = (page) => page.evaluate(() => window.sound);
// A played sound against the core's samples.
function assertSamples(played, expected, what) {
  assert.deepEqual([played.rate, played.channels], [48000, 2], what);
  const bytes = Buffer.from(played.base64, 'base64');
  const wanted = Buffer.from(expected.buffer, expected.byteOffset, expected.byteLength);
  assert.equal(bytes.length, wanted.length, `${what}: length`);
  assert.ok(bytes.equals(wanted), `${what}: the samples differ first at byte ${bytes.findIndex((b, i) => b !== wanted[i])}`);
}

test('every key of the trace mode in the description is one the page passes on', () => {
  assert.deepEqual(tracing.keys.map((k) => k.key).sort(), Object.keys(pressed).sort());
  assert.equal(tracing.cursorColor, '#008b8b');
});

test('Alt+G: nothing drawn is said and shown; then the start of the last graph, each key\'s point said and shown as the core writes it, Esc gives the focus back', async () => {
  const { page, problems } = await openPage(browser);
  await listen(page);
  assert.deepEqual(await state(page), untraced('Edit1'));
  assert.equal(await pressAndHear(page, 'Alt+g'), tracing.nothingDrawn);
  assert.deepEqual(await state(page), { ...untraced('Edit1'), readout: [tracing.nothingDrawn] });

  await draw(page);
  const keys = ['PgDown', 'PgDown', 'PgDown', 'PgDown', 'Shift+Right', 'Right', 'Right', 'Left', 'Shift+Left',
                'Shift+Left', 'End', 'Right', 'PgUp', 'Home', 'Left'];
  const { points } = referenceTrace(625, 433, 96, [startValues], keys);
  const start = await pressAndHear(page, 'Alt+g');
  assert.equal(start, 'Graf 1 (černá): t = 0 s, y = 0 j, začátek, průchod nulou');
  assert.deepEqual(await state(page), traced(points[0]));
  const heard = [];
  for (const [i, key] of keys.entries()) {
    heard.push(await pressAndHear(page, pressed[key]));
    assert.deepEqual(await state(page), traced(points[i + 1]), key);
  }
  assert.deepEqual(heard, points.slice(1).map((p) => p.text));
  // The points of interest of the start values, and a move with nowhere to go, said again.
  assert.deepEqual(heard.slice(0, 4), ['Graf 1 (černá): t = 0.75 s, y = -2.5 j, minimum',
                                       'Graf 1 (černá): t = 1.5 s, y = 0 j, průchod nulou',
                                       'Graf 1 (černá): t = 2.25 s, y = 2.5 j, maximum',
                                       'Graf 1 (černá): t = 3 s, y = 0 j, průchod nulou']);
  assert.deepEqual(points.slice(-4).map((p) => p.outcome), [1, 2, 2, 1]);

  // Esc: back to the button that drew, the picture as it was.
  await page.keyboard.press('Escape');
  assert.deepEqual(await state(page), untraced('Button1'));
  // Alt+G from the menu bar, which it gives back to.
  await page.keyboard.press('F10');
  assert.equal(await pressAndHear(page, 'Alt+g'), points[0].text);
  await page.keyboard.press('Escape');
  assert.deepEqual(await state(page), untraced('Oprogramu1'));
  assert.deepEqual(problems, []);
  await page.close();
});

test('Up and Down: the graph drawn before and after, at the same time; the first and the last go no further', async () => {
  const { page, problems } = await openPage(browser);
  await listen(page);
  await draw(page, true);
  const keys = ['PgDown', 'PgDown', 'PgDown', 'Up', 'Up', 'Down', 'Down', 'Right', 'Up', 'End', 'Down'];
  const { points } = referenceTrace(625, 433, 96, twoGraphs, keys);
  assert.match(points[0].text, /^Graf 2 \(zelená\): t = 0 s/);
  assert.equal(await pressAndHear(page, 'Alt+g'), points[0].text);
  for (const [i, key] of keys.entries()) {
    assert.equal(await pressAndHear(page, pressed[key]), points[i + 1].text, key);
    assert.deepEqual(await state(page), traced(points[i + 1]), key);
  }
  assert.deepEqual(points.slice(4, 8).map((p) => p.outcome), [2, 1, 2, 1]);
  assert.match(points[4].text, /^Graf 1 \(černá\): t = 1\.125 s/);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the picture\'s menu: "Procházet graf" and "Přehrát graf"; opened in the trace mode, it keeps it', async () => {
  const { page, problems } = await openPage(browser);
  await listen(page);
  await recordSound(page);
  const items = form('Form1').pictureMenu.map((item) => item.name);
  const choose = async (name) => {
    await page.keyboard.press('Shift+F10');
    for (let i = 0; i < items.indexOf(name); ++i) await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.id), name);
    await page.keyboard.press('Enter');
  };
  // Nothing drawn: both say so.
  let count = await saidCount(page);
  await choose('Prehratgraf1');
  assert.equal(await nextSaid(page, count), tracing.nothingDrawn);
  count = await saidCount(page);
  await choose('Prochazetgraf1');
  assert.equal(await nextSaid(page, count), tracing.nothingDrawn);
  assert.equal((await state(page)).focus, 'Edit1');
  assert.equal((await sounds(page)).started.length, 0);

  await draw(page, true);
  const reference = referenceTrace(625, 433, 96, twoGraphs, ['Up']);
  // "Přehrát graf" outside the trace mode: the last graph drawn; the focus stays.
  await choose('Prehratgraf1');
  assert.equal((await state(page)).focus, 'Button1');
  assertSamples((await sounds(page)).started[0], referenceTrace(625, 433, 96, twoGraphs).graph, 'the last graph');

  count = await saidCount(page);
  await page.focus('#Edit1');
  await choose('Prochazetgraf1');
  assert.equal(await nextSaid(page, count), reference.points[0].text);
  assert.equal(await pressAndHear(page, 'ArrowUp'), reference.points[1].text);
  // The menu over the trace mode: Esc gives the focus back to the traced picture.
  await page.keyboard.press('Shift+F10');
  assert.equal(await page.evaluate(() => document.activeElement.id), items[0]);
  assert.deepEqual((await state(page)).point, traced(reference.points[1]).point);
  await page.keyboard.press('Escape');
  assert.deepEqual(await state(page), traced(reference.points[1]));
  // "Přehrát graf" from it plays the traced graph, and the trace goes on.
  const earlier = (await sounds(page)).started.length;
  await choose('Prehratgraf1');
  const played = (await sounds(page)).started;
  assert.equal(played.length, earlier + 1);
  assertSamples(played.at(-1), reference.graph, 'the traced graph');
  assert.deepEqual(await state(page), traced(reference.points[1]));
  // "Procházet graf" in the trace mode says the point again.
  count = await saidCount(page);
  await choose('Prochazetgraf1');
  assert.equal(await nextSaid(page, count), reference.points[1].text);
  await page.keyboard.press('Escape');
  assert.deepEqual(await state(page), untraced('Edit1'));
  assert.deepEqual(problems, []);
  await page.close();
});

test('a click on the picture: the trace mode at that column on the nearest graph; a click in it moves there', async () => {
  const { page, problems } = await openPage(browser);
  await listen(page);
  // Before the first drawing it says that nothing is drawn, and the focus stays.
  let count = await saidCount(page);
  await page.click('#obrazek', { position: { x: 300, y: 200 } });
  assert.equal(await nextSaid(page, count), tracing.nothingDrawn);
  assert.deepEqual(await state(page), { ...untraced('Edit1'), readout: [tracing.nothingDrawn] });
  await draw(page, true);
  // Near the black curve at column 300, then near the green one at column 450, then far below
  // both curves (the nearest, of equal ones the graph drawn last).
  const clicks = [[300, 40], [450, 300], [100, 430]];
  const { points } = referenceTrace(625, 433, 96, twoGraphs, clicks.map(([x, y]) => `@${x},${y}`));
  assert.match(points[0].text, /^Graf 1 \(černá\)/);
  assert.equal(points[0].column, 300);
  for (const [i, [x, y]] of clicks.entries()) {
    count = await saidCount(page);
    await page.click('#obrazek', { position: { x: x + 0.5, y: y + 0.5 } });
    assert.equal(await nextSaid(page, count), points[i].text);
    assert.deepEqual(await state(page), traced(points[i]));
  }
  await page.keyboard.press('Escape');
  assert.deepEqual(await state(page), untraced('Button1'), 'the focus back where it was before the click');
  // A right click opens the menu as ever and enters nothing.
  await page.click('#obrazek', { button: 'right', position: { x: 300, y: 200 } });
  assert.equal((await state(page)).point, null);
  await page.keyboard.press('Escape');
  assert.deepEqual(problems, []);
  await page.close();
});

test('heard: each move plays the point\'s tone, Space the whole graph, each in place of the one still playing; the samples are the core\'s', async () => {
  const { page, problems } = await openPage(browser);
  await listen(page);
  await recordSound(page);
  await draw(page, true);
  await pressAndHear(page, 'Alt+g');
  const keys = ['PgDown', 'Up', 'Shift+Right', 'End'];
  for (const key of keys) await pressAndHear(page, pressed[key]);
  let { started, stopped } = await sounds(page);
  assert.equal((await sounds(page)).contexts, 1, 'one AudioContext, made at the first sound');
  assert.equal(started.length, 1 + keys.length);
  for (let i = 0; i <= keys.length; ++i) {
    const { tone } = referenceTrace(625, 433, 96, twoGraphs, keys.slice(0, i));
    assert.equal(tone.length, 2 * 4800, '100 ms');
    assertSamples(started[i], tone, `the tone after ${keys.slice(0, i).join(' ') || 'entering'}`);
  }
  // A move with nowhere to go plays nothing.
  await pressAndHear(page, 'ArrowRight');
  assert.equal((await sounds(page)).started.length, 1 + keys.length);
  // Space: the graph, about 3 s.
  await page.keyboard.press('Space');
  ({ started, stopped } = await sounds(page));
  const { graph } = referenceTrace(625, 433, 96, twoGraphs, keys);
  assert.ok(graph.length / 2 / 48000 > 3 && graph.length / 2 / 48000 < 3.1);
  assertSamples(started.at(-1), graph, 'the graph');
  // A move stops it for its own tone; Esc stops what plays.
  await pressAndHear(page, 'PageUp');
  assert.deepEqual([(await sounds(page)).started.length, (await sounds(page)).stopped], [started.length + 1, stopped + 1]);
  await page.keyboard.press('Space');
  await page.keyboard.press('Escape');
  assert.equal((await sounds(page)).stopped, stopped + 2);
  assert.equal((await sounds(page)).contexts, 1);
  assert.deepEqual(problems, []);
  await page.close();
});

test('without sound: the notice is said once and shown; the trace goes on and waits for nothing', async () => {
  const kinds = [
    {
      kind: 'no AudioContext to be made',
      noSound: () => {
        window.AudioContext = class { constructor() { throw new DOMException('no device', 'NotSupportedError'); } };
      },
      // Known at once: said before the first point.
      said: (start) => [`${tracing.noSound} ${start}`],
    },
    {
      kind: 'a context that never starts',
      noSound: () => {
        window.AudioContext = class extends window.AudioContext {
          get state() { return 'suspended'; }
          resume() { return new Promise(() => {}); }
        };
      },
      // Known after a while: the first point is said meanwhile.
      said: (start) => [start, tracing.noSound],
    },
  ];
  for (const { kind, noSound, said } of kinds) {
    const { page, problems } = await openPage(browser);
    await listen(page);
    await draw(page);
    await page.evaluate(noSound);
    const keys = ['PgDown', 'PgDown'];
    const { points } = referenceTrace(625, 433, 96, [startValues], keys);
    const count = await saidCount(page);
    await page.keyboard.press('Alt+g');
    await page.waitForFunction(([n, notice]) => window.said.slice(n).some((text) => text.includes(notice)),
                               [count, tracing.noSound], { polling: 20 });
    assert.deepEqual((await page.evaluate(() => window.said)).slice(count), said(points[0].text), kind);
    assert.equal(await pressAndHear(page, pressed[keys[0]]), points[1].text, kind);
    assert.equal(await pressAndHear(page, pressed[keys[1]]), points[2].text, kind);
    assert.deepEqual((await state(page)).readout, [points[2].text, tracing.noSound, tracing.keysHelp], kind);
    await page.keyboard.press('Space');
    await page.keyboard.press('Escape');
    assert.deepEqual(await state(page), untraced('Button1'), kind);
    // Said once only.
    assert.equal((await page.evaluate(() => window.said)).filter((text) => text.includes(tracing.noSound)).length, 1, kind);
    assert.deepEqual(problems, [], kind);
    await page.close();
  }
});

test('quick moves are said once, at the point where they stopped', async () => {
  const { page, problems } = await openPage(browser);
  await listen(page);
  await draw(page);
  await pressAndHear(page, 'Alt+g');
  const count = await saidCount(page);
  // Twenty keys in one task, as a held key or a fast hand gives them: each moves the cursor.
  const seen = await page.evaluate(() => {
    const picture = document.getElementById('obrazek');
    const points = [];
    for (let i = 0; i < 20; ++i) {
      picture.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true, cancelable: true }));
      points.push(window.kmitavka.tracePoint().text);
    }
    return points;
  });
  const { points } = referenceTrace(625, 433, 96, [startValues], Array(20).fill('Right'));
  assert.deepEqual(seen, points.slice(1).map((p) => p.text));
  assert.equal(await nextSaid(page, count), points[20].text);
  await page.waitForTimeout(500);
  assert.equal(await saidCount(page), count + 1, 'nothing said after it');
  // Leaving before the pause says nothing stale.
  await page.evaluate(() => {
    const picture = document.getElementById('obrazek');
    for (const key of ['ArrowRight', 'Escape']) picture.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  });
  await page.waitForTimeout(500);
  assert.equal(await saidCount(page), count + 1);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the raster, the saved PNG and the print stay the drawings alone while the picture is traced', async () => {
  const { page, problems } = await openPage(browser);
  await listen(page);
  await draw(page, true);
  const drawn = await canvasPixels(page);
  await pressAndHear(page, 'Alt+g');
  for (const key of ['PageDown', 'ArrowUp', 'Shift+ArrowRight']) await pressAndHear(page, key);
  const same = differencesOutside(await canvasPixels(page), drawn, []);
  assert.equal(same.count, 0, same.first.join('; '));
  // The cursor is a canvas of its own over the picture, of the raster's size: its colour only.
  const cursor = await page.evaluate(() => {
    const c = document.getElementById('obrazek-kurzor');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const found = new Set();
    for (let i = 0; i < d.length; i += 4) found.add(d[i + 3] === 0 ? 'clear' : `#${[d[i], d[i + 1], d[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('')}/${d[i + 3]}`);
    return { size: [c.width, c.height], found: [...found].sort() };
  });
  assert.deepEqual(cursor, { size: [625, 433], found: [`${tracing.cursorColor}/255`, 'clear'] });
  // Ctrl+S while tracing: the raster; the trace goes on.
  const started = page.waitForEvent('download');
  await page.keyboard.press('Control+s');
  const saved = pixels(readFileSync(await (await started).path()));
  const savedDiff = differencesOutside(saved, drawn, []);
  assert.equal(savedDiff.count, 0, savedDiff.first.join('; '));
  assert.equal((await state(page)).role, 'application');
  // Printing shows the printout alone.
  await page.emulateMedia({ media: 'print' });
  assert.deepEqual(await page.evaluate(() => ['obrazek-kurzor', 'obrazek-stopa'].map((id) => document.getElementById(id).getClientRects().length)), [0, 0]);
  await page.emulateMedia({ media: 'screen' });
  assert.deepEqual(problems, []);
  await page.close();
});

// Where on the screen, in device pixels, the picture's raster pixel (column, row) is.
const devicePlace = (page, column, row) => page.evaluate(([x, y]) => {
  const box = document.getElementById('obrazek').getBoundingClientRect();
  return [Math.round(box.left * devicePixelRatio) + x, Math.round(box.top * devicePixelRatio) + y];
}, [column, row]);

test('at ratio 2 the cursor is sharp and on the point: a line two device pixels wide through its column, a ring around it, the point itself uncovered', async () => {
  const sharp = await launchBrowser({ scale: 2 });
  try {
    const { page, problems } = await openPage(sharp);
    await listen(page);
    await draw(page);
    await pressAndHear(page, 'Alt+g');
    await pressAndHear(page, 'PageDown');
    const { points } = referenceTrace(1250, 866, 192, [startValues], ['PgDown']);
    const point = points[1];
    assert.deepEqual(await state(page), traced(point));
    assert.equal(point.text, 'Graf 1 (černá): t = 0.75 s, y = -2.5 j, minimum');
    const raster = await canvasPixels(page);
    assert.deepEqual([raster.width, raster.height], [1250, 866]);
    const shot = await screenshot(page);
    const [x, y] = await devicePlace(page, point.column, point.row);
    const cursor = Number.parseInt(tracing.cursorColor.slice(1), 16);
    // The line: columns x and x + 1, well above and below the ring; not x - 1 and x + 2.
    for (const row of [y - 100, y - 20, y + 20]) {
      assert.deepEqual([-1, 0, 1, 2].map((dx) => pixelAt(shot, x + dx, row) === cursor), [false, true, true, false], `row ${row}`);
    }
    // The ring: 8 device pixels from the point, two wide, around it; inside it, the raster.
    for (const [dx, dy] of [[-9, 0], [-10, 0], [10, 0], [11, 0], [0, -9], [0, -10], [0, 10], [0, 11]]) {
      assert.equal(pixelAt(shot, x + dx, y + dy), cursor, `ring at ${dx}, ${dy}`);
    }
    for (const [dx, dy] of [[0, 0], [1, 1], [-8, 0], [8, 0], [-5, -5], [6, 6]]) {
      assert.equal(pixelAt(shot, x + dx, y + dy), pixelAt(raster, point.column + dx, point.row + dy), `inside at ${dx}, ${dy}`);
    }
    // The point is on the drawn curve: black.
    assert.equal(pixelAt(raster, point.column, point.row), 0x000000);
    // The readout, in CSS pixels, in the picture's top right corner, away from the point on the
    // left.
    const places = await page.evaluate(() => [document.getElementById('obrazek'), document.getElementById('obrazek-stopa')]
      .map((e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; }));
    const [[left, top, right], [readoutLeft, readoutTop, readoutRight, readoutBottom]] = places;
    assert.deepEqual([readoutRight, readoutTop], [right - 4, top + 4]);
    const [pointX, pointY] = [left + point.column / 2, top + point.row / 2];
    assert.ok(pointX < readoutLeft || pointY > readoutBottom, `the readout ${places[1]} leaves the point ${pointX}, ${pointY} free`);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await sharp.close();
  }
});

// Sets the screen's device pixel ratio of a page, as a zoom or a move to another screen does.
async function setRatio(page, scale) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 700, deviceScaleFactor: scale, mobile: false });
  await page.waitForFunction((s) => devicePixelRatio === s, scale, { polling: 50 });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

test('a change of ratio while tracing: the picture drawn again, the cursor on the same point of the new raster', async () => {
  const screen = await launchBrowser({ screen: true });
  try {
    const { page, problems } = await openPage(screen);
    await listen(page);
    await draw(page, true);
    const keys = ['PgDown', 'PgDown', 'Up'];
    await pressAndHear(page, 'Alt+g');
    for (const key of keys) await pressAndHear(page, pressed[key]);
    await setRatio(page, 2);
    const { points } = referenceTrace(1250, 866, 192, twoGraphs, keys);
    assert.deepEqual(await state(page), traced(points.at(-1)));
    assert.deepEqual(await page.evaluate(() => { const c = document.getElementById('obrazek-kurzor'); return [c.width, c.height]; }), [1250, 866]);
    // The keys go on at the new ratio.
    const { points: later } = referenceTrace(1250, 866, 192, twoGraphs, [...keys, 'Right']);
    assert.equal(await pressAndHear(page, 'ArrowRight'), later.at(-1).text);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await screen.close();
  }
});

test('what ends the trace mode: the focus going elsewhere (F10, Tab, a click on a button), Mazání; a drawing stopped by a fault is not traced', async () => {
  const { page, problems } = await openPage(browser);
  await listen(page);
  await draw(page);
  const start = referenceTrace(625, 433, 96, [startValues]).points[0];
  // F10: the menu bar, and from there back where the focus was.
  await pressAndHear(page, 'Alt+g');
  await page.keyboard.press('F10');
  assert.deepEqual(await state(page), untraced('Oprogramu1'));
  await page.keyboard.press('Escape');
  assert.equal((await state(page)).focus, 'Button1');
  // Tab and Shift+Tab: on from where the focus was.
  const stops = form('Form1').controls.filter((c) => c.tabOrder >= 0).sort((a, b) => a.tabOrder - b.tabOrder).map((c) => c.id);
  const at = stops.indexOf('Button1');
  await pressAndHear(page, 'Alt+g');
  await page.keyboard.press('Tab');
  assert.deepEqual(await state(page), untraced(stops[at + 1]));
  await page.focus('#Button1');
  await pressAndHear(page, 'Alt+g');
  await page.keyboard.press('Shift+Tab');
  assert.deepEqual(await state(page), untraced(stops[at - 1]));
  await page.focus('#Button1');
  // A click on "Mazání": the trace mode ends as the focus moves, the picture is erased.
  await pressAndHear(page, 'Alt+g');
  await page.click('#Button4');
  assert.deepEqual(await state(page), untraced('Edit1'));
  assert.equal(await pressAndHear(page, 'Alt+g'), tracing.nothingDrawn);
  // A drawing that a fault stopped (tmax beyond the grid's reach) adds nothing.
  for (const [id, text] of [['Edit1', '2.5'], ['Edit2', '3'], ['Edit3', '1'], ['Edit5', '1e30']]) await page.fill(`#${id}`, text);
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  assert.equal((await openDialog(page)).id, 'messageBox');
  // No trace while the box is open.
  const count = await saidCount(page);
  await page.keyboard.press('Alt+g');
  await page.keyboard.press('Enter');
  assert.equal(await saidCount(page), count);
  assert.equal(await pressAndHear(page, 'Alt+g'), tracing.nothingDrawn);
  await page.fill('#Edit5', '5');
  await click(page, 'Button1');
  const { points } = referenceTrace(625, 433, 96, ['2.5,3,1,1e30', startValues], ['Up']);
  assert.equal(await pressAndHear(page, 'Alt+g'), points[0].text);
  assert.equal(points[0].text, start.text.replace('Graf 1 (černá)', 'Graf 2 (červená)'));
  assert.equal(await pressAndHear(page, 'ArrowUp'), points[0].text, 'no graph before it');
  assert.equal(points[1].outcome, 1);
  // The browser's window losing the keyboard ends it too; the focus is back where it was.
  await page.evaluate(() => document.getElementById('obrazek').blur());
  assert.deepEqual(await state(page), untraced('Button1'));
  assert.deepEqual(problems, []);
  await page.close();
});
