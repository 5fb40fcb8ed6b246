// Reads a PNG file as the tests need it, without the browser: its chunks (each CRC checked), its
// text chunks and its pixels (8 bits a sample, RGB or RGBA, not interlaced; the encoders the tests
// meet write those).
import { inflateSync } from 'node:zlib';
import assert from 'node:assert/strict';

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

let table = null;
function crc32(bytes) {
  if (!table) {
    table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c;
    }
  }
  let crc = 0xffffffff;
  for (const byte of bytes) crc = table[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// [{ type, data }] in file order.
export function chunks(png) {
  assert.ok(png.subarray(0, 8).equals(signature), 'a PNG signature');
  const out = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.subarray(at + 4, at + 8).toString('latin1');
    const data = png.subarray(at + 8, at + 8 + length);
    assert.equal(png.readUInt32BE(at + 8 + length), crc32(png.subarray(at + 4, at + 8 + length)), `${type}'s CRC`);
    out.push({ type, data });
    at += 12 + length;
  }
  assert.equal(out[0].type, 'IHDR');
  assert.equal(out.at(-1).type, 'IEND');
  return out;
}

// The text chunks: [{ type, keyword, language, translated, text }] (tEXt: Latin-1; iTXt: UTF-8).
export function texts(png) {
  const out = [];
  for (const { type, data } of chunks(png)) {
    if (type === 'tEXt') {
      const zero = data.indexOf(0);
      out.push({ type, keyword: data.subarray(0, zero).toString('latin1'), text: data.subarray(zero + 1).toString('latin1') });
    } else if (type === 'iTXt') {
      const keywordEnd = data.indexOf(0);
      const keyword = data.subarray(0, keywordEnd).toString('latin1');
      const compressed = data[keywordEnd + 1];
      const languageEnd = data.indexOf(0, keywordEnd + 3);
      const language = data.subarray(keywordEnd + 3, languageEnd).toString('latin1');
      const translatedEnd = data.indexOf(0, languageEnd + 1);
      const translated = data.subarray(languageEnd + 1, translatedEnd).toString('utf8');
      const rest = data.subarray(translatedEnd + 1);
      out.push({ type, keyword, language, translated, text: (compressed ? inflateSync(rest) : rest).toString('utf8') });
    }
  }
  return out;
}

// The pixels: { width, height, data } with 4 bytes (RGBA) a pixel.
export function pixels(png) {
  const all = chunks(png);
  const header = all[0].data;
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  const [depth, colourType, , , interlace] = header.subarray(8);
  assert.equal(depth, 8);
  assert.equal(interlace, 0);
  const channels = { 2: 3, 6: 4 }[colourType];
  assert.ok(channels, `colour type ${colourType}`);
  const raw = inflateSync(Buffer.concat(all.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const stride = width * channels;
  assert.equal(raw.length, height * (stride + 1));
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else assert.equal(filter, 0, 'a known filter');
      rows[y * stride + i] = (line[i] + predicted) & 0xff;
    }
  }
  const data = Buffer.alloc(width * height * 4, 255);
  for (let p = 0; p < width * height; ++p) rows.copy(data, p * 4, p * channels, p * channels + 3);
  if (channels === 4) for (let p = 0; p < width * height; ++p) data[p * 4 + 3] = rows[p * 4 + 3];
  return { width, height, data };
}
