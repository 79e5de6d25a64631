// Loading the game: the asset pack and the module, fetched and checked, and one instance of the
// module with its WASI files and the page's imports. Shared by the page and the session runner.

import { Wasi, Dir, LazyFile, addFile, WasiExit } from './wasi.js';

// A failure the page shows as it stands: what failed, in words a player can act on.
export class LoadFailure extends Error {}

// `what` names the file for a player: "The game module (gunroom.wasm) is".
async function fetchBytes(url, what) {
  let res;
  try {
    res = await fetch(url);
    if (res.ok) return new Uint8Array(await res.arrayBuffer());
  } catch (e) {
    throw new LoadFailure(`${what} not reachable: ${e.message}`);
  }
  throw new LoadFailure(`${what} missing: the server answered HTTP ${res.status} for ${url.pathname}`);
}

// One file of files/ now, for a read that cannot wait: a synchronous request (the module reads
// its files synchronously; the prefetch below makes this the rare case).
function fetchNow(url, rel) {
  const x = new XMLHttpRequest();
  x.open('GET', url, false);
  // A synchronous request on a page gets text only: each byte as one character.
  x.overrideMimeType('text/plain; charset=x-user-defined');
  try {
    x.send();
  } catch (e) {
    throw new LoadFailure(`A game file (${rel}) could not be fetched: ${e.message}`);
  }
  if (x.status !== 200) throw new LoadFailure(`A game file (${rel}) is missing: the server answered HTTP ${x.status}`);
  const text = x.responseText;
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) out[i] = text.charCodeAt(i) & 0xff;
  return out;
}

// The asset pack written by tools/web/assemble.mjs: "GRPK", the index's length (u32, little
// endian), the index (JSON: {files: [[path, offset, size], ...], bytes}, offsets from the end of
// the index, -1 for a file kept apart under files/), then the packed files' bytes. Returns the
// folder tree and the files kept apart ([[path, LazyFile], ...]).
export function unpack(bytes, base, name = 'assets.pack') {
  const bad = (why) => new LoadFailure(`The game's assets (${name}) are damaged: ${why}`);
  if (bytes.length < 8 || String.fromCharCode(...bytes.subarray(0, 4)) !== 'GRPK') {
    throw bad('it is not an asset pack');
  }
  const indexLen = new DataView(bytes.buffer, bytes.byteOffset).getUint32(4, true);
  if (8 + indexLen > bytes.length) throw bad('it is cut short');
  let index;
  try {
    index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + indexLen)));
  } catch (e) {
    throw bad(`its index does not read (${e.message})`);
  }
  const data = bytes.subarray(8 + indexLen);
  const root = new Dir(false);
  const apart = [];
  for (const entry of index.files ?? []) {
    const [path, off, size, head] = entry;
    if (typeof path !== 'string' || !(size >= 0)) throw bad('its index is not a list of files');
    if (off === -1) {
      const url = new URL(`files/${path}`, base);
      let first = null;
      if (typeof head === 'string') {
        try {
          first = Uint8Array.from(atob(head), (c) => c.charCodeAt(0));
        } catch {
          throw bad(`${path}'s first bytes do not read`);
        }
      }
      const file = new LazyFile(size, () => fetchNow(url, path), first);
      file.url = url;
      addFile(root, path, file);
      apart.push([path, file]);
      continue;
    }
    if (!(off >= 0) || off + size > data.length) throw bad(`${path} is cut short`);
    addFile(root, path, data.subarray(off, off + size));
  }
  if (data.length !== index.bytes) throw bad(`it holds ${data.length} bytes of ${index.bytes}`);
  return { root, apart };
}

export async function fetchAssets(base) {
  return unpack(await fetchBytes(new URL('assets.pack', base), 'The game\'s assets (assets.pack) are'), base);
}

// Fetches the files kept apart that `want` picks, a few at a time, so that the module finds them
// in memory when it first reads them. A file that fails here is left to its first read.
export async function prefetch(apart, want, parallel = 4) {
  const queue = apart.filter(([p, f]) => !f.loaded && want(p));
  const worker = async () => {
    for (let item = queue.shift(); item; item = queue.shift()) {
      const [, file] = item;
      if (file.loaded) continue;
      try {
        const res = await fetch(file.url);
        if (res.ok) file.fill(new Uint8Array(await res.arrayBuffer()));
      } catch { /* its first read says what is wrong */ }
    }
  };
  await Promise.all(Array.from({ length: parallel }, worker));
}

export async function compileModule(base) {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    throw new LoadFailure('This browser cannot run WebAssembly, which the game needs.');
  }
  const bytes = await fetchBytes(new URL('gunroom.wasm', base), 'The game module (gunroom.wasm) is');
  try {
    return await WebAssembly.compile(bytes);
  } catch (e) {
    throw new LoadFailure(`The game module (gunroom.wasm) is damaged: ${e.message}`);
  }
}

// Strings in and out of the module's memory.
export class Memory {
  constructor(exports) {
    this.ex = exports;
  }
  bytes() { return new Uint8Array(this.ex.memory.buffer); }
  str(ptr, len) { return new TextDecoder().decode(this.bytes().subarray(ptr, ptr + len)); }
  // Bytes copied into memory from gr_alloc: [ptr, len]. The caller or the module frees them.
  put(data) {
    const bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data;
    const ptr = this.ex.gr_alloc(Math.max(1, bytes.length));
    if (!ptr) throw new Error(`the module could not give ${bytes.length} bytes`);
    this.bytes().set(bytes, ptr);
    return [ptr, bytes.length];
  }
  // Calls fn(ptr, len) with `data` in memory and frees it after.
  with(data, fn) {
    const [ptr, len] = this.put(data);
    try {
      return fn(ptr, len);
    } finally {
      this.ex.gr_free(ptr);
    }
  }
}

// The options as gr_start takes them: each word ended by a NUL.
export function startArgs(words) {
  return words.map((w) => `${w}\0`).join('');
}

// One instance of the module. `gunroom` is the import object for the module "gunroom" (any
// import it does not give logs once and answers 0); `preopens` the WASI folders.
export async function instantiate(module, { assets, data = new Dir(true), extra = {}, gunroom = {}, stdout, stderr, onReadError }) {
  const wasi = new Wasi({
    preopens: { '/gunroom': assets, '/data': data, ...extra },
    stdout,
    stderr,
  });
  if (onReadError) wasi.onReadError = onReadError;
  const said = new Set();
  const table = {};
  for (const imp of WebAssembly.Module.imports(module)) {
    if (imp.module !== 'gunroom' || imp.kind !== 'function') continue;
    table[imp.name] = gunroom[imp.name] ?? ((...args) => {
      if (!said.has(imp.name)) {
        said.add(imp.name);
        stderr(`page: the module asked for "${imp.name}", which this page does not give`);
      }
      return 0;
    });
  }
  const instance = await WebAssembly.instantiate(module, {
    wasi_snapshot_preview1: wasi.importsFor(module),
    gunroom: table,
  });
  wasi.bind(instance);
  if (instance.exports._initialize) instance.exports._initialize();
  return { instance, exports: instance.exports, wasi, mem: new Memory(instance.exports), data };
}

export { WasiExit, Dir, addFile, LazyFile };
