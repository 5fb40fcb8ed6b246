// The picture: the raster is W x H device pixels, shown unscaled; the labels' glyphs on it come
// from the browser.
import { $ } from './window.js';

const picture = $('obrazek');

const dpr = window.devicePixelRatio || 1;
export const rasterWidth = Math.round(625 * dpr);
export const rasterHeight = Math.round(433 * dpr);
export const rasterDpi = 96 * dpr;
picture.width = rasterWidth;
picture.height = rasterHeight;
picture.style.width = `${rasterWidth / dpr}px`;
picture.style.height = `${rasterHeight / dpr}px`;

// The canvas's drawing context is made when it is first needed (the idle warm-up makes it), not
// during start-up.
let pictureContextMade = null;
const pictureContext = () => pictureContextMade ??= picture.getContext('2d', { alpha: false });

export const pictureShown = () => picture.classList.contains('shown');

// The canvas gets its pixels' store while it is not shown yet, not at the first drawing.
export function preparePicture() {
  if (pictureShown()) return;
  const context = pictureContext();
  context.fillStyle = '#fff';
  context.fillRect(0, 0, 1, 1);
}

// Shows the module's raster as the last command left it, or the window background while there
// is no raster or the picture is hidden.
export function paintPicture(module) {
  if (!module || !module._kmv_picture_visible()) {
    picture.classList.remove('shown');
    return;
  }
  const width = module._kmv_raster_width();
  const height = module._kmv_raster_height();
  const pixels = module._kmv_raster_rgba();
  // A fresh view each time: memory may have grown since the last one.
  const rgba = new Uint8ClampedArray(module.HEAPU8.buffer, pixels, width * height * 4);
  if (picture.width !== width || picture.height !== height) {
    picture.width = width;
    picture.height = height;
  }
  pictureContext().putImageData(new ImageData(rgba, width, height), 0, 0);
  picture.classList.add('shown');
}

// The picture's description: its opening, then its graphs' sentences; a drawing changes the
// opening and adds its sentence, and nothing else of the text is written again.
const description = $('obrazek-popis');
export function setPictureDescription(opening, graphs) {
  description.replaceChildren(opening, graphs);
}
export function extendPictureDescription(opening, graphs) {
  description.firstChild.data = opening;
  description.append(graphs);
}

// The labels' glyphs: drawn black on white on a scratch canvas, then cut to whole pixels (no
// smoothing). Returns the cell's size and one byte per pixel, 1 where the glyphs are.
//
// Where the picture shows label cells is listed in window.kmitavka.textCells, for tests that
// compare the picture outside the labels: one entry per place (x, y) on the raster, as large as
// every cell drawn there since the picture was last whitened (a shorter label leaves the longer
// one's end showing), with the last text drawn there. Labels come at a few fixed places, so the
// list stays short however many graphs are drawn; Mazání empties it.
let scratch = null;
let scratchContext = null;
const cellCache = new Map();
let scratchFont = '';
window.kmitavka = { textCells: [] };
const listedPlaces = 64;
function listCell(x, y, width, height, text) {
  const cells = window.kmitavka.textCells;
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
export function forgetTextCells() { window.kmitavka.textCells = []; }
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
  const font = `${pixelSize}px "Kmitavka Sans", "Liberation Sans", Arial, sans-serif`;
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
