// The page's WASI shim (web/wasi.js) under Node, with tests/web/page/wasi_probe.cpp built for
// wasm32-wasi: reading, seeking, listing, stat, the read-only asset folder, no way out of a
// folder, writing and renaming in the data folder, output split into lines across writes.
//   node tests/web/page/wasi_shim_test.mjs PROBE.wasm
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { Wasi, Dir, addFile, LazyFile, WasiExit } from '../../../web/wasi.js';

const module = await WebAssembly.compile(fs.readFileSync(process.argv[2]));
const assets = new Dir(false);
addFile(assets, 'assets/a.txt', new TextEncoder().encode('hello'));
addFile(assets, 'assets/sub/one.png', new Uint8Array(3));
addFile(assets, 'assets/sub/two.wav', new Uint8Array(5));
// Known head "PNG" of a file of 11 bytes, fetched only when a read passes the head.
let fetched = 0;
const lazy = new LazyFile(11, () => {
  fetched++;
  return new TextEncoder().encode('PNGxxxxxEND');
}, new TextEncoder().encode('PNG'));
addFile(assets, 'assets/lazy.png', lazy);
const data = new Dir(true);
const out = [];
const err = [];
const wasi = new Wasi({
  args: ['first'], env: { PROBE: 'yes' }, preopens: { '/gunroom': assets, '/data': data },
  stdout: (l) => {
    // The header came from the index: nothing fetched yet.
    if (l.startsWith('head')) assert.equal(fetched, 0, 'the header read fetched the file');
    out.push(l);
  },
  stderr: (l) => err.push(l),
});
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.importsFor(module) });
wasi.bind(instance);
let code = null;
try {
  instance.exports._start();
} catch (e) {
  if (!(e instanceof WasiExit)) throw e;
  code = e.code;
}
wasi.flush();
assert.equal(code, 3);
assert.deepEqual(out, [
  'args 2 first',
  'env yes',
  'read 5 [hello] second e',
  'head 3 [PNG]',
  'tail 3 [END]',
  'stat 0 size 5 dir 0',
  'stat dir 1',
  'missing 1',
  'escape 1',
  'readonly 1',
  'list . .. one.png two.wav',
  'rename 0',
  'unlink 0 rmdir 0',
  'ünïcode ✓',
]);
assert.deepEqual(err, ['to stderr in two writes']);
assert.equal(fetched, 1, 'the read past the header fetched the file once');
const kept = data.children.get('kept.txt');
assert.equal(new TextDecoder().decode(kept.bytes()), 'written twice');
assert.equal(data.children.has('out.txt'), false);
assert.equal(data.children.has('cache'), false);
console.log('wasi shim: every probe answered as expected');
