// Runs a scripted session in the module, in this browser, for tools/web/session.mjs: the same
// options and script as `gunroom --headless --script FILE`, standard output and error line by
// line, and the files the session wrote (its screenshots) handed back by path.

import { compileModule, fetchAssets, instantiate, startArgs, Dir, addFile, WasiExit } from './module.js';
import { answerHttp, httpGet } from './net.js';

function collect(dir, prefix, out) {
  for (const [name, node] of dir.children) {
    const p = `${prefix}/${name}`;
    if (node.children) collect(node, p, out);
    else out.push([p, node.bytes()]);
  }
  return out;
}

function base64(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

// words: the options; script: the session's text; data: [[relative path, base64], ...] to put in
// the data folder first. Files the module writes outside its folders land in a scratch root and
// come back as [[absolute path, base64], ...].
globalThis.runSession = async (words, script, data = []) => {
  const stdout = [];
  const stderr = [];
  const base = new URL('.', location.href);
  const [module, assets] = await Promise.all([compileModule(base), fetchAssets(base)]);
  const dataDir = new Dir(true);
  for (const [p, b64] of data) addFile(dataDir, p, Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)), true);
  const scratch = new Dir(true);
  // Settings start empty, as in a fresh data folder; banners download as on the page.
  const slots = new Map();
  let g = null;
  const gunroom = {
    store_read: (slot, out, cap) => {
      const bytes = slots.get(slot);
      if (!bytes) return -1;
      if (bytes.length <= cap) g.mem.bytes().set(bytes, out);
      return bytes.length;
    },
    store_write: (slot, ptr, len) => {
      slots.set(slot, g.mem.bytes().slice(ptr, ptr + len));
      return 1;
    },
    // The answer comes after the script's end: the session runs its frames in one call.
    http_get: (req, ptr, len, max) => {
      httpGet(g.mem.str(ptr, len), max).then(({ status, body }) => answerHttp(g, req, status, body));
    },
  };
  g = await instantiate(module, {
    gunroom,
    assets: assets.root, data: dataDir, extra: { '/': scratch },
    stdout: (l) => stdout.push(l), stderr: (l) => stderr.push(l),
    onReadError: (e) => stderr.push(`session: ${e.message}`),
  });
  let rc;
  try {
    rc = g.mem.with(startArgs(['--headless', '--data', '/data', ...words]), (p, n) => g.exports.gr_start(p, n));
    if (rc === 0) rc = g.mem.with(script, (p, n) => g.exports.gr_run_script(p, n));
  } catch (e) {
    if (e instanceof WasiExit) rc = e.code;
    else {
      g.wasi.flush();
      stderr.push(`session: the module stopped: ${e.message}`);
      rc = 70;
    }
  }
  g.wasi.flush();
  const files = collect(scratch, '', []).map(([p, b]) => [p, base64(b)]);
  return { rc, stdout, stderr, files };
};
