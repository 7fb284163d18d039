// Figures of the web build, measured in Debian's headless chromium with the
// phone profile of the web tests (412 x 915 CSS px at 2.6):
//   - the site's transfer size, each file gzip-compressed (level 9);
//   - navigation to the first drawn frame, median of 5 fresh pages;
//   - frames per second of level 1 with the bot playing, beside the native
//     --benchmark-render at the same pixel size in the same run.
// Usage: node bench/web/figures.js [SECONDS]   (after scripts/web and scripts/build)
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { spawnSync } = require("child_process");
const h = require("../../tests/web/harness.js");

const seconds = Number(process.argv[2] || 10);
const ROOT = path.resolve(__dirname, "../..");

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
  let result = null;
  await h.withPhone({}, async ({ page, url }) => {
    await page.goto(url + "?autoplay&level=0&seed=7");
    await h.waitForGame(page);
    await page.waitForTimeout(1000);
    const a = await h.state(page);
    const t0 = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const b = await h.state(page);
    result = { fps: ((b.shellFrames - a.shellFrames) * 1000) / (Date.now() - t0), width: b.width, height: b.height };
  });
  return result;
}

function nativeFps(width, height) {
  const run = spawnSync(path.join(ROOT, "build", "sudsrun"),
                        ["--benchmark-render", "--level", "0", "--seconds", String(seconds),
                         "--width", String(width), "--height", String(height)],
                        { encoding: "utf8", env: { ...process.env, SDL_VIDEODRIVER: "offscreen" } });
  return (run.stdout + run.stderr).trim();
}

(async () => {
  const playwright = h.skipUnlessBuilt();
  const size = siteSize();
  console.log(`site: ${size.raw} bytes, ${size.gz} bytes gzip-compressed (${(size.gz / 1048576).toFixed(2)} MiB)`);
  const times = await firstFrames(playwright);
  console.log(`first frame: median ${median(times).toFixed(0)} ms after navigation (${times.map((t) => t.toFixed(0)).join(", ")})`);
  const web = await webFps(playwright);
  console.log(`web: ${web.fps.toFixed(1)} fps at ${web.width} x ${web.height}, bot playing level 1`);
  console.log(`native: ${nativeFps(web.width, web.height)}`);
})();
