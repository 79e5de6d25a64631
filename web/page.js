// The page around the module: the canvas at the device's pixel ratio, fingers, mouse and keys,
// the browser's Back, sound, stored settings, the host's calls, banners, the camera, full
// screen, the "turn the phone" card and every failure shown on the page.

import { Dir, LoadFailure, compileModule, fetchAssets, instantiate, prefetch, startArgs } from './module.js';
import { WebAudio } from './audio.js';
import { SettingsStore } from './store.js';
import { answerHttp, httpGet } from './net.js';
import { Camera } from './camera.js';
import { Display } from './display.js';

const $ = (id) => document.getElementById(id);
const log = [];
function say(line) {
  log.push(line);
  console.log(line);
}

// What the tests read: the log, the sound started, the state of the page.
// frameMs: how long each of the last 1024 frames took in the module and on the canvas (a ring
// at frames % 1024), for the benchmarks.
// marks: when the module was compiled, the pack read, the game made (ms from the page's start).
const hook = { log, state: 'loading', frames: 0, draws: 0, frameMs: new Float64Array(1024), marks: {} };
globalThis.gunroom = hook;

function fail(text) {
  hook.state = 'failed';
  hook.failure = text;
  say(`page: ${text}`);
  $('failure-text').textContent = text;
  $('failure').hidden = false;
  $('loading').hidden = true;
  $('screen').hidden = true;
}

// Keys by KeyboardEvent.code, as SDL names their scancodes.
function keyName(code) {
  if (/^Key[A-Z]$/.test(code)) return code.slice(3);
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  if (/^F([1-9]|1[0-2])$/.test(code)) return code;
  return {
    Space: 'Space', Enter: 'Return', NumpadEnter: 'Return', Backspace: 'Backspace',
    Escape: 'Escape', ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down',
    BracketLeft: '[', BracketRight: ']', Tab: 'Tab',
  }[code];
}

const params = new URLSearchParams(location.search);

class Game {
  constructor(module, assets) {
    this.module = module;
    this.assets = assets;
    this.canvas = $('screen');
    this.display = new Display(this.canvas, params.get('draw'));
    this.audio = new WebAudio(say);
    this.store = new SettingsStore();
    this.camera = new Camera((pixels, w, h) => this.cameraFrame(pixels, w, h), (why) => this.cameraFailed(why));
    this.said = new Set();
    this.fingers = new Set();
    this.gestured = false;
    // The data folder (links.json, the banner cache) lasts as long as the page, over restarts.
    this.dataDir = new Dir(true);
  }

  once(what, line) {
    if (this.said.has(what)) return;
    this.said.add(what);
    say(line);
  }

  imports() {
    const m = () => this.g.mem;
    return {
      audio_load: (clip, ptr, frames, channels, rate) => this.audio.addClip(clip, rate, channels,
        new Int16Array(m().bytes().buffer.slice(ptr, ptr + frames * channels * 2)), `clip ${clip}`),
      audio_play: (src, clip, pitch, volume, loop) => this.audio.play(src, clip, pitch, volume, !!loop),
      audio_one_shot: (src, clip, pitch, volume) => this.audio.oneShot(src, clip, pitch, volume),
      audio_stop: (src) => this.audio.stop(src),
      audio_set: (src, pitch, volume, loop) => this.audio.set(src, pitch, volume, loop),
      audio_destroy: (src) => this.audio.destroy(src),
      audio_playing: (src) => (this.audio.playing(src) ? 1 : 0),
      store_read: (slot, out, cap) => {
        const bytes = this.store.read(slot);
        if (bytes === undefined) return -2;
        if (bytes === null) return -1;
        if (bytes.length <= cap) m().bytes().set(bytes, out);
        return bytes.length;
      },
      store_write: (slot, ptr, len) => (this.store.write(slot, m().bytes().slice(ptr, ptr + len)) ? 1 : 0),
      host_call: (np, nl, ap, al) => this.hostCall(m().str(np, nl), m().str(ap, al)),
      open_url: (ptr, len) => this.openUrl(m().str(ptr, len)),
      http_get: (req, ptr, len, max) => this.httpGet(req, m().str(ptr, len), max),
      camera_start: (facing) => this.camera.start(facing),
      camera_stop: () => this.camera.stop(),
    };
  }

