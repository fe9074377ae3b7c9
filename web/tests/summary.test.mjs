// Same seed, same run, natively and in WebAssembly: the headless autoplay summary of the
// native program and of the same sources built for Node (build/web/cmake/treadfire_node.js)
// must agree on every game field for seeds 1–3 over a simulated minute. Only the wall-clock
// figures (the fields named …Ms: frameMs, botMs) may differ. Run by tools/test (through
// tools/web-test).
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { root } from './lib.mjs';

const run = promisify(execFile);
const native = process.env.TREADFIRE_NATIVE ||
  ['build/dev/treadfire', 'build/release/treadfire'].map((p) => path.join(root, p)).find((p) => fs.existsSync(p));
const wasm = path.join(root, 'build/web/cmake/treadfire_node.js');
assert.ok(native, 'no native build (build/dev/treadfire): run tools/test or cmake --build --preset dev');
assert.ok(fs.existsSync(wasm), `${wasm} is missing: run tools/web`);

async function summary(command, args, seed) {
  const saveDir = fs.mkdtempSync(path.join(os.tmpdir(), 'treadfire-summary-'));
  try {
    const { stdout } = await run(command, [...args, '--headless', '--autoplay', '--seconds', '60', '--summary',
      '--seed', String(seed), '--save-dir', saveDir, '--log-level', 'off'], { maxBuffer: 1 << 20 });
    const json = JSON.parse(stdout.trim().split('\n').pop());
    for (const key of Object.keys(json)) if (key.endsWith('Ms')) delete json[key];
    return json;
  } finally {
    fs.rmSync(saveDir, { recursive: true, force: true });
  }
}

let failed = 0;
await Promise.all([1, 2, 3].map(async (seed) => {
  const [a, b] = await Promise.all([summary(native, [], seed), summary(process.execPath, [wasm], seed)]);
  try {
    assert.deepEqual(b, a);
    assert.ok(a.enemiesDestroyed > 0 && a.wavesSpawned > 0, 'the runs were played, not idle');
    console.log(`ok   seed ${seed}: native and wasm agree (score ${a.score}, ${a.enemiesDestroyed} enemies)`);
  } catch (e) {
    failed++;
    console.log(`FAIL seed ${seed}: native and wasm differ\n     native ${JSON.stringify(a)}\n     wasm   ${JSON.stringify(b)}`);
  }
}));
process.exit(failed ? 1 : 0);
