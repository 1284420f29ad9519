// The page in a real browser: serves the web build's folder on 127.0.0.1,
// starts Debian's headless Chromium and drives it over its DevTools protocol
// (node's `ws` from Debian's node-ws), as a phone player would:
//
//   1. a level handed in (?level=, as --level natively) played to its end by
//      touches on the real clock, its first-visit tutorial followed (the pair
//      tiles are found through the page's test functions), sound starting
//      with the first touch and stopping while another tab hides the page;
//      then level 1 of the catalogue won from the main menu, the page
//      reloaded, and the level's stars and the next level found open;
//   2. the page reloaded without a network: the service worker serves it;
//      a second tab on the same address, which waits and says why (English
//      and Russian), then takes over with the first tab's progress while the
//      first writes nothing more; Quit, which leaves a plain closed page and
//      lets another tab play; a previous build served with a year's cache
//      lifetime replaced by this one, which runs on the load after next;
//   3. the first screen of a seed (the main menu), held at a frame, against
//      the native headless screenshot of the same seed and frame (on another
//      origin, so another store);
//   4. a touch on the pair tile of a catalogue level handed in, against the
//      native run given the same level and touch (--level, --tap) at the
//      same frame;
//   5. a landscape page against a native landscape window;
//   6. the busiest level on the real clock, to measure the frame cost.
//
// Every wait is for a condition (a frame count, an object on the screen),
// with room for a slow machine; nothing assumes the page's speed.
//
//   node web/browser-test.js SITE_DIR NATIVE_PROGRAM OUT_DIR ASSETS_DIR
//
// The screenshots land in OUT_DIR (web-*.png beside native-*.png); the
// measurements are printed. Exits non-zero when a check fails.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const {spawn, execFileSync} = require("child_process");
const WebSocket = require("ws");

