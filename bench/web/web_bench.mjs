// The page's start-up, drawing and size, as ratios measured in one run (headless Chromium):
//   start-up: navigation start to the window ready for input, against the floor page (one button,
//             one 625 x 433 canvas, its module built and loaded the same way), both from file://;
//   drawing:  one "Kreslení" with the start values in the page (the command and showing the
//             picture), against DrawGraph with the start values on the native raster
//             (graph_bench's StartValues, run here too); and the first "Kreslení" of a fresh page
//             against the first "Kreslení" of a freshly started desktop program (first_drawing,
//             offscreen, in as many fresh processes as rounds), like for like;
//   saving:   "Uložit obrázek jako…" (Ctrl+S) after "Kreslení" with the start values, from the key
//             to the download starting (the PNG made, its text put in), the first of a fresh page
//             and later ones;
//   sound:    from a key of the trace to its sound's first sample played: the time from the key's
//             event to the sound's start (the core's samples made, an AudioBuffer filled and
//             started), plus what the AudioContext reports it adds before the sample is heard
//             (baseLatency + outputLatency); Alt+G (the trace entered, the AudioContext made),
//             later moves (a point's tone) and Space (the whole graph);
//   size:     every file the page loads, compressed (gzip -9 and brotli): from file:// the page
//             and its script; from a web server also the manifest, its icons and the service
//             worker (which keeps the page's files and the icons: on a first visit the page's
//             files may come twice, unless the server lets the browser's cache answer).
// Usage: node bench/web/web_bench.mjs [ROUNDS] [NATIVE_BENCH_DIR]
//   (after scripts/setup.sh web and scripts/setup.sh release; NATIVE_BENCH_DIR defaults to
//    build/release/bench, which holds graph_bench and first_drawing)
import { readFileSync, readdirSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';
import { launchBrowser, siteDir } from '../../tests/web/harness.mjs';

const rounds = Number(process.argv[2] ?? 15);
const root = resolve(new URL('../..', import.meta.url).pathname);
const nativeDir = process.argv[3] ?? join(root, 'build/release/bench');
const graphBench = join(nativeDir, 'graph_bench');
const firstDrawing = join(nativeDir, 'first_drawing');
const floorUrl = pathToFileURL(join(`${siteDir}-bench`, 'floor.html')).href;
const pageUrl = pathToFileURL(join(siteDir, 'index.html')).href;

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function startUp(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.kmitavka?.ready === true);
  const ms = await page.evaluate(() => window.kmitavka.readyAt ?? performance.now());
  await page.close();
  return ms;
}

const browser = await launchBrowser();
const times = { page: [], floor: [] };
// A first load of each warms the browser's caches alike.
await startUp(browser.context, floorUrl);
await startUp(browser.context, pageUrl);
for (let i = 0; i < rounds; ++i) {
  times.floor.push(await startUp(browser.context, floorUrl));
  times.page.push(await startUp(browser.context, pageUrl));
}

