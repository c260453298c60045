// The browser build's download, file by file, raw and gzipped (zlib's default level, what a web
// server compresses with on the fly): what the page loads before the first board, and what the
// game fetches after it (late/). Fails when the first part is over 1.5 MB gzipped.
//
//   node web/tests/bundle_sizes.mjs [--report] BUILD_DIR
//
// --report only prints (the build runs it after every link). Exits 77 (skipped) when BUILD_DIR
// holds no web build.
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { gzipSync } from "node:zlib";

// The page's manifest and icon are asked for with it (a few kilobytes); the service worker and the
// installed app's bigger icons only once the board is up.
export const firstFiles = ["index.html", "manifest.webmanifest", "icons/icon-192.png", "splash/title.png", "splash/text.ttf",
                           "vialora.js", "vialora.wasm", "vialora.data"];
export const limitBytes = 1_500_000;

function filesUnder(dir) {
  if (!existsSync(dir)) return [];
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesUnder(join(dir, e.name)) : [join(dir, e.name)]);
}

export function measure(buildDir) {
  const row = (path) => {
    const bytes = readFileSync(path);
    return { file: relative(buildDir, path), raw: bytes.length, gzip: gzipSync(bytes).length };
  };
  const first = firstFiles.map((f) => row(join(buildDir, f)));
  const late = filesUnder(join(buildDir, "late")).sort().map(row);
  const sum = (rows, key) => rows.reduce((t, r) => t + r[key], 0);
  return {
    first, late,
    firstRaw: sum(first, "raw"), firstGzip: sum(first, "gzip"),
    lateRaw: sum(late, "raw"), lateGzip: sum(late, "gzip"),
  };
}

const mb = (n) => (n / 1e6).toFixed(2).padStart(6) + " MB";
const bytes = (n) => n.toLocaleString("en-US").padStart(12);

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const reportOnly = args[0] === "--report";
  const buildDir = args[reportOnly ? 1 : 0] ?? "build/web/app";
  if (!existsSync(join(buildDir, "vialora.js"))) {
    console.log(`no web build in ${buildDir}: skipped`);
    process.exit(77);
  }
  const m = measure(buildDir);
  const lines = [`${"file".padEnd(40)} ${"raw bytes".padStart(12)} ${"gzipped".padStart(12)}`];
  const print = (rows) => rows.forEach((r) => lines.push(`${r.file.padEnd(40)} ${bytes(r.raw)} ${bytes(r.gzip)}`));
  const total = (label, raw, gzip) => lines.push(`${label.padEnd(40)} ${bytes(raw)} ${bytes(gzip)}   (${mb(raw)}, ${mb(gzip)} gzipped)`);
  lines.push("-- before the first board");
  print(m.first);
  total("total before the first board", m.firstRaw, m.firstGzip);
  lines.push("-- fetched after the first board");
  print(m.late);
  total("total fetched later", m.lateRaw, m.lateGzip);
  total("whole bundle", m.firstRaw + m.lateRaw, m.firstGzip + m.lateGzip);
  console.log(lines.join("\n"));
  if (!reportOnly && m.firstGzip > limitBytes) {
    console.log(`FAIL: ${mb(m.firstGzip)} gzipped before the first board, over the limit of ${mb(limitBytes).trim()}`);
    process.exit(1);
  }
  if (!reportOnly && m.late.length === 0) {
    console.log("FAIL: nothing in late/: the backgrounds and the music would all be in the first download");
    process.exit(1);
  }
}