const [siteDir, nativeProgram, outDir, assetsDir] = process.argv.slice(2);
if (!assetsDir) {
  console.error("usage: node web/browser-test.js SITE_DIR NATIVE_PROGRAM OUT_DIR ASSETS_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

const WIDTH = 540;
const HEIGHT = 960;
const SEED = 7;
const START_FRAME = 480;  // the first screen: 8 s in, the main menu up
const LEVEL_FRAME = 480;  // a level page: 8 s in, the board dealt and the first tutorial step shown
const AFTER_TAP = 30;     // frames between the touch and its screenshot
const TAP_LEVEL = "1.json";  // the level of the touch, from the catalogue
// Every wait is for a condition, with room for a slow machine: on two cores
// the wasm compiles and SwiftShader draws many times slower than here.
const LOAD_MS = 180000;  // a page to load, compile and start
const WAIT_MS = 120000;  // anything else the page is waited on for
const PLAY_MS = 300000;  // the test level played to its end on the real clock
// Three pairs to find on a small board, and a star for each.
const TEST_LEVEL = {key: "1", columns: 3, rows: 3, field: [1, 1, 1, 1, 1, 1, 1, 1, 1], type: 0, turn: 3,
  stars: [30, 60, 90], tileSize: 3, pairScore: 30, tileScore: 10, hintTime: 5, delayTime: 0.05};
const results = [];
let failures = 0;

function check(name, ok, detail) {
  results.push({name, ok});
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  if (!ok) failures++;
}

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// ---- a static server for the site (and the level files, for ?level=) ----

const TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png"};

// `site.dir` is the folder served (a test may swap it, as a deployment
// does); with `site.longCache` every file goes out with a cache lifetime of
// a year, as some servers send them; `site.asked` lists the paths asked for.
function serve(site = {dir: siteDir}) {
  site.asked = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    site.asked.push(url.pathname);
    let file;
    if (url.pathname === "/test-level.json") {
      res.writeHead(200, {"Content-Type": "application/json"});
      res.end(JSON.stringify(TEST_LEVEL));
      return;
    }
    if (url.pathname.startsWith("/levels/")) file = path.join(assetsDir, "Levels", path.basename(url.pathname));
    else file = path.join(site.dir, url.pathname === "/" ? "index.html" : path.normalize(url.pathname));
    if (!file.startsWith(site.dir) && !file.startsWith(assetsDir)) file = "";
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      const headers = {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream"};
      if (site.longCache) headers["Cache-Control"] = "public, max-age=31536000";
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ---- Chromium and its DevTools protocol ----

async function launchChromium(profile) {
  const child = spawn("chromium", ["--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
    "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1", `--user-data-dir=${profile}`,
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=document-user-activation-required",
    `--window-size=${WIDTH},${HEIGHT}`, "about:blank"], {stdio: ["ignore", "ignore", "pipe"]});
  let stderr = "";
  child.stderr.on("data", (d) => (stderr += d));
  const portFile = path.join(profile, "DevToolsActivePort");
  // The file holds the port and the browser's path once it is written whole.
  const written = () => fs.existsSync(portFile) && fs.readFileSync(portFile, "utf8").trim().split("\n").length === 2;
  const end = Date.now() + WAIT_MS;
  while (!written() && Date.now() < end) await sleep(100);
  if (!written()) throw new Error("chromium did not start:\n" + stderr.slice(-2000));
  const [port, wsPath] = fs.readFileSync(portFile, "utf8").trim().split("\n");
  return {child, url: `ws://127.0.0.1:${port}${wsPath}`};
}

class Cdp {
  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.on("message", (data) => {
      const msg = JSON.parse(data);
      if (msg.id && this.pending.has(msg.id)) {
        const {resolve, reject} = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(msg.error.message));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    });
  }
  static connect(url) {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(url, {perMessageDeflate: false});
      ws.on("open", () => resolve(new Cdp(ws)));
      ws.on("error", reject);
    });
  }
  // Every command answers within WAIT_MS, or the test stops naming it.
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.ws.send(JSON.stringify({id, method, params, sessionId}));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method} got no answer from the browser`));
      }, WAIT_MS);
      this.pending.set(id, {
        resolve: (v) => (clearTimeout(timer), resolve(v)),
        reject: (e) => (clearTimeout(timer), reject(e)),
      });
    });
  }
}

const allConsole = [];

class Page {
  constructor(cdp, sessionId) {
    this.cdp = cdp;
    this.session = sessionId;
    this.console = [];
    cdp.listeners.push((msg) => {
      if (msg.sessionId === sessionId && msg.method === "Runtime.consoleAPICalled")
        allConsole.push(msg.params.args.map((a) => a.value ?? a.description).join(" "));
    });
    cdp.listeners.push((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === "Runtime.consoleAPICalled")
        this.console.push(msg.params.args.map((a) => a.value ?? a.description).join(" "));
      if (msg.method === "Inspector.targetCrashed") this.console.push("the page crashed");
      if (msg.method === "Page.frameNavigated")
        this.console.push("navigated to " + msg.params.frame.url + (msg.params.frame.parentId ? " (a frame)" : ""));
      if (msg.method === "Page.frameRequestedNavigation" || msg.method === "Page.frameStartedNavigating")
        this.console.push(msg.method + " " + JSON.stringify(msg.params).slice(0, 300));
      if (msg.method === "Runtime.executionContextCreated")
        this.console.push("context " + msg.params.context.id + " " + msg.params.context.origin + " " +
          JSON.stringify(msg.params.context.auxData));
      if (msg.method === "Runtime.executionContextDestroyed")
        this.console.push("context gone " + msg.params.executionContextId);
      if (msg.method === "Runtime.exceptionThrown")
        this.console.push("exception: " + msg.params.exceptionDetails.text + " " +
          (msg.params.exceptionDetails.exception?.description || ""));
    });
  }
  static async open(cdp) {
    const {targetId} = await cdp.send("Target.createTarget", {url: "about:blank"});
    const {sessionId} = await cdp.send("Target.attachToTarget", {targetId, flatten: true});
    const page = new Page(cdp, sessionId);
    page.targetId = targetId;
    await page.send("Page.bringToFront");  // a tab in the background gets no input and few frames
    await page.send("Inspector.enable");
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Network.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
      {width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: true});
    await page.send("Emulation.setTouchEmulationEnabled", {enabled: true, maxTouchPoints: 1});
    return page;
  }
  send(method, params) {
    return this.cdp.send(method, params, this.session);
  }
  close() {
    return this.cdp.send("Target.closeTarget", {targetId: this.targetId});
  }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) {
      throw new Error(`${expression}: ${r.exceptionDetails.exception?.description}\n  page said:\n    ` +
        this.console.slice(-12).join("\n    "));
    }
    return r.result.value;
  }
  async waitFor(expression, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let v;
      try {
        v = await this.eval(expression);
      } catch (e) {
        v = undefined;
      }
      if (v) return v;
      if (Date.now() > end) {
        throw new Error(`timed out waiting for ${what || expression}\n  page said:\n    ` +
          this.console.slice(-15).join("\n    "));
      }
      await sleep(20);
    }
  }
  // Loads `url` (or reloads) and waits for the program of the new page to
  // run; a mark on the old page tells the two apart.
  async go(url) {
    this.console = [];
    await this.eval("window.pairhuntOldPage = true");
    await this.send(url ? "Page.navigate" : "Page.reload", url ? {url} : {});
    await this.waitFor("!window.pairhuntOldPage && typeof Module === 'object' && Module.calledRun === true && " +
      "Module._PairHuntTest_Frames() > 0", LOAD_MS, "the program to start");
  }
  reload() {
    return this.go(null);
  }
  frames() {
    return this.eval("Module._PairHuntTest_Frames()");
  }
  async holdAt(frame) {
    await this.eval(`Module._PairHuntTest_HoldAt(${frame})`);
    if (frame > 0) await this.waitFor(`Module._PairHuntTest_Frames() >= ${frame}`, WAIT_MS, `frame ${frame}`);
  }
  // Waits until the page has drawn `count` more frames, however long they take.
  async waitFrames(count, what) {
    const from = await this.frames();
    await this.waitFor(`Module._PairHuntTest_Frames() >= ${from + count}`, WAIT_MS, what || `${count} frames`);
  }
  // Leaves the origin's page and forgets what it kept (store, service worker,
  // cache): the next page of it starts as a first visit, as a native run in
  // a fresh data folder does.
  async forget(origin) {
    await this.send("Page.navigate", {url: "about:blank"});
    await this.waitFor("location.href === 'about:blank'", WAIT_MS, "a blank page");
    await this.send("Storage.clearDataForOrigin", {origin, storageTypes: "all"});
  }
  where(query) {
    return this.eval(`JSON.parse(Module.ccall('PairHuntTest_Where', 'string', ['string'], [${JSON.stringify(query)}]))`);
  }
  store(key) {
    return this.eval(`Module.ccall('PairHuntTest_Store', 'string', ['string'], [${JSON.stringify(key)}])`);
  }
  touch(type, x, y) {
    const touchPoints = type === "touchEnd" ? [] : [{x, y, id: 1}];
    return this.send("Input.dispatchTouchEvent", {type, touchPoints});
  }
  async screenshot(file) {
    // Two animation frames, so that what the last engine frame drew is on screen.
    await this.eval("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))");
    const {data} = await this.send("Page.captureScreenshot", {format: "png"});
    fs.writeFileSync(file, Buffer.from(data, "base64"));
  }
}

// ---- PNG reading and comparing ----

function readPng(file) {
  const buf = fs.readFileSync(file);
  let pos = 8;
  let width, height, depth, colour, interlace;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString("ascii", pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colour = body[9];
      interlace = body[12];
    } else if (type === "IDAT") idat.push(body);
    pos += 12 + len;
  }
  const channels = {2: 3, 6: 4}[colour];
  if (depth !== 8 || !channels || interlace) throw new Error(`${file}: only 8-bit RGB(A) PNGs are read here`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 3; k++) out[(y * width + x) * 3 + k] = line[x * channels + k];
    prev = line;
  }
  return {width, height, pixels: out};
}

// Mean difference per channel (0..255), and the share of pixels that differ
// by more than a third of the range in some channel: the renderers smooth
// edges differently, but a missing or misplaced thing shows in the second.
function compare(fileA, fileB) {
  const a = readPng(fileA), b = readPng(fileB);
  if (a.width !== b.width || a.height !== b.height)
    return {sizeMismatch: `${a.width}x${a.height} against ${b.width}x${b.height}`};
  let sum = 0, far = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; i++) {
    let worst = 0;
    for (let k = 0; k < 3; k++) {
      const d = Math.abs(a.pixels[i * 3 + k] - b.pixels[i * 3 + k]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > 85) far++;
  }
  return {mean: sum / (n * 3), far: far / n};
}

function compareShots(name, web, native) {
  const r = compare(web, native);
  if (r.sizeMismatch) return check(name, false, r.sizeMismatch);
  check(name, r.mean < 6 && r.far < 0.02,
    `mean difference ${r.mean.toFixed(2)}/255, ${(100 * r.far).toFixed(2)}% of pixels far apart ` +
    `(${path.basename(web)} against ${path.basename(native)})`);
}

function native(name, extra, size = `${WIDTH}x${HEIGHT}`) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "pairhunt-native-"));
  const file = path.join(outDir, `native-${name}.png`);
  const args = ["--headless", "--seed", String(SEED), "--lang", "en", "--window", size,
    "--data-dir", dataDir, "--screenshot", file, ...extra];
  console.log(`     native: ${path.basename(nativeProgram)} ${args.join(" ")}`);
  execFileSync(nativeProgram, args, {stdio: ["ignore", "ignore", "inherit"],
    env: {...process.env, SDL_AUDIODRIVER: "dummy", PAIRHUNT_ANALYTICS: "off"}});
  fs.rmSync(dataDir, {recursive: true, force: true});
  return file;
}

// ---- the run ----

const WHERE = (query) => `JSON.parse(Module.ccall('PairHuntTest_Where', 'string', ['string'], ` +
  `[${JSON.stringify(query)}]))`;

// The same, of what lies within the page (a panel may wait below it).
const SHOWN = (query) => `${WHERE(query)}.filter(([x, y]) => x >= 0 && y >= 0 && x <= innerWidth && ` +
  "y <= innerHeight)";

// A tap as a finger makes it: down, held while the page draws two frames, up,
// and two frames more; the game sees the press and the release in frames of
// their own however slowly the page runs.
async function tapAt(page, x, y) {
  await page.touch("touchStart", x, y);
  await page.waitFrames(2, "the frames after a touch");
  await page.touch("touchEnd", x, y);
  await page.waitFrames(2, "the frames after a touch");
}

// Plays the level on the page to its end as a player who knows the pair:
// once the board stands still (the same pair in the same places over ten
// frames: dealt, nothing flying), taps the pair's two tiles; when a tutorial
// box shows after that, taps the box (the one that says the pair was found
// waits for a tap, the game's clock standing still meanwhile). Answers the
// outcome and the times the pair was tapped.
async function playToTheEnd(page) {
  const finished = `(() => ${WHERE("name:WinWindow")}.length ? 'won' : ` +
    `${WHERE("name:DefeatWindow")}.length ? 'lost' : '')()`;
  let taps = 0;
  let outcome = "";
  let seen = "";          // the pair as last looked at
  let last = "";          // what was tapped last: "pair" or "box"
  const end = Date.now() + PLAY_MS;
  while (!(outcome = await page.eval(finished)) && Date.now() < end) {
    // A tier earned in the level is announced before the result; a tap
    // sends the banner away. Between announcements it waits below the screen.
    const banner = (await page.where("name:NewAchievement")).filter(([x, y]) => y > 0 && y < HEIGHT);
    if (banner.length) {
      await page.waitFrames(30, "the banner to settle");
      await tapAt(page, banner[0][0], banner[0][1]);
      await page.waitFrames(30, "the banner to go");
      continue;
    }
    const pair = await page.where("TilePair");
    const key = JSON.stringify(pair);
    if (pair.length !== 2 || key !== seen) {
      seen = key;
      await page.waitFrames(10, "the board to stand still");
      continue;
    }
    const box = await page.where("name:Tutorial");
    if (box.length && last === "pair") {
      await tapAt(page, box[0][0], box[0][1]);
      last = "box";
    } else {
      for (const [x, y] of pair) await tapAt(page, x, y);
      last = "pair";
      taps++;
    }
    seen = "";
    await page.waitFrames(10, "the board after a tap");
  }
  return {outcome, turns: taps};
}

// Waits until the object of `query` stands still on the screen (the same
// place over ten frames: nothing sliding or growing in) and answers where.
async function whenStill(page, query, what) {
  const end = Date.now() + WAIT_MS;
  let seen = "";
  for (;;) {
    const at = await page.eval(SHOWN(query));
    const key = JSON.stringify(at);
    if (at.length === 1 && key === seen) return at[0];
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (${query}: ${key})`);
    seen = key;
    await page.waitFrames(10, what);
  }
}

