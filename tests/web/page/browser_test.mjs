// The web build in Debian's chromium (headless), against the desktop program.
//   node tests/web/page/browser_test.mjs CASE [ARGS]
// Environment: GR_NATIVE the desktop gunroom, GR_WEB_DIR the web folder, GR_PNG_DIFF gr_png_diff.
// Cases:
//   same-session FILE     the scripted session natively and in the browser: the same output, byte for byte
//   touch                 a phone (915x412 landscape, pixel ratio 2.6, touch): intro, menu, a weapon
//                         loaded and fired by taps; the counter and the sound; held upright
//   touch-picture         the same taps; the canvas against the desktop's screenshot
//   storage               settings kept over a reload; damaged values; storage switched off
//   failures              a missing asset pack and a damaged module each show their message
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../../../tools/web/serve.mjs';
import { launch } from '../../../tools/web/browser.mjs';
import { runSession, absoluteScreenshots } from '../../../tools/web/session.mjs';

const NATIVE = process.env.GR_NATIVE && path.resolve(process.env.GR_NATIVE);
const WEB = process.env.GR_WEB_DIR;
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'gr-web-'));
process.on('exit', () => fs.rmSync(tmp, { recursive: true, force: true }));

function native(args, script, cwd = tmp) {
  const file = path.join(tmp, `native-${Math.random().toString(36).slice(2)}.session`);
  fs.writeFileSync(file, script);
  const data = fs.mkdtempSync(path.join(tmp, 'data-'));
  const r = spawnSync(NATIVE, ['--headless', '--data', data, ...args, '--script', file], {
    encoding: 'utf8', maxBuffer: 1 << 30, env: { ...process.env, TMPDIR: tmp }, cwd,
  });
  return { rc: r.status, stdout: r.stdout, stderr: r.stderr };
}

// How close the browser's picture of a frame is to the desktop's. Everything but the text is drawn
// by the same rasterizer from the same pictures and is the same to the byte; the texts are set by
// the engine's own font rasteriser in the browser and by SDL_ttf (FreeType, hinted) on the
// desktop: the same sizes, lines and places, but FreeType hints the glyphs (edges snapped to the
// grid, a glyph's first column a pixel over now and then). A gun view with its tip text shows
// about 2 % of its pixels that way, so at most 2.5 % may differ by more than 8 in a channel.
const TEXT_TOLERANCE = 0.025;
function samePicture(want, got) {
  const diff = execFileSync(process.env.GR_PNG_DIFF, [want, got], { encoding: 'utf8' }).trim();
  const [, all, differ, big] = diff.match(/(\d+) pixels, (\d+) differ, (\d+) by more than 8/).map(Number);
  assert.ok(big <= all * TEXT_TOLERANCE, `${path.basename(got)}: ${big} of ${all} pixels differ by more than 8 (${differ} at all)`);
  return { all, differ, big };
}

// The same session in both: standard output equal byte for byte, the exit code, and each
// screenshot as close as samePicture() asks.
async function sameSession(file, ...words) {
  const script = fs.readFileSync(file, 'utf8');
  // Each run in a folder of its own, for the screenshots the session writes.
  const dirs = ['native', 'browser'].map((d) => fs.mkdirSync(path.join(tmp, d), { recursive: true }) ?? path.join(tmp, d));
  const want = native(words, script, dirs[0]);
  const got = await runSession({ web: WEB, words }, absoluteScreenshots(script, dirs[1]));
  const gotOut = got.stdout.length ? `${got.stdout.join('\n')}\n` : '';
  if (gotOut !== want.stdout) {
    const a = want.stdout.split('\n');
    const b = gotOut.split('\n');
    const i = a.findIndex((line, k) => line !== b[k]);
    console.error(`first difference at line ${i + 1}:\n native:  ${a[i]?.slice(0, 600)}\n browser: ${b[i]?.slice(0, 600)}`);
    console.error(`browser stderr:\n${got.stderr.slice(-20).join('\n')}`);
    assert.fail(`${path.basename(file)}: the browser's output differs from the desktop's`);
  }
  assert.equal(got.rc, want.rc, 'exit code');
  for (const [p, b64] of got.files) {
    fs.mkdirSync(path.dirname(p), { recursive: true });
    fs.writeFileSync(p, Buffer.from(b64, 'base64'));
  }
  const shots = [];
  const walk = (d) => fs.readdirSync(d, { withFileTypes: true }).forEach((e) => {
    const p = path.join(d, e.name);
    if (e.isDirectory()) walk(p);
    else if (e.name.endsWith('.png')) shots.push(path.relative(dirs[0], p));
  });
  walk(dirs[0]);
  for (const shot of shots) {
    const browserShot = path.join(dirs[1], shot);
    assert.ok(fs.existsSync(browserShot), `the browser wrote no ${shot}`);
    const d = samePicture(path.join(dirs[0], shot), browserShot);
    console.log(`${shot}: ${d.differ} pixels differ, ${d.big} by more than 8`);
  }
  console.log(`${path.basename(file)}: ${a(want.stdout)} lines the same in both, ${shots.length} screenshots alike`);
}
const a = (text) => text.split('\n').length - 1;

