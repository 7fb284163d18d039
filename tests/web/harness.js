// Shared by the web tests: serves build-web/site on a free localhost port and
// opens it in Debian's chromium (headless, SwiftShader WebGL 2) with a phone's
// profile. Exits with 77 (ctest's "skipped") when the web build or the browser
// is missing, that is when scripts/web has not been run.
"use strict";
const fs = require("fs");
const path = require("path");

const ROOT = path.resolve(__dirname, "../..");
const SITE = process.env.SUDSRUN_WEB_SITE || path.join(ROOT, "build-web", "site");
const CHROMIUM = process.env.SUDSRUN_CHROMIUM || "/usr/bin/chromium";

function skipUnlessBuilt() {
  const missing = [];
  if (!fs.existsSync(path.join(SITE, "index.html"))) missing.push(SITE + "/index.html");
  if (!fs.existsSync(CHROMIUM)) missing.push(CHROMIUM);
  let playwright = null;
  try {
    playwright = require("playwright-core");
  } catch (e) {
    missing.push("tests/web/node_modules/playwright-core");
  }
  if (missing.length) {
    console.log("SKIPPED: the web build is not there (run scripts/web first): missing " + missing.join(", "));
    process.exit(77);
  }
  return playwright;
}

// The site on a free localhost port; resolves to {url, close}.
function serve() {
  return require("./server.js").serve(SITE);
}

const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.6 };

// Chromium with a phone context; `init` scripts run before the page's own.
async function openPhone(playwright, options = {}) {
  const browser = await playwright.chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--no-sandbox",
           ...(options.args || [])],
  });
  // options.locale sets navigator.language; options.desktop opens a desktop
  // browser of options.desktop = {width, height} CSS pixels instead of the phone.
  const desktop = options.desktop;
  const context = await browser.newContext({
    viewport: desktop ? { width: desktop.width, height: desktop.height } : { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: desktop ? 1 : PHONE.deviceScaleFactor,
    isMobile: !desktop,
    hasTouch: !desktop,
    serviceWorkers: options.serviceWorkers || "block",
    ...(options.locale ? { locale: options.locale } : {}),
    // options.reducedMotion ("reduce" or "no-preference") emulates prefers-reduced-motion.
    ...(options.reducedMotion ? { reducedMotion: options.reducedMotion } : {}),
  });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  // Each init script is a function, or [function, argument] (the page sees no closures).
  for (const script of options.init || [])
    await (Array.isArray(script) ? page.addInitScript(script[0], script[1]) : page.addInitScript(script));
  return { browser, context, page, errors };
}

// Waits until the game has drawn its first frame.
async function waitForGame(page, timeout = 20000) {
  await page.waitForFunction(() => typeof window.sudsrunFirstFrameAt === "number", null, { timeout });
}

function state(page) {
  return page.evaluate(() => window.sudsrunState());
}

// Touches through the DevTools protocol (playwright's touchscreen only taps).
async function touchSession(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    down: (x, y, id = 0) => send("touchStart", [{ x, y, id }]),
    move: (x, y, id = 0) => send("touchMove", [{ x, y, id }]),
    up: () => send("touchEnd", []),
    send,
  };
}

// The page point (CSS pixels) of a pressable button's centre, by object name.
async function buttonPoint(page, name) {
  return page.evaluate((wanted) => {
    const s = window.sudsrunState();
    const b = s.buttons.find((x) => x.name === wanted);
    if (!b) return null;
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left + (b.x / s.width) * r.width, y: r.top + ((s.height - b.y) / s.height) * r.height };
  }, name);
}

// A page point from fractions of the canvas (x from the left, y from the bottom).
async function canvasPoint(page, fx, fy) {
  return page.evaluate(([x, y]) => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left + x * r.width, y: r.top + (1 - y) * r.height };
  }, [fx, fy]);
}

// What is wrong with the labels of a state dump: a box not wholly on the
// canvas, or (given minCssPx) a font smaller than that many CSS pixels.
function labelFaults(s, minCssPx = 0) {
  const faults = [];
  for (const l of s.labels) {
    const box = `"${l.text}" at (${l.x.toFixed(0)}, ${l.y.toFixed(0)}) ${l.w.toFixed(0)} x ${l.h.toFixed(0)}`;
    if (l.x < -0.5 || l.y < -0.5 || l.x + l.w > s.width + 0.5 || l.y + l.h > s.height + 0.5)
      faults.push(`${box} leaves the ${s.width} x ${s.height} canvas`);
    if (l.cssPx < minCssPx) faults.push(`${box} is ${l.cssPx.toFixed(2)} CSS px`);
  }
  return faults;
}

// Records navigator.vibrate calls in window.vibrations (installed before the page loads).
const VIBRATE_STUB = () => {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    window.vibrations.push(Array.isArray(pattern) ? pattern.slice() : [pattern]);
    return true;
  };
};

// Records the page's host events ("sudsrun:NAME" on window) in window.hostEvents
// as [name, detail] (installed before the page loads).
const HOST_EVENTS = () => {
  window.hostEvents = [];
  for (const name of ["gameplaystart", "gameplaystop", "levelcomplete", "happy"])
    window.addEventListener("sudsrun:" + name, (e) => window.hostEvents.push([name, e.detail]));
};

// Waits until `check(state)` holds, polling the game's state.
async function until(page, check, timeout = 30000, what = "the game state") {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (check(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last && { state: last.state, ui: last.ui, store: last.store })}`);
}

// Serves the site, opens a phone, runs `fn({page, context, errors, url})`, closes both.
async function withPhone(options, fn) {
  const playwright = skipUnlessBuilt();
  const server = await serve();
  const phone = await openPhone(playwright, options);
  try {
    return await fn({ ...phone, url: server.url });
  } finally {
    await phone.browser.close();
    await server.close();
  }
}

module.exports = { withPhone, skipUnlessBuilt, serve, openPhone, waitForGame, state, touchSession, buttonPoint, canvasPoint,
                   until, labelFaults, VIBRATE_STUB, HOST_EVENTS, PHONE, SITE };
