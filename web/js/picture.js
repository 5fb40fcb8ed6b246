// The picture: the raster is W x H device pixels, drawn by the shared code and shown unscaled, one
// raster pixel per device pixel; the labels' glyphs on it come from the browser.
//
// The canvas's bitmap has the size of the canvas's box in device pixels, and the box lies on whole
// device pixels, so that the browser copies the bitmap to the screen without resampling it. Where
// the browser reports the box in device pixels as it lays it out (devicePixelContentBoxSize: at
// ratio 1.25 the designed 625 x 433 CSS pixels at (152, 90) span 781 x 542 device pixels), the
// bitmap takes that size and the browser keeps the box on whole device pixels. Elsewhere (browsers
// without it, and a browser emulating another screen, which reports CSS pixels there) the bitmap is
// the designed size times the ratio, rounded, and the canvas is moved and scaled by fractions of a
// CSS pixel so that its corner and its size fall on whole device pixels.
//
// The raster is created at the first drawing with the bitmap's size then. When the ratio changes
// later (a zoom, another screen), the bitmap follows it and the shared code draws the picture
// again at the new size and ratio (every graph since the last Mazání, as a fresh page at that ratio
// would have drawn them), so the box always shows the whole picture, one raster pixel per device
// pixel.
import { $ } from './dom.js';

const picture = $('obrazek');
const designed = { width: picture.width, height: picture.height };
const ratio = () => window.devicePixelRatio || 1;

// The box in device pixels as the browser last reported it, at the ratio then; null where it does
// not report it.
let reportedBox = null;

const bitmapSize = () => (reportedBox?.ratio === ratio() ? reportedBox
  : { width: Math.round(designed.width * ratio()), height: Math.round(designed.height * ratio()) });

// The raster as it would be created now: [width, height, dpi, scale] (device pixels per inch and
// per CSS pixel).
export function pictureGeometry() {
  const size = bitmapSize();
  return [size.width, size.height, 96 * ratio(), ratio()];
}

// Moves and scales the canvas onto whole device pixels, unless the browser does it.
let snappedAt = null;
function snapToDevicePixels(size) {
  const at = size === reportedBox ? null : `${ratio()} ${size.width} ${size.height}`;
  if (at === snappedAt) return;
  picture.style.transform = '';
  snappedAt = at;
  if (!at) return;
  const box = picture.getBoundingClientRect();
  if (box.width === 0) {
    snappedAt = null; // not laid out yet
    return;
  }
  const r = ratio();
  const shift = (from) => (Math.round(from * r) - from * r) / r;
  const dx = shift(box.left + window.scrollX);
  const dy = shift(box.top + window.scrollY);
  const sx = size.width / r / box.width;
  const sy = size.height / r / box.height;
  if (dx !== 0 || dy !== 0 || sx !== 1 || sy !== 1) {
    picture.style.transform = `translate(${dx}px, ${dy}px) scale(${sx}, ${sy})`;
  }
}

// Gives the canvas's bitmap its size in device pixels; returns whether it changed (which clears
// the bitmap).
function fitBitmap() {
  const size = bitmapSize();
  snapToDevicePixels(size);
  if (picture.width === size.width && picture.height === size.height) return false;
  picture.width = size.width;
  picture.height = size.height;
  return true;
}

// The canvas's drawing context is made when it is first needed (the idle warm-up makes it), not
// during start-up.
let pictureContextMade = null;
const pictureContext = () => pictureContextMade ??= picture.getContext('2d', { alpha: false });

export const pictureShown = () => picture.classList.contains('shown');

// The canvas gets its pixels' store while it is not shown yet, not at the first drawing.
export function preparePicture() {
  if (pictureShown()) return;
  fitBitmap();
  const context = pictureContext();
  context.fillStyle = '#fff';
  context.fillRect(0, 0, 1, 1);
}

let shownModule = null;

// Shows the module's raster as the last command left it, or the window background while there
// is no raster or the picture is hidden. A raster made for another bitmap is drawn again first.
export function paintPicture(module) {
  shownModule = module;
  if (module) {
    fitBitmap();
    module._kmv_follow_geometry();
  }
  if (!module || !module._kmv_picture_visible()) {
    picture.classList.remove('shown');
    return;
  }
  const width = module._kmv_raster_width();
  const height = module._kmv_raster_height();
  // A fresh view each time: memory may have grown since the last one.
  const rgba = new Uint8ClampedArray(module.HEAPU8.buffer, module._kmv_raster_rgba(), width * height * 4);
  pictureContext().putImageData(new ImageData(rgba, width, height), 0, 0);
  picture.classList.add('shown');
}