  hostCall(name, arg) {
    switch (name) {
      case 'Vibrate':
        if (typeof navigator.vibrate !== 'function') {
          this.once('vibrate', 'page: this browser cannot vibrate');
          return 0;
        }
        return navigator.vibrate(Math.min(Math.max(Number(arg) || 0, 0), 5000)) ? 1 : 0;
      case 'Flash':
        this.once('flash', 'page: a web page has no camera flash; the flash is left off');
        return 0;
      case 'Quit':
        // A page cannot close itself: the game starts again on its intro card.
        this.quit = true;
        return 1;
      case 'Analytics':
        return 1;
      default:
        this.once(`host:${name}`, `page: no host call "${name}" on the web`);
        return 0;
    }
  }

  openUrl(text) {
    let url;
    try {
      url = new URL(text);
    } catch {
      url = null;
    }
    // The module checks this too; a page opens nothing but a plain web address either way.
    if (!url || (url.protocol !== 'http:' && url.protocol !== 'https:') || url.username || url.password) {
      this.once(`url:${text}`, `page: not opening ${JSON.stringify(text.slice(0, 200))}: not a plain http or https address`);
      return 0;
    }
    // noopener: the new tab gets no handle on this page (and window.open answers null).
    window.open(url.href, '_blank', 'noopener,noreferrer');
    hook.opened = (hook.opened ?? 0) + 1;
    return 1;
  }

  httpGet(req, text, max) {
    const asker = this.g;
    httpGet(text, max).then(({ status, body }) => {
      // An answer for a game that has ended goes nowhere.
      if (this.dead || this.g !== asker) return;
      this.guard(() => answerHttp(this.g, req, status, body));
    });
  }

  cameraFailed(why) {
    if (this.dead || !this.g?.exports.gr_camera_failed) return;
    this.guard(() => {
      const [ptr, len] = this.g.mem.put(why);
      this.g.exports.gr_camera_failed(ptr, len);
    });
  }

  cameraFrame(pixels, w, h) {
    if (this.dead || !this.g) return;
    if (!this.g.exports.gr_camera_frame) return;
    this.guard(() => {
      const [ptr] = this.g.mem.put(pixels);
      this.g.exports.gr_camera_frame(ptr, w, h);
    });
  }

  async start() {
    this.started = false;
    this.dead = false;
    this.quit = false;
    this.g = await instantiate(this.module, {
      assets: this.assets.root,
      data: this.dataDir,
      gunroom: this.imports(),
      stdout: say,
      stderr: say,
      onReadError: (e) => {
        this.readError ??= e;
      },
    });
    hook.marks.instantiated = performance.now();
    const words = ['--data', '/data'];
    for (const k of ['seed', 'scene']) if (params.get(k)) words.push(`--${k}`, params.get(k));
    this.display.fit();
    words.push('--size', `${this.display.pixelW}x${this.display.pixelH}`);
    const rc = this.guard(() => this.g.mem.with(startArgs(words), (p, n) => this.g.exports.gr_start(p, n)));
    hook.marks.started = performance.now();
    if (rc === undefined) return;
    if (rc !== 0) {
      fail(`The game could not start (code ${rc}): ${log.slice(-1)[0] ?? ''}`);
      return;
    }
    this.started = true;
    this.resize(true);
    hook.state = 'running';
    $('loading').hidden = true;
    this.canvas.hidden = false;
    this.loop();
  }

  // Runs a call into the module; a crash inside it ends the game with a message.
  guard(fn) {
    if (this.dead) return undefined;
    try {
      const r = fn();
      if (this.readError) throw this.readError;
      return r;
    } catch (e) {
      this.dead = true;
      this.camera.stop();
      this.g?.wasi.flush();
      fail(e instanceof LoadFailure ? e.message : `The game stopped with an error inside it: ${e.message}`);
      return undefined;
    }
  }

