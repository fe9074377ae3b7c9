// Draws Treadfire's app icons (a tank seen from above on the game's colours) as PNGs, with no
// image library: shapes are filled per pixel with 4×4 supersampling, then written with zlib.
// The maskable icon keeps the tank inside the middle 80 %, where every launcher's mask leaves it.
import { deflateSync } from 'node:zlib';

const CRC_TABLE = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}
function png(size, rgba) {
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;  // no filter
    rgba.copy(raw, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const hex = (h) => [parseInt(h.slice(1, 3), 16), parseInt(h.slice(3, 5), 16), parseInt(h.slice(5, 7), 16)];
const COLORS = { sky: hex('#1d2b3a'), road: hex('#d2a66f'), grass: hex('#6fd24a'), body: hex('#4cc94c'),
  track: hex('#2f3e4c'), turret: hex('#3aa83a'), barrel: hex('#22303c'), flash: hex('#ffc93c') };

// The picture in unit coordinates (0..1 across the icon, y down), back to front.
function scene(inset) {
  const s = (v) => inset + v * (1 - 2 * inset);  // squeeze the tank into the safe zone
  const rect = (x0, y0, x1, y1, c, r = 0) => ({ kind: 'rect', x0: s(x0), y0: s(y0), x1: s(x1), y1: s(y1), r: r * (1 - 2 * inset), c });
  const circle = (x, y, r, c) => ({ kind: 'circle', x: s(x), y: s(y), r: r * (1 - 2 * inset), c });
  return [
    { kind: 'fill', c: COLORS.grass },
    { kind: 'rect', x0: 0.3, y0: 0, x1: 0.7, y1: 1, r: 0, c: COLORS.road },
    rect(0.24, 0.34, 0.36, 0.9, COLORS.track, 0.03),
    rect(0.64, 0.34, 0.76, 0.9, COLORS.track, 0.03),
    rect(0.3, 0.38, 0.7, 0.86, COLORS.body, 0.05),
    rect(0.465, 0.08, 0.535, 0.56, COLORS.barrel, 0.02),
    circle(0.5, 0.08, 0.065, COLORS.flash),
    circle(0.5, 0.6, 0.15, COLORS.turret),
  ];
}
function inside(shape, x, y) {
  if (shape.kind === 'fill') return true;
  if (shape.kind === 'circle') return (x - shape.x) ** 2 + (y - shape.y) ** 2 <= shape.r ** 2;
  const { x0, y0, x1, y1, r } = shape;
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  const cx = Math.min(Math.max(x, x0 + r), x1 - r), cy = Math.min(Math.max(y, y0 + r), y1 - r);
  return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
}
export function drawIcon(size, { maskable = false } = {}) {
  const shapes = scene(maskable ? 0.1 : 0.0);
  const out = Buffer.alloc(size * size * 4);
  const n = 4;
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      const acc = [0, 0, 0];
      for (let sy = 0; sy < n; sy++) {
        for (let sx = 0; sx < n; sx++) {
          const x = (px + (sx + 0.5) / n) / size, y = (py + (sy + 0.5) / n) / size;
          let c = COLORS.sky;
          for (const shape of shapes) if (inside(shape, x, y)) c = shape.c;
          acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2];
        }
      }
      const i = (py * size + px) * 4;
      out[i] = Math.round(acc[0] / (n * n));
      out[i + 1] = Math.round(acc[1] / (n * n));
      out[i + 2] = Math.round(acc[2] / (n * n));
      out[i + 3] = 255;
    }
  }
  return png(size, out);
}
