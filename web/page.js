// The page's side of tilepop, run before the game: the saved data lives in IndexedDB and is stored
// again after every change, and the address can set the payment stand-in's answers. (Sound starts on
// the first touch, click or key, as browsers require: SDL's audio driver sees to that.)
(function () {
  var dataDir = '/data';

  // One store into IndexedDB at a time; a change during a store asks for one more.
  var storage = { busy: false, again: false, stores: 0, error: null };
  Module.tilepopStorage = storage;
  function store() {
    if (storage.busy) {
      storage.again = true;
      return;
    }
    storage.busy = true;
    // A microtask runs once the game's write has returned, so the store sees the finished file.
    Promise.resolve().then(function () {
      FS.syncfs(false, function (err) {
        storage.busy = false;
        storage.stores++;
        storage.error = err ? String(err) : null;
        if (err) console.error('tilepop: cannot store the saved data in the browser: ' + err);
        if (storage.again) {
          storage.again = false;
          store();
        }
      });
    });
  }
  function inData(path) {
    return typeof path === 'string' && (path === dataDir || path.indexOf(dataDir + '/') === 0);
  }
  // Every write of a saved file ends in a rename over the old one (or removes a file): that is the
  // moment the new contents count, so it is the moment they are stored.
  function storeAfter(name) {
    var original = FS[name];
    FS[name] = function (path) {
      var result = original.apply(FS, arguments);
      if (inData(path)) store();
      return result;
    };
  }

  // ?pay=success|fail|cancel|ask, ?pay-delay=S, ?exit=yes|no|ask, ?music=on|off set the payment
  // stand-in as its environment variables do on the desktop; it checks the values itself.
  var settings = { pay: 'TILEPOP_PAY', 'pay-delay': 'TILEPOP_PAY_DELAY', exit: 'TILEPOP_EXIT', music: 'TILEPOP_MUSIC' };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var params = new URLSearchParams(window.location.search);
    Object.keys(settings).forEach(function (key) {
      if (params.has(key)) ENV[settings[key]] = params.get(key);
    });
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    storeAfter('rename');
    storeAfter('unlink');
    addRunDependency('tilepop-saved-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('tilepop: cannot read the saved data from the browser: ' + err);
      removeRunDependency('tilepop-saved-data');
    });
    // Asks the browser to keep the data when space runs short (it may say no).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  });

  // The work of each frame in milliseconds, the last 600 frames, and when the first frame was drawn
  // (milliseconds since the page started to load), for the page's test.
  Module.tilepopFrames = {
    times: [],
    firstAt: null,
    note: function (ms) {
      if (this.firstAt === null) this.firstAt = performance.now();
      this.times.push(ms);
      if (this.times.length > 600) this.times.shift();
    },
  };
})();
