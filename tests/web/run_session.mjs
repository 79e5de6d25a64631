// Runs a scripted session in the web module under Node's own WASI, as
// `gunroom --headless --script FILE` runs it natively:
//
//   node tests/web/run_session.mjs --wasm gunroom.wasm --assets DIR --built DIR
//        [--store FILE] [--data DIR] [--files DIR] [--seed N] [--size WxH] [--scene NAME] FILE
//
// --assets is the repository's assets folder, --built a desktop build's assets folder (the
// pictures and sounds); they are preopened where the module looks for them (docs/web.md).
// --data DIR is preopened as /data; --files DIR as / (where a relative `screenshot PATH`
// lands, as the desktop's lands in its working folder). --store FILE keeps the stored settings (the page's
// localStorage) in a JSON file across runs; without it they start empty; --no-storage answers
// as a browser whose storage is switched off. The session's lines
// go to standard output, the log and errors to standard error; the exit code is the session's.
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import { WASI } from 'node:wasi';

function usage(msg) {
  process.stderr.write(`run_session: ${msg}\n`);
  process.exit(2);
}

const args = process.argv.slice(2);
const opt = { passthrough: [] };
for (let i = 0; i < args.length; ++i) {
  const a = args[i];
  const value = () => {
    if (i + 1 >= args.length) usage(`${a} needs a value`);
    return args[++i];
  };
  if (a === '--wasm') opt.wasm = value();
  else if (a === '--assets') opt.assets = value();
  else if (a === '--built') opt.built = value();
  else if (a === '--store') opt.store = value();
  else if (a === '--no-storage') opt.noStorage = true;
  else if (a === '--data') opt.data = value();
  else if (a === '--files') opt.files = value();
  else if (['--seed', '--size', '--scene'].includes(a)) opt.passthrough.push(a, value());
  else if (a.startsWith('--')) usage(`unknown option ${a}`);
  else if (opt.script === undefined) opt.script = a;
  else usage(`one script only (${a})`);
}
for (const k of ['wasm', 'assets', 'built', 'script']) if (!opt[k]) usage(`--${k} is needed`);

const preopens = {
  '/gunroom/assets': path.resolve(opt.assets),
  '/gunroom/build/assets': path.resolve(opt.built),
  // The fonts the page packs (tools/web/assemble.mjs).
  '/gunroom/fonts': '/usr/share/fonts/truetype/dejavu',
};
const words = ['--headless', ...opt.passthrough];
if (opt.files) preopens['/'] = path.resolve(opt.files);
if (opt.data) {
  preopens['/data'] = path.resolve(opt.data);
  words.push('--data', '/data');
}

// The page's storage: numbered slots of text.
let slots = {};
if (opt.store && fs.existsSync(opt.store)) slots = JSON.parse(fs.readFileSync(opt.store, 'utf8'));
const saveSlots = () => {
  if (opt.store) fs.writeFileSync(opt.store, JSON.stringify(slots));
};

let instance;
const mem = () => new Uint8Array(instance.exports.memory.buffer);
const utf8 = new TextDecoder();
const str = (ptr, len) => utf8.decode(mem().subarray(ptr, ptr + len));

const gunroom = {
  audio_load() {},
  audio_play() {},
  audio_one_shot() {},
  audio_stop() {},
  audio_set() {},
  audio_destroy() {},
  store_read(slot, out, cap) {
    if (opt.noStorage) return -2;
    const text = slots[slot];
    if (text === undefined) return -1;
    const bytes = Buffer.from(text, 'latin1');
    if (bytes.length <= cap) mem().set(bytes, out);
    return bytes.length;
  },
  store_write(slot, ptr, len) {
    if (opt.noStorage) return 0;
    slots[slot] = Buffer.from(mem().subarray(ptr, ptr + len)).toString('latin1');
    saveSlots();
    return 1;
  },
  host_call(name, nameLen, arg, argLen) {
    process.stderr.write(`host: ${str(name, nameLen)}(${str(arg, argLen)})\n`);
    return 1;
  },
  open_url() {
    return 1;
  },
  http_get() {},
  camera_start() {},
  camera_stop() {},
};

const wasi = new WASI({ version: 'preview1', args: ['gunroom'], env: {}, preopens });
const module = await WebAssembly.compile(fs.readFileSync(opt.wasm));
instance = await WebAssembly.instantiate(module, { ...wasi.getImportObject(), gunroom });
wasi.initialize(instance);

const e = instance.exports;
function pass(bytes) {
  const p = e.gr_alloc(bytes.length);
  mem().set(bytes, p);
  return p;
}
const argBytes = Buffer.from(words.map((w) => `${w}\0`).join(''), 'utf8');
const ap = pass(argBytes);
let rc = e.gr_start(ap, argBytes.length);
e.gr_free(ap);
if (rc === 0) {
  const script = opt.script === '-' ? fs.readFileSync(0) : fs.readFileSync(opt.script);
  const sp = pass(script);
  rc = e.gr_run_script(sp, script.length);
  e.gr_free(sp);
}
process.exitCode = rc;
