// Shared by the browser tests and the measuring script: the local server, Chromium through
// playwright-core, touches through the DevTools protocol, and the game's state from the page.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.TREADFIRE_SITE || path.join(root, 'build/web/site');

export function loadPlaywright() {
  const from = process.env.TREADFIRE_NPM || path.join(root, 'build/web/npm');
  return createRequire(path.join(from, 'package.json'))('playwright-core');
}

export function chromiumPath() {
  if (process.env.TREADFIRE_CHROMIUM) return process.env.TREADFIRE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  return null;
}

// Headless Chromium drawing WebGL through SwiftShader, as on a machine without a GPU.
export async function launchBrowser() {
  const { chromium } = loadPlaywright();
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// The build's site on an ephemeral local port; resolves to { url, close }.
export function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(root, 'web/tools/serve.mjs'), site, '--port', '0', '--host',
      '127.0.0.1', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
    child.on('error', reject);
    child.stdout.on('data', (chunk) => {
      const m = /on (\d+)/.exec(String(chunk));
      if (m) resolve({ url: `http://localhost:${m[1]}/`, close: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`server exited with ${code}`)));
  });
}

export const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

export async function state(page) {
  return page.evaluate(() => window.treadfire.state());
}

export async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.treadfireFirstFrameMs !== undefined, null, { timeout });
  return page.evaluate(() => window.treadfireFirstFrameMs);
}

export async function waitForState(page, name, timeout = 15000) {
  await page.waitForFunction((n) => window.treadfire.state().state === n, name, { timeout });
}

// One finger on the glass, moved in steps (the page gets real touchstart/move/end events).
export async function touchDrag(page, from, to, { steps = 12, holdMs = 0 } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from.x, from.y) });
  for (let i = 1; i <= steps; i++) {
    const x = from.x + ((to.x - from.x) * i) / steps, y = from.y + ((to.y - from.y) * i) / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x, y) });
    await page.waitForTimeout(16);
  }
  if (holdMs) await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Frames the page draws per second over `ms`, counted with the browser's own frame clock.
export async function measureFps(page, ms) {
  return page.evaluate((duration) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const tick = (now) => {
      frames++;
      if (now - start < duration) requestAnimationFrame(tick);
      else resolve((frames * 1000) / (now - start));
    };
    requestAnimationFrame(tick);
  }), ms);
}

// CPU time in milliseconds used so far by the GPU processes of the browsers this process
// started. SwiftShader draws there on the CPU, so its growth per frame is what a page's
// pixels cost, also when the frame rate is held at the display's 60.
export function gpuProcessCpuMs() {
  const procs = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      procs.set(Number(d), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]),
        gpu: fs.readFileSync(`/proc/${d}/cmdline`, 'utf8').includes('--type=gpu-process') });
    } catch { /* gone meanwhile */ }
  }
  const mine = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 16; hops++) {
      if (p === process.pid) return true;
      p = procs.get(p)?.parent ?? 0;
    }
    return false;
  };
  let ticks = 0;
  for (const [pid, p] of procs) if (p.gpu && mine(pid)) ticks += p.ticks;
  return ticks * 10;  // 100 clock ticks a second on Linux
}
