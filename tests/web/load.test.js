// The page loads in a phone's browser and draws the start screen with WebGL 2,
// with the context the page made while the game's files arrived.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const h = require("./harness.js");

h.skipUnlessBuilt();

// Reads the drawn frame back: distinct colours over a sparse grid of pixels.
function readBack(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const gl = canvas.getContext("webgl2");
    const w = gl.drawingBufferWidth, hh = gl.drawingBufferHeight;
    const px = new Uint8Array(w * hh * 4);
    gl.readPixels(0, 0, w, hh, gl.RGBA, gl.UNSIGNED_BYTE, px);
    const colours = new Set();
    for (let i = 0; i < px.length; i += 4 * 101) colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    const r = canvas.getBoundingClientRect();
    return {
      webgl2: gl instanceof WebGL2RenderingContext, width: w, height: hh, colours: colours.size,
      left: r.left, cssWidth: r.width, loading: !document.getElementById("loading").hidden,
      firstFrameMs: window.sudsrunFirstFrameAt,
      // When the last of the game's own files (script, code, data) had arrived.
      scriptsMs: Math.max(...performance.getEntriesByType("resource")
        .filter((e) => /sudsrun\.(js|wasm|data)$/.test(e.name)).map((e) => e.responseEnd)),
    };
  });
}

test("the start screen is drawn with WebGL 2 at the phone's pixel ratio, with no console error", async () => {
  await h.withPhone({}, async ({ page, errors, url }) => {
    await page.goto(url);
    await h.waitForGame(page);
    await page.waitForTimeout(200);
    const seen = await readBack(page);
    assert.ok(seen.webgl2, "the canvas holds a WebGL 2 context");
    assert.equal(seen.width, Math.round(h.PHONE.width * h.PHONE.deviceScaleFactor));
    assert.equal(seen.height, Math.round(h.PHONE.height * h.PHONE.deviceScaleFactor));
    assert.ok(seen.colours > 40, `a drawn frame, not a blank one (${seen.colours} colours)`);
    assert.equal(seen.loading, false, "the loading indicator is gone");
    const s = await h.state(page);
    assert.equal(s.state, 1, "the level waits for its start (Pause)");
    for (const panel of ["shop", "start"]) assert.ok(s.ui.panels.includes(panel), `${panel} shows`);
    assert.deepEqual(errors, []);
    console.log(`# first frame ${seen.firstFrameMs.toFixed(0)} ms after navigation, ` +
      `${(seen.firstFrameMs - seen.scriptsMs).toFixed(0)} ms after the game's files arrived`);
  });
});

test("while it loads the page shows the game's name and a bar of the bytes that have arrived", async () => {
  await h.withPhone({}, async ({ page, url, errors }) => {
    // The code is held back until the bar has been read: the script and the data are in.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route(/sudsrun\.wasm$/, async (route) => { await held; await route.continue(); });
    await page.goto(url);
    const size = (name) => fs.statSync(path.join(h.SITE, name)).size;
    const expected = Math.floor(100 * (size("sudsrun.js") + size("sudsrun.data")) /
                                (size("sudsrun.js") + size("sudsrun.data") + size("sudsrun.wasm")));
    await page.waitForFunction((want) =>
      Number(document.querySelector("#loading .bar").getAttribute("aria-valuenow")) === want, expected,
      { timeout: 20000 });
    const seen = await page.evaluate(() => ({
      name: document.querySelector("#loading .name").textContent,
      shown: !document.getElementById("loading").hidden,
      fill: document.querySelector("#loading .fill").style.width,
    }));
    assert.equal(seen.name, "Suds Run");
    assert.ok(seen.shown, "the loading screen is up");
    assert.equal(seen.fill, expected + "%", "the bar is as long as the share of bytes in");
    release();
    await h.waitForGame(page);
    assert.equal(await page.evaluate(() => document.getElementById("loading").hidden), true, "gone once the game draws");
    assert.deepEqual(errors, []);
  });
});

