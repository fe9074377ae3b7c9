// The browser build's figures, as the README quotes them (run after tools/web):
//   node web/tests/measure.mjs
// first frame after navigation at 360×640 on the local server (median of 5 fresh visits, with
// the median time of each start-up step, and of 5 return visits),
// bytes a first visit downloads (compressed, as sent), frames per second in play at 360×640
// and 720×1280 in software WebGL with the GPU process's CPU time per frame (SwiftShader's
// drawing and the page's compositing), the game's own work per frame there, the same browser's
// frame rate for a page that only clears its canvas (what this machine's software WebGL can do
// at all), and game logic speed: five and ten simulated minutes of headless autoplay in wasm
// under Node against the native release build, with start-up and after it.
// Run it pinned to quiet cores to get figures that mean something on a shared machine, e.g.
//   taskset -c 13-14 node web/tests/measure.mjs
// (the logic runs then share those cores; `taskset -c 13 node …` puts all of it on one).
// Parts can be named to run only them: `node web/tests/measure.mjs first-frame logic`
// (first-frame, fps, logic; none named: all three).
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { gpuProcessCpuMs, launchBrowser, measureFps, root, startServer, state, touchDrag, waitForFirstFrame, waitForState } from './lib.mjs';

const run = promisify(execFile);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const parts = new Set(['first-frame', 'fps', 'logic']);
const named = process.argv.slice(2);
for (const p of named) if (!parts.has(p)) { console.error(`measure.mjs: unknown part '${p}' (first-frame, fps, logic)`); process.exit(2); }
const wanted = (part) => named.length === 0 || named.includes(part);
const server = await startServer();
const browser = await launchBrowser();
const figures = {};
// Which cores this ran on and how busy the machine was.
const status = fs.readFileSync('/proc/self/status', 'utf8');
figures.cores = (/Cpus_allowed_list:\s*(\S+)/.exec(status) || [])[1] || 'all';
const load = () => Math.round(os.loadavg()[0] * 10) / 10;

// First frame and download, each from a fresh profile (nothing cached).
const firstFrames = [];
const returnFrames = [];
const steps = [];  // each visit's start-up steps, [name, ms since navigation]
for (let i = 0; i < (wanted('first-frame') ? 5 : 0); i++) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await page.goto(server.url);
  firstFrames.push(await waitForFirstFrame(page));
  // The service worker's own copy of the files comes on top of what the page fetched.
  await page.waitForFunction(() => navigator.serviceWorker.controller || navigator.serviceWorker.getRegistration().then((r) => r && r.active));
  if (i === 0) figures.pageDownloadKB = Math.round(bytes / 1024);
  // A return visit: the files from the service worker's cache, the wasm's compiled code from
  // the browser's code cache.
  await page.waitForTimeout(1500);
  // The steps, taken once the menu has had time to build play's pools after the first frame.
  steps.push(await page.evaluate(() => window.treadfire.startup()));
  await page.reload();
  returnFrames.push(await waitForFirstFrame(page));
  await context.close();
}
if (wanted('first-frame')) {
  figures.firstFrameMs = Math.round(median(firstFrames));
  figures.firstFrameAllMs = firstFrames.map(Math.round);
  figures.returnVisitFirstFrameMs = Math.round(median(returnFrames));
  figures.returnVisitAllMs = returnFrames.map(Math.round);
  // Where the time goes: each step's median duration (from the step before it).
  figures.firstFrameStepsMs = {};
  for (const [i, [name]] of steps[0].entries())
    figures.firstFrameStepsMs[name] = Math.round(median(steps.map((s) => (s[i] ? s[i][1] - (i ? s[i - 1][1] : 0) : 0))));
}
figures.loadAverageAtStart = Math.round(os.loadavg()[0] * 10) / 10;
const build = JSON.parse(fs.readFileSync(path.join(process.env.TREADFIRE_SITE || path.join(root, 'build/web/site'), 'build.json'), 'utf8'));
figures.buildCompressedKB = Math.round(build.gzipBytes / 1024);

// What this browser's software WebGL can do at all: a page that only clears its canvas (the
// same context attributes as the game's) every frame.
const clearOnly = `<!doctype html><html><head><style>html,body{margin:0;height:100%;background:#000;overflow:hidden}
canvas{position:fixed;left:0;top:0;width:100vw;height:100vh;display:block}</style></head><body><canvas></canvas><script>
const c = document.querySelector('canvas');
c.width = Math.round(innerWidth * devicePixelRatio); c.height = Math.round(innerHeight * devicePixelRatio);
const gl = c.getContext('webgl', { alpha: false, antialias: false, stencil: false, depth: true, premultipliedAlpha: false });
let n = 0;
(function frame() { n++; gl.clearColor((n % 60) / 60, 0.3, 0.4, 1); gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT); requestAnimationFrame(frame); })();
</script></body></html>`;

