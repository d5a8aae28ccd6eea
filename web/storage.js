// The page's saved data: the files the game writes under /data, kept by the browser in two copies.
// IndexedDB keeps them for good; a synchronous copy in localStorage, taken after every change and at
// every moment the page may go (hidden, pagehide), survives a reload or a closed tab that comes before
// IndexedDB has finished. Both copies carry a generation number, and a start takes the newer one, then
// tells IndexedDB. An entry that is not what the page wrote is refused with one line and removed.
var tilepopStorage = (function () {
  var DIR = '/data';
  // The database emscripten's IDBFS kept the data in, in its layout, so that earlier saves are found.
  var DB_NAME = '/data';
  var DB_VERSION = 21;
  var STORE = 'FILE_DATA';
  var GENERATION_KEY = 'tilepop:generation';
  var COPY_KEY = 'tilepop:data';
  var FILE_MODE = 33206; // a regular file, rw-rw-rw-, as IDBFS stored it
  var MAX_FILE = 4 << 20; // the game's files are a few kilobytes
  // A file of the data folder: names of letters, digits, '.', '_' and '-', a few folders deep.
  var PATH = /^\/data(\/(?!\.\.?(\/|$))[A-Za-z0-9._-]{1,100}){1,4}$/;

  var state = {
    busy: false, // a store into IndexedDB is running
    again: false, // a change came during it
    stores: 0, // stores finished
    error: null, // why the last store failed
    generation: 0, // of the newest copy taken
    refused: [], // what the start refused, one line each
    closed: false, // another tab plays now: nothing more is kept from this one
  };
  var db = null;
  var inDb = new Map(); // path -> the bytes IndexedDB holds
  var dropFromDb = new Set(); // keys IndexedDB holds that are not files of the game
  var copyWarned = false;

  function warn(text) {
    state.refused.push(text);
    console.warn('tilepop: ' + text);
  }

  function describe(key) {
    var text = typeof key === 'string' ? JSON.stringify(key) : '(a ' + typeof key + ' key)';
    return text.length > 80 ? text.slice(0, 77) + '...' : text;
  }

  function isGeneration(n) {
    return Number.isSafeInteger(n) && n >= 0;
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function fromBase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // The files under /data now, path -> bytes.
  function filesNow() {
    var files = new Map();
    var folders = [DIR];
    while (folders.length) {
      var folder = folders.pop();
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name;
        var mode = FS.stat(path).mode;
        if (FS.isDir(mode)) folders.push(path);
        else if (FS.isFile(mode)) files.set(path, FS.readFile(path));
      });
    }
    return files;
  }

  function writeFiles(files) {
    files.forEach(function (bytes, path) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
    });
  }

  // --- the quick copy in localStorage -------------------------------------------------------------

  function readCopy() {
    var text;
    try {
      text = localStorage.getItem(COPY_KEY);
    } catch (e) {
      return null; // no localStorage here (a sandboxed frame): IndexedDB alone keeps the data
    }
    if (text === null) return null;
    try {
      var copy = JSON.parse(text);
      if (!copy || typeof copy !== 'object' || !isGeneration(copy.generation) || !copy.files ||
          typeof copy.files !== 'object')
        throw new Error('not a copy of the game\'s files');
      var files = new Map();
      Object.keys(copy.files).forEach(function (path) {
        if (!PATH.test(path)) throw new Error(describe(path) + ' is not a file of the game');
        if (typeof copy.files[path] !== 'string') throw new Error('the contents of ' + describe(path) + ' are not text');
        files.set(path, fromBase64(copy.files[path]));
      });
      return { generation: copy.generation, files: files };
    } catch (e) {
      warn('refused the quick copy of the saved data (' + (e.message || e) + ')');
      try {
        localStorage.removeItem(COPY_KEY);
      } catch (ignored) {
        // it goes at the next copy
      }
      return null;
    }
  }

  // Takes the synchronous copy of what /data holds now, under the next generation.
  function copyNow() {
    if (state.closed) return;
    state.generation++;
    var files = {};
    filesNow().forEach(function (bytes, path) {
      files[path] = toBase64(bytes);
    });
    try {
      localStorage.setItem(COPY_KEY, JSON.stringify({ generation: state.generation, files: files }));
    } catch (e) {
      // Full or switched off: IndexedDB still keeps the data, only a very fast close can lose a change.
      if (!copyWarned) console.warn('tilepop: cannot keep a quick copy of the saved data (' + e + ')');
      copyWarned = true;
    }
  }

  // --- IndexedDB ----------------------------------------------------------------------------------

  function openDb(done) {
    var request;
    try {
      request = indexedDB.open(DB_NAME, DB_VERSION);
    } catch (e) {
      return done(e);
    }
    request.onupgradeneeded = function () {
      var upgraded = request.result;
      var files = upgraded.objectStoreNames.contains(STORE)
        ? request.transaction.objectStore(STORE)
        : upgraded.createObjectStore(STORE);
      // IDBFS looks its entries up by this index: an earlier build still opens the database.
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      db = request.result;
      // Another build asking for a newer layout: this page lets go of the database.
      db.onversionchange = function () {
        db.close();
        db = null;
      };
      done(null);
    };
    request.onerror = function (e) {
      e.preventDefault();
      done(request.error);
    };
    request.onblocked = function () {
      done(new Error('the database is held by an older page'));
    };
  }

  // Reads every entry; returns { generation, files } of what passes, refusing the rest.
  function readDb(done) {
    var files = new Map();
    var generation = 0;
    var cursor;
    try {
      cursor = db.transaction(STORE, 'readonly').objectStore(STORE).openCursor();
    } catch (e) {
      return done(e);
    }
    cursor.onerror = function (e) {
      e.preventDefault();
      done(cursor.error);
    };
    cursor.onsuccess = function () {
      var at = cursor.result;
      if (!at) return done(null, { generation: generation, files: files });
      var key = at.key;
      var entry = at.value;
      if (key === GENERATION_KEY) {
        if (entry && isGeneration(entry.generation)) generation = entry.generation;
        else {
          warn('refused the saved data\'s generation (not a count); counting from 0');
        }
      } else if (typeof key !== 'string' || !PATH.test(key)) {
        warn('refused the saved entry ' + describe(key) + ' (not a file of the game\'s data folder)');
        dropFromDb.add(key);
      } else if (!entry || typeof entry !== 'object') {
        warn('refused the saved entry ' + describe(key) + ' (not a saved file)');
        dropFromDb.add(key);
      } else if (typeof entry.mode === 'number' && FS.isDir(entry.mode) && entry.contents === undefined) {
        // A folder IDBFS kept; its files come with their own entries.
      } else {
        var bytes = entry.contents instanceof ArrayBuffer ? new Uint8Array(entry.contents) : entry.contents;
        if (!(bytes instanceof Uint8Array)) {
          warn('refused the saved entry ' + describe(key) + ' (its contents are not bytes)');
          dropFromDb.add(key);
        } else if (bytes.length > MAX_FILE) {
          warn('refused the saved entry ' + describe(key) + ' (' + bytes.length + ' bytes, more than the game writes)');
          dropFromDb.add(key);
        } else {
          files.set(key, bytes);
          inDb.set(key, bytes);
          if (!(entry.timestamp instanceof Date) || !isFinite(entry.timestamp.getTime())) {
            // The game's readers check the contents; only the entry's date is lost, so it is written anew.
            warn('the saved entry ' + describe(key) + ' had a damaged date; its contents are kept');
            inDb.delete(key);
          }
        }
      }
      at.continue();
    };
  }

  function finishStore(err) {
    state.busy = false;
    state.error = err ? String(err.message || err) : null;
    if (err) console.warn('tilepop: cannot store the saved data in the browser (' + state.error + ')');
    else state.stores++;
    if (state.again) {
      state.again = false;
      store();
    }
  }

  // Writes what changed since the last store in one IndexedDB transaction; one store at a time.
  function store() {
    if (state.closed || !db) return;
    if (state.busy) {
      state.again = true;
      return;
    }
    state.busy = true;
    var files = filesNow();
    var generation = state.generation;
    var transaction;
    try {
      transaction = db.transaction(STORE, 'readwrite');
      var entries = transaction.objectStore(STORE);
      files.forEach(function (bytes, path) {
        if (!sameBytes(inDb.get(path), bytes))
          entries.put({ timestamp: new Date(), mode: FILE_MODE, contents: bytes }, path);
      });
      inDb.forEach(function (bytes, path) {
        if (!files.has(path)) entries.delete(path);
      });
      dropFromDb.forEach(function (key) {
        entries.delete(key);
      });
      entries.put({ generation: generation }, GENERATION_KEY);
    } catch (e) {
      return finishStore(e);
    }
    transaction.oncomplete = function () {
      inDb = files;
      dropFromDb.clear();
      finishStore(null);
    };
    transaction.onabort = function () {
      finishStore(transaction.error || new Error('the store was aborted'));
    };
  }

  // After a change of the saved files: the quick copy and the store, once the game's write has
  // returned (a microtask runs before the frame's task ends, so a close cannot come between).
  var pending = false;
  function changed() {
    if (pending || state.closed) return;
    pending = true;
    Promise.resolve().then(function () {
      pending = false;
      copyNow();
      store();
    });
  }

  // Calls changed() after every change of a file in /data: a write closed, a rename, a removal.
  function watch() {
    function inData(path) {
      return typeof path === 'string' && path.indexOf(DIR + '/') === 0;
    }
    function after(name, test) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(FS, arguments);
        if (test.apply(null, arguments)) changed();
        return result;
      };
    }
    after('rename', function (from, to) {
      return inData(from) || inData(to);
    });
    after('unlink', inData);
    after('close', function (stream) {
      return stream && (stream.flags & 3) !== 0 && inData(stream.path);
    });
  }

  // Loads the newer copy into /data, then calls done(); the game starts after it.
  function load(done) {
    FS.mkdir(DIR);
    var copy = readCopy();
    function finish(fromDb) {
      var chosen = copy && (!fromDb || copy.generation > fromDb.generation) ? copy : fromDb;
      if (chosen) {
        writeFiles(chosen.files);
        state.generation = chosen.generation;
      }
      watch();
      // What was refused or repaired, and a quick copy newer than IndexedDB, are kept anew at once.
      if (state.refused.length || (copy && chosen === copy)) {
        copyNow();
        store();
      }
      done();
    }
    if (typeof indexedDB === 'undefined') return finish(null);
    openDb(function (err) {
      if (err) {
        console.warn('tilepop: cannot open the saved data in the browser (' + (err.message || err) + ')');
        return finish(null);
      }
      readDb(function (err, fromDb) {
        if (err) console.warn('tilepop: cannot read the saved data in the browser (' + (err.message || err) + ')');
        finish(err ? null : fromDb);
      });
    });
  }

  // Keeps everything now, as the page may be gone in a moment: the quick copy, then IndexedDB.
  function keepNow() {
    copyNow();
    store();
  }

  // Stops keeping anything (another tab plays on from the copy just taken).
  function close() {
    state.closed = true;
  }

  // Calls done() once no store is running or waiting.
  function whenStored(done) {
    (function poll() {
      if (!state.busy && !state.again && !pending) done();
      else setTimeout(poll, 20);
    })();
  }

  state.load = load;
  state.keepNow = keepNow;
  state.close = close;
  state.whenStored = whenStored;
  return state;
})();
Module.tilepopStorage = tilepopStorage;