test("a landscape window is filled up to 32:9, with bars beyond, at most 1080 pixels high", async () => {
  await h.withPhone({}, async ({ page, url }) => {
    await page.goto(url);
    await h.waitForGame(page);
    for (const c of [{ width: 1280, height: 800, cssWidth: 1280 }, { width: 2400, height: 500, cssWidth: 1778 }]) {
      await page.setViewportSize({ width: c.width, height: c.height });
      // The pixel ratio is capped at 1080 pixels high.
      const pixels = Math.round(c.cssWidth * (1080 / c.height));
      await h.until(page, (x) => x.height === 1080 && x.width === pixels, 5000,
        `a ${pixels} x 1080 canvas for a ${c.width} x ${c.height} window`);
      const seen = await readBack(page);
      assert.equal(Math.round(seen.cssWidth), c.cssWidth, `${c.width} x ${c.height}: the width, up to 32:9 of the height`);
      assert.equal(Math.round(seen.left), Math.round((c.width - c.cssWidth) / 2), "centred");
    }
  });
});

test("the page makes the GL context the game draws with, once, at its final size, as the game asks", async () => {
  // Records each request for a context and each change of the canvas's size.
  const record = () => {
    window.glCalls = [];
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
      window.glCalls.push({ kind, attributes: { ...attributes }, at: performance.now(), size: [this.width, this.height] });
      return real.call(this, kind, attributes);
    };
    for (const prop of ["width", "height"]) {
      const d = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, prop);
      Object.defineProperty(HTMLCanvasElement.prototype, prop, {
        get: d.get,
        set(v) { window.glCalls.push({ resize: prop, value: v }); d.set.call(this, v); },
      });
    }
  };
  await h.withPhone({ init: [record] }, async ({ page, url, errors }) => {
    await page.goto(url);
    await h.waitForGame(page);
    const seen = await page.evaluate(() => ({
      calls: window.glCalls,
      main: performance.getEntriesByName("sudsrun:main")[0].startTime,
    }));
    const requests = seen.calls.filter((c) => c.kind);
    assert.ok(requests.length >= 2, "the page's request and the game's");
    const [pageMade, game] = requests;
    assert.ok(pageMade.at < seen.main, "the page made its context before the game started");
    const width = Math.round(h.PHONE.width * h.PHONE.deviceScaleFactor);
    const height = Math.round(h.PHONE.height * h.PHONE.deviceScaleFactor);
    assert.deepEqual(pageMade.size, [width, height], "made at the canvas's final size");
    for (const key of ["alpha", "depth", "stencil", "antialias", "premultipliedAlpha", "preserveDrawingBuffer",
                       "powerPreference", "failIfMajorPerformanceCaveat"])
      assert.equal(pageMade.attributes[key], game.attributes[key], `the page asks for the game's ${key}`);
    const resizes = seen.calls.slice(seen.calls.indexOf(pageMade)).filter((c) => c.resize);
    assert.deepEqual(resizes, [], "the drawing buffer is never resized after the context is made");
    assert.deepEqual(errors, []);
  });
});

test("every shader program is compiled and linked before the first frame draws", async () => {
  // Records, in order, each compile, each read of a link's status and each draw.
  const record = () => {
    window.glOrder = [];
    const proto = WebGL2RenderingContext.prototype;
    const wrap = (name, kind) => {
      const real = proto[name];
      proto[name] = function (...args) {
        if (kind !== "status" || args[1] === this.LINK_STATUS) window.glOrder.push(kind);
        return real.apply(this, args);
      };
    };
    wrap("compileShader", "compile");
    wrap("getProgramParameter", "status");
    for (const name of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced"]) wrap(name, "draw");
  };
  await h.withPhone({ init: [record] }, async ({ page, url, errors }) => {
    await page.goto(url);
    await h.waitForGame(page);
    const order = await page.evaluate(() => window.glOrder);
    const firstDraw = order.indexOf("draw");
    assert.ok(firstDraw > 0, "the first frame draws");
    assert.ok(order.includes("compile") && order.includes("status"), "programs were built");
    assert.ok(order.lastIndexOf("compile") < order.indexOf("status"),
              "every compile is handed over before the first wait for a link");
    assert.ok(order.lastIndexOf("status") < firstDraw, "no wait for a link between the frame's draws");
    assert.deepEqual(errors, []);
  });
});

test("a browser without WebGL 2 gets a plain message", async () => {
  const noWebGl2 = () => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : real.call(this, kind, ...rest);
    };
  };
  await h.withPhone({ init: [noWebGl2] }, async ({ page, url }) => {
    await page.goto(url);
    await page.waitForSelector("#message:not([hidden])", { timeout: 10000 });
    assert.match(await page.textContent("#message"), /needs a browser with WebGL 2/);
  });
});
