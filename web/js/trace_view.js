// What the trace mode shows over the picture, never in its raster: the cursor (a square ring
// around the point and a thin vertical line through its column, in the description's cursor
// colour) on a canvas laid exactly over the picture, one pixel per raster pixel, so that it is as
// sharp as the picture at every ratio; and the readout box with the point's text and the keys, in
// the corner of the picture away from the cursor. A notice (nothing drawn) shows in the same box
// for a moment.
import { $ } from './dom.js';

const picture = $('obrazek');
const cursor = $('obrazek-kurzor');
const readout = $('obrazek-stopa');
const pointText = $('obrazek-stopa-bod');
const noSoundText = $('obrazek-stopa-zvuk');
const keysText = $('obrazek-stopa-klavesy');
// The picture's designed box in CSS pixels.
const box = {
  left: parseFloat(picture.style.left),
  top: parseFloat(picture.style.top),
  width: parseFloat(picture.style.width),
  height: parseFloat(picture.style.height),
};
const inset = 4;
const noticeMs = 4000;

let cursorContext = null;
let cursorColor = null;
let noticeTimer = 0;

// The cursor's canvas over the picture: the same box, moved and scaled as the picture is, with a
// bitmap of the raster's size.
function layCursorOver(width, height) {
  for (const side of ['left', 'top', 'width', 'height']) cursor.style[side] = picture.style[side];
  cursor.style.transform = picture.style.transform;
  if (cursor.width !== width || cursor.height !== height) {
    cursor.width = width;
    cursor.height = height;
  }
}

// Draws the cursor at the raster's pixel (column, row) of a raster of width x height pixels.
function drawCursor(column, row, width, height) {
  cursor.hidden = false;
  layCursorOver(width, height);
  cursorContext ??= cursor.getContext('2d');
  cursorColor ??= getComputedStyle(document.documentElement).getPropertyValue('--cursor').trim();
  const context = cursorContext;
  context.clearRect(0, 0, width, height);
  context.fillStyle = cursorColor;
  // Raster pixels per CSS pixel: the line is one CSS pixel wide, the ring's inside reaches 4 CSS
  // pixels from the point and its edge is as wide as the line, all in whole raster pixels.
  const scale = width / box.width;
  const line = Math.max(1, Math.round(scale));
  const reach = Math.round(4 * scale);
  // The point's pixels: line x line raster pixels at (x, y).
  const x = column - Math.floor((line - 1) / 2);
  const y = row - Math.floor((line - 1) / 2);
  const outer = { left: x - reach - line, top: y - reach - line, side: 3 * line + 2 * reach };
  // The line stops at the ring, so the point's own pixels show inside it.
  if (outer.top > 0) context.fillRect(x, 0, line, outer.top);
  const below = outer.top + outer.side;
  if (below < height) context.fillRect(x, below, line, height - below);
  const { left, top, side } = outer;
  context.fillRect(left, top, side, line);
  context.fillRect(left, top + side - line, side, line);
  context.fillRect(left, top, line, side);
  context.fillRect(left + side - line, top, line, side);
}

// Puts the readout in a corner of the picture: on the right while the cursor is in the left half,
// at the bottom while the point is in the top third.
function placeReadout(rightSide, bottom) {
  readout.hidden = false;
  readout.style.left = '';
  readout.style.top = '';
  const { width, height } = readout.getBoundingClientRect();
  const left = rightSide ? box.left + box.width - inset - width : box.left + inset;
  const top = bottom ? box.top + box.height - inset - height : box.top + inset;
  readout.style.left = `${left}px`;
  readout.style.top = `${top}px`;
}

// Shows the trace's point: its text, with the keys (and that no sound can be played, when so).
export function showPoint(text, column, row, rasterWidth, rasterHeight, noSound) {
  clearTimeout(noticeTimer);
  drawCursor(column, row, rasterWidth, rasterHeight);
  pointText.textContent = text;
  noSoundText.hidden = !noSound;
  keysText.hidden = false;
  placeReadout(column < rasterWidth / 2, row < rasterHeight / 3);
}

// A short notice in the readout's place, without a cursor; it goes after a few seconds.
export function showNotice(text) {
  cursor.hidden = true;
  pointText.textContent = text;
  noSoundText.hidden = true;
  keysText.hidden = true;
  placeReadout(false, false);
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(hideTrace, noticeMs);
}

// Nothing over the picture.
export function hideTrace() {
  clearTimeout(noticeTimer);
  cursor.hidden = true;
  readout.hidden = true;
}

export const traceShown = () => !readout.hidden;