// Drawing: the first "Kreslení" of a fresh page, as a user makes it (after the page has warmed
// its drawing code up while idle), and as a script makes it the moment the page is ready; then
// further drawings over it.
const firstDraw = [];
const coldDraw = [];
const laterDraws = [];
const clicks = (count) => {
  const button = document.getElementById('Button1');
  const out = [];
  for (let k = 0; k < count; ++k) {
    const t0 = performance.now();
    button.click();
    out.push(performance.now() - t0);
  }
  return out;
};
for (let i = 0; i < Math.max(5, Math.floor(rounds / 2)); ++i) {
  const page = await browser.context.newPage();
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.kmitavka?.ready === true);
  coldDraw.push((await page.evaluate(clicks, 1))[0]);
  await page.close();
  const warm = await browser.context.newPage();
  await warm.goto(pageUrl);
  await warm.waitForFunction(() => window.kmitavka.warmedUp === true);
  const ms = await warm.evaluate(clicks, 20);
  firstDraw.push(ms[0]);
  laterDraws.push(...ms.slice(1));
  await warm.close();
}
// Saving: the time from Ctrl+S to the download link's click (the download itself is left out).
const savePng = async (page) => {
  await page.evaluate(() => {
    window.savedPngMs = undefined;
    let start = 0;
    window.addEventListener('keydown', () => { start = performance.now(); }, { capture: true, once: true });
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function clicked() {
      HTMLAnchorElement.prototype.click = click;
      window.savedPngMs = performance.now() - start;
    };
  });
  await page.keyboard.press('Control+s');
  await page.waitForFunction(() => window.savedPngMs !== undefined);
  return page.evaluate(() => window.savedPngMs);
};
const firstSave = [];
const laterSaves = [];
for (let i = 0; i < Math.max(5, Math.floor(rounds / 2)); ++i) {
  const page = await browser.context.newPage();
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.kmitavka.warmedUp === true);
  await page.evaluate(() => document.getElementById('Button1').click());
  firstSave.push(await savePng(page));
  for (let k = 0; k < 4; ++k) laterSaves.push(await savePng(page));
  await page.close();
}
// Sound: from the key to the first sample played.
const keyToSound = { enter: [], move: [], graph: [] };
let audioLatency = null;
for (let i = 0; i < Math.max(5, Math.floor(rounds / 2)); ++i) {
  const page = await browser.context.newPage();
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.kmitavka.warmedUp === true);
  await page.evaluate(() => {
    document.getElementById('Button1').click();
    window.keyAt = 0;
    window.soundAfter = [];
    window.addEventListener('keydown', (event) => { window.keyAt = event.timeStamp; }, { capture: true });
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
      constructor(...options) {
        super(...options);
        window.audio = this;
      }
    };
    const { start } = AudioBufferSourceNode.prototype;
    AudioBufferSourceNode.prototype.start = function started(...args) {
      window.soundAfter.push(performance.now() - window.keyAt);
      return start.apply(this, args);
    };
  });
  const sounded = async (key) => {
    const count = await page.evaluate(() => window.soundAfter.length);
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.soundAfter.length > n, count);
    return page.evaluate(() => window.soundAfter.at(-1));
  };
  keyToSound.enter.push(await sounded('Alt+g'));
  for (let k = 0; k < 10; ++k) keyToSound.move.push(await sounded(k % 3 === 2 ? 'PageDown' : 'ArrowRight'));
  keyToSound.graph.push(await sounded('Space'));
  audioLatency ??= await page.evaluate(() => ({ base: window.audio.baseLatency * 1000, output: window.audio.outputLatency * 1000,
                                                rate: window.audio.sampleRate }));
  await page.close();
}
await browser.close();

const offscreen = { ...process.env, QT_QPA_PLATFORM: 'offscreen' };
let nativeUs = null;
if (existsSync(graphBench)) {
  // graph_bench prints its own table; the figures are read from its JSON file.
  const dir = mkdtempSync(join(tmpdir(), 'kmitavka-bench-'));
  const out = join(dir, 'graph_bench.json');
  execFileSync(graphBench, ['--benchmark_filter=^StartValues$', '--benchmark_repetitions=7',
                            '--benchmark_report_aggregates_only=true', `--benchmark_out=${out}`,
                            '--benchmark_out_format=json'], { env: offscreen, stdio: 'ignore' });
  const json = JSON.parse(readFileSync(out, 'utf8'));
  rmSync(dir, { recursive: true, force: true });
  nativeUs = json.benchmarks.find((b) => b.aggregate_name === 'median').real_time;
}
// The native first drawing, each in a fresh process.
const nativeFirst = [];
const nativeLater = [];
if (existsSync(firstDrawing)) {
  for (let i = 0; i < rounds; ++i) {
    const line = execFileSync(firstDrawing, ['19'], { env: offscreen, stdio: ['ignore', 'pipe', 'ignore'] }).toString();
    const match = /first_us=([0-9.]+) later_us=([0-9.]+)/.exec(line);
    nativeFirst.push(Number(match[1]));
    nativeLater.push(Number(match[2]));
  }
}