// Taps what `query` finds once it stands still, until `next` holds (a tap
// in a frame that took no input, a curtain still lifting, is tried again).
async function tapThrough(page, query, next, what) {
  for (let attempt = 0; attempt < 3; attempt++) {
    const [x, y] = await whenStill(page, query, what);
    await tapAt(page, x, y);
    try {
      await page.waitFor(next, WAIT_MS / 4, what);
      return;
    } catch (e) {
      if (attempt === 2) {
        // What the page showed instead, for the one who reads the failure.
        await page.screenshot(path.join(outDir, "web-stuck.png"));
        throw new Error(`${e.message}\n  tapped ${query} at ${x},${y}; see web-stuck.png`);
      }
    }
  }
}

// From the main menu to level `number` of the catalogue: Play, the level's
// button on the map, Start in its panel.
async function startCatalogueLevel(page, number) {
  await tapThrough(page, "name:Play", `${SHOWN("text:" + number)}.length === 1`, "the main menu's Play");
  await tapThrough(page, "text:" + number, `${SHOWN("name:Start")}.length === 1`, `level ${number} on the map`);
  await tapThrough(page, "name:Start", `${SHOWN("name:Start")}.length === 0`, "Start in the level's panel");
  await page.waitFor(`${WHERE("TilePair")}.length === 2`, WAIT_MS, `the board of level ${number}`);
}

