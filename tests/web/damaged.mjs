// The damaged-data table of the browser test: each case damages what the page keeps in the browser
// (an IndexedDB entry, the quick copy in localStorage), then starts the page. The start must refuse
// the damage in exactly one line, play on with what is whole, and store again (the damage is gone
// from IndexedDB afterwards).

// Runs in a page of the game's origin that is not the game (nothing holds the data meanwhile).
async function damage(page, how) {
  return page.evaluate(async (how) => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('/data', 21);
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const done = (tx) => new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    const tx = db.transaction('FILE_DATA', 'readwrite');
    const files = tx.objectStore('FILE_DATA');
    const profile = await new Promise((resolve) => {
      const get = files.get('/data/UserDefault.plist');
      get.onsuccess = () => resolve(get.result);
    });
    if (how.kind === 'date') files.put({ ...profile, timestamp: 'yesterday, give or take' }, '/data/UserDefault.plist');
    if (how.kind === 'entry') files.put(how.value === 'big' ? { timestamp: new Date(), mode: 33206, contents: new Uint8Array(5 << 20) } : how.value, how.key);
    if (how.kind === 'generation') files.put({ generation: 'many' }, 'tilepop:generation');
    await done(tx);
    db.close();
    // The quick copy is as new as IndexedDB here; a case of its own replaces it.
    if (how.kind === 'copy') localStorage.setItem('tilepop:data', how.value);
    return Boolean(profile);
  }, how);
}

async function keys(page) {
  return page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('/data', 21);
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const all = await new Promise((resolve) => {
      const get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').getAllKeys();
      get.onsuccess = () => resolve(get.result);
    });
    db.close();
    return all.map((k) => (typeof k === 'string' ? k : JSON.stringify(k)));
  });
}

export const CASES = [
  { what: 'a profile entry whose date is not a date', how: { kind: 'date' }, line: /UserDefault\.plist" had a damaged date; its contents are kept/ },
  { what: 'an entry whose contents are not bytes', how: { kind: 'entry', key: '/data/extra.plist', value: { timestamp: new Date(0), mode: 33206, contents: 'not bytes' } }, line: /refused the saved entry "\/data\/extra\.plist" \(its contents are not bytes\)/, gone: '/data/extra.plist' },
  { what: 'an entry that is not a saved file', how: { kind: 'entry', key: '/data/odd.plist', value: 42 }, line: /refused the saved entry "\/data\/odd\.plist" \(not a saved file\)/, gone: '/data/odd.plist' },
  { what: 'an entry outside the data folder', how: { kind: 'entry', key: '/etc/passwd', value: { timestamp: new Date(0), mode: 33206, contents: new Uint8Array([1, 2]) } }, line: /refused the saved entry "\/etc\/passwd" \(not a file of the game's data folder\)/, gone: '/etc/passwd' },
  { what: 'an entry whose name climbs out of the folder', how: { kind: 'entry', key: '/data/../data/x', value: { timestamp: new Date(0), mode: 33206, contents: new Uint8Array([1]) } }, line: /refused the saved entry "\/data\/\.\.\/data\/x"/, gone: '/data/../data/x' },
  { what: 'an entry larger than the game writes', how: { kind: 'entry', key: '/data/huge.bin', value: 'big' }, line: /refused the saved entry "\/data\/huge\.bin" \(5242880 bytes/, gone: '/data/huge.bin' },
  { what: 'a generation that is not a count', how: { kind: 'generation' }, line: /refused the saved data's generation/ },
  { what: 'a quick copy that is not JSON', how: { kind: 'copy', value: '{"generation": 9, "files": ' }, line: /refused the quick copy of the saved data/ },
  { what: 'a quick copy naming a file outside the folder', how: { kind: 'copy', value: JSON.stringify({ generation: 1e6, files: { '/tmp/x': 'AA==' } }) }, line: /refused the quick copy of the saved data \("\/tmp\/x" is not a file of the game\)/ },
];

// Runs every case on page (which plays the game at url); start(page) loads the game and returns its
// first state; output() returns the page's console lines since the last call.
export async function damagedData(page, url, { start, output, check }) {
  for (const c of CASES) {
    await page.goto(`${url}/no-game-here`, { waitUntil: 'load' });
    const hadProfile = await damage(page, c.how);
    output();
    const state = await start(page);
    await page.waitForFunction(() => Module.tilepopStorage.stores > 0 && !Module.tilepopStorage.busy, { timeout: 10000 });
    const lines = output().filter((l) => l.startsWith('tilepop:'));
    const stored = await page.evaluate(() => Module.tilepopStorage.error);
    const left = c.gone ? await keys(page) : [];
    check(
      hadProfile && lines.length === 1 && c.line.test(lines[0]) && stored === null && !left.includes(c.gone),
      `damaged data, ${c.what}: refused in one line, stored again` +
        (lines.length === 1 && c.line.test(lines[0]) ? '' : ` (${lines.length} lines: ${lines.join(' | ')})`) +
        (stored === null ? '' : ` (the store failed: ${stored})`) +
        (hadProfile ? '' : ' (no profile to damage)') +
        (c.gone && left.includes(c.gone) ? ` (${c.gone} is still kept)` : ''),
    );
    state.linesSeen = lines;
  }
}
