// The browser's own zoom, as a person zooms: a Chromium with a window (under Xvfb, a display of its
// own), two graphs drawn, then Ctrl+minus, Ctrl+plus and Ctrl+0 typed on the X keyboard
// (xdotool), on screens of ratio 1 and 1.25. After each zoom the page's ratio has changed, the
// picture's box is still 625 x 433 CSS pixels, and the canvas holds exactly what a fresh page at
// the new ratio shows after the same commands (a new tab of the same page takes the zoom too).
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumPath, siteFileUrl, canvasPixels, differencesOutside } from './harness.mjs';

// An X server of its own on a free display, started once for the file.
let xvfb = null;
let displayMade = null;
const display = () => displayMade ??= new Promise((done, fail) => {
  xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
               { stdio: ['ignore', 'pipe', 'ignore'] });
  xvfb.once('error', fail);
  xvfb.stdout.once('data', (number) => done(`:${String(number).trim()}`));
});
const profiles = [];
after(() => {
  xvfb?.kill();
  for (const profile of profiles) rmSync(profile, { recursive: true, force: true });
});

const xdotool = (screen, ...args) => execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: screen }, encoding: 'utf8' }).trim();

async function openReady(context) {
  const page = await context.newPage();
  await page.goto(siteFileUrl());
  await page.waitForFunction(() => window.kmitavka?.ready === true, null, { polling: 'raf' });
  return page;
}

// "Kreslení" with the start values, then "Nové zadání T" with T = 1.5 and "Kreslení".
async function drawTwoGraphs(page) {
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  await page.focus('#Button5');
  await page.keyboard.press('Enter');
  await page.keyboard.type('1.5');
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.querySelector('dialog[open]')), null);
}

const ratioOf = (page) => page.evaluate(() => devicePixelRatio);
// The page has followed a change: three frames (the box is reported anew before the next).
const settled = (page) => page.evaluate(() => new Promise((done) => {
  requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(done)));
}));

for (const startRatio of [1, 1.25]) {
  test(`a real zoom on a screen of ratio ${startRatio}: Ctrl+minus, Ctrl+plus and Ctrl+0 draw the picture again as a fresh page at the new ratio draws it`, async () => {
    const screen = await display();
    const profile = mkdtempSync(join(tmpdir(), 'kmitavka-zoom-'));
    profiles.push(profile);
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath,
      headless: false,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync',
             '--font-render-hinting=none', '--window-size=1024,700', '--window-position=0,0',
             `--force-device-scale-factor=${startRatio}`],
      viewport: null,
      env: { ...process.env, DISPLAY: screen },
    });
    try {
      const page = await openReady(context);
      for (const other of context.pages()) if (other !== page) await other.close();
      assert.equal(await ratioOf(page), startRatio);
      await drawTwoGraphs(page);
      const problems = [];
      page.on('pageerror', (error) => problems.push(String(error)));
      page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
      const title = await page.title();
      const window = xdotool(screen, 'search', '--onlyvisible', '--name', title).split('\n')[0];

      const zooms = [['ctrl+minus'], ['ctrl+plus', 'ctrl+plus'], ['ctrl+0']];
      const ratios = [];
      for (const keys of zooms) {
        const before = await ratioOf(page);
        await page.bringToFront();
        xdotool(screen, 'windowfocus', '--sync', window);
        for (const key of keys) xdotool(screen, 'key', key);
        await page.waitForFunction((r) => devicePixelRatio !== r, before, { polling: 50 });
        await settled(page);
        const ratio = await ratioOf(page);
        ratios.push(ratio);
        const zoomed = await canvasPixels(page);
        const box = await page.evaluate(() => {
          const canvas = document.getElementById('obrazek');
          return [canvas.offsetWidth, canvas.offsetHeight];
        });
        assert.deepEqual(box, [625, 433], 'the box stays at its designed size');

        const fresh = await openReady(context);
        assert.equal(await ratioOf(fresh), ratio, 'the new tab has the zoom too');
        await drawTwoGraphs(fresh);
        const wanted = await canvasPixels(fresh);
        await fresh.close();
        assert.deepEqual([zoomed.width, zoomed.height], [wanted.width, wanted.height],
                         `${keys.join(' ')}: ratio ${ratio}`);
        const diff = differencesOutside(zoomed, wanted, []);
        assert.equal(diff.count, 0, `${keys.join(' ')}: ratio ${ratio}: ${diff.first.join('; ')}`);
      }
      // Out, in past the start, and back to it.
      assert.ok(ratios[0] < startRatio && ratios[1] > startRatio, ratios.join(', '));
      assert.equal(ratios[2], startRatio);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}
