// The browser build in headless Chromium, on a phone-like page (portrait, pixel ratio 2, touch):
// the page loads with a progress bar, asking only for the first download before the board shows;
// the late files (other backgrounds, the music) are fetched after it; two taps on two bottles pour
// (the pixels of the receiver change to the poured colour) with the mouse and again with a finger,
// no sound is started before the first touch (it would be heard at it) while the taps start theirs,
// and nothing is logged at error level.
//
// Software WebGL on a busy machine may run the page at a frame or two a second, so nothing here
// waits on the clock: the game logs when its board takes taps, when a tap lifted a bottle or set a
// pour off, when the pour landed and when the bottle is home, and the test waits for those lines.
// The timeouts only keep a page that never says them from hanging the run.
//
//   node web/tests/pour_test.mjs BUILD_DIR [CHROMIUM]
//
// BUILD_DIR holds index.html, vialora.js, vialora.wasm and vialora.data (build/web/app). Chromium
// is the second argument, else $CHROMIUM, else the first "chromium" on PATH. Exits 77 (skipped)
// when there is no web build to test.
import { existsSync, readFileSync } from "node:fs";
import { join, resolve, sep } from "node:path";
import { firstFiles, measure } from "./bundle_sizes.mjs";
import { boardOnPage, findChromium, launchChromium, startServer } from "./harness.mjs";
import { decodePng } from "./png.mjs";

const buildDir = resolve(process.argv[2] ?? "build/web/app");
if (!existsSync(join(buildDir, "vialora.js"))) {
  console.log(`no web build in ${buildDir}: skipped`);
  process.exit(77);
}

const server = await startServer(buildDir);
const { served } = server;  // [path, status], in the order the page asked
// Level 5's bottles where the game stands them on this page.
const { width, height, bottles } = boardOnPage("Undefined 5");
const palette = JSON.parse(readFileSync(new URL("../../assets/palettes.json", import.meta.url))).normal;

// Every console line of the page, and the waits for lines yet to come.
const lines = [];
const waiting = [];
function heard(text) {
  lines.push(text);
  for (const w of [...waiting]) {
    const found = w.pattern.exec(text);
    if (found) {
      waiting.splice(waiting.indexOf(w), 1);
      clearTimeout(w.timer);
      w.resolve(found);
    }
  }
}
// The first line from index `since` on that `pattern` (a RegExp, or anything with its exec) matches;
// rejects, naming `what`, when none comes.
function lineFrom(since, pattern, what, seconds = 240) {
  for (const text of lines.slice(since)) {
    const found = pattern.exec(text);
    if (found) return Promise.resolve(found);
  }
  return new Promise((resolve, reject) => {
    const w = { pattern, resolve };
    w.timer = setTimeout(() => {
      waiting.splice(waiting.indexOf(w), 1);
      reject(new Error(`the page did not say that ${what} within ${seconds} s`));
    }, seconds * 1000);
    waiting.push(w);
  });
}

