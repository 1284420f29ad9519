// Opens a page in Debian's headless Chromium over its DevTools protocol
// (node's `ws` from Debian's node-ws) and prints what the page writes to its
// console, until a line starts with "level 46:" (or two minutes pass).
//
//   node bench/web/console.js URL
"use strict";
const fs = require("fs"), path = require("path"), os = require("os");
const {spawn} = require("child_process");
const WebSocket = require("ws");
const url = process.argv[2];
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "cdp-"));
const child = spawn("chromium", ["--headless=new", "--no-sandbox", "--no-first-run", "--remote-debugging-port=0",
  "--remote-debugging-address=127.0.0.1", `--user-data-dir=${profile}`, "about:blank"], {stdio: ["ignore", "ignore", "ignore"]});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
(async () => {
  const portFile = path.join(profile, "DevToolsActivePort");
  while (!(fs.existsSync(portFile) && fs.readFileSync(portFile, "utf8").trim().split("\n").length === 2)) await sleep(100);
  const [port, wsPath] = fs.readFileSync(portFile, "utf8").trim().split("\n");
  const ws = new WebSocket(`ws://127.0.0.1:${port}${wsPath}`, {perMessageDeflate: false});
  await new Promise((r) => ws.on("open", r));
  let id = 1; const pending = new Map(); let done = false;
  ws.on("message", (d) => {
    const m = JSON.parse(d);
    if (m.id && pending.has(m.id)) { pending.get(m.id)(m.result); pending.delete(m.id); }
    if (m.method === "Runtime.consoleAPICalled") {
      const t = m.params.args.map((a) => a.value ?? a.description).join(" ");
      console.log(t);
      if (t.startsWith("level 46:")) done = true;
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((r) => { const i = id++; pending.set(i, r); ws.send(JSON.stringify({id: i, method, params, sessionId})); });
  const {targetId} = await send("Target.createTarget", {url: "about:blank"});
  const {sessionId} = await send("Target.attachToTarget", {targetId, flatten: true});
  await send("Runtime.enable", {}, sessionId);
  await send("Page.navigate", {url}, sessionId);
  const end = Date.now() + 120000;
  while (!done && Date.now() < end) await sleep(200);
  child.kill();
  await sleep(500);
  fs.rmSync(profile, {recursive: true, force: true});
  process.exit(done ? 0 : 1);
})();
