// Runs in the page before the program starts (emcc --pre-js), beside
// web/WebPlatform.cpp.
//
// - The page's address becomes the command line: ?seed=7&lang=ru&fixed-step
//   gives --seed 7 --lang ru --fixed-step; ?level=URL fetches a level file and
//   plays it (--level); ?hold=N stops the frames at frame N (for tests);
//   ?no-offline leaves the service worker out. The window takes the size of
//   the page.
// - The store's folder lives in IndexedDB: it is mounted and read back before
//   main() starts, and written out (Module.pairhuntFlush) after every store
//   transaction that wrote, and when the page is hidden or left. IndexedDB
//   belongs to the page's origin: the same address keeps the same progress.
// - One tab at a time plays against the store: the first holds a Web Lock
//   named after it for as long as its game runs. A second tab of the same
//   address waits, says so in the page's language and offers to play there
//   instead, which the first tab answers by saving, stopping its game and
//   letting go; the second then reads the store the first left.
// - The browser's back gesture is turned into Escape.
// - Sound starts with the first touch, stops while the page is hidden or
//   frozen and comes back with it; it ends with the game.
// - When the game ends (Quit, or the store handed to another tab), the
//   canvas goes and a plain page says what happened.
var Module = typeof Module !== "undefined" ? Module : {};