async function withPage(fn, { mobile = false, setup, dir = WEB } = {}) {
  const { server, url } = await serve(dir, { port: 0 });
  const browser = await launch();
  try {
    const page = await browser.newPage();
    if (mobile) {
      await page.emulate({
        viewport: { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true },
        userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
      });
    } else {
      await page.setViewport({ width: 1280, height: 720 });
    }
    if (setup) await setup(page);
    return await fn(page, url);
  } finally {
    await browser.close();
    server.close();
  }
}

async function running(page) {
  await page.waitForFunction(() => {
    const g = globalThis.gunroom;
    return g && (g.state === 'failed' || (g.state === 'running' && g.frames > 5));
  }, { timeout: 60000 });
  const state = await page.evaluate(() => ({ state: gunroom.state, failure: gunroom.failure, log: gunroom.log }));
  assert.equal(state.state, 'running', `the page did not run: ${state.failure}\n${state.log.join('\n')}`);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The taps of the phone test, in device pixels of the 2379x1071 screen, each with the seconds to
// let pass after it: the intro card, "Choose a weapon", the weapon, two rounds, the pump, the
// safety, the trigger.
const TAPS = [
  [1190, 535, 2], [1190, 460, 2], [1190, 500, 2],
  [87, 413, 1.5], [87, 413, 1.5], [87, 231, 1.5], [87, 322, 1], [87, 141, 2],
];
const DPR = 2.6;

// The phone test's desktop side: the same taps as pointer presses on a screen of the phone's
// pixels; its last dump and (with `shot`) a screenshot.
function touchNative(shot) {
  let script = 'wait 3\n';
  for (const [x, y, wait] of TAPS) script += `pointer ${x} ${y}\ndown\nup\nwait ${wait}\n`;
  script += 'dump\n';
  if (shot) script += `screenshot ${shot}\n`;
  const want = native(['--seed', '7', '--size', '2379x1071'], script);
  assert.equal(want.rc, 0, want.stderr);
  return JSON.parse(want.stdout.trim().split('\n').pop());
}

// The phone: the taps on the page; returns what the sound did.
async function touchTaps(page, url) {
  await page.goto(`${url}?seed=7`);
  await running(page);
  const size = await page.evaluate(() => [gunroom.game.g.exports.gr_width(), gunroom.game.g.exports.gr_height()]);
  assert.deepEqual(size, [2379, 1071], 'the game is at the device pixel ratio');
  await sleep(3000);
  let before = 0;
  for (const [i, [x, y, wait]] of TAPS.entries()) {
    if (i === TAPS.length - 1) before = await page.evaluate(() => gunroom.audio.started);
    await page.touchscreen.tap(x / DPR, y / DPR);
    await sleep(wait * 1000);
  }
  const audio = await page.evaluate(() => ({ running: gunroom.audio.running, started: gunroom.audio.started }));
  return { ...audio, before };
}

// The live game's own dump (the session language's "dump", run on the page's game).
async function liveDump(page) {
  const rc = await page.evaluate(() => gunroom.game.g.mem.with('dump\n', (p, n) => gunroom.game.g.exports.gr_run_script(p, n)));
  assert.equal(rc, 0, 'dump on the live game');
  // The dump's line; a log line the module had not flushed yet may come after it.
  const log = await page.evaluate(() => gunroom.log);
  return JSON.parse(log.findLast((l) => l.startsWith('{')));
}

async function touch() {
  const want = touchNative().texts;
  assert.equal(want.txt_bullets_num, '1/5', 'the desktop run loads two rounds and fires one');
  await withPage(async (page, url) => {
    const audio = await touchTaps(page, url);
    assert.ok(audio.running, 'the first touch started sound');
    assert.ok(audio.started > audio.before, 'the shot started a WebAudio source');
    const got = (await liveDump(page)).texts;
    assert.equal(got.txt_gun_name, want.txt_gun_name, 'the weapon the taps chose');
    assert.equal(got.txt_bullets_num, want.txt_bullets_num, 'the counter after loading two and firing one');
    console.log(`touch: ${got.txt_gun_name} reads ${got.txt_bullets_num} as on the desktop; ${audio.started} sounds started`);

    // Several fingers: while a first finger rests on an empty spot, a second one's tap on the
    // add-round button is ignored, as on the desktop; once the first lifts, a tap adds one.
    const cdp = await page.createCDPSession();
    const at = ([x, y], id) => ({ x: x / DPR, y: y / DPR, id });
    const rest = at([1190, 900], 1);
    const button = at([87, 413], 2);
    const touches = async (type, points) => {
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      await sleep(300);
    };
    await touches('touchStart', [rest]);
    await touches('touchStart', [rest, button]);
    await touches('touchEnd', [rest]);
    await touches('touchEnd', []);
    await sleep(1200);
    assert.equal((await liveDump(page)).texts.txt_bullets_num, want.txt_bullets_num, 'a second finger is ignored');
    await page.touchscreen.tap(button.x, button.y);
    await sleep(1500);
    const [n, of] = want.txt_bullets_num.split('/').map(Number);
    assert.equal((await liveDump(page)).texts.txt_bullets_num, `${n + 1}/${of}`, 'one finger adds a round');

    // The browser's Back is the game's Back: it leaves the gun view, and the page stays.
    assert.notEqual((await liveDump(page)).row, null, 'in the gun view');
    await page.goBack();
    await sleep(1500);
    assert.equal((await liveDump(page)).row, null, 'Back left the gun view');
    assert.ok(new URL(page.url()).pathname.endsWith('/'), 'still on the game\'s page');

    // Held upright, the phone shows the card; turned back, the game goes on.
    await page.setViewport({ width: 412, height: 915, deviceScaleFactor: DPR, isMobile: true, hasTouch: true, isLandscape: false });
    await page.waitForFunction(() => !document.getElementById('turn').hidden, { timeout: 5000 });
    await page.setViewport({ width: 915, height: 412, deviceScaleFactor: DPR, isMobile: true, hasTouch: true, isLandscape: true });
    await page.waitForFunction(() => document.getElementById('turn').hidden, { timeout: 5000 });
    assert.equal(await page.evaluate(() => gunroom.state), 'running');
  }, { mobile: true });
}

// The canvas after the phone's taps against the desktop rasterizer's screenshot of the same state.
async function touchPicture() {
  const shot = path.join(tmp, 'native.png');
  touchNative(shot);
  await withPage(async (page, url) => {
    await touchTaps(page, url);
    const png = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
    const got = path.join(tmp, 'browser.png');
    fs.writeFileSync(got, Buffer.from(png.split(',')[1], 'base64'));
    // The taps land where the desktop's pointer did and every animation has ended, so the two
    // frames are the same picture but for the texts' glyph edges.
    const d = samePicture(shot, got);
    console.log(`touch-picture: ${d.differ} of ${d.all} pixels differ, ${d.big} by more than 8`);
  }, { mobile: true });
}

// Stored switch `i` ("checkKontrole") in the stored settings' text, or undefined.
function storedSwitch(text, i) {
  try {
    const v = JSON.parse(text).values.checkKontrole;
    return v[2].substr(i * 2, 2) === '01';
  } catch {
    return undefined;
  }
}

async function storage() {
  const waitSwitch = (page, on) => page.waitForFunction((src, want) => {
    const f = new Function('text', 'i', `return (${src})(text, i)`);
    return f(localStorage.getItem('gunroom.settings'), 1) === want;
  }, { timeout: 15000 }, storedSwitch.toString(), on);
  const start = async (page, url) => {
    await page.goto(`${url}?scene=mainScene`);
    await running(page);
  };

  // Kept over a reload: F2 turns stored switch 1 on; after a reload F2 turns it off again, which
  // it does only if the module read the stored value.
  await withPage(async (page, url) => {
    await start(page, url);
    await page.keyboard.press('F2');
    await waitSwitch(page, true);
    await page.reload();
    await running(page);
    await page.keyboard.press('F2');
    await waitSwitch(page, false);
    console.log('kept over a reload');
  });

  // Damaged values: one bad entry falls back to its default and the rest is read; a text that
  // is not the settings at all is kept aside and the game starts on defaults.
  const good = { format: 'gunroom-settings', version: 1, values: { slider: [2, 'b', '00004842'] } };
  const cases = [
    { name: 'one damaged entry', stored: JSON.stringify({ ...good, values: { ...good.values, checkKontrole: [4, 'b', '01zz'] } }), line: /key "checkKontrole" does not decode/ },
    { name: 'not the settings', stored: 'garbage {', line: /not Gunroom's settings or are damaged; kept them aside/, aside: 'garbage {' },
  ];
  for (const c of cases) {
    await withPage(async (page, url) => {
      await page.evaluateOnNewDocument((text) => {
        if (!sessionStorage.getItem('seeded')) {
          localStorage.setItem('gunroom.settings', text);
          sessionStorage.setItem('seeded', '1');
        }
      }, c.stored);
      await start(page, url);
      const log = await page.evaluate(() => gunroom.log);
      assert.ok(log.some((l) => c.line.test(l)), `${c.name}: no log line names it:\n${log.join('\n')}`);
      if (c.aside) {
        const aside = await page.evaluate(() => localStorage.getItem('gunroom.settings.damaged'));
        assert.equal(aside, c.aside, `${c.name}: the damaged text is kept aside`);
      }
      // The damaged switch reads as its default (off): F2 turns it on.
      await page.keyboard.press('F2');
      await waitSwitch(page, true);
      console.log(`${c.name}: falls back to the default, the game runs`);
    });
  }

  // Storage switched off (as when the browser blocks site data): the game runs on defaults and
  // says so once.
  await withPage(async (page, url) => {
    await start(page, url);
    await page.keyboard.press('F2');
    await sleep(500);
    const log = await page.evaluate(() => gunroom.log);
    const lines = log.filter((l) => /storage/.test(l));
    assert.equal(lines.length, 1, `one line says storage is off:\n${log.join('\n')}`);
    assert.match(lines[0], /cannot be read .*kept in memory only/);
    assert.equal(await page.evaluate(() => gunroom.state), 'running');
    console.log('storage off: runs on defaults with one log line');
  }, {
    setup: (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('Access is denied for this document.', 'SecurityError'); },
      });
    }),
  });
}

