// A daily day completed just before the browser dies is never lost. Each trial, in headless
// Chromium on its own profile: a player at the fifth level of today's challenge (its board one pour
// from the win) wins it, and the whole browser is killed (SIGKILL) a few milliseconds after the game
// says the day is saved. Chromium started again on that profile must hold either the completed day
// or the progress at level 5: the four levels won before are never thrown away.
//
//   node web/tests/daily_kill_test.mjs BUILD_DIR [CHROMIUM]
//
// The menu's daily button and the calendar's Play button are tapped where the game lays them out
// on a 540 × 960 page (vialora-sim --screen 540x960 lays out the same), and the bottles where
// vialora-sim stands the seeded board on that page. Exits 77 (skipped) when there is no web build.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { constants, tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { chromium } from "playwright-core";
import { boardOnPage, chromiumArgs, consoleLine, findChromium, startServer } from "./harness.mjs";

const buildDir = resolve(process.argv[2] ?? "build/web/app");
if (!existsSync(join(buildDir, "vialora.js"))) {
  console.log(`no web build in ${buildDir}: skipped`);
  process.exit(77);
}
const executable = findChromium(process.argv[3]);
// At half the 1080 × 1920 reference: Daily stands at (-150, -235) in the menu's column, 15 above the
// middle; the calendar's Play at (240, -610) in its frame, raised 80 over the banner strip.
const menuDailyButton = [195, 590], calendarPlayButton = [390, 745];
// How long any one awaited line may take: only a guard against a page that never says it.
const guard = 240000;

const now = new Date();
const today = { Year: now.getFullYear(), Month: now.getMonth() + 1, Day: now.getDate() };
const iso = `${today.Year}-${String(today.Month).padStart(2, "0")}-${String(today.Day).padStart(2, "0")}`;
const code = today.Year * 366 + today.Month * 31 + today.Day;
// What the player has after moving on from the fourth level and pausing the fifth one pour short.
const seed = {
  ConsentActive: 1,
  current_progress_dailychallenge: `${code}_5_${iso}`,
  user_data_daily_level: JSON.stringify({ no: 5, maxWaterInTube: 4, map: [
    { values: [1, 1, 1] }, { values: [1] }, { values: [] }, { values: [] }] }),
};
// Its bottles, where the game stands that board on the page.
const { width, height, bottles } = (() => {
  const folder = mkdtempSync(join(tmpdir(), "vialora-daily-board-"));
  try {
    const file = join(folder, "level.json");
    writeFileSync(file, seed.user_data_daily_level);
    return boardOnPage(`DailyChallenge ${file}`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
})();

// Every Chromium this test started and has not killed, and the profile in use. Each Chromium runs
// in a process group of its own, so that one kill takes the whole browser at once; so it also
// outlives this test unless the test kills it, which it does on its way out: at its end, on an
// uncaught error and on SIGINT, SIGTERM or SIGHUP (a SIGKILL of the test alone leaves them running).
const running = new Set();
let profileInUse = null;
const killGroup = (pid) => { try { process.kill(-pid, "SIGKILL"); } catch {} };
process.on("exit", () => {
  running.forEach(killGroup);
  if (profileInUse) rmSync(profileInUse, { recursive: true, force: true });
});
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) process.on(signal, () => process.exit(128 + constants.signals[signal]));

// Chromium started by this test on `profile`, so that this test can kill it; a Playwright
// connection over its DevTools port drives it.
async function startChromium(profile) {
  const args = [
    ...chromiumArgs, "--headless=new", "--no-default-browser-check", `--user-data-dir=${profile}`,
    "--remote-debugging-port=0", `--window-size=${width},${height}`, "about:blank",
  ];
  const child = spawn(executable, args, { detached: true, stdio: ["ignore", "ignore", "pipe"] });
  if (child.pid) running.add(child.pid);
  const endpoint = await new Promise((ok, fail) => {
    let text = "";
    const timer = setTimeout(() => fail(new Error("Chromium did not open its DevTools port")), guard);
    child.stderr.on("data", (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) { clearTimeout(timer); ok(m[1]); }
    });
    child.on("exit", () => fail(new Error("Chromium exited at start")));
  });
  child.stderr.resume();
  const browser = await chromium.connectOverCDP(endpoint);
  const exited = new Promise((ok) => child.on("exit", ok));
  return {
    child, browser, exited,
    kill: () => { killGroup(child.pid); running.delete(child.pid); },
    // A normal quit, which writes out everything the browser holds.
    close: async () => { await (await browser.newBrowserCDPSession()).send("Browser.close").catch(() => {}); await exited; },
  };
}

// An empty page of the game's origin, where its storage can be read and written.
async function pageOn(browser) {
  const context = browser.contexts()[0];
  const page = await context.newPage();
  await page.setViewportSize({ width, height });
  await page.route("**/blank", (route) => route.fulfill({ contentType: "text/html", body: "<!doctype html><title>blank</title>" }));
  await page.goto(`${server.url}blank`, { waitUntil: "load" });
  return page;
}

