// The installable app played offline, in headless Chromium on a phone-like page:
//  1. the first visit shows the board, then the service worker keeps every file of the build;
//  2. with the browser offline (and the server refusing every connection) a reload brings up the
//     menu, and a level's board comes up and a pour lands; the saved preferences are still there;
//  3. a second build served afterwards: the next visit caches all of its files, drops the first
//     build's cache and reloads into the new build, so every cached file is the second build's.
//
//   node web/tests/offline_test.mjs BUILD_DIR [CHROMIUM]
//
// Exits 77 (skipped) when there is no web build in BUILD_DIR. The second build is the first with
// every file changed in a way its format ignores (a comment, a wasm custom section, trailing bytes),
// and its sw.js written by the build's own script (cmake on PATH).
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { appendFileSync, cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { boardOnPage, consoleLine, findChromium, launchChromium, startServer } from "./harness.mjs";
import { decodePng } from "./png.mjs";

const buildDir = resolve(process.argv[2] ?? "build/web/app");
if (!existsSync(join(buildDir, "vialora.js")) || !existsSync(join(buildDir, "sw.js"))) {
  console.log(`no web build with a service worker in ${buildDir}: skipped`);
  process.exit(77);
}
const webDir = fileURLToPath(new URL("..", import.meta.url));

const cachedFiles = (dir) => JSON.parse(/const FILES = (\[[^\]]*\])/.exec(readFileSync(join(dir, "sw.js"), "utf8"))[1]);
const buildId = (dir) => /const BUILD = "([0-9a-f]+)"/.exec(readFileSync(join(dir, "sw.js"), "utf8"))[1];
const sha = (bytes) => createHash("sha256").update(bytes).digest("hex");

// The second build: every file of the first, changed.
function secondBuild() {
  const dir = mkdtempSync(join(tmpdir(), "vialora-second-build-"));
  for (const f of cachedFiles(buildDir).map(decodeURIComponent)) cpSync(join(buildDir, f), join(dir, f));
  for (const f of cachedFiles(buildDir).map(decodeURIComponent)) {
    const path = join(dir, f);
    if (f.endsWith(".html")) writeFileSync(path, readFileSync(path, "utf8").replace("<head>", '<head>\n<meta name="build" content="second">'));
    else if (f.endsWith(".js")) appendFileSync(path, "\n// second build\n");
    else if (f.endsWith(".webmanifest")) appendFileSync(path, "\n");
    else if (f.endsWith(".wasm")) {
      // A custom section named "second": engines skip sections they do not know.
      const name = Buffer.from("second");
      appendFileSync(path, Buffer.concat([Buffer.from([0, name.length + 2, name.length]), name, Buffer.from([1])]));
    } else appendFileSync(path, Buffer.from([0]));  // after the end of the data, the image, the last Ogg page
  }
  execFileSync(process.env.CMAKE ?? "cmake", [`-DDIR=${dir}`, `-DTEMPLATE=${join(webDir, "service_worker.js.in")}`,
    "-P", join(webDir, "make_service_worker.cmake")], { stdio: "ignore" });
  return dir;
}

// Level 5's bottles where the game stands them on this page.
const { width, height, bottles } = boardOnPage("Undefined 5");
const ratio = 2;
const palette = JSON.parse(readFileSync(new URL("../../assets/palettes.json", import.meta.url))).normal;
const poured = palette[5].slice(0, 3).map((c) => Math.round(c * 255));
const near = (p, q) => p.every((v, i) => Math.abs(v - q[i]) <= 24);