async function main() {
  const server = await serve();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pairhunt-chromium-"));
  const browser = await launchChromium(profile);
  const cdp = await Cdp.connect(browser.url);
  try {
    // One tab for the touches: in headless Chromium one in the background
    // gets none. Other tabs come and go beside it for what they show.
    let page = await Page.open(cdp);
    const other = `http://localhost:${server.address().port}`;
    const fixed = `${other}/?seed=${SEED}&lang=en&fixed-step&window=${WIDTH}x${HEIGHT}`;

    // 1. A level played to its end by touches, on the real clock with sound:
    // a short turn level handed in as a level file (?level=, as --level
    // natively), the pair tiles found through the page. A first visit: the
    // tutorial of the pair shows and is followed. Sound may start only with
    // the first touch.
    let played = page;
    await played.go(`${origin}/?lang=en&level=/test-level.json`);
    await played.waitFor(`${WHERE("TilePair")}.length === 2`, WAIT_MS, "the test level's board");
    const audioState = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'";
    const soundBefore = await played.eval(audioState);
    const {outcome, turns} = await playToTheEnd(played);
    check("a level is played to its end by touches", outcome === "won",
      `the pair tapped ${turns} times, ${outcome || "no end"}`);
    const soundAfter = await played.eval(audioState);
    check("sound starts with the first touch", soundBefore !== "running" && soundAfter === "running",
      `audio ${soundBefore} before the first touch, ${soundAfter} after`);
    await played.waitFrames(90, "the result window");
    await played.screenshot(path.join(outDir, "web-finished.png"));

    // Another tab in front hides the page: its sound stops, and comes back
    // when the page is in front again.
    const cover = await Page.open(cdp);
    await played.waitFor("document.visibilityState === 'hidden'", WAIT_MS, "the page behind another tab");
    const soundHidden = await played.eval(audioState);
    await cover.close();
    await played.send("Page.bringToFront");
    await played.waitFor("document.visibilityState === 'visible'", WAIT_MS, "the page in front again");
    let soundBack = await played.eval(audioState);
    if (soundBack !== "running") {
      await played.waitFor(`(${audioState}) === 'running'`, WAIT_MS, "the sound again").catch(() => {});
      soundBack = await played.eval(audioState);
    }
    check("sound stops while the page is hidden and comes back with it",
      soundHidden === "suspended" && soundBack === "running",
      `audio ${soundHidden} while hidden, ${soundBack} in front again`);

    // A condition for waitFor: the store counts `n` sessions.
    const sessionIs = (n) =>
      `Module.ccall('PairHuntTest_Store', 'string', ['string'], ['session_count']) === ${JSON.stringify(String(n))}`;

    // A level of the catalogue won from the main menu (the fixed step keeps
    // its clock to the frames however slow the page is), then a reload: the
    // level's stars and the next level open are read back from IndexedDB.
    await played.go(`${origin}/?lang=en&fixed-step`);
    await startCatalogueLevel(played, 1);
    const won = await playToTheEnd(played);
    check("a level of the catalogue is won from the main menu", won.outcome === "won",
      `the pair tapped ${won.turns} times, ${won.outcome || "no end"}`);
    await played.waitFor("Module.pairhuntFlushes > 0 && !Module.pairhuntFlushing()", WAIT_MS, "the flush");
    const keys = ["session_count", "progress", "music_volume"];
    const before = {};
    for (const k of keys) before[k] = await played.store(k);
    await played.reload();
    // The store is read a few frames after the first picture is shown: wait
    // for the new session to be counted (or time out and report what is seen).
    await played.waitFor(sessionIs(Number(before.session_count) + 1), WAIT_MS, "the new session").catch(() => {});
    const after = {};
    for (const k of keys) after[k] = await played.store(k);
    await tapThrough(played, "name:Play", `${SHOWN("text:2")}.length === 1`, "the main menu's Play");
    const [levelX, levelY] = await whenStill(played, "text:1", "level 1 on the map");
    let stars = 0;
    for (const name of ["Star1", "Star2", "Star3"])
      for (const [x, y] of await played.where("name:" + name))
        if (Math.abs(x - levelX) < 60 && Math.abs(y - levelY) < 80) stars++;
    await played.screenshot(path.join(outDir, "web-map-after-reload.png"));
    // The game counts its sessions in the store: one more after the reload,
    // and everything else as it was.
    check("a won level is kept over a reload", Number(after.session_count) === Number(before.session_count) + 1 &&
      Number(before.session_count) >= 1 && before.progress.length > 0 && after.progress === before.progress &&
      after.music_volume === before.music_volume && stars >= 1,
    `sessions ${before.session_count} then ${after.session_count}, progress ${before.progress.length} then ` +
      `${after.progress.length} characters; on the map level 1 shows ${stars} stars and level 2 is open`);

    // 2. Offline: the service worker of the first load serves the reload.
    await played.waitFor("navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null)",
      WAIT_MS, "the service worker");
    await played.send("Network.emulateNetworkConditions",
      {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    let offline = true;
    try {
      await played.reload();
    } catch (e) {
      offline = false;
      console.log(e.message);
    }
    check("the page starts without a network once loaded", offline);
    await played.send("Network.emulateNetworkConditions",
      {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});

    // Two tabs of one address share one store. The second waits and says so
    // in the page's language; asked to play there, the first saves, stops
    // and lets go, and the second starts from what the first kept. The
    // first writes nothing after, even when it is shown and left.
    const second = await Page.open(cdp);
    const waiting = "Module.pairhuntBusy === true && getComputedStyle(document.getElementById('busy')).display !== 'none'";
    const busyText = "document.getElementById('busy').innerText";
    await second.send("Page.navigate", {url: `${origin}/?lang=ru`});
    await second.waitFor(waiting, LOAD_MS, "the second tab's notice (in Russian)");
    const russian = await second.eval(busyText);
    await second.send("Page.navigate", {url: `${origin}/`});
    await second.waitFor(waiting, LOAD_MS, "the second tab's notice");
    const english = await second.eval(busyText);
    const secondRan = await second.eval("Module.calledRun === true");
    check("a second tab of the address does not play against the same store, and says why",
      !secondRan && /already open in another tab/.test(english) && /Play here/.test(english) &&
      /в другой вкладке/.test(russian) && /Играть здесь/.test(russian),
    `${JSON.stringify(english)} / ${JSON.stringify(russian)}`);
    await second.screenshot(path.join(outDir, "web-second-tab.png"));
    const first = {session: await played.store("session_count"), progress: await played.store("progress")};
    await second.eval("document.getElementById('busy-button').click()");
    await second.waitFor("Module.calledRun === true && Module._PairHuntTest_Frames() > 0", LOAD_MS,
      "the game in the second tab");
    await second.waitFor(sessionIs(Number(first.session) + 1), WAIT_MS, "the second tab's session").catch(() => {});
    const taken = {session: await second.store("session_count"), progress: await second.store("progress")};
    const movedText = await played.eval("document.getElementById('status').innerText");
    const firstGone = await played.eval("getComputedStyle(document.getElementById('canvas')).display === 'none'");
    await second.waitFor("Module.pairhuntFlushes > 0 && !Module.pairhuntFlushing()", WAIT_MS, "the second's flush");
    check("the second tab takes over with the first one's progress",
      taken.progress === first.progress && first.progress.length > 0 &&
      Number(taken.session) === Number(first.session) + 1 && firstGone && /another tab/.test(movedText),
    `sessions ${first.session} then ${taken.session}, progress ${first.progress.length} then ` +
      `${taken.progress.length} characters; the first tab says ${JSON.stringify(movedText)}`);
    await played.send("Page.bringToFront");
    await played.waitFor("document.visibilityState === 'visible'", WAIT_MS, "the first tab in front");
    await played.eval("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))");
    await played.close();
    await second.send("Page.bringToFront");
    await second.reload();
    await second.waitFor(sessionIs(Number(taken.session) + 1), WAIT_MS, "the session after").catch(() => {});
    const later = {session: await second.store("session_count"), progress: await second.store("progress")};
    check("the tab that handed over writes nothing after",
      Number(later.session) === Number(taken.session) + 1 && later.progress === taken.progress,
      `sessions ${taken.session} then ${later.session} after the first tab was shown and closed`);
    page = played = second;

    // Quit in the exit question: the page is left plain and readable, the
    // sound ends, and the store is let go (another tab plays at once).
    await whenStill(page, "name:Play", "the main menu");
    await page.eval("Module._PairHuntWeb_Back()");
    // The release ends the game: no frames follow it to wait for.
    const [quitX, quitY] = await whenStill(page, "name:Quit", "Quit in the exit question");
    await page.touch("touchStart", quitX, quitY);
    await page.waitFrames(2, "the frames after a touch");
    await page.touch("touchEnd", quitX, quitY);
    await page.waitFor("getComputedStyle(document.getElementById('canvas')).display === 'none'", WAIT_MS,
      "the closed page");
    const closedShot = path.join(outDir, "web-closed.png");
    await page.screenshot(closedShot);
    const closedText = await page.eval("document.getElementById('status').innerText");
    const closedSound = await page.eval(audioState);
    const shot = readPng(closedShot);
    let bright = 0;
    for (let i = 0; i < shot.width * shot.height; i++)
      if (shot.pixels[i * 3] + shot.pixels[i * 3 + 1] + shot.pixels[i * 3 + 2] > 3 * 128) bright++;
    check("after Quit the page says plainly that the game is closed",
      /Pair Hunt is closed/.test(closedText) && closedSound !== "running" && bright / (shot.width * shot.height) < 0.02,
      `${JSON.stringify(closedText)}, audio ${closedSound}, ` +
        `${(100 * bright / (shot.width * shot.height)).toFixed(2)}% of the page light (the text alone)`);
    const next = await Page.open(cdp);
    let nextRan = true;
    try {
      await next.go(`${origin}/?lang=en`);
    } catch (e) {
      nextRan = false;
      console.log(e.message);
    }
    check("a game quit lets another tab of the address play at once", nextRan);
    await page.close();
    page = played = next;

    // An update reaches a returning player whatever the server's cache
    // headers: a previous build (another title, another cache name) served
    // with a year's cache lifetime and loaded twice; then this build is
    // deployed in its place. The next load still runs the previous build
    // from its cache while the new worker installs; the one after runs this
    // build, every file of it fetched anew.
    const update = await updateCheck(page);
    check("a new build reaches a returning player despite long cache lifetimes", update.ok, update.detail);

    // 3. The first screen (the loading screen gone, the main menu up), on
    // another origin: another store, a first visit as natively.
    await page.go(`${fixed}&hold=${START_FRAME}`);
    const firstFrame = await page.waitFor("Module.pairhuntFirstFrame", WAIT_MS, "the first frame");
    await page.holdAt(START_FRAME);
    const startShot = path.join(outDir, "web-start.png");
    await page.screenshot(startShot);
    compareShots("first screen looks as natively", startShot, native("start", ["--frames", String(START_FRAME)]));

    // 4. A touch on a pair tile of a level handed in, pressed in the frame
    // after LEVEL_FRAME and let go in the next, as --tap does natively. A
    // first visit again: the tutorial shows the tile to tap.
    await page.forget(other);
    await page.go(`${fixed}&level=/levels/${TAP_LEVEL}&hold=${LEVEL_FRAME}`);
    await page.holdAt(LEVEL_FRAME);
    const pair = await page.where("TilePair");
    check("the board shows its pair", pair.length === 2, JSON.stringify(pair));
    const [x, y] = pair[0] || [0, 0];
    await page.touch("touchStart", x, y);
    await page.holdAt(LEVEL_FRAME + 1);
    await page.touch("touchEnd", x, y);
    await page.holdAt(LEVEL_FRAME + AFTER_TAP);
    const tapShot = path.join(outDir, "web-tap.png");
    await page.screenshot(tapShot);
    const px = `${x.toFixed(1)},${y.toFixed(1)}@${LEVEL_FRAME}`;
    compareShots("a touched tile looks as natively", tapShot,
      native("tap", ["--level", path.join(assetsDir, "Levels", TAP_LEVEL), "--tap", px,
        "--frames", String(LEVEL_FRAME + AFTER_TAP)]));

    // 5. A landscape browser: the same layout as a native window of that shape.
    await page.forget(other);
    await page.send("Emulation.setDeviceMetricsOverride", {width: HEIGHT, height: WIDTH, deviceScaleFactor: 1,
      mobile: false});
    await page.go(`${other}/?seed=${SEED}&lang=en&fixed-step&window=${HEIGHT}x${WIDTH}&hold=${START_FRAME}`);
    await page.holdAt(START_FRAME);
    const wideShot = path.join(outDir, "web-landscape.png");
    await page.screenshot(wideShot);
    compareShots("a landscape page looks as a native landscape window", wideShot,
      native("landscape", ["--frames", String(START_FRAME)], `${HEIGHT}x${WIDTH}`));
    await page.send("Emulation.setDeviceMetricsOverride", {width: WIDTH, height: HEIGHT, deviceScaleFactor: 1,
      mobile: true});

    // 6. Frame cost on the busiest level, on the real clock.
    const busy = await measureBusiest(page, other);
    // 7. The download, compressed as a server would send it.
    let gz = 0, raw = 0;
    for (const f of ["index.html", "pairhunt.js", "pairhunt.wasm", "pairhunt.data"]) {
      const body = fs.readFileSync(path.join(siteDir, f));
      raw += body.length;
      gz += zlib.gzipSync(body, {level: 9}).length;
    }
    const wasmGz = zlib.gzipSync(fs.readFileSync(path.join(siteDir, "pairhunt.wasm")), {level: 9}).length;
    console.log(`measure: download ${(gz / 1e6).toFixed(2)} MB gzipped (${(raw / 1e6).toFixed(2)} MB as is), ` +
      `of which the wasm ${(wasmGz / 1e6).toFixed(2)} MB`);
    console.log(`measure: first frame ${firstFrame.toFixed(0)} ms after the page was asked for (fixed step, ` +
      `served from 127.0.0.1)`);
    console.log(`measure: level ${busy.level} on the real clock: ${busy.frames} frames in ` +
      `${(busy.seconds).toFixed(1)} s, ${busy.mean.toFixed(2)} ms a frame on average, ${busy.max.toFixed(2)} ms at most`);
  } finally {
    fs.writeFileSync(path.join(outDir, "console.txt"), allConsole.join("\n") + "\n");
    browser.child.kill();
    server.close();
    await new Promise((r) => (browser.child.exitCode !== null ? r() : browser.child.once("exit", r)));
    // Chromium's helper processes may still be writing the profile as they go.
    try {
      fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
    } catch (e) {
      console.log(`browser: left the profile ${profile}: ${e.message}`);
    }
  }
  const passed = results.filter((r) => r.ok).length;
  console.log(`browser: ${passed} passed, ${results.length - passed} failed`);
  process.exit(failures ? 1 : 0);
}

// The site as a previous build: the same files with a mark in the page
// (the game sets the page's title itself, so the title cannot tell), its
// worker's cache under another name.
function previousBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pairhunt-previous-"));
  for (const f of fs.readdirSync(siteDir)) fs.copyFileSync(path.join(siteDir, f), path.join(dir, f));
  const index = path.join(dir, "index.html");
  const html = fs.readFileSync(index, "utf8");
  if (!html.includes("<title>Pair Hunt</title>")) throw new Error("index.html has no title to mark the build after");
  fs.writeFileSync(index, html.replace("<title>Pair Hunt</title>",
    "<title>Pair Hunt</title><meta name=\"pairhunt-build\" content=\"previous\">"));
  const worker = path.join(dir, "sw.js");
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/"pairhunt-([0-9a-f]+)"/, '"pairhunt-$1-previous"'));
  return dir;
}

