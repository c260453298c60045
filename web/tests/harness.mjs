// What the browser tests share: finding Chromium, launching it for software WebGL, a small static
// server over a build folder that can be switched to another folder or taken off the network, and
// where the game stands a board's bottles on the page.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { delimiter, extname, join, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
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

// Where the game stands a board's bottles on a `width` × `height` page, asked of the game itself:
// vialora-sim (the same game on the headless backend, $VIALORA_SIM, else the test build's) plays
// `play` ("MODE LEVEL", a level number or file, as its play command takes) at that screen size, and
// its state gives each bottle's outline and the visible world rect. The browser's page has no
// safe area here, so it lays the board out as the sim does. Per bottle: `tap`, the middle of its
// glass, and `firstUnit`, the middle of its first unit of liquid, in page pixels.
export function boardOnPage(play, { width = 540, height = 960, sim = process.env.VIALORA_SIM } = {}) {
  sim ??= fileURLToPath(new URL("../../build/asan/app/vialora-sim", import.meta.url));
  if (!existsSync(sim)) throw new Error(`no vialora-sim at ${sim}: build the asan preset or set VIALORA_SIM`);
  const out = execFileSync(sim, ["--screen", `${width}x${height}`], {
    input: `play ${play}\nsettle\nstate\nquit\n`, encoding: "utf8", timeout: 120000,
    env: { ...process.env, ASAN_OPTIONS: process.env.ASAN_OPTIONS ?? "detect_leaks=0" },
  });
  const state = out.split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l)).find((s) => s.bottles);
  if (!state?.bottles?.length || !state.view?.rect) throw new Error(`vialora-sim shows no board for "play ${play}"`);
  const [left, bottom, right, top] = state.view.rect;
  // The camera's view is the whole page; a view of another shape would be letterboxed.
  if (Math.abs((right - left) / (top - bottom) - width / height) > 0.01 * width / height)
    throw new Error(`the game's view ${state.view.rect} is not the page's shape ${width} × ${height}`);
  const toPage = (x, y) => [(x - left) / (right - left) * width, (top - y) / (top - bottom) * height];
  // A bottle's origin (its x, y) is the foot of its liquid column, 3.2 units tall at size 1
  // (content/art_geometry.h) under a rim 4.03 up (skin 0's glass, a new player's): the column
  // takes 3.2 ÷ 4.03 of the way from the origin to the top of the glass, at any size.
  const bottles = state.bottles.map((b) => {
    const xs = b.outline.map(([x]) => x), ys = b.outline.map(([, y]) => y);
    const column = (Math.max(...ys) - b.y) * 3.2 / 4.03;
    return {
      tap: toPage((Math.min(...xs) + Math.max(...xs)) / 2, (Math.min(...ys) + Math.max(...ys)) / 2),
      firstUnit: toPage(b.x, b.y + column / state.maxWater / 2),
    };
  });
  return { width, height, toPage, bottles };
}
