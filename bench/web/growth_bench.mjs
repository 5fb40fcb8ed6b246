// What the page keeps and what a drawing and a keystroke cost as the page is used (headless
// Chromium, one run):
//   heap:      the JavaScript heap after garbage collection, fresh (after the idle warm-up), after
//              DRAWINGS and after twice DRAWINGS drawings each followed by "Mazání" (the first ones
//              also warm the browser's compiled code up: the growth is taken between the two), and
//              after DRAWINGS drawings into one picture; the label cells the page lists for its
//              tests, and the page's elements;
//   drawing:   one "Kreslení" with the start values and the layout that follows it (the click and a
//              forced layout of the page), median of 25, at the first drawings of a fresh page and
//              after DRAWINGS drawings into one picture;
//   keystroke: a key typed into a field that holds 10^6 characters, from the key's event to the
//              end of the frame after it (the page's handlers, the field's layout, the paint),
//              median of 15, against the same keys in a field of three characters; and the
//              processor time that the page's main thread spent on them, a key's mean (from a
//              trace of the browser), which a busy machine changes less than the time to the frame.
// Usage: node bench/web/growth_bench.mjs [DRAWINGS]
//   (after scripts/setup.sh web; KMITAVKA_WEB_SITE names another build of the site)
import { launchBrowser, siteFileUrl } from '../../tests/web/harness.mjs';

const drawings = Number(process.argv[2] ?? 3000);
const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const browser = await launchBrowser();

async function freshPage() {
  const page = await browser.context.newPage();
  await page.goto(siteFileUrl());
  await page.waitForFunction(() => window.kmitavka?.warmedUp === true);
  const cdp = await browser.context.newCDPSession(page);
  return { page, cdp };
}

async function heap({ page, cdp }) {
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  const counts = await page.evaluate(() => ({
    cells: window.kmitavka.textCells?.length ?? 0,
    elements: document.getElementsByTagName('*').length,
  }));
  return { bytes: usedSize, ...counts };
}

// `count` clicks on a button, each with the layout that follows it forced at once.
const clickAndLayOut = ([id, count, eraseBetween]) => {
  const button = document.getElementById(id);
  const erase = document.getElementById('Button4');
  const fields = ['Edit1', 'Edit2', 'Edit3', 'Edit5'].map((f) => document.getElementById(f));
  const out = [];
  for (let k = 0; k < count; ++k) {
    if (eraseBetween) {
      erase.click();
      ['2.5', '3', '1', '5'].forEach((text, i) => { fields[i].value = text; });
    }
    const t0 = performance.now();
    button.click();
    document.body.getBoundingClientRect();
    out.push(performance.now() - t0);
    const open = document.querySelector('dialog[open]');
    if (open) throw new Error(`a dialog opened: ${open.textContent.trim()}`);
  }
  return out;
};

// Drawings into one picture, in batches (one batch per evaluate keeps each call short).
async function drawMany(page, count) {
  for (let done = 0; done < count; done += 500) {
    await page.evaluate(clickAndLayOut, ['Button1', Math.min(500, count - done), false]);
  }
}

console.log(`Site: ${siteFileUrl()}`);
console.log('| measure | value |');
console.log('|---|---|');
const row = (measure, value) => console.log(`| ${measure} | ${value} |`);
const mb = (bytes) => `${(bytes / 1048576).toFixed(2)} MB`;
const describeHeap = (h) => `${mb(h.bytes)}, ${h.cells} label cells listed, ${h.elements} elements`;

// Heap: fresh, after drawings with Mazání between them, after drawings into one picture.
{
  const fresh = await freshPage();
  const start = await heap(fresh);
  await fresh.page.evaluate(clickAndLayOut, ['Button1', drawings, true]);
  const erased = await heap(fresh);
  await fresh.page.evaluate(clickAndLayOut, ['Button1', drawings, true]);
  const erasedTwice = await heap(fresh);
  await fresh.page.close();
  const kept = await freshPage();
  await drawMany(kept.page, drawings);
  const many = await heap(kept);
  await kept.page.close();
  row('heap, fresh page after its warm-up', describeHeap(start));
  row(`heap after ${drawings} drawings, each after Mazání`, describeHeap(erased));
  row(`heap after ${2 * drawings} drawings, each after Mazání`, describeHeap(erasedTwice));
  row(`heap after ${drawings} drawings into one picture`, describeHeap(many));
  row(`heap growth per drawing, drawings ${drawings + 1}-${2 * drawings} (each after Mazání)`,
      `${((erasedTwice.bytes - erased.bytes) / drawings).toFixed(0)} bytes`);
}

