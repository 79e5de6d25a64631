// Benchmarks of the web build in Debian's chromium (headless). Figures, not pass or fail.
//   node bench/web/bench.mjs [WEB_DIR] [--runs N] [--only size,load,idle,draw]
// size   the module's size, raw and gzipped, and the asset pack's
// load   page load to the first frame on the canvas, against a bare page that fills a canvas
//        once in the same browser (bare.html), medians over the runs; bytes fetched before the
//        first frame
// idle   CPU of the whole browser (every process) over 10 s of an idle gun view, % of one core
// draw   putImageData against a WebGL texture for one 1280x720 frame and a 2379x1071 one
// fire   the machine gun firing (casings raining) at 1280x720: each frame's time in the module
//        and on the canvas, median and slowest tenth
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { serve, takeOption } from '../../tools/web/serve.mjs';
import { launch } from '../../tools/web/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const opt = (name, def) => takeOption(args, name, def);
const runs = Number(opt('--runs', '5'));
const only = opt('--only', 'size,load,idle,draw,fire').split(',');
const web = path.resolve(args[0] ?? path.join(here, '../../build/web'));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The web folder with bare.html beside it, served once for every benchmark.
const { server, url } = await serve(web, { port: 0, extra: { '/bare.html': path.join(here, 'bare.html') } });
const browser = await launch();

// The first frame on the canvas, or, for a module that draws none, its first frame run
// (`drawn` says which).
async function firstFrame(page, what) {
  await page.goto(new URL(what, url).href);
  await page.waitForFunction(() => {
    const g = globalThis.gunroom;
    return g && (g.firstFrameMs > 0 || g.state === 'failed' || (g.firstStepMs > 0 && performance.now() - g.firstStepMs > 2000));
  }, { timeout: 120000 });
  return page.evaluate(() => {
    const res = performance.getEntriesByType('resource').filter((r) => r.startTime <= (gunroom.firstFrameMs ?? gunroom.firstStepMs));
    return {
      ms: gunroom.firstFrameMs ?? gunroom.firstStepMs,
      drawn: gunroom.firstFrameMs > 0,
      bytes: res.reduce((n, r) => n + (r.transferSize || 0), 0) + (performance.getEntriesByType('navigation')[0]?.transferSize ?? 0),
      failure: gunroom.failure,
    };
  });
}

// CPU seconds used so far by the browser and all its children.
function cpuSeconds(rootPid) {
  const stats = [];
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const s = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
      stats.push({ pid: Number(pid), ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) });
    } catch { /* gone */ }
  }
  const mine = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const s of stats) if (!mine.has(s.pid) && mine.has(s.ppid)) { mine.add(s.pid); grew = true; }
  }
  return stats.filter((s) => mine.has(s.pid)).reduce((n, s) => n + s.ticks, 0) / 100;
}