const browser = await launchChromium(findChromium(process.argv[3]));
const failures = [];
const errors = [];
try {
  const ratio = 2;
  const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
    heard(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  // Every sound the page starts, and whether the sound was running then: the browser holds it until
  // the player first touches the page, and a sound started before is heard at that touch.
  await page.addInitScript(() => {
    window.__sounds = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.__sounds.push({ loop: this.loop, held: this.context.state !== "running" });
      return start.apply(this, args);
    };
  });
  // Level 5: bottle 0 holds 5,10,10,5 from the bottom, bottle 2 is empty.
  await page.goto(`${server.url}index.html?level=5`);
  if (!(await page.locator("#progress").count())) failures.push("the page shows no progress bar while it loads");
  await lineFrom(0, /the board after/, "the board is shown");
  // Before the board: the first download and nothing else (the game asks for the late files half
  // a second after the board is up, so none of them may be among these).
  const beforeBoard = served.map(([path]) => path);
  const unexpected = beforeBoard.filter((path) => !firstFiles.includes(path));
  if (unexpected.length) failures.push(`asked for before the board, outside the first download: ${unexpected.join(", ")}`);
  const { late } = measure(buildDir);
  const lateFiles = late.map((r) => r.file.split(sep).join("/"));
  // The game says what it took in; the server knows what it sent.
  const arrivals = lateFiles.map((f) => {
    const line = `Late asset arrived: ${f.replace(/^late\//, "")}`;
    return lineFrom(0, { exec: (text) => (text.endsWith(line) ? [text] : null) }, `it took in ${f}`)
      .then(() => null, () => f);
  });
  const missing = (await Promise.all(arrivals)).filter(Boolean);
  const notServed = lateFiles.filter((f) => !served.some(([p, status]) => p === f && status === 200));
  if (!lateFiles.length) failures.push("the build has no late files");
  if (missing.length) failures.push(`late files not taken in by the game: ${missing.join(", ")}`);
  if (notServed.length) failures.push(`late files not fetched: ${notServed.join(", ")}`);
  if (await page.locator("#progress").isVisible()) failures.push("the progress bar is still up on the board");
  await lineFrom(0, /level 5 is ready for taps/, "the board takes taps");

  const expected = palette[5].slice(0, 3).map((c) => Math.round(c * 255));
  const near = (p, q, tolerance) => p.every((v, i) => Math.abs(v - q[i]) <= tolerance);
  // The colour in the middle of a bottle's first unit, in device pixels.
  const firstUnit = async (bottle) => {
    const [x, y] = bottles[bottle].firstUnit;
    return decodePng(await page.screenshot()).at(x * ratio, y * ratio);
  };
  // Each tap waits until the game has taken it; the picture is read once the pour has landed and
  // its bottle is home, so nothing stands over the receiver.
  const pour = async (from, to, tap, how) => {
    const before = await firstUnit(to);
    let since = lines.length;
    await tap(...bottles[from].tap);
    await lineFrom(since, new RegExp(`: bottle ${from} is lifted$`), `${how}: the first tap lifted bottle ${from}`);
    since = lines.length;
    await tap(...bottles[to].tap);
    await lineFrom(since, new RegExp(`: bottle ${from} pours into bottle ${to}$`), `${how}: the second tap set the pour off`);
    await lineFrom(since, new RegExp(`: a pour landed in bottle ${to},`), `${how}: the pour landed in bottle ${to}`);
    await lineFrom(since, new RegExp(`: bottle ${from} is back in its place$`), `${how}: bottle ${from} came home`);
    const after = await firstUnit(to);
    if (near(before, expected, 24)) failures.push(`${how}: bottle ${to} showed the poured colour before the pour: ${before}`);
    if (!near(after, expected, 24)) failures.push(`${how}: bottle ${to} shows ${after} after the pour, not about ${expected}`);
  };
  // Bottles 0 and 1 both have a unit of colour 5 on top; bottles 2 and 3 are empty.
  const early = (await page.evaluate(() => window.__sounds)).filter((s) => !s.loop);
  if (early.length) failures.push(`${early.length} sound(s) started before the first touch, to be heard at it`);
  await pour(0, 2, (x, y) => page.mouse.click(x, y), "mouse");
  if ((await page.evaluate(() => window.__sounds)).filter((s) => !s.loop).length < 2)
    failures.push("the first pour's taps started no sounds");
  await pour(1, 3, (x, y) => page.touchscreen.tap(x, y), "touch");
} catch (e) {
  failures.push(e.message);
} finally {
  await browser.close();
  await server.close();
}
if (errors.length) failures.push(`errors in the console:\n  ${errors.join("\n  ")}`);
if (failures.length) {
  console.log(`FAIL\n${failures.join("\n")}\nthe page's last lines:\n  ${lines.slice(-15).join("\n  ")}`);
  process.exit(1);
}
console.log("the page loads the first download, then the late files; a pour lands in the receiver; the console shows no errors");