async function updateCheck(page) {
  const site = {dir: previousBuild(), longCache: true};
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}/?lang=en`;
  const cacheName = /"(pairhunt-[0-9a-f]+)"/.exec(fs.readFileSync(path.join(siteDir, "sw.js"), "utf8"))[1];
  const caches = "caches.keys().then((k) => k.join(' '))";
  try {
    await page.go(address);
    await page.waitFor("navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null)",
      WAIT_MS, "the previous build's worker");
    await page.reload();
    const build = "(document.querySelector('meta[name=pairhunt-build]') || {content: 'new'}).content";
    const previousTitle = await page.eval(build);
    // Deployed: this build in its place, with the same headers.
    const previousDir = site.dir;
    site.dir = siteDir;
    site.asked = [];
    await page.reload();
    const titleNext = await page.eval(build);
    await page.waitFor(`${caches}.then((k) => k === ${JSON.stringify(cacheName)})`, WAIT_MS,
      "the new worker's cache alone").catch(() => {});
    const kept = await page.eval(caches);
    await page.reload();
    const title = await page.eval(build);
    const cachedTitle = await page.eval(`caches.open(${JSON.stringify(cacheName)})` +
      ".then((c) => c.match('index.html')).then((r) => r ? r.text() : '')" +
      ".then((t) => (/name=\"pairhunt-build\" content=\"(\\w+)\"/.exec(t) || [0, t ? 'new' : 'no'])[1])");
    const fetched = ["/index.html", "/pairhunt.js", "/pairhunt.wasm", "/pairhunt.data"]
      .filter((f) => site.asked.includes(f));
    fs.rmSync(previousDir, {recursive: true, force: true});
    return {
      ok: previousTitle === "previous" && title === "new" && cachedTitle === "new" &&
        kept === cacheName && fetched.length === 4,
      detail: `the ${previousTitle} build before, the ${titleNext} build on the next load, the ${title} build on ` +
        `the one after (its cache holds the ${cachedTitle} build's page); caches: ${kept}; fetched anew: ` +
        fetched.join(" "),
    };
  } finally {
    server.close();
  }
}

