// Lays out the browser build's site: the page, the game's files from the CMake build, the
// icons, and a service worker stamped with this build's version (a hash of every file it
// caches). Each file also gets a gzip copy, which the local server sends to browsers that
// take it, and build.json lists the sizes (the download figure in the README comes from it).
// Usage: node web/tools/assemble.mjs CMAKE_BUILD_DIR SITE_DIR
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { drawIcon } from './icons.mjs';

const [cmakeDir, siteDir] = process.argv.slice(2);
if (!cmakeDir || !siteDir) {
  console.error('usage: node web/tools/assemble.mjs CMAKE_BUILD_DIR SITE_DIR');
  process.exit(2);
}
const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

fs.rmSync(siteDir, { recursive: true, force: true });
fs.mkdirSync(siteDir, { recursive: true });
const put = (name, bytes) => fs.writeFileSync(path.join(siteDir, name), bytes);

for (const name of ['treadfire.js', 'treadfire.wasm', 'treadfire.data']) {
  const from = path.join(cmakeDir, name);
  if (!fs.existsSync(from)) {
    console.error(`assemble: ${from} is missing (did the build finish?)`);
    process.exit(1);
  }
  put(name, fs.readFileSync(from));
}
put('page.js', fs.readFileSync(path.join(webDir, 'page.js')));
put('manifest.webmanifest', fs.readFileSync(path.join(webDir, 'manifest.webmanifest')));
put('icon-192.png', drawIcon(192));
put('icon-512.png', drawIcon(512));
put('icon-maskable-512.png', drawIcon(512, { maskable: true }));

const sizes = {};
for (const name of fs.readdirSync(siteDir)) sizes[name] = fs.statSync(path.join(siteDir, name)).size;
const hash = createHash('sha256');
for (const name of Object.keys(sizes).sort()) hash.update(name).update(fs.readFileSync(path.join(siteDir, name)));
hash.update(fs.readFileSync(path.join(webDir, 'index.html')));
const version = hash.digest('hex').slice(0, 12);

const html = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8').replace(
  /window\.TREADFIRE_BUILD = \{[^<]*\};/, `window.TREADFIRE_BUILD = ${JSON.stringify({ version, sizes })};`);
put('index.html', html);
const files = ['./', 'index.html', ...Object.keys(sizes).filter((n) => n !== 'index.html').sort()];
const sw = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace('@FILES@', JSON.stringify(files));
put('sw.js', sw);

const report = { version, files: {}, bytes: 0, gzipBytes: 0 };
for (const name of fs.readdirSync(siteDir).sort()) {
  const bytes = fs.readFileSync(path.join(siteDir, name));
  const gz = gzipSync(bytes, { level: 9 });
  put(name + '.gz', gz);
  report.files[name] = { bytes: bytes.length, gzipBytes: gz.length };
  // What a first visit downloads: everything the service worker caches (the page counted once).
  report.bytes += bytes.length;
  report.gzipBytes += Math.min(gz.length, bytes.length);
}
put('build.json', JSON.stringify(report, null, 2) + '\n');
const kb = (n) => (n / 1024).toFixed(0) + ' KB';
console.log(`Browser build ${version} in ${siteDir}: ${kb(report.bytes)}, ${kb(report.gzipBytes)} compressed`);
for (const [name, f] of Object.entries(report.files)) console.log(`  ${name.padEnd(24)} ${kb(f.bytes).padStart(8)} ${kb(f.gzipBytes).padStart(8)}`);
