// Runs a scripted session inside headless Chromium and prints what `gunroom --headless --script
// FILE` prints: the session's lines on standard output, its messages on standard error, and its
// exit code. `screenshot PATH` writes the PNG to PATH.
//   node tools/web/session.mjs [--seed N] [--size WxH] [--scene NAME] [--data DIR] [--web DIR] FILE
// FILE may be - for standard input. DIR of --web is the web folder (build/web).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';
import { launch } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const usage = 'usage: session.mjs [--seed N] [--size WxH] [--scene NAME] [--data DIR] [--web DIR] FILE';

function parse(argv) {
  const o = { words: [], web: path.join(root, 'build/web') };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (['--seed', '--size', '--scene', '--data', '--web'].includes(a)) {
      const v = argv[++i];
      if (v === undefined) throw new Error(`${a} needs a value`);
      if (a === '--data') o.data = v;
      else if (a === '--web') o.web = path.resolve(v);
      else o.words.push(a, v);
    } else if (o.file === undefined && (a === '-' || !a.startsWith('--'))) {
      o.file = a;
    } else {
      throw new Error(`unknown option ${a}`);
    }
  }
  if (o.file === undefined) throw new Error('no script FILE');
  return o;
}

// The data folder's regular files, by path inside it (the same small files the desktop reads).
function readData(dir) {
  const out = [];
  const walk = (d, rel) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      const r = rel ? `${rel}/${e.name}` : e.name;
      if (e.isDirectory()) walk(p, r);
      else if (e.isFile()) out.push([r, fs.readFileSync(p).toString('base64')]);
    }
  };
  if (fs.existsSync(dir)) walk(dir, '');
  return out;
}

// The module sees no working folder of ours: a relative `screenshot PATH` is made absolute here,
// and what the module writes there is written back to the same path.
export function absoluteScreenshots(script, cwd = process.cwd()) {
  return script.replace(/^(\s*screenshot\s+)("([^"]*)"|(\S+))/gm, (all, head, _q, quoted, bare) => {
    const p = quoted ?? bare;
    return `${head}${JSON.stringify(path.resolve(cwd, p))}`;
  });
}

export async function runSession(opts, script) {
  const { server, url } = await serve(opts.web, { port: 0 });
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    await page.goto(new URL('session.html', url).href, { waitUntil: 'load' });
    await page.waitForFunction(() => typeof globalThis.runSession === 'function', { timeout: 30000 });
    const data = opts.data ? readData(opts.data) : [];
    const result = await page.evaluate((w, s, d) => globalThis.runSession(w, s, d), opts.words, script, data);
    if (problems.length) result.stderr.push(...problems.map((p) => `session: page error: ${p}`));
    return result;
  } finally {
    await browser.close();
    server.close();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  let opts;
  try {
    opts = parse(process.argv.slice(2));
  } catch (e) {
    console.error(`session: ${e.message}\n${usage}`);
    process.exit(2);
  }
  let script;
  try {
    script = fs.readFileSync(opts.file === '-' ? 0 : opts.file, 'utf8');
  } catch (e) {
    console.error(`gunroom: cannot read script ${JSON.stringify(opts.file)}`);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(opts.web, 'gunroom.wasm'))) {
    console.error(`session: no web build in ${opts.web} (./run.sh --web builds it)`);
    process.exit(2);
  }
  const r = await runSession(opts, absoluteScreenshots(script));
  for (const [p, b64] of r.files) {
    fs.mkdirSync(path.dirname(p), { recursive: true });
    fs.writeFileSync(p, Buffer.from(b64, 'base64'));
  }
  if (r.stdout.length) process.stdout.write(`${r.stdout.join('\n')}\n`);
  if (r.stderr.length) process.stderr.write(`${r.stderr.join('\n')}\n`);
  process.exitCode = r.rc;
}