// The box's size in device pixels changes with the ratio (a zoom, another screen) and when the
// page is first laid out. A zoom also resizes the page; the browser reports the box anew before
// the next frame where it reports it at all.
let laidOut = null;
// Resolves once the browser has laid the picture out and reported its box (at once where it
// cannot report it): from then on the raster is created at the box's true size in device pixels.
export const pictureLaidOut = new Promise((done) => { laidOut = done; });
function followDeviceBox() {
  const refit = () => {
    if (fitBitmap() && shownModule) paintPicture(shownModule);
  };
  const watchRatio = () => {
    matchMedia(`(resolution: ${ratio()}dppx)`).addEventListener('change', () => {
      refit();
      watchRatio();
    }, { once: true });
  };
  watchRatio();
  window.addEventListener('resize', refit);
  try {
    new ResizeObserver(([entry]) => {
      // Nothing while the window is not laid out yet; CSS pixels where a screen is emulated.
      const size = entry.devicePixelContentBoxSize?.[0];
      const css = entry.contentBoxSize?.[0];
      const emulated = ratio() !== 1 && size?.inlineSize === css?.inlineSize &&
        size?.blockSize === css?.blockSize;
      reportedBox = size?.inlineSize > 0 && !emulated
        ? { width: size.inlineSize, height: size.blockSize, ratio: ratio() } : null;
      refit();
      if (css?.inlineSize > 0) laidOut();
    }).observe(picture, { box: 'device-pixel-content-box' });
  } catch {
    // A browser that cannot report the box in device pixels.
    laidOut();
  }
}
followDeviceBox();

// The picture's description: its opening, then the sentences of its last graphs; two text nodes
// of a bounded length however many graphs the picture holds.
const description = $('obrazek-popis');
export function setPictureDescription(opening, graphs) {
  description.replaceChildren(opening, graphs);
}
// The description as the shared code last gave it (what the screen reader hears), as one text.
export const pictureDescription = () => description.textContent;

// The raster's pixels, as ImageData of the raster's size: what has been drawn, or the white
// raster that the first drawing would start from. Use it at once: it lies in the module's memory,
// which may move when the module next takes more.
export function rasterImage() {
  const module = shownModule;
  const { width, height } = module ? { width: module._kmv_raster_width(), height: module._kmv_raster_height() } : bitmapSize();
  const pixels = module?._kmv_raster_rgba();
  if (pixels) return new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, pixels, width * height * 4), width, height);
  return new ImageData(new Uint8ClampedArray(width * height * 4).fill(255), width, height);
}

// The canvas when it holds exactly the raster (the picture shown, at the raster's size), else null.
export function canvasWithRaster() {
  const module = shownModule;
  return pictureShown() && module._kmv_raster_width() === picture.width &&
    module._kmv_raster_height() === picture.height ? picture : null;
}

// The labels' glyphs: drawn black on white on a scratch canvas, then cut to whole pixels (no
// smoothing). Returns the cell's size and one byte per pixel, 1 where the glyphs are.
//
// Where the picture shows label cells is listed in the tests' hooks (reportTextCells: textCells),
// for tests that compare the picture outside the labels: one entry per place (x, y) on the raster, as large as
// every cell drawn there since the picture was last whitened (a shorter label leaves the longer
// one's end showing), with the last text drawn there. Labels come at a few fixed places, so the
// list stays short however many graphs are drawn; Mazání empties it.
let scratch = null;
let scratchContext = null;
const cellCache = new Map();
let scratchFont = '';
// The labels' faces: the page's font stack (--sans in style.css).
let labelFaces = null;
let testHooks = { textCells: [] };
export function reportTextCells(hooks) {
  testHooks = hooks;
  testHooks.textCells = [];
}
const listedPlaces = 64;
function listCell(x, y, width, height, text) {
  const cells = testHooks.textCells;
  const same = cells.find((c) => c.x === x && c.y === y);
  if (same) {
    same.width = Math.max(same.width, width);
    same.height = Math.max(same.height, height);
    same.text = text;
    return;
  }
  if (cells.length === listedPlaces) cells.shift();
  cells.push({ x, y, width, height, text });
}
export function forgetTextCells() { testHooks.textCells = []; }
export function textCell(text, pixelSize, x, y, listed) {
  const key = `${pixelSize} ${text}`;
  let cell = cellCache.get(key);
  if (cell === undefined) {
    cell = drawCell(text, pixelSize);
    if (cellCache.size > 256) cellCache.clear();
    cellCache.set(key, cell);
  }
  if (listed) listCell(x, y, cell.width, cell.height, text);
  return cell;
}
function drawCell(text, pixelSize) {
  if (!scratch) {
    scratch = document.createElement('canvas');
    scratchContext = scratch.getContext('2d', { willReadFrequently: true });
  }
  labelFaces ??= getComputedStyle(document.documentElement).getPropertyValue('--sans').trim();
  const font = `${pixelSize}px ${labelFaces}`;
  if (scratchFont !== font) scratchContext.font = scratchFont = font;
  const metrics = scratchContext.measureText(text);
  const ascent = Math.round(metrics.fontBoundingBoxAscent);
  const height = ascent + Math.round(metrics.fontBoundingBoxDescent);
  const width = Math.round(metrics.width);
  const mask = new Uint8Array(width * height);
  if (width > 0 && height > 0) {
    if (scratch.width < width || scratch.height < height) {
      // Resizing resets the context's state.
      scratch.width = Math.max(scratch.width, width);
      scratch.height = Math.max(scratch.height, height);
      scratchContext.font = font;
    }
    scratchContext.fillStyle = '#fff';
    scratchContext.fillRect(0, 0, width, height);
    scratchContext.fillStyle = '#000';
    scratchContext.fillText(text, 0, ascent);
    const pixels = scratchContext.getImageData(0, 0, width, height).data;
    for (let i = 0; i < mask.length; ++i) mask[i] = pixels[4 * i + 1] < 128 ? 1 : 0;
  }
  return { width, height, mask };
}
