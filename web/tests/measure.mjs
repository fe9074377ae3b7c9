// The browser build's figures, as the README quotes them (run after tools/web):
//   node web/tests/measure.mjs
// first frame after navigation at 360×640 on the local server (median of 5 fresh visits, with
// the median time of each start-up step, and of 5 return visits),
// bytes a first visit downloads (compressed, as sent), frames per second in play at 360×640
// and 720×1280 in software WebGL, the game's own work per frame there, and game logic speed:
// five simulated minutes of headless autoplay in wasm under Node against the native release build.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { launchBrowser, measureFps, root, startServer, state, touchDrag, waitForFirstFrame, waitForState } from './lib.mjs';

const run = promisify(execFile);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const server = await startServer();
const browser = await launchBrowser();
const figures = {};

// First frame and download, each from a fresh profile (nothing cached).
const firstFrames = [];
const returnFrames = [];
const steps = [];  // each visit's start-up steps, [name, ms since navigation]
for (let i = 0; i < 5; i++) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await page.goto(server.url);
  firstFrames.push(await waitForFirstFrame(page));
  steps.push(await page.evaluate(() => window.treadfire.startup()));
  // The service worker's own copy of the files comes on top of what the page fetched.
  await page.waitForFunction(() => navigator.serviceWorker.controller || navigator.serviceWorker.getRegistration().then((r) => r && r.active));
  if (i === 0) figures.pageDownloadKB = Math.round(bytes / 1024);
  // A return visit: the files from the service worker's cache, the wasm's compiled code from
  // the browser's code cache.
  await page.waitForTimeout(1500);
  await page.reload();
  returnFrames.push(await waitForFirstFrame(page));
  await context.close();
}
figures.firstFrameMs = Math.round(median(firstFrames));
figures.firstFrameAllMs = firstFrames.map(Math.round);
figures.returnVisitFirstFrameMs = Math.round(median(returnFrames));
// Where the time goes: each step's median duration (from the step before it).
figures.firstFrameStepsMs = {};
for (const [i, [name]] of steps[0].entries())
  figures.firstFrameStepsMs[name] = Math.round(median(steps.map((s) => (s[i] ? s[i][1] - (i ? s[i - 1][1] : 0) : 0))));
figures.loadAverageAtStart = Math.round(os.loadavg()[0] * 10) / 10;
const build = JSON.parse(fs.readFileSync(path.join(process.env.TREADFIRE_SITE || path.join(root, 'build/web/site'), 'build.json'), 'utf8'));
figures.buildCompressedKB = Math.round(build.gzipBytes / 1024);

// Frames per second in play.
for (const [w, h] of [[360, 640], [720, 1280]]) {
  const context = await browser.newContext({ viewport: { width: w, height: h }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(server.url);
  await waitForFirstFrame(page);
  await waitForState(page, 'MenuState');
  await page.waitForTimeout(1000);
  await page.touchscreen.tap(w / 2, h / 2);
  await waitForState(page, 'PlayState');
  await page.waitForTimeout(2000);
  const drag = touchDrag(page, { x: w * 0.2, y: h * 0.85 }, { x: w * 0.8, y: h * 0.85 }, { steps: 200 });
  const fps = await measureFps(page, 4000);
  await drag;
  const s = await state(page);
  figures[`fps${w}x${h}`] = Math.round(fps * 10) / 10;
  figures[`gameFrameMs${w}x${h}`] = s.frameMs;
  await context.close();
}
await browser.close();
server.close();

// Game logic: the same five minutes of autoplay, natively and in wasm (Node), best of three
// (long enough that start-up, wasm compilation included, weighs little).
const native = process.env.TREADFIRE_NATIVE || path.join(root, 'build/release/treadfire');
const wasm = process.env.TREADFIRE_NODE_BUILD || path.join(root, 'build/web/cmake/treadfire_node.js');
if (fs.existsSync(native)) {
  const time = async (cmd, args) => {
    let best = Infinity;
    for (let i = 0; i < 3; i++) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'treadfire-measure-'));
      const t = process.hrtime.bigint();
      await run(cmd, [...args, '--headless', '--autoplay', '--seconds', '300', '--seed', '1', '--save-dir', dir, '--log-level', 'off']);
      best = Math.min(best, Number(process.hrtime.bigint() - t) / 1e6);
      fs.rmSync(dir, { recursive: true, force: true });
    }
    return best;
  };
  figures.nativeAutoplay300sMs = Math.round(await time(native, []));
  figures.wasmAutoplay300sMs = Math.round(await time(process.execPath, [wasm]));
  figures.wasmOverNative = Math.round((figures.wasmAutoplay300sMs / figures.nativeAutoplay300sMs) * 100) / 100;
} else {
  figures.logic = 'build/release/treadfire missing: cmake --preset release && cmake --build --preset release';
}
console.log(JSON.stringify(figures, null, 2));
