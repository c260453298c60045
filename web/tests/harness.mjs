// What the browser tests share: finding Chromium, launching it for software WebGL, a small static
// server over a build folder that can be switched to another folder or taken off the network, and
// where a four-bottle board's bottles stand on a 540 × 960 page.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { existsSync } from "node:fs";
import { delimiter, extname, join, resolve, sep } from "node:path";
import { chromium } from "playwright-core";

export function findChromium(given = process.env.CHROMIUM) {
  if (given) return given;
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH; pass its path or set CHROMIUM");
}

// Software WebGL, and nothing of the browser's own on the network.
export const chromiumArgs = [
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
  ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
];

export function launchChromium(executablePath) {
  return chromium.launch({ executablePath, headless: true, args: chromiumArgs });
}

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".jpg": "image/jpeg", ".ogg": "audio/ogg",
};

// Serves `root` on 127.0.0.1; `served` lists [path, status] in the order asked. While `down` is
// set every request is refused at the socket and counted in `refused`.
export async function startServer(root) {
  const state = { root: resolve(root), served: [], down: false, refused: [] };
  const server = createServer(async (req, res) => {
    const asked = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\//, "");
    if (state.down) {
      state.refused.push(asked);
      req.socket.destroy();
      return;
    }
    try {
      const path = join(state.root, asked);
      if (!path.startsWith(state.root + sep) || !(await stat(path)).isFile()) throw new Error("not found");
      const body = await readFile(path);
      state.served.push([asked, 200]);
      res.writeHead(200, { "Content-Type": types[extname(path)] ?? "application/octet-stream", "Cache-Control": "no-cache" });
      res.end(body);
    } catch {
      state.served.push([asked, 404]);
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  state.url = `http://127.0.0.1:${server.address().port}/`;
  state.close = () => new Promise((ok) => { server.closeAllConnections?.(); server.close(ok); });
  return state;
}

// Resolves with the first console line of `page` matching `pattern` (a RegExp), from now on. The
// timeout is only a guard against a page that never says it: software WebGL on a busy machine
// can take minutes.
// Not awaited when the test fails earlier: such a promise's rejection is then not the news.
export function consoleLine(page, pattern, timeout = 240000) {
  const line = page.waitForEvent("console", { predicate: (m) => pattern.test(m.text()), timeout }).then((m) => m.text());
  line.catch(() => {});
  return line;
}

// The layout of a four-bottle level on a 540 × 960 portrait page: one row at y = -1, 2 apart,
// the camera showing 8 units across (orthographic size = 8 × 0.5 × height ÷ width). The board's
// fit raises the camera until the highest pour is on screen: an upright source at the approach
// point, 5.2 (+ 0.03 room) over the rim of a 4.03-tall glass, and 0.1 under the top of the view.
// `toPage` turns a point of the board into page pixels.
export const fourBottleRow = (() => {
  const width = 540, height = 960, viewWidth = 8;
  const orthographicSize = viewWidth * 0.5 * height / width;
  const cameraY = Math.max(0, -1 + 4.03 + 5.23 + 0.1 - orthographicSize);
  const toPage = (x, y) => [(x / (viewWidth / 2) + 1) / 2 * width,
    height - ((y - cameraY) / orthographicSize + 1) / 2 * height];
  return { width, height, toPage, bottleX: [-3, -1, 1, 3] };
})();
