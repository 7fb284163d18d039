// Figures of the web build, measured in Debian's headless chromium:
//   - the site's transfer size, each file gzip-compressed (level 9);
//   - navigation to the first drawn frame in fresh pages of one running
//     browser (the web tests' phone profile, 412 x 915 CSS px at 2.6): the
//     first page, which also starts the browser's GPU side, and the median of
//     the five after it, with the median time of each stage of the start read
//     from the page's resource timings and "sudsrun:<stage>" performance marks;
//     and the median of five return visits in one page whose service worker
//     serves the site from its cache;
//   - frames per second of level 5 (?level=4, as --level 4) over SECONDS with
//     the bot playing on a phone of 1080 x 2400 device pixels (432 x 960 CSS px
//     at 2.5), and on a line of its own the native --benchmark-render of the
//     same level, seed and pixel size for as long, in the same run.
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
const LEVEL = 4;  // 0-based, as --level and ?level=: the level labelled 5
const SEED = 7;
const RUNNING_PAGES = 5;  // fresh pages after the first, for the medians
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

// The start's stages in one page, in ms after navigation: when the game's three
// files had arrived, and each "sudsrun:<stage>" mark (the page's: files,
// compiled, instantiated; the game's: main, renderer, started, programs (every
// shader program linked), first-tick, first-frame).
const STAGES = ["sudsrun.js", "sudsrun.wasm", "sudsrun.data", "files", "compiled", "instantiated",
                "main", "renderer", "started", "programs", "first-tick", "first-frame"];
function readStages() {
  const at = {};
  for (const e of performance.getEntriesByType("resource")) {
    const m = /(sudsrun\.(js|wasm|data))$/.exec(e.name);
    if (m) at[m[1]] = e.responseEnd;
  }
  for (const e of performance.getEntriesByType("mark"))
    if (e.name.startsWith("sudsrun:")) at[e.name.slice(8)] = e.startTime;
  at.first = window.sudsrunFirstFrameAt;
  return at;
}

// Fresh browser contexts (no cache, no storage) one after another in one
// browser; the first also pays for starting the browser's GPU side.
async function firstFrames(playwright) {
  const runs = [];
  const server = await h.serve();
  const phone = await h.openPhone(playwright);
  try {
    for (let i = 0; i <= RUNNING_PAGES; ++i) {
      const context = await phone.browser.newContext({
        viewport: { width: h.PHONE.width, height: h.PHONE.height }, deviceScaleFactor: h.PHONE.deviceScaleFactor,
        isMobile: true, hasTouch: true, serviceWorkers: "block" });
      const page = await context.newPage();
      await page.goto(server.url);
      await h.waitForGame(page);
      runs.push(await page.evaluate(readStages));
      await context.close();
    }
  } finally {
    await phone.browser.close();
    await server.close();
  }
  return runs;
}

// Return visits: one page of a browser context that keeps its cache and its
// service worker goes to the game again and again; each visit is served from
// the worker's cache, with the code the browser compiled before.
async function returnVisits(playwright) {
  const times = [];
  const server = await h.serve();
  const phone = await h.openPhone(playwright, { serviceWorkers: "allow" });
  try {
    const page = phone.page;
    await page.goto(server.url);
    await h.waitForGame(page);
    await page.waitForFunction(async () => (await navigator.serviceWorker.ready) && (await caches.keys()).length > 0,
                               null, { timeout: 20000 });
    for (let i = 0; i < RUNNING_PAGES; ++i) {
      await page.goto("about:blank");
      await page.goto(server.url);
      await h.waitForGame(page);
      times.push(await page.evaluate(() => window.sudsrunFirstFrameAt));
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
    await page.goto(`${server.url}?autoplay&level=${LEVEL}&seed=${SEED}`);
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
                        ["--benchmark-render", "--level", String(LEVEL), "--seed", String(SEED), "--seconds", String(seconds),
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
  const runs = await firstFrames(playwright);
  const running = runs.slice(1);
  const firsts = running.map((r) => r.first);
  console.log(`first frame: ${runs[0].first.toFixed(0)} ms after navigation in a fresh browser; ` +
              `median ${median(firsts).toFixed(0)} ms in the running browser (${firsts.map((t) => t.toFixed(0)).join(", ")})`);
  // Each stage's median moment in order, and the median of its time since the stage before.
  const at = (stage) => median(running.map((r) => r[stage]));
  let before = null;
  for (const stage of STAGES.filter((name) => running.every((r) => typeof r[name] === "number"))
                            .sort((x, y) => at(x) - at(y))) {
    const spent = before ? ` (+${median(running.map((r) => r[stage] - r[before])).toFixed(0)})` : "";
    console.log(`  ${stage.padEnd(13)} ${at(stage).toFixed(0).padStart(5)} ms${spent}`);
    before = stage;
  }
  const visits = await returnVisits(playwright);
  console.log(`first frame on a return visit (the service worker's cache): median ${median(visits).toFixed(0)} ms ` +
              `(${visits.map((t) => t.toFixed(0)).join(", ")})`);
  const web = await webFps(playwright);
  const native = nativeFps(web.width, web.height);
  console.log(`web fps ${web.fps.toFixed(1)} at ${web.width} x ${web.height}, level ${LEVEL + 1}, bot, ${seconds} s`);
  console.log(`native fps ${native.fps.toFixed(1)} at ${web.width} x ${web.height}, level ${LEVEL + 1}, bot, ${seconds} s ` +
              `(p95 ${native.p95} ms, floor ratio ${native.ratio})`);
  console.log(`web/native ${(web.fps / native.fps).toFixed(2)}`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
