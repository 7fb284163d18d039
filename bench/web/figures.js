// Figures of the web build, measured in Debian's headless chromium:
//   - the site's transfer size, each file gzip-compressed (level 9);
//   - navigation to the first drawn frame in fresh pages of one running
//     browser (the web tests' phone profile, 412 x 915 CSS px at 2.6): the
//     first page, which also starts the browser's GPU side, and the median of
//     the four after it;
//   - frames per second of level 6 (?level=5) with the bot playing on a phone
//     of 1080 x 2400 device pixels (432 x 960 CSS px at 2.5), beside the native
//     --benchmark-render of the same level at the same pixel size, in the same run.
// Reported, not a gate: it fails only when it cannot measure. ctest runs it as
// web.figures (label web); SUDSRUN_BINARY names the native program (else build/sudsrun).
// Usage: node bench/web/figures.js [SECONDS]   (after scripts/web and scripts/build)
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { spawnSync } = require("child_process");
const h = require("../../tests/web/harness.js");

const seconds = Number(process.argv[2] || 10);
const ROOT = path.resolve(__dirname, "../..");
const LEVEL = 5;  // 0-based, as --level
const TALL_PHONE = { width: 432, height: 960, deviceScaleFactor: 2.5 };  // 1080 x 2400 pixels

function siteSize() {
  let raw = 0, gz = 0;
  for (const name of fs.readdirSync(h.SITE)) {
    const data = fs.readFileSync(path.join(h.SITE, name));
    raw += data.length;
    gz += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { raw, gz };
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Five fresh browser contexts (no cache, no storage) one after another in one
// browser; the first also pays for starting the browser's GPU side.
async function firstFrames(playwright) {
  const times = [];
  const server = await h.serve();
  const phone = await h.openPhone(playwright);
  try {
    for (let i = 0; i < 5; ++i) {
      const context = await phone.browser.newContext({
        viewport: { width: h.PHONE.width, height: h.PHONE.height }, deviceScaleFactor: h.PHONE.deviceScaleFactor,
        isMobile: true, hasTouch: true, serviceWorkers: "block" });
      const page = await context.newPage();
      await page.goto(server.url);
      await h.waitForGame(page);
      times.push(await page.evaluate(() => window.sudsrunFirstFrameAt));
      await context.close();
    }
  } finally {
    await phone.browser.close();
    await server.close();
  }
  return times;
}

async function webFps(playwright) {
  const server = await h.serve();
  const phone = await h.openPhone(playwright);
  try {
    const context = await phone.browser.newContext({
      viewport: { width: TALL_PHONE.width, height: TALL_PHONE.height },
      deviceScaleFactor: TALL_PHONE.deviceScaleFactor, isMobile: true, hasTouch: true,
      serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(`${server.url}?autoplay&level=${LEVEL}&seed=7`);
    await h.waitForGame(page);
    await page.waitForTimeout(1000);
    const a = await h.state(page);
    const t0 = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const b = await h.state(page);
    const result = { fps: ((b.shellFrames - a.shellFrames) * 1000) / (Date.now() - t0), width: b.width, height: b.height };
    await context.close();
    return result;
  } finally {
    await phone.browser.close();
    await server.close();
  }
}

function nativeFps(width, height) {
  const program = process.env.SUDSRUN_BINARY || path.join(ROOT, "build", "sudsrun");
  const run = spawnSync(program,
                        ["--benchmark-render", "--level", String(LEVEL), "--seconds", String(seconds),
                         "--width", String(width), "--height", String(height)],
                        { encoding: "utf8", env: { ...process.env, SDL_VIDEODRIVER: "offscreen" } });
  if (run.status !== 0) throw new Error(`${program} --benchmark-render failed: ${run.stdout}${run.stderr}`);
  const fps = /^fps ([0-9.]+) frame_ms_p95 ([0-9.]+)/m.exec(run.stdout);
  const ratio = /^floor ratio ([0-9.]+)/m.exec(run.stdout);
  if (!fps) throw new Error(`no fps line from ${program}: ${run.stdout}`);
  return { fps: Number(fps[1]), p95: Number(fps[2]), ratio: ratio ? Number(ratio[1]) : NaN };
}

(async () => {
  const playwright = h.skipUnlessBuilt();
  const size = siteSize();
  console.log(`site: ${size.raw} bytes, ${size.gz} bytes gzip-compressed (${(size.gz / 1048576).toFixed(2)} MiB)`);
  const times = await firstFrames(playwright);
  console.log(`first frame: ${times[0].toFixed(0)} ms after navigation in a fresh browser; ` +
              `median ${median(times.slice(1)).toFixed(0)} ms in the running browser ` +
              `(${times.slice(1).map((t) => t.toFixed(0)).join(", ")})`);
  const web = await webFps(playwright);
  console.log(`web: ${web.fps.toFixed(1)} fps at ${web.width} x ${web.height}, bot playing level ${LEVEL + 1}`);
  const native = nativeFps(web.width, web.height);
  console.log(`native: ${native.fps.toFixed(1)} fps at ${web.width} x ${web.height} (p95 ${native.p95} ms, ` +
              `floor ratio ${native.ratio}), level ${LEVEL + 1}; web/native ${(web.fps / native.fps).toFixed(2)}`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