async function failures() {
  // A copy of the folder to damage; the pictures and sounds are links to the originals.
  const link = (from, to) => {
    fs.mkdirSync(to, { recursive: true });
    for (const e of fs.readdirSync(from, { withFileTypes: true })) {
      if (e.isDirectory()) link(path.join(from, e.name), path.join(to, e.name));
      else fs.symlinkSync(path.join(from, e.name), path.join(to, e.name));
    }
  };
  const copy = (name) => {
    const dir = path.join(tmp, name);
    fs.mkdirSync(dir);
    for (const f of fs.readdirSync(WEB)) {
      if (f === 'files') link(path.join(WEB, f), path.join(dir, f));
      else fs.copyFileSync(path.join(WEB, f), path.join(dir, f));
    }
    return dir;
  };
  const cases = [
    { name: 'missing asset pack', make: (d) => fs.rmSync(path.join(d, 'assets.pack')), text: /assets \(assets\.pack\) are missing.*HTTP 404/ },
    { name: 'damaged module', make: (d) => fs.writeFileSync(path.join(d, 'gunroom.wasm'), Buffer.from('\0asm\x01\0\0\0this is not a module')), text: /game module \(gunroom\.wasm\) is damaged/ },
    // The intro card's frame, which the first frame draws (both scales: the page reads only
    // the one drawn, the other's size comes with the pack's index).
    { name: 'missing picture', make: (d) => ['intro_frame.png', 'intro_frame@2x.png'].forEach((f) => fs.rmSync(path.join(d, 'files/build/assets/menu', f))), text: /game file \(build\/assets\/menu\/intro_frame(@2x)?\.png\) is missing: the server answered HTTP 404/ },
    { name: 'no WebAssembly', make: () => {}, text: /cannot run WebAssembly/, setup: (page) => page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; }) },
    // A trap inside the module's start (an import that fails the way an abort does).
    { name: 'crash in the module', make: () => {}, text: /stopped with an error inside it: unreachable/, setup: (page) => page.evaluateOnNewDocument(() => {
      const instantiate = WebAssembly.instantiate;
      WebAssembly.instantiate = (m, imports) => {
        if (imports?.gunroom?.store_read) {
          imports.gunroom.store_read = () => { throw new WebAssembly.RuntimeError('unreachable'); };
        }
        return instantiate(m, imports);
      };
    }) },
    { name: 'cut asset pack', make: (d) => { const p = path.join(d, 'assets.pack'); fs.truncateSync(p, fs.statSync(p).size - 1000); }, text: /assets \(assets\.pack\) are damaged/ },
  ];
  for (const c of cases) {
    const dir = copy(c.name.replace(/ /g, '-'));
    c.make(dir);
    await withPage(async (page, url) => {
      await page.goto(url);
      await page.waitForFunction(() => globalThis.gunroom?.state === 'failed', { timeout: 30000 });
      const shown = await page.evaluate(() => ({
        text: document.getElementById('failure-text').textContent,
        visible: !document.getElementById('failure').hidden,
        canvas: document.getElementById('screen').hidden,
      }));
      assert.ok(shown.visible && shown.canvas, `${c.name}: the message shows instead of the canvas`);
      assert.match(shown.text, c.text, c.name);
      console.log(`${c.name}: "${shown.text}"`);
    }, { dir, setup: c.setup });
  }
}

const [which, ...rest] = process.argv.slice(2);
const cases = { 'same-session': sameSession, touch, 'touch-picture': touchPicture, storage, failures };
if (!cases[which]) {
  console.error(`unknown case ${which}; one of ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
await cases[which](...rest);