  // Frames follow the display (requestAnimationFrame) while they draw. After half a second of
  // frames that changed nothing the game steps 10 times a second on a timer instead, which
  // costs the browser far less; a drawn frame, an input event or a resize brings the display's
  // rate back at once.
  loop() {
    const IDLE_AFTER = 30;
    const IDLE_MS = 1000 / 10;
    let still = 0;
    this.timer = null;
    this.wake = () => {
      still = 0;
      if (this.timer === null) return;
      clearTimeout(this.timer);
      this.timer = null;
      requestAnimationFrame(step);
    };
    const step = (now) => {
      this.timer = null;
      if (this.dead) return;
      let drew = false;
      this.guard(() => {
        const ex = this.g.exports;
        if (this.resizePending) this.resize();
        const t0 = performance.now();
        if (ex.gr_frame(now)) {
          drew = true;
          this.display.show(ex.memory.buffer, ex.gr_framebuffer(), ex.gr_width(), ex.gr_height());
          if (hook.draws++ === 0) this.firstFrame();
          $('nopicture').hidden = true;
        }
        hook.frameMs[hook.frames++ % 1024] = performance.now() - t0;
        if (hook.firstStepMs === undefined) {
          hook.firstStepMs = performance.now();
          // A game that shows nothing for a while still gets its files in the background, and
          // the page says why the screen stays empty rather than leave it blank.
          setTimeout(() => {
            this.startPrefetch();
            if (!hook.draws) $('nopicture').hidden = false;
          }, 2000);
        }
        if (this.quit || (ex.gr_quit_requested && ex.gr_quit_requested())) this.restart();
      });
      if (this.dead) return;
      still = drew ? 0 : still + 1;
      if (still < IDLE_AFTER) requestAnimationFrame(step);
      else this.timer = setTimeout(() => step(performance.now()), IDLE_MS);
    };
    requestAnimationFrame(step);
  }

  // What the first frame cost, for the benchmarks; then the rest of the pictures (of the size
  // the module reads) and the sounds come in the background.
  firstFrame() {
    hook.firstFrameMs = performance.now();
    hook.bytesBeforeFirstFrame = performance.getEntriesByType('resource')
      .reduce((n, r) => n + (r.transferSize || r.encodedBodySize || 0), 0)
      + (performance.getEntriesByType('navigation')[0]?.transferSize ?? 0);
    this.startPrefetch();
  }

  // The pictures of the sizes the module has read so far, and the sounds (once).
  startPrefetch() {
    if (this.prefetching) return;
    this.prefetching = true;
    const apart = this.assets.apart;
    rememberStartFiles(apart);
    const read = (double) => apart.some(([p, f]) => f.loaded && p.endsWith('.png') && p.endsWith('@2x.png') === double);
    const single = read(false);
    const double = read(true);
    const want = (p) => p.endsWith('.wav') || (p.endsWith('@2x.png') ? double : single);
    if (params.get('prefetch') !== 'no') prefetch(apart, want).then(() => { hook.prefetched = true; });
  }

  // The exit question answered yes: a new game on its intro card.
  restart() {
    this.dead = true;
    this.camera.stop();
    this.audio.stopAll();
    say('page: the game was left; starting again on the intro card');
    hook.restarts = (hook.restarts ?? 0) + 1;
    this.start().catch((e) => fail(`The game could not start again: ${e.message}`));
  }

  // The canvas follows the window; the module hears of a new size (or, forced, of the size).
  resize(force = false) {
    this.resizePending = false;
    const r = this.display.fit() ?? (force ? this.display.current() : null);
    if (this.g && this.started && r) this.g.exports.gr_resize(r.cssW, r.cssH, r.dpr);
  }

  // Where a pointer event lands, in the framebuffer's pixels from its top left.
  at(e) {
    const rect = this.canvas.getBoundingClientRect();
    const w = this.g.exports.gr_width();
    const h = this.g.exports.gr_height();
    return [(e.clientX - rect.left) * (w / rect.width), (e.clientY - rect.top) * (h / rect.height)];
  }

