// The browser build takes the page's safe area: on a phone-like page (portrait, pixel ratio 2,
// touch) whose browser reports a notch and a home indicator (CSS env(safe-area-inset-*), set
// through the DevTools protocol as a phone's browser would report them), the game says it lays its
// screens out inside insets of those sizes in its drawing buffer's pixels, and the menu comes up.
//
//   node web/tests/safe_area_test.mjs BUILD_DIR [CHROMIUM]
//
// Exits 77 (skipped) when there is no web build.
import { existsSync } from "node:fs";
import { join, resolve } from "node:path";
import { consoleLine, findChromium, launchChromium, startServer } from "./harness.mjs";

const buildDir = resolve(process.argv[2] ?? "build/web/app");
if (!existsSync(join(buildDir, "vialora.js"))) {
  console.log(`no web build in ${buildDir}: skipped`);
  process.exit(77);
}
const ratio = 2;
const insets = { left: 0, top: 47, right: 0, bottom: 34 };  // CSS pixels, a tall phone's

const server = await startServer(buildDir);
const browser = await launchChromium(findChromium(process.argv[3]));
const failures = [];
try {
  const page = await browser.newPage({ viewport: { width: 540, height: 960 }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
  const errors = [];
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
  // A player who has answered the consent question, so the menu is what comes up.
  await page.route("**/blank", (route) => route.fulfill({ contentType: "text/html", body: "<!doctype html>" }));
  await page.goto(`${server.url}blank`);
  await page.evaluate(() => localStorage.setItem("vialora.preferences", JSON.stringify({ ConsentActive: 1 })));
  const px = (v) => v * ratio;
  const expected = `Safe area insets (left, top, right, bottom): ${px(insets.left)}, ${px(insets.top)}, ${px(insets.right)}, ${px(insets.bottom)} px`;
  const said = consoleLine(page, /Safe area insets/);
  const menu = consoleLine(page, /Show banner/);
  await page.goto(`${server.url}index.html`);
  const line = await said.catch(() => null);
  if (!line) failures.push("the game never said it took the page's safe area");
  else if (!line.includes(expected)) failures.push(`the game took "${line}", not "${expected}"`);
  if (!(await menu.catch(() => null))) failures.push("the menu never came up");
  if (errors.length) failures.push(`errors on the page: ${errors.join(" | ")}`);
} finally {
  await browser.close();
  await server.close();
}
if (failures.length) {
  console.log(`FAIL\n${failures.join("\n")}`);
  process.exit(1);
}
console.log("the page's safe area reaches the game's layout");
