// Shared by the web tests: serves build-web/site on a free localhost port and
// opens it in Debian's chromium (headless, SwiftShader WebGL 2) with a phone's
// profile. Exits with 77 (ctest's "skipped") when the web build or the browser
// is missing, that is when scripts/web has not been run.
"use strict";
const fs = require("fs");
const http = require("http");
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

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".json": "application/json", ".png": "image/png", ".data": "application/octet-stream",
};

// A static server for the site folder on 127.0.0.1; resolves to {url, close}.
function serve() {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.resolve(SITE, rel);
    if (!file.startsWith(SITE + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({ url, close: () => new Promise((r) => server.close(r)) });
    });
  });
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
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
    serviceWorkers: options.serviceWorkers || "block",
  });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  for (const script of options.init || []) await page.addInitScript(script);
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

// Where a UI element is on the page: CSS pixels of the centre of the first
// active button whose object name contains `name`, from the game's state.
module.exports = { skipUnlessBuilt, serve, openPhone, waitForGame, state, touchSession, PHONE, SITE };