// Frames per second in play.
for (const [w, h] of wanted('fps') ? [[360, 640], [720, 1280]] : []) {
  const context = await browser.newContext({ viewport: { width: w, height: h }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.setContent(clearOnly);
  await page.waitForTimeout(1000);
  // Frames a second, and the GPU process's CPU time per frame (what the drawing costs even
  // where the rate is held at 60).
  const measure = async (ms) => {
    const cpu = gpuProcessCpuMs(), start = performance.now();
    const fps = await measureFps(page, ms);
    const frames = (fps * (performance.now() - start)) / 1000;
    return [Math.round(fps * 10) / 10, Math.round(((gpuProcessCpuMs() - cpu) / frames) * 10) / 10];
  };
  [figures[`clearOnlyFps${w}x${h}`], figures[`clearOnlyGpuMsPerFrame${w}x${h}`]] = await measure(3000);
  await page.goto(server.url);
  await waitForFirstFrame(page);
  await waitForState(page, 'MenuState');
  await page.waitForTimeout(1000);
  await page.touchscreen.tap(w / 2, h / 2);
  await waitForState(page, 'PlayState');
  await page.waitForTimeout(2000);
  const drag = touchDrag(page, { x: w * 0.2, y: h * 0.85 }, { x: w * 0.8, y: h * 0.85 }, { steps: 200 });
  const [fps, gpuMs] = await measure(4000);
  await drag;
  const s = await state(page);
  figures[`fps${w}x${h}`] = fps;
  figures[`gpuMsPerFrame${w}x${h}`] = gpuMs;
  figures[`gameFrameMs${w}x${h}`] = s.frameMs;
  figures[`loadAtFps${w}x${h}`] = load();
  await context.close();
}
await browser.close();
server.close();

// Game logic: the same five minutes of autoplay, natively and in wasm (Node), and a run of no
// simulated time for each (start-up alone: loading, and for wasm compiling), five rounds taken
// in turn so that both sides meet the same moments of the machine; the fastest of each.
const native = process.env.TREADFIRE_NATIVE || path.join(root, 'build/release/treadfire');
const wasm = process.env.TREADFIRE_NODE_BUILD || path.join(root, 'build/web/cmake/treadfire_node.js');
if (!wanted('logic')) {
  // not asked for
} else if (fs.existsSync(native)) {
  const once = async (cmd, args, seconds) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'treadfire-measure-'));
    const t = process.hrtime.bigint();
    await run(cmd, [...args, '--headless', '--autoplay', '--seconds', String(seconds), '--seed', '1', '--save-dir', dir,
      '--log-level', 'off']);
    fs.rmSync(dir, { recursive: true, force: true });
    return Number(process.hrtime.bigint() - t) / 1e6;
  };
  // Five and ten simulated minutes, and none (start-up alone).
  const spans = [300, 600, 0];
  const best = {};
  for (const side of ['native', 'wasm']) for (const s of spans) best[side + s] = Infinity;
  for (let round = 0; round < 5; round++) {
    for (const s of spans) {
      best['native' + s] = Math.min(best['native' + s], await once(native, [], s));
      best['wasm' + s] = Math.min(best['wasm' + s], await once(process.execPath, [wasm], s));
    }
  }
  figures.nativeStartMs = Math.round(best.native0);
  figures.wasmStartMs = Math.round(best.wasm0);
  for (const s of [300, 600]) {
    const suffix = s === 300 ? '' : '600s';
    figures[`nativeAutoplay${s}sMs`] = Math.round(best['native' + s]);
    figures[`wasmAutoplay${s}sMs`] = Math.round(best['wasm' + s]);
    // With start-up (what a user waits for), and after it (the game logic alone).
    figures[`wasmOverNative${suffix}`] = Math.round((best['wasm' + s] / best['native' + s]) * 100) / 100;
    figures[`wasmOverNativeAfterStart${suffix}`] =
      Math.round(((best['wasm' + s] - best.wasm0) / (best['native' + s] - best.native0)) * 100) / 100;
  }
  figures.loadAtLogic = load();
} else {
  figures.logic = 'build/release/treadfire missing: cmake --preset release && cmake --build --preset release';
}
console.log(JSON.stringify(figures, null, 2));