(function () {
  var STORE_DIR = "/libsdl/PairHunt/PairHunt";
  var params = new URLSearchParams(location.search);
  var args = [];
  var levelUrl = null;
  params.forEach(function (value, key) {
    if (key === "no-offline") return;  // the page's own (no service worker)
    if (key === "hold") {
      // Tests: the frames stop at this one (web/WebPlatform.cpp).
      Module.onRuntimeInitialized = function () {
        Module._PairHuntTest_HoldAt(Number(value));
      };
      return;
    }
    if (key === "level") {
      levelUrl = value;
      return;
    }
    args.push("--" + key);
    if (value !== "") args.push(value);
  });
  if (!params.has("window")) {
    args.push("--window", Math.max(16, Math.round(innerWidth)) + "x" + Math.max(16, Math.round(innerHeight)));
  }
  if (levelUrl) args.push("--level", "/tmp/level.json");
  Module.arguments = args;

  // Flushes to IndexedDB: one at a time, and one more when writes came in
  // while one was running. The counts are read by the browser test.
  // Once the store is handed over (or the game has ended and its last
  // flush is done) this tab writes nothing more: its copy is out of date.
  var flushing = false;
  var again = false;
  var sealed = false;
  var whenFlushed = [];
  Module.pairhuntFlushes = 0;
  Module.pairhuntFlushing = function () {
    return flushing || again;
  };
  Module.pairhuntFlush = function () {
    if (sealed) return;
    if (flushing) {
      again = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, function (error) {
      flushing = false;
      if (error) console.error("pairhunt: cannot save the progress to IndexedDB:", error);
      else Module.pairhuntFlushes++;
      if (again) {
        again = false;
        Module.pairhuntFlush();
        return;
      }
      var waiting = whenFlushed;
      whenFlushed = [];
      waiting.forEach(function (f) {
        f();
      });
    });
  };
  // Calls `then` once every write asked for so far is in IndexedDB.
  function flushThen(then) {
    if (sealed) return then();
    whenFlushed.push(then);
    Module.pairhuntFlush();  // one more after a running one, which may predate the last writes
  }

  // ---- texts of the page itself, in the page's language ----

  // ?lang= first, then the language the game last ran in on this address
  // (web/WebPlatform.cpp keeps it in localStorage), then the browser's.
  function pageLanguage() {
    var lang = params.get("lang");
    if (!lang) {
      try {
        lang = localStorage.getItem("pairhunt-language");
      } catch (e) {}
    }
    if (!lang) lang = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
    return /^ru\b/i.test(lang) ? "ru" : "en";
  }
  var TEXTS = {
    en: {
      busyTitle: "Pair Hunt is already open in another tab",
      busyText: "Two tabs playing at once would overwrite each other's progress, so this one waits. " +
        "Go back to the other tab, or play here: the other tab saves your progress and closes its game.",
      busyButton: "Play here",
      busyNoAnswer: "The other tab does not answer yet. Try again, or close that tab: the game then starts here.",
      moved: "Pair Hunt is now open in another tab, with your progress. Reload this page to play here again.",
      closed: "Pair Hunt is closed. Reload the page to play again."
    },
    ru: {
      busyTitle: "«Охота на пары» уже открыта в другой вкладке",
      busyText: "Две вкладки, играющие одновременно, затёрли бы прогресс друг друга, поэтому эта ждёт. " +
        "Вернитесь в другую вкладку или играйте здесь: та вкладка сохранит прогресс и закроет игру.",
      busyButton: "Играть здесь",
      busyNoAnswer: "Другая вкладка пока не отвечает. Попробуйте ещё раз или закройте ту вкладку: тогда игра начнётся здесь.",
      moved: "«Охота на пары» открыта в другой вкладке, прогресс перешёл туда. Перезагрузите страницу, " +
        "чтобы снова играть здесь.",
      closed: "«Охота на пары» закрыта. Перезагрузите страницу, чтобы сыграть снова."
    }
  };
  function text(key) {
    return TEXTS[pageLanguage()][key];
  }

  // The end of the game on this page: no picture left standing, no sound,
  // one plain line (shell.html's status box).
  var ended = false;
  function endPage(message) {
    ended = true;
    silence(true);
    var canvas = document.getElementById("canvas");
    if (canvas) canvas.style.display = "none";
    if (Module.onPageEnded) Module.onPageEnded(message);
  }

  // ---- one tab at a time ----

  var LOCK = "pairhunt-store";
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("pairhunt-store") : null;
  var started = false;      // this tab took the store and started the game
  var letGo = null;         // ends this tab's hold of the lock
  // Takes the lock, waiting for it when another tab holds it, and calls
  // `start` once this tab has it. Without Web Locks (an old browser) the
  // game starts at once, as it always did.
  function takeStore(start) {
    if (!navigator.locks) return start();
    function hold() {
      if (started) return null;
      started = true;
      Module.pairhuntBusy = false;
      if (Module.onStoreBusy) Module.onStoreBusy(null);
      start();
      return new Promise(function (resolve) {
        letGo = resolve;
      });
    }
    navigator.locks.request(LOCK, {ifAvailable: true}, function (lock) {
      if (lock) return hold();
      // Held: by another tab, or, for a moment, by the page this one
      // replaces (a reload), which is why the notice waits a little.
      var later = setTimeout(function () {
        if (started) return;
        Module.pairhuntBusy = true;
        notice("busyText", true);
      }, 1000);
      navigator.locks.request(LOCK, function () {
        clearTimeout(later);
        return hold();
      });
      return null;
    });
  }
  function notice(key, withButton) {
    if (Module.onStoreBusy) Module.onStoreBusy({lang: pageLanguage(), title: text("busyTitle"), text: text(key),
      button: withButton ? text("busyButton") : null, takeOver: takeOver});
  }
  // The player chose to play here: the tab that holds the store is asked to
  // save and let go; the waiting request above then starts this tab's game.
  function takeOver() {
    if (!channel) return;
    channel.postMessage({type: "take"});
    setTimeout(function () {
      if (!started) notice("busyNoAnswer", true);
    }, 5000);
  }
  // Lets the store go once the last writes are in IndexedDB; the page
  // writes nothing after.
  function releaseStore() {
    flushThen(function () {
      sealed = true;
      if (letGo) letGo();
      letGo = null;
    });
  }
  if (channel) {
    channel.onmessage = function (event) {
      // A tab still loading answers once it runs (the asker tries again).
      if (!event.data || event.data.type !== "take" || !Module.calledRun || ended) return;
      Module._PairHuntWeb_Stop();
      endPage(text("moved"));
      releaseStore();
    };
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdirTree(STORE_DIR);
    FS.mount(IDBFS, {}, STORE_DIR);
    addRunDependency("pairhunt-store");
    takeStore(function () {
      FS.syncfs(true, function (error) {
        if (error) console.error("pairhunt: cannot read the progress from IndexedDB:", error);
        removeRunDependency("pairhunt-store");
      });
    });
    if (levelUrl) {
      addRunDependency("pairhunt-level");
      fetch(levelUrl)
        .then(function (r) {
          if (!r.ok) throw new Error(r.status + " " + r.statusText);
          return r.text();
        })
        .then(function (text) {
          FS.writeFile("/tmp/level.json", text);
        })
        .catch(function (e) {
          console.error("pairhunt: cannot fetch the level " + levelUrl + ": " + e);
        })
        .then(function () {
          removeRunDependency("pairhunt-level");
        });
    }
  });

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") {
      silence(false);
      if (Module.calledRun) Module.pairhuntFlush();
    } else {
      sound();
    }
  });
  addEventListener("pagehide", function () {
    if (Module.calledRun) Module.pairhuntFlush();
  });
  // A frozen page (a phone's background tab) runs nothing: its sound stops
  // with it and comes back when it runs again.
  document.addEventListener("freeze", function () {
    silence(false);
  });
  document.addEventListener("resume", sound);

  // Back: an entry of our own on the history, made on the first touch (the
  // browser skips entries made without one); going back from it presses
  // Escape and puts it back.
  var armed = false;
  function arm() {
    if (armed) return;
    armed = true;
    history.pushState({pairhunt: true}, "");
  }
  addEventListener("pointerdown", arm, true);
  addEventListener("keydown", arm, true);
  addEventListener("popstate", function () {
    if (!armed || !Module.calledRun) return;
    Module._PairHuntWeb_Back();
    history.pushState({pairhunt: true}, "");
  });

  // Sound: browsers keep an audio context silent until the page is used.
  // SDL resumes it on touchstart, which does not count as using the page
  // (the end of a touch does), so on a phone it would stay silent; resume it
  // on every such event until it runs.
  // The page puts the sound to sleep while nobody sees it (`away`) and for
  // good once the game has ended; a touch wakes it only when neither holds.
  var away = false;
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function resumeSound() {
    var context = audioContext();
    if (context && context.state === "suspended" && !away && !ended) context.resume();
  }
  ["touchend", "pointerup", "mouseup", "keydown", "click"].forEach(function (type) {
    addEventListener(type, resumeSound, true);
  });
  // Hidden or frozen: what was playing stops, and plays again on return.
  var playOnReturn = false;
  // For good, the context is closed: SDL's own listeners would wake a
  // suspended one at the next touch of the page.
  function silence(forGood) {
    var context = audioContext();
    if (!context || context.state === "closed") return;
    if (forGood) {
      context.close();
      return;
    }
    if (!away) {
      away = true;
      playOnReturn = context.state === "running";
    }
    context.suspend();
  }
  function sound() {
    if (!away || document.visibilityState === "hidden") return;
    away = false;
    var context = audioContext();
    if (playOnReturn && context && !ended) context.resume();
    playOnReturn = false;
  }

  // The game asked to stop (Quit): its last writes go out, then the lock.
  Module.pairhuntStopped = function () {
    endPage(text("closed"));
    releaseStore();
  };
})();