  // Sound, full screen and landscape need a gesture, which the browser grants as a finger lifts
  // (a mouse button or a key as it goes down).
  firstGesture(e) {
    this.audio.unlock();
    if (this.gestured || e.pointerType === 'mouse') return;
    this.gestured = true;
    // Full screen and landscape where the browser allows it; a refusal changes nothing.
    const el = document.documentElement;
    if (el.requestFullscreen && !document.fullscreenElement) {
      el.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation?.lock?.('landscape'))
        .catch(() => {});
    }
  }

  toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen?.().catch(() => {});
    else document.documentElement.requestFullscreen?.().catch(() => {});
  }

  listen() {
    const c = this.canvas;
    const pointer = (phase) => (e) => {
      if (this.dead || !this.g) return;
      if ((phase === 0 || phase === 2) && e.pointerType === 'mouse' && e.button !== 0) return;
      e.preventDefault();
      const finger = e.pointerType === 'mouse' ? -1 : e.pointerId;
      if (phase === 0) {
        this.audio.gesture();
        if (e.pointerType === 'mouse') this.firstGesture(e);
        c.setPointerCapture?.(e.pointerId);
        this.fingers.add(finger);
      } else if (phase >= 2) {
        if (!this.fingers.delete(finger) && finger !== -1) return;
        if (phase === 2 && finger !== -1) this.firstGesture(e);
      } else if (finger !== -1 && !this.fingers.has(finger)) {
        return;
      }
      const [x, y] = this.at(e);
      this.guard(() => this.g.exports.gr_pointer(finger, phase, x, y));
      this.wake?.();
    };
    c.addEventListener('pointerdown', pointer(0));
    c.addEventListener('pointermove', pointer(1));
    c.addEventListener('pointerup', pointer(2));
    c.addEventListener('pointercancel', pointer(3));
    c.addEventListener('contextmenu', (e) => e.preventDefault());

    const key = (down) => (e) => {
      const name = keyName(e.code);
      if (!name || this.dead || !this.g) return;
      e.preventDefault();
      if (down) {
        this.audio.gesture();
        this.audio.unlock();
      }
      if (e.repeat) return;
      // F11 is full screen on the desktop; here the page's own.
      if (name === 'F11') {
        if (down) this.toggleFullscreen();
        return;
      }
      this.guard(() => this.g.mem.with(name, (p, n) => this.g.exports.gr_key(p, n, down ? 1 : 0)));
      this.wake?.();
    };
    window.addEventListener('keydown', key(true));
    window.addEventListener('keyup', key(false));

    // The browser's Back is the game's Back: one history entry stands between the game and the
    // page before it, put back each time it is used.
    history.pushState({ gunroom: true }, '');
    window.addEventListener('popstate', () => {
      history.pushState({ gunroom: true }, '');
      if (!this.dead && this.g) this.guard(() => this.g.exports.gr_back());
      this.wake?.();
    });

    const onResize = () => {
      this.resizePending = true;
      this.wake?.();
      this.upright();
    };
    window.addEventListener('resize', onResize);
    screen.orientation?.addEventListener?.('change', onResize);
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener?.('change', onResize);
    this.upright();
    // Hidden or left: the settings are written now, as the desktop writes them when it closes.
    const suspend = () => {
      if (!this.dead && this.g?.exports.gr_suspend) this.guard(() => this.g.exports.gr_suspend());
    };
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) {
        this.camera.pause();
        suspend();
      } else {
        this.camera.resume();
      }
    });
    window.addEventListener('pagehide', suspend);
  }

  // A phone held upright shows the "turn the phone" card instead of a squeezed game.
  upright() {
    const touch = matchMedia('(pointer: coarse)').matches;
    const turn = touch && innerHeight > innerWidth;
    $('turn').hidden = !turn;
    hook.upright = turn;
  }
}

// The files kept apart that the game read before its first frame, remembered for the next
// visit (a list of paths in localStorage; nothing when storage is off).
const START_KEY = 'gunroom.startFiles';
let remembered = null;
function startFiles() {
  if (remembered) return remembered;
  remembered = new Set();
  try {
    const list = JSON.parse(localStorage.getItem(START_KEY) ?? '[]');
    if (Array.isArray(list)) for (const p of list) if (typeof p === 'string') remembered.add(p);
  } catch { /* none remembered */ }
  return remembered;
}
function rememberStartFiles(apart) {
  try {
    localStorage.setItem(START_KEY, JSON.stringify(apart.filter(([, f]) => f.loaded).map(([p]) => p)));
  } catch { /* storage is off: the next visit reads them one by one again */ }
}

async function main() {
  window.addEventListener('error', (e) => {
    if (hook.state !== 'failed') fail(`The page stopped with an error: ${e.message}`);
  });
  window.addEventListener('unhandledrejection', (e) => {
    if (hook.state !== 'failed') fail(`The page stopped with an error: ${e.reason?.message ?? e.reason}`);
  });
  try {
    const base = new URL('.', location.href);
    const mark = (what) => (v) => {
      hook.marks[what] = performance.now();
      return v;
    };
    // The files the game read before its first frame last time come while the module compiles.
    const assetsReady = fetchAssets(base).then(mark('assets')).then(async (assets) => {
      await prefetch(assets.apart, startFiles(assets).has.bind(startFiles(assets)), 8);
      return assets;
    });
    const [module, assets] = await Promise.all([compileModule(base).then(mark('compiled')), assetsReady]);
    mark('startFiles')();
    const game = new Game(module, assets);
    hook.game = game;
    hook.audio = game.audio;
    game.listen();
    await game.start();
  } catch (e) {
    fail(e instanceof LoadFailure ? e.message : `The game could not start: ${e.message}`);
  }
}

main();
