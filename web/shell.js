// The page around the game: the loader's progress while the wasm and the asset pack arrive, the
// names of this build's files, the full-screen button, and the service worker that keeps the page
// for offline starts (registered once the first frame is drawn, so that it takes no bandwidth from it).
// tilepopFiles (name -> this build's name) and tilepopSizes come from index.html.
var Module = (function () {
  var canvas = document.getElementById('canvas');
  var loader = document.getElementById('loader');
  var fill = document.getElementById('bar-fill');
  var statusLine = document.getElementById('status');
  var loaded = { wasm: 0, data: 0 };
  var failed = false;

  canvas.addEventListener('contextmenu', function (e) {
    e.preventDefault();
  });

  function locate(name) {
    return tilepopFiles[name] || name;
  }

  function showProgress() {
    var total = tilepopSizes.wasm + tilepopSizes.data;
    var share = Math.min(1, (Math.min(loaded.wasm, tilepopSizes.wasm) + Math.min(loaded.data, tilepopSizes.data)) / total);
    fill.style.width = (100 * share).toFixed(1) + '%';
    loader.setAttribute('aria-valuenow', String(Math.round(100 * share)));
  }

  function fail(text) {
    failed = true;
    loader.classList.remove('done');
    fill.parentNode.hidden = true;
    statusLine.textContent = text;
  }

  // The wasm, counted as it arrives and compiled while it streams in.
  function instantiateWasm(imports, receive) {
    var url = locate('tilepop.wasm');
    fetch(url, { credentials: 'same-origin' })
      .then(function (response) {
        if (!response.ok) throw new Error(url + ': ' + response.status);
        var body = response.body.pipeThrough(
          new TransformStream({
            transform: function (chunk, out) {
              loaded.wasm += chunk.byteLength;
              showProgress();
              out.enqueue(chunk);
            },
          }),
        );
        return WebAssembly.instantiateStreaming(new Response(body, { headers: { 'Content-Type': 'application/wasm' } }), imports);
      })
      .then(function (result) {
        receive(result.instance, result.module);
      })
      .catch(function (e) {
        fail('The game could not be loaded (' + (e.message || e) + '). Check the connection and reload the page.');
      });
    return {};
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' }).catch(function (e) {
      console.warn('tilepop: the page cannot be kept for offline play (' + (e.message || e) + ')');
    });
  }

  // The full-screen button, where the browser allows it: in a band beside or above the game's
  // 640 x 1136 picture when there is room, else in the picture's bottom left corner, which no screen
  // of the game uses.
  var fullscreen = document.getElementById('fullscreen');
  var BUTTON = 48;
  function placeFullscreen() {
    var box = canvas.getBoundingClientRect();
    var scale = Math.min(box.width / 640, box.height / 1136);
    var bandX = (box.width - 640 * scale) / 2;
    var bandY = (box.height - 1136 * scale) / 2;
    var style = fullscreen.style;
    style.top = style.right = style.bottom = style.left = '';
    if (bandY >= BUTTON || bandX >= BUTTON) {
      style.top = box.top + 4 + 'px';
      style.right = window.innerWidth - box.right + 4 + 'px';
    } else {
      style.left = box.left + bandX + 6 + 'px';
      style.bottom = window.innerHeight - box.bottom + bandY + 6 + 'px';
    }
  }
  window.addEventListener('resize', placeFullscreen);
  if (document.fullscreenEnabled) {
    fullscreen.addEventListener('click', function () {
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
      else
        document.documentElement
          .requestFullscreen({ navigationUI: 'hide' })
          .then(function () {
            // Phones keep the game upright where they can; desktops refuse, which is fine.
            if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
          })
          .catch(function () {});
      canvas.focus();
    });
  }

  return {
    canvas: canvas,
    locateFile: locate,
    instantiateWasm: instantiateWasm,
    // The asset pack's download reports "(loaded/total)" in the bytes on the wire (compressed or not).
    setStatus: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) {
        loaded.data = (tilepopSizes.data * Number(m[1])) / Number(m[2]);
        showProgress();
      }
    },
    onRuntimeInitialized: function () {
      loaded.wasm = tilepopSizes.wasm;
      loaded.data = tilepopSizes.data;
      showProgress();
    },
    tilepopFirstFrame: function () {
      if (failed) return;
      loader.classList.add('done');
      fullscreen.hidden = !document.fullscreenEnabled;
      placeFullscreen();
      canvas.focus();
      // The music comes next; the service worker then keeps the page with files the browser has.
      Module.tilepopLoadMusic(registerWorker);
    },
    onAbort: function () {
      fail('The game stopped with an error. Reload the page to play again.');
    },
  };
})();
if (typeof WebAssembly !== 'object') document.getElementById('status').textContent = 'This browser cannot run the game (no WebAssembly).';