const server = await startServer(buildDir);
const browser = await launchChromium(findChromium(process.argv[3]));
const failures = [];
const errors = [];
let second = null;
try {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  // What the page's offline copy holds: cache names, and per file of the newest cache its digest.
  const cacheContents = () => page.evaluate(async () => {
    const names = await caches.keys();
    const files = {};
    for (const name of names) {
      const cache = await caches.open(name);
      for (const request of await cache.keys()) {
        const bytes = await (await cache.match(request)).arrayBuffer();
        const digest = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", bytes)), (b) => b.toString(16).padStart(2, "0")).join("");
        files[`${name} ${new URL(request.url).pathname.slice(1)}`] = digest;
      }
    }
    return { names, files };
  });
  const expectCache = async (dir, when) => {
    const id = buildId(dir);
    const { names, files } = await cacheContents();
    if (names.length !== 1 || names[0] !== `vialora-${id}`) failures.push(`${when}: caches ${names.join(", ")}, not vialora-${id} alone`);
    for (const f of cachedFiles(dir)) {
      const got = files[`vialora-${id} ${f}`];
      if (got !== sha(readFileSync(join(dir, decodeURIComponent(f))))) failures.push(`${when}: ${f} ${got ? "differs from the build's" : "is not cached"}`);
    }
    const extra = Object.keys(files).length - cachedFiles(dir).length;
    if (extra > 0) failures.push(`${when}: ${extra} more files cached than the build has`);
  };
  // Until the worker of build `id` is active (its install filled its cache) and controls the page,
  // and no other build's cache is left.
  // Two minutes at most, so a worker that never comes fails the test rather than hanging it.
  const waitForWorker = async (id) => {
    const came = await page.evaluate(async (cache) => {
      const workers = navigator.serviceWorker;
      const until = Date.now() + 120000;
      const late = new Promise((ok) => setTimeout(() => ok(false), 120000));
      if (!(await Promise.race([workers.ready.then(() => true), late]))) return false;
      if (!workers.controller && !(await Promise.race([new Promise((ok) => workers.addEventListener("controllerchange", () => ok(true), { once: true })), late])))
        return false;
      while ((await caches.keys()).join() !== cache) {
        if (Date.now() > until) return false;
        await new Promise((ok) => setTimeout(ok, 100));
      }
      return true;
    }, `vialora-${id}`);
    if (!came) throw new Error(`the worker of build ${id} did not take over within two minutes`);
  };

  // 1. The first visit, online.
  const board = consoleLine(page, /level 5 is ready for taps/);
  await page.goto(`${server.url}index.html?level=5`);
  await board;
  await waitForWorker(buildId(buildDir));
  await expectCache(buildDir, "after the first visit");
  // Something saved to keep beside what the game saves.
  await page.evaluate(() => localStorage.setItem("vialora-offline-test", "kept"));
  let savedKeys = ["vialora-offline-test"];
  const stillSaved = async (when) => {
    const { keys, marker } = await page.evaluate(() => ({ keys: Object.keys(localStorage), marker: localStorage.getItem("vialora-offline-test") }));
    const lost = savedKeys.filter((k) => !keys.includes(k));
    if (lost.length || marker !== "kept") failures.push(`${when}: saved data lost (${lost.join(", ")}${marker !== "kept" ? " and the marker" : ""})`);
  };

  // 2. Offline: the menu, then a board and a pour, each step waiting for the game to say so. The
  // browser's offline mode as its developer tools set it (Playwright's own setOffline also fails
  // requests that the service worker would answer).
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  const offline = (on) => cdp.send("Network.emulateNetworkConditions", { offline: on, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await offline(true);
  server.down = true;
  const menu = consoleLine(page, /vialora: the menu is up/);
  await page.goto(`${server.url}index.html`);
  await menu;
  if (await page.evaluate(() => navigator.onLine)) failures.push("offline: the page still says it is online");
  await stillSaved("offline, after the reload");
  const ready = consoleLine(page, /level 5 is ready for taps/);
  await page.goto(`${server.url}index.html?level=5`);
  await ready;
  const firstUnit = async (bottle) => {
    const [x, y] = bottles[bottle].firstUnit;
    return decodePng(await page.screenshot()).at(x * ratio, y * ratio);
  };
  if (near(await firstUnit(2), poured)) failures.push("offline: bottle 2 shows the poured colour before the pour");
  const lifted = consoleLine(page, /: bottle 0 is lifted$/);
  await page.mouse.click(...bottles[0].tap);
  await lifted;
  const home = consoleLine(page, /: bottle 0 is back in its place$/);
  const landed = consoleLine(page, /: a pour landed in bottle 2,/);
  await page.mouse.click(...bottles[2].tap);
  await landed;
  await home;
  const after = await firstUnit(2);
  if (!near(after, poured)) failures.push(`offline: bottle 2 shows ${after} after the pour, not about ${poured}`);
  if (server.refused.length) console.log(`(offline: the browser still tried the network for ${server.refused.join(", ")})`);

  // 3. Back online with a second build on the server. What the game saved after the pour stays.
  savedKeys = await page.evaluate(() => Object.keys(localStorage).sort());
  if (savedKeys.length < 2) failures.push(`the game saved nothing in localStorage after a pour: ${savedKeys}`);
  second = secondBuild();
  if (buildId(second) === buildId(buildDir)) failures.push("the second build has the first one's id");
  server.root = second;
  server.down = false;
  await offline(false);
  await page.goto(`${server.url}index.html?level=5`);
  // The first build's page finds the new worker once its board is up, and reloads when it takes
  // over: asked until the page is the second build's, which holds whether the reload came before or
  // after this line (a page that is reloading has no context to ask, and is asked again).
  // A new worker told to take over while the old one is still busy (this page's late files come
  // through it) waits until the old one stops. The browser stops a worker soon after its last
  // event, but not one a debugger is attached to, and Playwright attaches to every worker: so a
  // new worker left waiting has the old one stopped here, as the browser would stop it.
  const pageBuild = () => page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? "first").catch(() => null);
  const versions = new Map();
  cdp.on("ServiceWorker.workerVersionUpdated", ({ versions: updated }) => { for (const v of updated) versions.set(v.versionId, v); });
  await cdp.send("ServiceWorker.enable");
  const stopped = [];
  let build = null;
  for (let until = Date.now() + 120000, stopFrom = Date.now() + 10000; build !== "second" && Date.now() < until; ) {
    build = await pageBuild();
    if (build === "second") break;
    const waiting = [...versions.values()].some((v) => v.status === "installed");
    const old = [...versions.values()].find((v) => v.status === "activated" && v.runningStatus === "running");
    if (waiting && old && Date.now() > stopFrom) {
      await cdp.send("ServiceWorker.stopWorker", { versionId: old.versionId }).catch(() => {});
      stopped.push(old.versionId);
      stopFrom = Date.now() + 10000;
    }
    await new Promise((ok) => setTimeout(ok, 200));
  }
  if (stopped.length) console.log(`(the old worker, left running by the debugger, was stopped ${stopped.length} time(s))`);
  if (build !== "second") {
    const workers = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      const url = (w) => (w ? `${w.scriptURL.split("/").pop()} ${w.state}` : "none");
      return r ? `installing ${url(r.installing)}, waiting ${url(r.waiting)}, active ${url(r.active)}` : "no registration";
    }).catch((e) => String(e));
    failures.push(`the page did not reload into the second build within 120 s (workers: ${workers}; server refused: ${server.refused.join(", ") || "nothing"})`);
  }
  await waitForWorker(buildId(second));
  await expectCache(second, "after the second build's visit");
  await stillSaved("after the update");
} catch (e) {
  failures.push(String(e));
} finally {
  await browser.close();
  await server.close();
  if (second) rmSync(second, { recursive: true, force: true });
}
if (errors.length) failures.push(`errors in the console:\n  ${errors.join("\n  ")}`);
if (failures.length) {
  console.log(`FAIL\n${failures.join("\n")}`);
  process.exit(1);
}
console.log("one visit keeps the build; offline the menu, a board and a pour come up; a second build replaces every cached file");
