// Packs the music tracks the page loads after its first frame into one file, beside an index of
// where each track lies in it: OUT_DIR/music.data and OUT_DIR/music.json ({path: [start, end]},
// paths as the game sees them under /assets).
//
//   node music-pack.mjs ASSET_DIR OUT_DIR TRACK...      (TRACK relative to ASSET_DIR)
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [assetDir, outDir, ...tracks] = process.argv.slice(2);
if (!outDir || tracks.length === 0) {
  console.error('usage: node music-pack.mjs ASSET_DIR OUT_DIR TRACK...');
  process.exit(2);
}
const parts = [];
const index = {};
let at = 0;
for (const track of tracks) {
  const bytes = readFileSync(path.join(assetDir, track));
  index[`/assets/${track}`] = [at, at + bytes.length];
  parts.push(bytes);
  at += bytes.length;
}
for (const [name, bytes] of [['music.data', Buffer.concat(parts)], ['music.json', `${JSON.stringify(index)}\n`]]) {
  writeFileSync(path.join(outDir, `${name}.tmp`), bytes);
  renameSync(path.join(outDir, `${name}.tmp`), path.join(outDir, name));
}