const sizes = [];
const sizeOf = (files) => {
  const total = { gzip: 0, brotli: 0, raw: 0 };
  for (const f of files) {
    const data = readFileSync(join(siteDir, f));
    const g = gzipSync(data, { level: 9 }).length;
    const b = brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    total.raw += data.length; total.gzip += g; total.brotli += b;
    if (!sizes.some((line) => line.startsWith(`${f} `))) sizes.push(`${f} ${data.length} B, gzip ${g} B, brotli ${b} B`);
  }
  return total;
};
const pageFiles = ['index.html', 'kmitavka.js'];
const icons = readdirSync(siteDir).filter((f) => f.endsWith('.png'));
const served = sizeOf([...pageFiles, 'manifest.webmanifest', 'kmitavka.svg', ...icons, 'sw.js']);
const { gzip, brotli, raw } = sizeOf(pageFiles);
const installed = sizeOf(icons);

const kib = (n) => (n / 1024).toFixed(1);
const pageMs = median(times.page);
const floorMs = median(times.floor);
const drawMs = median(laterDraws);
console.log(`| measure | page | comparison | ratio | limit |`);
console.log(`|---|---|---|---|---|`);
console.log(`| start-up to ready for input (median of ${rounds}, file://) | ${pageMs.toFixed(1)} ms | floor page ${floorMs.toFixed(1)} ms | ${(pageMs / floorMs).toFixed(2)}× | 1.5× |`);
const row = (label, ms) => {
  const us = ms * 1000;
  const ratio = nativeUs !== null ? `${(us / nativeUs).toFixed(2)}×` : '';
  // DrawGraph alone, warm, for reference: a click also reads the fields and shows the picture.
  const native = nativeUs !== null ? `warm DrawGraph ${nativeUs.toFixed(0)} µs` : `(no ${graphBench})`;
  console.log(`| ${label} | ${us.toFixed(0)} µs | ${native} | ${ratio} | |`);
};
row('first drawing with the start values (median)', median(firstDraw));
row('later drawings (median)', drawMs);
row('first drawing the moment the page is ready, before the warm-up (median)', median(coldDraw));
if (nativeFirst.length) {
  // Like for like: a fresh page's first "Kreslení" against a fresh program's first one.
  const firstUs = median(nativeFirst);
  const laterUs = median(nativeLater);
  const vs = (label, ms, us, goal) => console.log(
    `| ${label} | ${(ms * 1000).toFixed(0)} µs | ${us.toFixed(0)} µs | ${(ms * 1000 / us).toFixed(2)}× | ${goal} |`);
  vs(`first drawing of a fresh page, after its idle warm-up, against the first "Kreslení" of a fresh desktop program (medians of ${nativeFirst.length} fresh processes)`,
     median(firstDraw), firstUs, '3×');
  vs('first drawing the moment the page is ready, against the same', median(coldDraw), firstUs, '');
  vs('later drawings, against later "Kreslení" clicks in the desktop program', drawMs, laterUs, '');
}
console.log(`| a saved PNG with the start values, the first of a fresh page (median of ${firstSave.length}) | ${median(firstSave).toFixed(1)} ms | | | 50 ms |`);
console.log(`| later saved PNGs (median of ${laterSaves.length}) | ${median(laterSaves).toFixed(1)} ms | | | 50 ms |`);
const reported = audioLatency.base + audioLatency.output;
for (const [label, list] of [['Alt+G: the trace entered, the AudioContext made', keyToSound.enter],
                             ['a move: the point\'s tone', keyToSound.move], ['Space: the whole graph', keyToSound.graph]]) {
  const ms = median(list);
  console.log(`| from the key to the first sample played, ${label} (median of ${list.length}) | ${(ms + reported).toFixed(1)} ms | ${ms.toFixed(1)} ms to the sound's start + ${audioLatency.base.toFixed(1)} ms base + ${audioLatency.output.toFixed(1)} ms output latency (${audioLatency.rate} Hz) | | 50 ms |`);
}
console.log(`| everything the page loads from file:// | ${kib(gzip)} KiB gzip, ${kib(brotli)} KiB brotli | ${kib(raw)} KiB uncompressed | | 100 KiB |`);
console.log(`| everything the page loads from a web server (with the manifest, its icons and the worker) | ${kib(served.gzip)} KiB gzip, ${kib(served.brotli)} KiB brotli | ${kib(served.raw)} KiB uncompressed | | 100 KiB |`);
console.log(`| of that, the PNG icons, which the worker keeps | ${kib(installed.gzip)} KiB gzip | ${kib(installed.raw)} KiB uncompressed | | |`);
console.log('');
for (const s of sizes) console.log(s);
