// Bad storage never stops the game: a foreign or corrupt entry reads as the
// default with a warning; storage that refuses writes logs once; storage that
// cannot be used at all shows the banner once.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness.js");

h.skipUnlessBuilt();

test("garbage under a game key gives the default and a warning", async () => {
  const plant = () => {
    localStorage.setItem("sudsrun/Money", "garbage{");
    localStorage.setItem("sudsrun/level", JSON.stringify({ type: "int", value: 2.5 }));
    localStorage.setItem("sudsrun/尺寸", JSON.stringify({ type: "float", value: 1.25 }));
  };
  await h.withPhone({ init: [plant] }, async ({ page, url, errors }) => {
    const warnings = [];
    page.on("console", (m) => { if (m.type() === "warning") warnings.push(m.text()); });
    await page.goto(url);
    await h.waitForGame(page);
    const s = await h.state(page);
    assert.equal(s.currentLevelNumber, 0, "level reads as its default");
    assert.equal(s.ui.money, "0", "money reads as its default");
    assert.equal(s.player.size, 1.25, "a sound entry beside them is read");
    for (const key of ["sudsrun/Money", "sudsrun/level"])
      assert.ok(warnings.some((w) => w.includes(key)), `a warning names ${key}`);
    assert.deepEqual(errors, []);
  });
});

test("a full storage is logged once, the game goes on, and the banner says progress cannot be kept", async () => {
  const refuse = () => {
    Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
  };
  await h.withPhone({ init: [refuse] }, async ({ page, url, errors }) => {
    await page.goto(url + "?level=1");
    await h.waitForGame(page);
    const touch = await h.touchSession(page);
    const track = await h.canvasPoint(page, 0.5, 0.35);
    await touch.down(track.x, track.y);
    const s = await h.until(page, (x) => x.state === 0 && x.frames > 60, 10000, "the run");
    assert.equal(s.store.level, 1, "the value holds for this session");
    assert.equal(errors.filter((e) => e.includes("refused")).length, 1, errors.join("\n"));
    assert.equal(await page.isVisible("#banner"), true);
  });
});

test("storage that cannot be used at all shows the banner and the game plays", async () => {
  const noStorage = () => {
    Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });
  };
  await h.withPhone({ init: [noStorage] }, async ({ page, url }) => {
    await page.goto(url);
    await h.waitForGame(page);
    assert.equal(await page.isVisible("#banner"), true);
    const s = await h.state(page);
    assert.equal(s.state, 1);
  });
});
