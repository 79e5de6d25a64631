// Writes the web folder: the page (web/), the module and the asset pack.
//   node tools/web/assemble.mjs --wasm FILE --build-assets DIR --out DIR
// The files are the repository's assets/ under "assets/" and a desktop build's assets/ (the
// exported pictures, the rendered sounds) under "build/assets/", every file but the SVG sources.
// The small ones (prefabs, scenes, languages, trims) go in assets.pack, fetched before the game
// starts; pictures and sounds stay single files under files/, fetched when first read (the pack's
// index lists them with their sizes). The two fonts the texts are set in, the desktop's DejaVu
// Sans (fonts-dejavu-core), go in the pack under "fonts/". web/module.js reads this layout.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

function option(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || !process.argv[i + 1]) {
    console.error(`usage: assemble.mjs --wasm FILE --build-assets DIR --out DIR (missing ${name})`);
    process.exit(2);
  }
  return path.resolve(process.argv[i + 1]);
}

const wasm = option('--wasm');
const buildAssets = option('--build-assets');
const out = option('--out');

function walk(dir, prefix, list) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const full = path.join(dir, e.name);
    const rel = `${prefix}/${e.name}`;
    if (e.isDirectory()) walk(full, rel, list);
    else if (e.isFile() && !e.name.endsWith('.svg')) list.push([rel, full]);
  }
  return list;
}

for (const [what, p] of [['module', wasm], ['build assets', buildAssets]]) {
  if (!fs.existsSync(p)) {
    console.error(`assemble: the ${what} ${p} is not there (build it first)`);
    process.exit(1);
  }
}

const fontDir = '/usr/share/fonts/truetype/dejavu';
const fonts = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf'].map((f) => [`fonts/${f}`, path.join(fontDir, f)]);
for (const [, f] of fonts) {
  if (!fs.existsSync(f)) {
    console.error(`assemble: the font ${f} is not there (scripts/deps.sh installs fonts-dejavu-core)`);
    process.exit(1);
  }
}
const files = [...walk(path.join(root, 'assets'), 'assets', []), ...walk(buildAssets, 'build/assets', []), ...fonts];
const lazy = (rel) => /\.(png|wav)$/.test(rel);
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
const index = [];
const chunks = [];
let offset = 0;
let lazyBytes = 0;
for (const [rel, full] of files) {
  if (lazy(rel)) {
    const dest = path.join(out, 'files', rel);
    fs.mkdirSync(path.dirname(dest), { recursive: true });
    fs.copyFileSync(full, dest);
    const size = fs.statSync(dest).size;
    // A picture's header (signature and IHDR: its size) in the index, so that the game learns
    // every picture's size at start without fetching the picture.
    if (rel.endsWith('.png')) index.push([rel, -1, size, fs.readFileSync(dest).subarray(0, 33).toString('base64')]);
    else index.push([rel, -1, size]);
    lazyBytes += size;
    continue;
  }
  const data = fs.readFileSync(full);
  index.push([rel, offset, data.length]);
  chunks.push(data);
  offset += data.length;
}
const head = Buffer.from(JSON.stringify({ files: index, bytes: offset }));
const len = Buffer.alloc(4);
len.writeUInt32LE(head.length);
fs.writeFileSync(path.join(out, 'assets.pack'), Buffer.concat([Buffer.from('GRPK'), len, head, ...chunks]));
fs.copyFileSync(wasm, path.join(out, 'gunroom.wasm'));
for (const f of fs.readdirSync(path.join(root, 'web'))) {
  fs.copyFileSync(path.join(root, 'web', f), path.join(out, f));
}
console.log(`web folder ${out}: ${files.length} asset files, ${(offset / 1e6).toFixed(1)} MB packed, ${(lazyBytes / 1e6).toFixed(1)} MB fetched when read`);
