// Writes the finished page into OUT_DIR: every file of the build under a name that carries a hash of
// its contents (tilepop.3f2a9c01de.wasm), so that a browser or the service worker may keep it for good;
// index.html and service-worker.js, the two names a visitor's browser asks for anew, list them. The
// page's version is a hash of all of it: a new build is a new service worker, which replaces the old.
// Beside every file a server should compress lie NAME.br and NAME.gz, made once here at the highest
// settings, for a server to send as they are (Content-Encoding br or gzip).
//
//   node stamp.mjs BUILD_DIR ICON_DIR WEB_SRC_DIR OUT_DIR
// BUILD_DIR holds tilepop.js, tilepop.wasm and tilepop.data (emcc's output) and the music set apart
// (music.data, music.json; see music-pack.mjs), ICON_DIR the app icons,
// WEB_SRC_DIR the templates (index.html, service-worker.js, shell.js, shell.css).
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const NAME = 'Tile Pop';
const COLOUR = '#241338';
const ICONS = [
  { file: 'icon-192.png', sizes: '192x192', purpose: 'any' },
  { file: 'icon-512.png', sizes: '512x512', purpose: 'any' },
  { file: 'icon-maskable-512.png', sizes: '512x512', purpose: 'maskable' },
];

const hash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 10);

// Writes through a temporary name, so that a server never sends half a file.
function write(dir, name, bytes) {
  writeFileSync(path.join(dir, `${name}.tmp`), bytes);
  renameSync(path.join(dir, `${name}.tmp`), path.join(dir, name));
}

const COMPRESSED = new Set(['.html', '.js', '.css', '.wasm', '.data', '.webmanifest']);

// Writes the file and, for the kinds a server compresses, its brotli and gzip forms beside it.
function writeServed(dir, name, bytes) {
  write(dir, name, bytes);
  if (!COMPRESSED.has(path.extname(name))) return [name];
  // The pack is mostly PNG and MP3 already: brotli's last two levels take it 1 % further in ten times
  // the time.
  const quality = path.extname(name) === '.data' ? 9 : 11;
  write(dir, `${name}.br`, brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: quality, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
  write(dir, `${name}.gz`, gzipSync(bytes, { level: 9 }));
  return [name, `${name}.br`, `${name}.gz`];
}

// The file's name with its hash before the extension.
function stamped(name, bytes) {
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${hash(bytes)}${ext}`;
}

// Fills {{key}} in a template; a key the template names but the page lacks is a build error.
function fill(template, values, what) {
  return template.replace(/\{\{([a-z0-9.-]+)\}\}/gi, (_, key) => {
    if (!(key in values)) throw new Error(`${what}: no value for {{${key}}}`);
    return values[key];
  });
}

export function stampPage(buildDir, iconDir, srcDir, outDir) {
  const files = new Map(); // name as the templates know it -> { name, bytes }
  const add = (known, bytes) => files.set(known, { name: stamped(known, bytes), bytes });
  for (const known of ['tilepop.js', 'tilepop.wasm', 'tilepop.data']) add(known, readFileSync(path.join(buildDir, known)));
  // The music the page loads after its first frame, when the build has set it apart.
  const musicIndex = path.join(buildDir, 'music.json');
  const music = existsSync(musicIndex) ? JSON.parse(readFileSync(musicIndex, 'utf8')) : null;
  if (music) add('music.data', readFileSync(path.join(buildDir, 'music.data')));
  for (const known of readdirSync(iconDir).filter((f) => f.endsWith('.png')).sort())
    add(known, readFileSync(path.join(iconDir, known)));
  for (const known of ['shell.js', 'shell.css']) add(known, readFileSync(path.join(srcDir, known)));

  const manifest = {
    id: './',
    name: NAME,
    short_name: NAME,
    description: 'Pop groups of same-coloured blocks.',
    start_url: './',
    scope: './',
    display: 'standalone',
    orientation: 'portrait',
    background_color: COLOUR,
    theme_color: COLOUR,
    icons: ICONS.map((icon) => ({ src: files.get(icon.file).name, sizes: icon.sizes, type: 'image/png', purpose: icon.purpose })),
  };
  add('manifest.webmanifest', Buffer.from(`${JSON.stringify(manifest, null, 2)}\n`));

  const values = { colour: COLOUR, name: NAME };
  for (const [known, file] of files) values[known] = file.name;
  values.sizes = JSON.stringify({ wasm: files.get('tilepop.wasm').bytes.length, data: files.get('tilepop.data').bytes.length });
  values.music = JSON.stringify(music && { file: files.get('music.data').name, tracks: music });
  values.names = JSON.stringify(Object.fromEntries([...files].map(([known, file]) => [known, file.name])));
  const index = Buffer.from(fill(readFileSync(path.join(srcDir, 'index.html'), 'utf8'), values, 'index.html'));

  const version = hash(Buffer.concat([index, ...[...files.values()].map((f) => Buffer.from(f.name))]));
  const cached = ['./', ...[...files.values()].map((f) => f.name)];
  const worker = fill(readFileSync(path.join(srcDir, 'service-worker.js'), 'utf8'),
    { version, files: JSON.stringify(cached, null, 2) }, 'service-worker.js');

  // The folder holds this build only: files of an earlier one go (the service worker keeps its own).
  mkdirSync(outDir, { recursive: true });
  const keep = new Set();
  const served = (name, bytes) => writeServed(outDir, name, bytes).forEach((n) => keep.add(n));
  for (const file of files.values()) served(file.name, file.bytes);
  served('service-worker.js', Buffer.from(worker));
  served('index.html', index);
  for (const old of readdirSync(outDir)) if (!keep.has(old)) rmSync(path.join(outDir, old), { recursive: true, force: true });
  return { version, files: Object.fromEntries([...files].map(([known, file]) => [known, file.name])) };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [buildDir, iconDir, srcDir, outDir] = process.argv.slice(2);
  if (!outDir) {
    console.error('usage: node stamp.mjs BUILD_DIR ICON_DIR WEB_SRC_DIR OUT_DIR');
    process.exit(2);
  }
  stampPage(buildDir, iconDir, srcDir, outDir);
}
