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
// - The browser's back gesture is turned into Escape.
// - Sound starts with the first touch.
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
  var flushing = false;
  var again = false;
  Module.pairhuntFlushes = 0;
  Module.pairhuntFlushing = function () {
    return flushing || again;
  };
  Module.pairhuntFlush = function () {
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
      }
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdirTree(STORE_DIR);
    FS.mount(IDBFS, {}, STORE_DIR);
    addRunDependency("pairhunt-store");
    FS.syncfs(true, function (error) {
      if (error) console.error("pairhunt: cannot read the progress from IndexedDB:", error);
      removeRunDependency("pairhunt-store");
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
    if (document.visibilityState === "hidden" && Module.calledRun) Module.pairhuntFlush();
  });
  addEventListener("pagehide", function () {
    if (Module.calledRun) Module.pairhuntFlush();
  });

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
  function resumeSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended") context.resume();
  }
  ["touchend", "pointerup", "mouseup", "keydown", "click"].forEach(function (type) {
    addEventListener(type, resumeSound, true);
  });

  Module.pairhuntStopped = function () {
    Module.pairhuntFlush();
    if (Module.onGameStopped) Module.onGameStopped();
  };
})();
