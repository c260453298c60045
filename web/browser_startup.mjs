// How soon the browser build shows its first board against the floor of any WebGL 2 page here, in
// one run, round after round: a bare page that makes a WebGL 2 canvas with the game's settings
// (opaque, a stencil, no depth, multisampled) and presents three frames,
// then the game's page opening a level (?level=5, four bottles in a row), each navigated to in a fresh browser context
// (a first visit: nothing cached) on the same phone-like page (540 × 960, pixel ratio 2). Both are
// timed from the navigation's start to the frame: the bare page's third presented frame, the game's
// first frame with the board (its "the board after" line). Medians over the rounds and their ratio.
// Beside it, the main thread's long tasks (over 50 ms) that start after the game's first board
// frame, for a few seconds while the late files come in and are decoded and the player pours once
// (a tap on a bottle, then on an empty one: the first taps open the sound, the pour plays the
// water): their count and the longest (the task that draws the first board is the start's own,
// and shown apart).
//
//   node web/browser_startup.mjs [BUILD_DIR] [CHROMIUM]
//
// VIALORA_BROWSER_ROUNDS sets the rounds (default 5), VIALORA_BROWSER_WATCH_MS how long the long
// tasks are watched after the board (default 6000). A measurement, not a test: it prints and exits
// 0 unless a page fails to show its frame.
import { existsSync } from "node:fs";
import { createServer } from "node:http";
import { join, resolve } from "node:path";
import { boardOnPage, findChromium, launchChromium, startServer } from "./tests/harness.mjs";

const buildDir = resolve(process.argv[2] ?? "build/web/app");
if (!existsSync(join(buildDir, "vialora.js"))) {
  console.log(`no web build in ${buildDir}`);
  process.exit(1);
}
const rounds = Math.max(1, Number(process.env.VIALORA_BROWSER_ROUNDS ?? 5));
const watchAfterBoardMs = Number(process.env.VIALORA_BROWSER_WATCH_MS ?? 6000);

const barePage = `<!doctype html><html><head><meta charset="utf-8"><title>bare</title>
<style>html,body{margin:0;height:100%;background:#000}canvas{width:100%;height:100%;display:block}</style></head>
<body><canvas id="c"></canvas><script>
  var canvas = document.getElementById("c");
  canvas.width = innerWidth * devicePixelRatio; canvas.height = innerHeight * devicePixelRatio;
  var gl = canvas.getContext("webgl2", { alpha: false, depth: false, stencil: true, antialias: true });
  var frames = 0;
  function frame() {
    gl.clearColor(0.1, 0.2, 0.4, 1); gl.clear(gl.COLOR_BUFFER_BIT);
    if (++frames < 3) { requestAnimationFrame(frame); return; }
    gl.finish();
    console.log("bare: presented at " + performance.now());
  }
  requestAnimationFrame(frame);
</script></body></html>`;
const bare = createServer((req, res) => {
  res.writeHead(200, { "Content-Type": "text/html", "Cache-Control": "no-cache" });
  res.end(barePage);
});
await new Promise((ok) => bare.listen(0, "127.0.0.1", ok));
const bareUrl = `http://127.0.0.1:${bare.address().port}/`;
const game = await startServer(buildDir);

// Runs in the game's page before its own scripts: when the board line came (ms from the
// navigation's start) and every long task of the main thread.
function watchScript() {
  window.__longTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__longTasks.push([e.startTime, e.duration]);
    }).observe({ type: "longtask", buffered: true });
  } catch (e) {}
  const log = console.log.bind(console);
  console.log = (...args) => {
    const text = args.join(" ");
    if (window.__boardAt === undefined && /the board after/.test(text)) window.__boardAt = performance.now();
    log(...args);
  };
}

const browser = await launchChromium(findChromium(process.argv[3]));
const viewport = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

async function openBare() {
  const context = await browser.newContext(viewport);
  try {
    const page = await context.newPage();
    const line = page.waitForEvent("console", { predicate: (m) => /^bare: presented at/.test(m.text()), timeout: 120000 });
    await page.goto(bareUrl);
    return Number((await line).text().replace(/^bare: presented at /, ""));
  } finally {
    await context.close();
  }
}

async function openGame() {
  const context = await browser.newContext(viewport);
  try {
    const page = await context.newPage();
    await page.addInitScript(watchScript);
    const line = page.waitForEvent("console", { predicate: (m) => /the board after/.test(m.text()), timeout: 240000 });
    const taps = page.waitForEvent("console", { predicate: (m) => /is ready for taps/.test(m.text()), timeout: 240000 });
    await page.goto(`${game.url}index.html?level=5`);
    await line;
    const boardAt = await page.evaluate(() => window.__boardAt);
    await taps;
    await page.waitForTimeout(1000);
    const { bottles } = boardOnPage("Undefined 5", viewport.viewport);
    const landed = page.waitForEvent("console", { predicate: (m) => /a pour landed in bottle 2/.test(m.text()), timeout: 120000 });
    await page.mouse.click(...bottles[0].tap);
    await page.waitForTimeout(300);
    await page.mouse.click(...bottles[2].tap);
    await landed;
    await page.waitForTimeout(watchAfterBoardMs);
    const tasks = await page.evaluate(() => window.__longTasks);
    const after = tasks.filter(([start]) => start >= boardAt);
    const board = tasks.find(([start, duration]) => start < boardAt && start + duration >= boardAt);
    return { ms: boardAt, longTasks: after, before: tasks.length - after.length, boardTask: board ? board[1] : 0 };
  } finally {
    await context.close();
  }
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};
const bareMs = [], gameMs = [], longest = [], counts = [];
let worst = [];
try {
  for (let round = 0; round < rounds; ++round) {
    bareMs.push(await openBare());
    const g = await openGame();
    gameMs.push(g.ms);
    counts.push(g.longTasks.length);
    const top = g.longTasks.reduce((m, [, d]) => Math.max(m, d), 0);
    if (top >= Math.max(0, ...longest)) worst = g.longTasks;
    longest.push(top);
    console.log(`round ${round + 1}: bare page ${bareMs.at(-1).toFixed(0)} ms, first board ${g.ms.toFixed(0)} ms; ` +
                `after it ${g.longTasks.length} long tasks, the longest ${top.toFixed(0)} ms (before it ${g.before}, ` +
                `the one drawing the board ${g.boardTask.toFixed(0)} ms)`);
  }
} finally {
  await browser.close();
  await game.close();
  await new Promise((ok) => bare.close(ok));
}
const b = median(bareMs), g = median(gameMs);
console.log(`median of ${rounds}: bare WebGL 2 page ${b.toFixed(0)} ms, the game's first board ${g.toFixed(0)} ms: ` +
            `${(g / b).toFixed(2)} x`);
console.log(`long tasks after the first board frame (over ${watchAfterBoardMs / 1000} s): median count ` +
            `${median(counts)}, the longest ${Math.max(...longest).toFixed(0)} ms (median of the rounds' longest ` +
            `${median(longest).toFixed(0)} ms); in the worst round: ` +
            (worst.length ? worst.map(([s, d]) => `${d.toFixed(0)} ms at ${s.toFixed(0)}`).join(", ") : "none"));