try {
  if (only.includes('size')) {
    const wasm = fs.readFileSync(path.join(web, 'gunroom.wasm'));
    const pack = fs.statSync(path.join(web, 'assets.pack')).size;
    const gz = zlib.gzipSync(wasm, { level: 9 }).length;
    console.log(`size: gunroom.wasm ${(wasm.length / 1e6).toFixed(2)} MB, gzipped ${(gz / 1e6).toFixed(2)} MB (target 3 MB); assets.pack ${(pack / 1e6).toFixed(2)} MB`);
  }
  if (only.includes('load')) {
    const game = [];
    const bare = [];
    let bytes = 0;
    let drawn = true;
    for (let i = 0; i < runs; i++) {
      for (const [list, what] of [[bare, 'bare.html'], [game, 'index.html?prefetch=no']]) {
        const page = await browser.newPage();
        await page.setViewport({ width: 1280, height: 720 });
        const r = await firstFrame(page, what);
        if (r.failure) throw new Error(r.failure);
        list.push(r.ms);
        if (what !== 'bare.html') {
          bytes = r.bytes;
          drawn = r.drawn;
        }
        await page.close();
      }
    }
    const which = drawn ? 'first frame' : 'first frame run (the module draws none yet)';
    console.log(`load: ${which} ${median(game).toFixed(0)} ms, bare canvas ${median(bare).toFixed(0)} ms, ratio ${(median(game) / median(bare)).toFixed(2)} (target 1.5), medians of ${runs}`);
    console.log(`load: ${(bytes / 1e6).toFixed(2)} MB fetched before the ${which}`);
  }
  if (only.includes('idle')) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    const r = await firstFrame(page, 'index.html?scene=mainScene');
    if (r.failure) throw new Error(r.failure);
    await page.waitForFunction(() => globalThis.gunroom?.prefetched, { timeout: 180000 });
    await new Promise((res) => setTimeout(res, 3000));
    const pid = browser.process().pid;
    const c0 = cpuSeconds(pid);
    const f0 = await page.evaluate(() => [gunroom.frames, gunroom.draws]);
    const t0 = Date.now();
    await new Promise((res) => setTimeout(res, 10000));
    const c1 = cpuSeconds(pid);
    const f1 = await page.evaluate(() => [gunroom.frames, gunroom.draws, [...gunroom.frameMs.slice(0, Math.min(gunroom.frames, 1024))].sort((a, b) => a - b)]);
    const secs = (Date.now() - t0) / 1000;
    const step = f1[2][Math.floor(f1[2].length / 2)] ?? NaN;
    console.log(`idle: gun view ${(100 * (c1 - c0) / secs).toFixed(1)} % of a core over ${secs.toFixed(0)} s (target 2 %), ${f1[0] - f0[0]} frames run (median ${step.toFixed(2)} ms), ${f1[1] - f0[1]} drawn`);
    await page.close();
  }
  if (only.includes('draw')) {
    const page = await browser.newPage();
    await page.goto(new URL('bare.html', url).href);
    for (const [w, h] of [[1280, 720], [2379, 1071]]) {
      const r = await page.evaluate(async (w, h) => {
        const { Display } = await import('./display.js');
        const out = {};
        for (const mode of ['2d', 'gl']) {
          const c = document.createElement('canvas');
          document.body.append(c);
          const d = new Display(c, mode);
          const buf = new ArrayBuffer(w * h * 4);
          new Uint8Array(buf).fill(128);
          const times = [];
          for (let i = 0; i < 40; i++) {
            const t = performance.now();
            d.show(buf, 0, w, h);
            if (d.gl) d.gl.finish();
            else d.ctx.getImageData(0, 0, 1, 1);
            times.push(performance.now() - t);
          }
          times.sort((a, b) => a - b);
          out[d.mode] = times[20];
          c.remove();
        }
        return out;
      }, w, h);
      console.log(`draw ${w}x${h}: putImageData ${r['2d'].toFixed(2)} ms, WebGL texture ${(r.gl ?? NaN).toFixed(2)} ms (medians of 40)`);
    }
    await page.close();
  }
  if (only.includes('fire')) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    // The gun view of the machine gun (slot 13) straight away.
    await page.evaluateOnNewDocument(() => {
      localStorage.setItem('gunroom.settings', JSON.stringify({ format: 'gunroom-settings', version: 1, values: { menu_pozicija: [1, 'i', 13] } }));
    });
    const r = await firstFrame(page, 'index.html?scene=mainScene&seed=1');
    if (r.failure) throw new Error(r.failure);
    await page.waitForFunction(() => globalThis.gunroom?.prefetched, { timeout: 120000 });
    const press = async (key, ms) => {
      await page.keyboard.press(key);
      await new Promise((res) => setTimeout(res, ms));
    };
    // The box in, charged, safety off (the tool buttons top first), then the trigger held.
    await press('Digit4', 800);
    await press('Digit2', 600);
    await press('Digit3', 600);
    await page.keyboard.down('Space');
    await new Promise((res) => setTimeout(res, 300));
    const from = await page.evaluate(() => gunroom.frames);
    await new Promise((res) => setTimeout(res, 3000));
    const to = await page.evaluate(() => gunroom.frames);
    await page.keyboard.up('Space');
    const times = await page.evaluate((a, b) => {
      const out = [];
      for (let i = a; i < b; i++) out.push(gunroom.frameMs[i % 1024]);
      return out;
    }, from, to);
    times.sort((x, y) => x - y);
    // What the game says it is doing: the weapon and its counter, from its own dump.
    await page.evaluate(() => gunroom.game.g.mem.with('dump\n', (p, n) => gunroom.game.g.exports.gr_run_script(p, n)));
    const texts = JSON.parse((await page.evaluate(() => gunroom.log.findLast((l) => l.startsWith('{'))))).texts;
    console.log(`fire: ${texts.txt_gun_name} at ${texts.txt_bullets_num} after the burst`);
    const shot = path.join(process.env.TMPDIR || '/tmp', 'gr-bench-fire.png');
    await page.screenshot({ path: shot });
    console.log(`fire: machine gun with casings at 1280x720: frame median ${median(times).toFixed(2)} ms, slowest tenth from ${times[Math.floor(times.length * 0.9)].toFixed(2)} ms, over ${times.length} frames (target 8 ms); picture ${shot}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
