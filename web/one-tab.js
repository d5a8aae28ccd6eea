// One tab plays: the page takes a Web Lock before the game starts. A second tab of the page shows
// "Tile Pop is open in another tab" with a button; the button asks the tab that plays to store what
// it has and let go (over a BroadcastChannel), then takes the lock and starts. A tab that let go
// shows the same notice, and its button takes the game back the same way (after a reload, since its
// own copy of the data is old by then). A tab that does not answer within 3 s loses the lock anyway,
// and stops keeping anything when it wakes.
var tilepopOneTab = (function () {
  var LOCK = 'tilepop-play';
  var TAKE_OVER = 'tilepop:take-over'; // in sessionStorage: this tab asked to play after its reload
  var WAIT_MS = 3000;
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('tilepop') : null;
  var state = { playing: false, waiting: false, handedOver: false };
  var release = null;
  var onHandOver = null; // what the playing tab does before it lets go; calls back when done
  var onLost = null; // what a tab does whose lock was taken without its answer

  function notice(shown, onPlayHere) {
    var box = document.getElementById('elsewhere');
    if (!box) return;
    box.hidden = !shown;
    var button = document.getElementById('play-here');
    button.disabled = false;
    button.onclick = function () {
      button.disabled = true;
      onPlayHere();
    };
    if (shown) button.focus();
  }

  function hold(start) {
    state.playing = true;
    state.waiting = false;
    notice(false);
    start();
    return new Promise(function (resolve) {
      release = resolve;
    });
  }

  function showHandedOver() {
    notice(true, function () {
      try {
        sessionStorage.setItem(TAKE_OVER, '1');
      } catch (e) {
        // the reloaded page shows the button again
      }
      location.reload();
    });
  }

  // The lock was stolen while this tab played: another tab plays on from the data it found.
  function lost() {
    if (!state.playing) return;
    state.playing = false;
    state.handedOver = true;
    if (onLost) onLost();
    showHandedOver();
  }

  // Asks the tab that plays to let go, then plays here.
  function takeOver(start) {
    state.waiting = true;
    if (channel) channel.postMessage('hand-over');
    var waiting = new AbortController();
    var timer = setTimeout(function () {
      waiting.abort();
      navigator.locks.request(LOCK, { steal: true }, function () {
        return hold(start);
      }).catch(lost);
    }, WAIT_MS);
    navigator.locks
      .request(LOCK, { signal: waiting.signal }, function () {
        clearTimeout(timer);
        return hold(start);
      })
      .catch(function () {
        // the wait given up for the steal above rejects; a lock stolen from this tab too
        lost();
      });
  }

  // Starts the game once this tab holds the lock (at once when it is free).
  function acquire(start) {
    if (!navigator.locks) return start(); // no Web Locks (an old browser): every tab plays
    var asked = false;
    try {
      asked = sessionStorage.getItem(TAKE_OVER) === '1';
      sessionStorage.removeItem(TAKE_OVER);
    } catch (e) {
      // no sessionStorage: the player presses the button once more
    }
    navigator.locks
      .request(LOCK, { ifAvailable: true }, function (lock) {
        if (lock) return hold(start);
        if (asked) takeOver(start);
        else
          notice(true, function () {
            takeOver(start);
          });
      })
      .catch(lost);
  }

  if (channel)
    channel.onmessage = function (event) {
      if (event.data !== 'hand-over' || !state.playing || state.handedOver) return;
      state.handedOver = true;
      state.playing = false;
      var letGo = function () {
        showHandedOver();
        if (release) release();
      };
      if (onHandOver) onHandOver(letGo);
      else letGo();
    };

  state.acquire = acquire;
  state.setHandOver = function (handOver, whenLost) {
    onHandOver = handOver;
    onLost = whenLost;
  };
  return state;
})();
Module.tilepopOneTab = tilepopOneTab;
