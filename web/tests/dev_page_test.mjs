// "?dev=1" in the page address never makes the shipped browser build a development build. With it,
// on level 5 in headless Chromium, the board's restart button is tapped (twice at most, as every
// second restart asks for an interstitial): the shipped game asks for the interstitial as it does
// for every player, where a development build would skip every ad.
//
//   node web/tests/dev_page_test.mjs BUILD_DIR [CHROMIUM]
//
// The restart button is tapped where the game lays it out on a 540 × 960 page (vialora-sim
// --screen 540x960 lays out the same). Exits 77 (skipped) when there is no web build.
import { existsSync } from "node:fs";
import { join, resolve } from "node:path";
import { consoleLine, findChromium, launchChromium, startServer } from "./harness.mjs";

const buildDir = resolve(process.argv[2] ?? "build/web/app");
if (!existsSync(join(buildDir, "vialora.js"))) {
  console.log(`no web build in ${buildDir}: skipped`);
  process.exit(77);
}
const width = 540, height = 960;
const restartButton = [80, 65];

const server = await startServer(buildDir);
const browser = await launchChromium(findChromium(process.argv[3]));
const failures = [];
try {
  const page = await browser.newPage({ viewport: { width, height } });
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  // A player who has answered the consent question, so nothing covers the board.
  await page.route("**/blank", (route) => route.fulfill({ contentType: "text/html", body: "<!doctype html>" }));
  await page.goto(`${server.url}blank`);
  await page.evaluate(() => localStorage.setItem("vialora.preferences", JSON.stringify({ ConsentActive: 1 })));
  // Each restart is tapped once the board takes taps (the game says so, at any frame rate); it
  // ends in the interstitial's request or, without one, in the restarted board taking taps.
  const guard = 240000;
  let board = consoleLine(page, /: level 5 is ready for taps/, guard);
  await page.goto(`${server.url}index.html?dev=1&level=5`);
  await board;
  let asked = false;
  for (let i = 0; i < 2 && !asked; i++) {
    const interstitial = consoleLine(page, /Show interstitial ads/, guard);
    board = consoleLine(page, /: level 5 is ready for taps/, guard);
    await page.mouse.click(...restartButton);
    asked = await Promise.race([interstitial.then(() => true), board.then(() => false)]);
  }
  if (!asked) failures.push("restarting level 5 twice asked for no interstitial: the page address switched on development mode");
  if (!lines.some((l) => l.includes("asks for development mode, which only a development build has")))
    failures.push("the game did not say that it ignores dev=1");
} finally {
  await browser.close();
  await server.close();
}
if (failures.length) {
  console.log(`FAIL\n${failures.join("\n")}`);
  process.exit(1);
}
console.log("dev=1 in the page address leaves the shipped build as it is");
