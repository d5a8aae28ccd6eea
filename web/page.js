// The page's side of tilepop, run before the game: the address can set the payment stand-in's
// answers; the game starts once this tab holds the play lock (one-tab.js) and the saved data is in
// /data (storage.js); the page's lifecycle (hidden, shown, gone, handed to another tab) reaches the
// game, and everything it has is kept at each of those moments. Sound starts on the first touch,
// click or key, as browsers require.
(function () {
  // The audio context is made while the game downloads, not when it starts: SDL takes the one it
  // finds, and making one costs the first frame a tenth of a second in some browsers.
  var AudioContextClass = window.AudioContext || window.webkitAudioContext;
  if (AudioContextClass) {
    try {
      var context = new AudioContextClass();
      Module.SDL2 = { audioContext: context };
      var resume = function () {
        if (context.state === 'suspended') context.resume().catch(function () {});
        ['keydown', 'mousedown', 'touchstart'].forEach(function (type) {
          document.removeEventListener(type, resume, true);
        });
      };
      ['keydown', 'mousedown', 'touchstart'].forEach(function (type) {
        document.addEventListener(type, resume, true);
      });
    } catch (e) {
      // SDL tries again when the game starts.
    }
  }

  // ?pay=success|fail|cancel|ask, ?pay-delay=S, ?exit=yes|no|ask, ?music=on|off set the payment
  // stand-in as its environment variables do on the desktop; it checks the values itself.
  var settings = { pay: 'TILEPOP_PAY', 'pay-delay': 'TILEPOP_PAY_DELAY', exit: 'TILEPOP_EXIT', music: 'TILEPOP_MUSIC' };
  var game = 0; // the page main() hands over; 0 before it runs and between two runs of the game

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var params = new URLSearchParams(window.location.search);
    Object.keys(settings).forEach(function (key) {
      if (params.has(key)) ENV[settings[key]] = params.get(key);
    });
    musicPlaceholders();
    addRunDependency('tilepop-saved-data');
    tilepopOneTab.acquire(function () {
      tilepopStorage.load(function () {
        removeRunDependency('tilepop-saved-data');
      });
    });
    // Asks the browser to keep the data when space runs short (it may say no).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  });

  // The music arrives after the first frame. Until then each track is an empty file, so that the game
  // finds it where it looks; the page's sound holds a track asked for meanwhile and plays it on arrival.
  var musicPending = new Set(tilepopMusic ? Object.keys(tilepopMusic.tracks) : []);
  var musicArrived = false;
  Module.tilepopMusicPending = musicPending;
  function musicPlaceholders() {
    musicPending.forEach(function (path) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(0));
    });
  }
  Module.tilepopLoadMusic = function (done) {
    if (!tilepopMusic) return done();
    fetch(tilepopMusic.file)
      .then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      })
      .then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        Object.keys(tilepopMusic.tracks).forEach(function (path) {
          var range = tilepopMusic.tracks[path];
          FS.writeFile(path, bytes.subarray(range[0], range[1]));
          musicPending.delete(path);
        });
        musicArrived = true;
        if (game) Module._tilepop_music_arrived(game);
      })
      .catch(function (e) {
        console.warn('tilepop: the music could not be loaded (' + (e.message || e) + ')');
      })
      .then(done);
  };

  Module.tilepopStarted = function (page) {
    game = page;
    if (musicArrived) Module._tilepop_music_arrived(game);
    if (document.hidden) Module._tilepop_hide(game);
  };
  // The exit question was answered yes: the game has stored what it has and starts again at the title.
  Module.tilepopRestarted = function () {
    tilepopStorage.keepNow();
  };

  function hide() {
    if (!game) return;
    Module._tilepop_hide(game);
    tilepopStorage.keepNow();
  }
  document.addEventListener('visibilitychange', function () {
    if (!game) return;
    if (document.hidden) hide();
    else Module._tilepop_show(game);
  });
  // A reload or a closed tab: the game stores what it has, and the quick copy keeps it at once.
  window.addEventListener('pagehide', hide);
  window.addEventListener('pageshow', function (event) {
    if (event.persisted && game && !document.hidden) Module._tilepop_show(game);
  });

  tilepopOneTab.setHandOver(function (letGo) {
    if (game) {
      Module._tilepop_stop(game);
      tilepopStorage.keepNow();
    }
    tilepopStorage.close();
    var sound = Module.SDL2 && Module.SDL2.audioContext;
    if (sound && sound.suspend) sound.suspend().catch(function () {});
    tilepopStorage.whenStored(letGo);
  }, function () {
    tilepopStorage.close();
    if (game) Module._tilepop_stop(game);
  });

  // The work of each frame in milliseconds (the last 600 frames), the frames drawn, and when the first
  // frame was drawn (milliseconds since the page started to load), for the page's test.
  Module.tilepopFrames = {
    times: [],
    run: 0,
    drawn: 0,
    firstAt: null,
    note: function (ms, drew) {
      if (this.firstAt === null && drew) {
        this.firstAt = performance.now();
        if (Module.tilepopFirstFrame) Module.tilepopFirstFrame();
      }
      this.run++;
      if (drew) this.drawn++;
      this.times.push(ms);
      if (this.times.length > 600) this.times.shift();
    },
  };
})();
