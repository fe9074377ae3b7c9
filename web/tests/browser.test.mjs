// The browser build in headless Chromium, as a phone would run it: the menu drawn, a tap
// starting a run and a drag steering the tank (read from the game's state), a reload keeping
// the coins, a second tab held off by the lock, an offline reload from the service worker, and
// a landscape window letter-boxed. Run by tools/test (through tools/web-test) after tools/web.
import assert from 'node:assert/strict';
import { decodePng } from './png.mjs';
import { launchBrowser, phone, startServer, state, touchDrag, waitForFirstFrame, waitForState } from './lib.mjs';

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

// Pixels of the screenshot within `tolerance` of a colour, in a region given as fractions.
function countNear(png, [r, g, b], region, tolerance = 40) {
  let n = 0;
  const x0 = Math.floor(region.x0 * png.width), x1 = Math.floor(region.x1 * png.width);
  const y0 = Math.floor(region.y0 * png.height), y1 = Math.floor(region.y1 * png.height);
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const [pr, pg, pb] = png.at(x, y);
      if (Math.abs(pr - r) + Math.abs(pg - g) + Math.abs(pb - b) <= tolerance) n++;
    }
  return n;
}

async function openGame(browser, url, options = phone) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await waitForFirstFrame(page);
  return { context, page, errors };
}

// The menu is up once the splash has made way for it: state MenuState and the tab buttons drawn.
async function menuShot(page) {
  await waitForState(page, 'MenuState');
  await page.waitForTimeout(1500);
  return decodePng(await page.screenshot());
}

test('the page loads and draws the menu', async ({ browser, url }) => {
  const { context, page, errors } = await openGame(browser, url);
  const shot = await menuShot(page);
  const bottom = { x0: 0, x1: 1, y0: 0.8, y1: 0.97 };
  // The three tab buttons (orange, purple, blue), the yellow title and the green fields.
  assert.ok(countNear(shot, [245, 160, 40], bottom) > 500, 'orange vehicles button');
  assert.ok(countNear(shot, [140, 80, 235], bottom) > 500, 'purple power-ups button');
  assert.ok(countNear(shot, [60, 160, 240], bottom) > 500, 'blue settings button');
  assert.ok(countNear(shot, [250, 200, 60], { x0: 0, x1: 1, y0: 0.15, y1: 0.3 }) > 500, 'yellow title');
  assert.ok(countNear(shot, [110, 210, 75], { x0: 0, x1: 1, y0: 0, y1: 1 }, 60) > 5000, 'green fields');
  assert.equal(await page.evaluate(() => document.getElementById('cover').className), 'gone');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a tap starts a run and a drag steers the tank', async ({ browser, url }) => {
  const { context, page } = await openGame(browser, url);
  await waitForState(page, 'MenuState');
  await page.waitForTimeout(1000);
  await page.touchscreen.tap(180, 320);
  await waitForState(page, 'PlayState', 5000);
  await page.waitForTimeout(1500);  // the camera moves into play position
  const before = (await state(page)).playerX;
  await touchDrag(page, { x: 180, y: 520 }, { x: 320, y: 520 }, { holdMs: 600 });
  const right = (await state(page)).playerX;
  assert.ok(right > before + 1, `dragging right moves the tank right (${before} → ${right})`);
  await touchDrag(page, { x: 300, y: 520 }, { x: 60, y: 520 }, { holdMs: 600 });
  const left = (await state(page)).playerX;
  assert.ok(left < right - 1, `dragging left moves it back (${right} → ${left})`);
  await context.close();
});

test('a reload keeps the coin balance', async ({ browser, url }) => {
  const { context, page } = await openGame(browser, url);
  await waitForState(page, 'MenuState');
  await page.waitForTimeout(1000);
  await page.touchscreen.tap(180, 320);
  await waitForState(page, 'PlayState', 5000);
  // Sweep across the road until coins are picked up (enemies drop them as they fall).
  let coins = 0;
  for (let sweep = 0; sweep < 40 && coins === 0; sweep++) {
    const [a, b] = sweep % 2 ? [300, 60] : [60, 300];
    await touchDrag(page, { x: a, y: 540 }, { x: b, y: 540 }, { steps: 20, holdMs: 300 });
    coins = (await state(page)).coinBalance;
  }
  assert.ok(coins > 0, 'coins were picked up');
  // Paused (P), the run picks up nothing more: the balance read is the last one saved.
  await page.keyboard.press('KeyP');
  await waitForState(page, 'PauseState', 5000);
  await page.waitForTimeout(300);
  await page.waitForFunction(() => window.treadfire.saves.idle && window.treadfire.saves.copies > 0);
  const saved = (await state(page)).coinBalance;
  await page.reload();
  await waitForFirstFrame(page);
  assert.equal((await state(page)).coinBalance, saved);
  await context.close();
});

test('a second tab gets the lock message', async ({ browser, url }) => {
  const { context, page } = await openGame(browser, url);
  const second = await context.newPage();
  await second.goto(url);
  await second.waitForFunction(() => document.getElementById('cover').className === 'blocked');
  assert.match(await second.textContent('#message'), /already open in another tab/);
  assert.equal(await second.evaluate(() => window.treadfireFirstFrameMs), undefined, 'the second tab never starts');
  // Closing the first tab lets the second one in.
  await page.close();
  await waitForFirstFrame(second);
  await context.close();
});

test('an offline reload starts the game from the service worker', async ({ browser, url }) => {
  const { context, page } = await openGame(browser, url);
  await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    // Registered after the first frame: wait until it has stored the files and taken charge.
    return !!(reg && reg.active && reg.active.state === 'activated' && navigator.serviceWorker.controller);
  }, null, { timeout: 20000 }).catch(async () => {
    await page.reload();  // the first visit installs it; the next one is controlled
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 20000 });
  });
  await context.setOffline(true);
  await page.reload();
  await waitForFirstFrame(page);
  await waitForState(page, 'MenuState');
  await context.close();
});

test('a landscape window letter-boxes the portrait game', async ({ browser, url }) => {
  const { context, page } = await openGame(browser, url, { ...phone, deviceScaleFactor: 2 });
  // The canvas's pixels follow the device pixel ratio.
  assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [720, 1280]);
  await menuShot(page);
  await page.setViewportSize({ width: 640, height: 360 });
  await page.waitForTimeout(500);
  assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [1280, 720]);
  const shot = decodePng(await page.screenshot());
  const black = (x, y) => shot.at(x, y).every((c) => c < 8);
  // Game area 9:16 of the height in the middle, black bars at both sides.
  const gameW = Math.round((shot.height * 9) / 16);
  const barW = Math.floor((shot.width - gameW) / 2);
  for (const y of [10, shot.height / 2, shot.height - 10].map(Math.floor)) {
    assert.ok(black(5, y) && black(barW - 5, y), `left bar black at y=${y}`);
    assert.ok(black(shot.width - 5, y) && black(shot.width - barW + 4, y), `right bar black at y=${y}`);
  }
  assert.ok(!black(Math.floor(shot.width / 2), Math.floor(shot.height / 2)), 'the game draws in the middle');
  await context.close();
});

const only = process.argv[2];
const server = await startServer();
const browser = await launchBrowser();
let failed = 0;
for (const t of tests) {
  if (only && !t.name.includes(only)) continue;
  const started = Date.now();
  try {
    await t.fn({ browser, url: server.url });
    console.log(`ok   ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${t.name}\n     ${String(e && e.stack || e).split('\n').join('\n     ')}`);
  }
}
await browser.close();
server.close();
process.exit(failed ? 1 : 0);
