// The browser build in headless Chromium, on a phone-like page (portrait, pixel ratio 2, touch):
// the page loads with a progress bar, asking only for the first download before the board shows;
// the late files (other backgrounds, the music) are fetched after it; two taps on two bottles pour
// (the pixels of the receiver change to the poured colour) with the mouse and again with a finger,
// and nothing is logged at error level.
//
//   node web/tests/pour_test.mjs BUILD_DIR [CHROMIUM]
//
// BUILD_DIR holds index.html, vialora.js, vialora.wasm and vialora.data (build/web/app). Chromium
// is the second argument, else $CHROMIUM, else the first "chromium" on PATH. Exits 77 (skipped)
// when there is no web build to test.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { existsSync, readFileSync } from "node:fs";
import { delimiter, extname, join, resolve, sep } from "node:path";
import { chromium } from "playwright-core";
import { firstFiles, measure } from "./bundle_sizes.mjs";
import { decodePng } from "./png.mjs";

const buildDir = resolve(process.argv[2] ?? "build/web/app");
if (!existsSync(join(buildDir, "vialora.js"))) {
  console.log(`no web build in ${buildDir}: skipped`);
  process.exit(77);
}

function findChromium() {
  const given = process.argv[3] ?? process.env.CHROMIUM;
  if (given) return given;
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH; pass its path or set CHROMIUM");
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const served = [];  // [path, status], in the order the page asked
const server = createServer(async (req, res) => {
  const asked = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\//, "");
  try {
    const path = join(buildDir, asked);
    if (!path.startsWith(buildDir + sep) || !(await stat(path)).isFile()) throw new Error("not found");
    const body = await readFile(path);
    served.push([asked, 200]);
    res.writeHead(200, { "Content-Type": types[extname(path)] ?? "application/octet-stream" });
    res.end(body);
  } catch {
    served.push([asked, 404]);
    res.writeHead(404);
    res.end();
  }
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const port = server.address().port;

// The layout of a four-bottle level on a 540 × 960 portrait page: one row at y = -1, 2 apart,
// the camera showing 8 units across (orthographic size = 8 × 0.5 × height ÷ width). The board's
// fit raises the camera until the highest pour is on screen: an upright source at the approach
// point, 5.2 (+ 0.03 room) over the rim of a 4.03-tall glass, and 0.1 under the top of the view.
const width = 540, height = 960, expectWidth = 8;
const orthographicSize = expectWidth * 0.5 * height / width;
const cameraY = Math.max(0, -1 + 4.03 + 5.23 + 0.1 - orthographicSize);
const toPage = (x, y) => [(x / (expectWidth / 2) + 1) / 2 * width,
  height - ((y - cameraY) / orthographicSize + 1) / 2 * height];
const bottleX = [-3, -1, 1, 3];
const palette = JSON.parse(readFileSync(new URL("../../assets/palettes.json", import.meta.url))).normal;

const args = [
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
const failures = [];
const errors = [];
try {
  const ratio = 2;
  const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
  const arrived = [];  // what the game took in, as it logs it
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
    const took = /Late asset arrived: (.*)$/.exec(m.text());
    if (took) arrived.push(took[1]);
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  const boardShown = page.waitForEvent("console", { predicate: (m) => m.text().includes("the board after"), timeout: 90000 });
  // Level 5: bottle 0 holds 5,10,10,5 from the bottom, bottle 2 is empty.
  await page.goto(`http://127.0.0.1:${port}/index.html?level=5`);
  if (!(await page.locator("#progress").count())) failures.push("the page shows no progress bar while it loads");
  await boardShown;
  // Before the board: the first download and nothing else (the game asks for the late files half
  // a second after the board is up, so none of them may be among these).
  const beforeBoard = served.map(([path]) => path);
  const unexpected = beforeBoard.filter((path) => !firstFiles.includes(path));
  if (unexpected.length) failures.push(`asked for before the board, outside the first download: ${unexpected.join(", ")}`);
  const { late } = measure(buildDir);
  const lateFiles = late.map((r) => r.file.split(sep).join("/"));
  const taken = (f) => served.some(([p, status]) => p === f && status === 200) && arrived.includes(f.replace(/^late\//, ""));
  for (let i = 0; i < 120 && !lateFiles.every(taken); i++) await page.waitForTimeout(250);
  const missing = lateFiles.filter((f) => !taken(f));
  if (!lateFiles.length) failures.push("the build has no late files");
  if (missing.length) failures.push(`late files not fetched or not taken in by the game: ${missing.join(", ")}`);
  if (await page.locator("#progress").isVisible()) failures.push("the progress bar is still up on the board");
  await page.waitForTimeout(500);

  const expected = palette[5].slice(0, 3).map((c) => Math.round(c * 255));
  const near = (p, q, tolerance) => p.every((v, i) => Math.abs(v - q[i]) <= tolerance);
  // The colour in the middle of a bottle's first unit (3.2 ÷ 4 = 0.8 high), in device pixels.
  const firstUnit = async (bottle) => {
    const [x, y] = toPage(bottleX[bottle], -1 + 0.4);
    return decodePng(await page.screenshot()).at(x * ratio, y * ratio);
  };
  const pour = async (from, to, tap, how) => {
    const before = await firstUnit(to);
    await tap(...toPage(bottleX[from], -1));
    await page.waitForTimeout(300);
    await tap(...toPage(bottleX[to], -1));
    let after = before;
    // Software WebGL on a busy machine can run at a few frames per second: give the pour time.
    for (let i = 0; i < 60 && !near(after, expected, 24); i++) {
      await page.waitForTimeout(500);
      after = await firstUnit(to);
    }
    if (near(before, expected, 24)) failures.push(`${how}: bottle ${to} showed the poured colour before the pour: ${before}`);
    if (!near(after, expected, 24)) failures.push(`${how}: bottle ${to} shows ${after} after the pour, not about ${expected}`);
  };
  // Bottles 0 and 1 both have a unit of colour 5 on top; bottles 2 and 3 are empty.
  await pour(0, 2, (x, y) => page.mouse.click(x, y), "mouse");
  await page.waitForTimeout(1500);
  await pour(1, 3, (x, y) => page.touchscreen.tap(x, y), "touch");
} finally {
  await browser.close();
  server.close();
}
if (errors.length) failures.push(`errors in the console:\n  ${errors.join("\n  ")}`);
if (failures.length) {
  console.log(`FAIL\n${failures.join("\n")}`);
  process.exit(1);
}
console.log("the page loads the first download, then the late files; a pour lands in the receiver; the console shows no errors");