// The busiest level (the most tiles), free-running for 300 frames; the
// engine's own time per frame, without the browser's waiting.
async function measureBusiest(page, origin) {
  let best = null;
  for (const f of fs.readdirSync(path.join(assetsDir, "Levels"))) {
    if (!f.endsWith(".json")) continue;
    const level = JSON.parse(fs.readFileSync(path.join(assetsDir, "Levels", f), "utf8"));
    const tiles = level.field.filter((v) => v === 1).length * level.tileSize * level.tileSize;
    if (!best || tiles > best.tiles) best = {tiles, file: f, key: level.key};
  }
  await page.go(`${origin}/?seed=${SEED}&lang=en&no-offline&window=${WIDTH}x${HEIGHT}&level=/levels/${best.file}`);
  await page.waitFor(`${WHERE("TilePair")}.length === 2`, WAIT_MS, "the busiest level's board");
  await page.eval("Module.ccall('PairHuntTest_FrameCost', 'string', [], [])");
  const started = Date.now();
  await page.waitFrames(300, "300 frames of the busiest level");
  const seconds = (Date.now() - started) / 1000;
  const cost = JSON.parse(await page.eval("Module.ccall('PairHuntTest_FrameCost', 'string', [], [])"));
  check("the busiest level runs", cost.frames >= 300, `${cost.frames} frames in ${seconds.toFixed(1)} s`);
  return {level: best.key, seconds, ...cost};
}

main().catch((e) => {
  console.error("browser test: " + (e.stack || e));
  process.exit(1);
});
