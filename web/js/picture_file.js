// The picture taken away: as a PNG file (saved as kmitavka.png or copied to the clipboard) and
// printed. The PNG holds exactly the raster's pixels, at the raster's size (all graphs drawn so
// far; a picture never drawn is the white raster), and the picture's description, the one the
// screen reader hears, as its text "Description" in Czech (an iTXt chunk, UTF-8). The file's name,
// the text's key, language and translated key are the description of the windows' (on the
// picture's menu, PopupMenu1).
import { $ } from './dom.js';
import { canvasWithRaster, pictureDescription, rasterImage } from './picture.js';

const { fileName, descriptionKey, descriptionLanguage, translatedDescriptionKey } = $('PopupMenu1').dataset;

// A canvas of the raster's size with the raster's pixels: the picture's own when it shows them.
function rasterCanvas() {
  const shown = canvasWithRaster();
  if (shown) return shown;
  const image = rasterImage();
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  canvas.getContext('2d', { alpha: false }).putImageData(image, 0, 0);
  return canvas;
}

// The picture as a PNG blob. The browser encodes the pixels (losslessly); the text goes in after
// the header.
export async function picturePng() {
  const canvas = rasterCanvas();
  const encoded = await new Promise((done, failed) => canvas.toBlob(
    (blob) => (blob ? done(blob) : failed(new Error('the picture could not be encoded'))), 'image/png'));
  const png = new Uint8Array(await encoded.arrayBuffer());
  // The signature (8 bytes), then the header chunk IHDR (25 bytes), which comes first.
  const afterHeader = 8 + 25;
  const text = textChunk(descriptionKey, descriptionLanguage, translatedDescriptionKey, pictureDescription());
  return new Blob([png.subarray(0, afterHeader), text, png.subarray(afterHeader)], { type: 'image/png' });
}

// The browser's PNG encoder started once, on a pixel, while the page is idle: the first save
// then takes about half as long.
export function warmUpEncoder() {
  const canvas = document.createElement('canvas');
  canvas.width = 1;
  canvas.height = 1;
  canvas.getContext('2d').fillRect(0, 0, 1, 1);
  canvas.toBlob(() => {}, 'image/png');
}

// An iTXt chunk: keyword, no compression, language tag, translated keyword and text in UTF-8.
function textChunk(keyword, language, translatedKeyword, text) {
  const utf8 = new TextEncoder();
  const fields = [utf8.encode(keyword), [0, 0, 0], utf8.encode(language), [0],
                 utf8.encode(translatedKeyword), [0], utf8.encode(text)];
  const length = fields.reduce((sum, field) => sum + field.length, 0);
  const chunk = new Uint8Array(12 + length);
  const view = new DataView(chunk.buffer);
  view.setUint32(0, length);
  chunk.set(utf8.encode('iTXt'), 4);
  let at = 8;
  for (const field of fields) {
    chunk.set(field, at);
    at += field.length;
  }
  view.setUint32(at, crc32(chunk.subarray(4, at)));
  return chunk;
}

let crcTable = null;
function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c;
    }
  }
  let crc = 0xffffffff;
  for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// "Uložit obrázek jako…": the browser downloads the picture as kmitavka.png (and asks where, if
// it is set to).
export async function savePicture() {
  const url = URL.createObjectURL(await picturePng());
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.click();
  // The download has read the blob long before.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// "Kopírovat obrázek": the picture on the clipboard as PNG. Resolves with whether the browser
// took it: it refuses where the page may not write the clipboard (no secure context, a page from
// file:// in some browsers, no permission), and older browsers cannot write images at all.
export async function copyPicture() {
  if (!navigator.clipboard?.write || typeof ClipboardItem === 'undefined') return false;
  try {
    // The item is made at once, with the PNG to come, so that the click still counts as the
    // user's when the browser checks.
    await navigator.clipboard.write([new ClipboardItem({ 'image/png': picturePng() })]);
    return true;
  } catch {
    return false;
  }
}

// "Vytisknout…": the browser's print dialog. Whenever the page is printed (also from the
// browser's own menu), what prints is the picture alone, at its designed size and unsmoothed,
// with its description beneath it (the print stylesheet hides everything else).
export const printPicture = () => window.print();

let printout = null;
function makePrintout() {
  removePrintout();
  const image = rasterImage();
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  canvas.getContext('2d', { alpha: false }).putImageData(image, 0, 0);
  const text = document.createElement('p');
  text.textContent = pictureDescription();
  printout = document.createElement('div');
  printout.className = 'printout';
  printout.append(canvas, text);
  document.body.append(printout);
}
function removePrintout() {
  printout?.remove();
  printout = null;
}
export function preparePrinting() {
  window.addEventListener('beforeprint', makePrintout);
  window.addEventListener('afterprint', removePrintout);
}