// Drawing time: the first 25 drawings of a fresh page, and 25 more after `drawings` of them.
{
  const { page } = await freshPage();
  const first = await page.evaluate(clickAndLayOut, ['Button1', 25, false]);
  await drawMany(page, drawings - 25);
  const later = await page.evaluate(clickAndLayOut, ['Button1', 25, false]);
  const description = await page.evaluate(() => document.getElementById('obrazek-popis').textContent.length);
  await page.close();
  const a = median(first);
  const b = median(later);
  row('drawing and layout, drawings 1-25 (median)', `${a.toFixed(2)} ms`);
  row(`drawing and layout, drawings ${drawings + 1}-${drawings + 25} (median)`,
      `${b.toFixed(2)} ms (${(b / a).toFixed(2)}×; the picture's description ${description} characters)`);
}

// The processor time of the page's main thread while `act` runs, in ms (thread times from a
// trace: the top-level tasks of the thread that dispatches the page's events).
async function mainThreadCpu(page, act) {
  const cdp = await browser.context.newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
  const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { categories: 'toplevel,devtools.timeline', transferMode: 'ReportEvents' });
  await act();
  await cdp.send('Tracing.end');
  await complete;
  await cdp.detach();
  const main = events.find((e) => e.name === 'EventDispatch')?.tid;
  const tasks = events.filter((e) => e.tid === main && e.ph === 'X' && e.tdur !== undefined).sort((x, y) => x.ts - y.ts);
  let cpu = 0;
  let end = 0;
  for (const e of tasks) {
    if (e.ts < end) continue; // inside a task counted already
    cpu += e.tdur;
    end = e.ts + e.dur;
  }
  return cpu / 1000;
}

// Keystrokes: each key's time from its event to the end of the frame after it, and the main
// thread's processor time for all of them.
async function keystrokes(page, keys) {
  await page.evaluate(() => {
    window.keyTimes = [];
    document.addEventListener('keydown', (e) => {
      const t0 = e.timeStamp;
      requestAnimationFrame(() => setTimeout(() => window.keyTimes.push(performance.now() - t0)));
    }, { capture: true });
  });
  const cpu = await mainThreadCpu(page, async () => {
    for (const [i, key] of keys.entries()) {
      await page.keyboard.press(key);
      await page.waitForFunction((n) => window.keyTimes.length > n, i);
    }
  });
  return { wall: median(await page.evaluate(() => window.keyTimes)), cpu: cpu / keys.length };
}
{
  const keys = [...'1234567'.split(''), 'Backspace', 'ArrowLeft', 'ArrowRight', 'Home', 'End', '8', 'Backspace', '9'];
  const { page } = await freshPage();
  await page.click('#Edit5');
  await page.keyboard.press('End');
  const short = await keystrokes(page, keys);
  await page.close();
  const huge = await freshPage();
  huge.page.setDefaultTimeout(300000);
  const t0 = Date.now();
  await huge.page.fill('#Edit5', '5'.repeat(1e6));
  const fillMs = Date.now() - t0;
  await huge.page.click('#Edit1');
  await huge.page.click('#Edit5');
  await huge.page.keyboard.press('End');
  const long = await keystrokes(huge.page, keys);
  await huge.page.close();
  const times = (k) => `${k.wall.toFixed(1)} ms to the frame, ${k.cpu.toFixed(1)} ms processor time`;
  row('keystroke in a field of 3 characters', times(short));
  row('keystroke in a field of 10^6 characters', `${times(long)} (${(long.wall / short.wall).toFixed(1)}×, ${(long.cpu / short.cpu).toFixed(1)}×)`);
  row('putting 10^6 characters into a field (one paste)', `${fillMs} ms`);
}

await browser.close();