// Chromium on `profile`, with an empty page of the game's origin open, for as long as `use` takes;
// then whatever is left of it is killed.
async function withChromium(profile, use) {
  const run = await startChromium(profile);
  try {
    return await use(run, await pageOn(run.browser));
  } finally {
    run.kill();
    await run.exited;
  }
}

// What the profile holds for this origin: the preferences and every place a completed day may be.
async function storedState(page) {
  return page.evaluate(async () => {
    const prefs = JSON.parse(localStorage.getItem("vialora.preferences") ?? "{}");
    const texts = [localStorage.getItem("vialora.DailyChallenge.dat") ?? ""];
    const fromIdb = await new Promise((ok) => {
      const open = indexedDB.open("/data");
      open.onerror = () => ok("");
      open.onupgradeneeded = () => {};
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); ok(""); return; }
        const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/DailyChallenge.dat");
        get.onsuccess = () => { db.close(); ok(get.result?.contents ? new TextDecoder().decode(get.result.contents) : ""); };
        get.onerror = () => { db.close(); ok(""); };
      };
    });
    texts.push(fromIdb);
    return { progress: prefs.current_progress_dailychallenge ?? null, saves: texts };
  });
}

const server = await startServer(buildDir);
const failures = [];
// The tab's renderer killed (the browser itself lives on and later quits normally), or the whole
// browser killed; some milliseconds after the game logged the save.
// "removal" kills it at the very moment the progress key leaves localStorage: the page's storage
// call is held there (its thread spins) until the kill, so nothing the game wrote later, or has
// under way, gets any further.
const trials = [
  { kill: "tab", delay: "removal" },
  ...[0, 2].map((delay) => ({ kill: "tab", delay })),
  { kill: "browser", delay: "removal" },
  { kill: "browser", delay: 0 },
].filter((t) => !process.env.TRIALS || process.env.TRIALS.split(",").includes(`${t.kill}-${t.delay}`));
try {
  for (const { kill, delay } of trials) {
    const when = delay === "removal" ? "as the progress key is removed" : `${delay} ms after the save`;
    const what = `${kill === "tab" ? "the tab" : "the browser"} killed ${when}`;
    const profile = mkdtempSync(join(tmpdir(), "vialora-kill-profile-"));
    profileInUse = profile;
    try {
      // The player's saved state, written out by a normal quit: it is on disk before the trial,
      // however soon after it the browser dies.
      await withChromium(profile, async (run, page) => {
        await page.evaluate((s) => localStorage.setItem("vialora.preferences", JSON.stringify(s)), seed);
        await run.close();
      });
      await withChromium(profile, async (run, page) => {
        if (process.env.VERBOSE) page.on("console", (m) => console.log(`  [page] ${m.text()}`));
        if (delay === "removal")
          await page.addInitScript(() => {
            const set = Storage.prototype.setItem;
            Storage.prototype.setItem = function (key, value) {
              set.call(this, key, value);
              if (key !== "vialora.preferences" || value.includes("current_progress_dailychallenge")) return;
              console.log("the progress key is removed");
              for (const end = Date.now() + 20000; Date.now() < end;);
            };
          });
        // Software WebGL on a busy machine can be very slow: each tap waits until the game says
        // that what it taps is up, and that the tap before it was taken.
        const menu = consoleLine(page, /: the menu is up$/, guard);
        await page.goto(`${server.url}index.html`);
        await menu;
        const popup = consoleLine(page, /: PopupDailyChallenge is up$/, guard);
        await page.mouse.click(...menuDailyButton);
        await popup;
        const board = consoleLine(page, /: level 5 is ready for taps/, guard);
        await page.mouse.click(...calendarPlayButton);
        await board;
        const tab = await page.context().newCDPSession(page);
        const saved = consoleLine(page, delay === "removal" ? /the progress key is removed/ : /Game data saved!/, guard);
        const lifted = consoleLine(page, /: bottle 1 is lifted$/, guard);
        await page.mouse.click(...bottles[1].tap);
        await lifted;
        await page.mouse.click(...bottles[0].tap);
        await saved;
        if (delay !== "removal" && delay) await new Promise((ok) => setTimeout(ok, delay));
        if (kill === "tab") {
          const crashed = new Promise((ok) => page.on("crash", ok));
          tab.send("Page.crash").catch(() => {});
          await crashed;
          await new Promise((ok) => setTimeout(ok, 2000));
          await run.close();
        }
      });
      await withChromium(profile, async (_, page) => {
        const state = await storedState(page);
        const recorded = state.saves.some((t) => t.includes(`"Year": ${today.Year}`) && new RegExp(`"Day": ${today.Day}\\b`).test(t));
        const resumable = state.progress === seed.current_progress_dailychallenge;
        if (!recorded && !resumable)
          failures.push(`${what}: the day is not recorded and its progress is ${state.progress}`);
        console.log(`${what}: day recorded ${recorded}, progress ${state.progress}`);
      });
    } finally {
      rmSync(profile, { recursive: true, force: true });
      profileInUse = null;
    }
  }
} finally {
  await server.close();
}
if (failures.length) {
  console.log(`FAIL\n${failures.join("\n")}`);
  process.exit(1);
}
console.log("a day completed just before the browser is killed is always kept, or still resumable at its fifth level");
