// The README's picture of the offer to install, over the menu of the browser build:
//
//   node web/install_picture.mjs BUILD_DIR OUT.png [CHROMIUM]
//
// Headless Chromium does not offer installation itself, so the page is handed the browser's
// "beforeinstallprompt" event as Chromium raises it for an installable page; the page then shows its
// own offer, which is what a player sees.
import { resolve } from "node:path";
import { consoleLine, findChromium, launchChromium, startServer } from "./tests/harness.mjs";

const [buildDir, out, chromium] = process.argv.slice(2);
const server = await startServer(resolve(buildDir ?? "build/web/app"));
const browser = await launchChromium(findChromium(chromium));
try {
  const page = await browser.newPage({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  // A player who answered the consent question already: the menu alone under the offer.
  await page.addInitScript(() => localStorage.getItem("vialora.preferences") || localStorage.setItem("vialora.preferences", JSON.stringify({ ConsentActive: 1 })));
  const menu = consoleLine(page, /vialora: the menu is up/);
  await page.goto(`${server.url}index.html`);
  await menu;
  await page.evaluate(() => {
    const offer = new Event("beforeinstallprompt", { cancelable: true });
    offer.prompt = () => Promise.resolve();
    window.dispatchEvent(offer);
  });
  await page.waitForTimeout(1500);
  await page.screenshot({ path: out ?? "docs/install-offer.png" });
} finally {
  await browser.close();
  await server.close();
}
