// Bad storage never stops the game: a foreign or corrupt entry reads as the
// default with a warning; storage that refuses writes logs once; storage that
// cannot be used at all shows the banner once; a purchase cut off by a full
// storage is read whole after a reload.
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

test("a purchase cut off by a full storage is read whole after a reload", async () => {
  // Money to buy with, planted once; `sudsrunQuota` writes later the storage is full.
  const setup = () => {
    if (!sessionStorage.getItem("planted")) {
      sessionStorage.setItem("planted", "1");
      localStorage.setItem("sudsrun/Money", JSON.stringify({ type: "float", value: 1000 }));
    }
    const real = Storage.prototype.setItem;
    window.sudsrunQuota = -1;
    Storage.prototype.setItem = function (key, text) {
      if (this === localStorage && window.sudsrunQuota >= 0) {
        if (window.sudsrunQuota === 0) throw new DOMException("full", "QuotaExceededError");
        window.sudsrunQuota -= 1;
      }
      return real.call(this, key, text);
    };
  };
  await h.withPhone({ init: [setup] }, async ({ page, url, errors }) => {
    await page.goto(url);
    await h.waitForGame(page);
    const touch = await h.touchSession(page);
    const card = await h.buttonPoint(page, "StrengthButton");
    assert.ok(card, "the strength card can be pressed");
    // The purchase's journal and its first key are written, then the storage is full.
    await page.evaluate(() => { window.sudsrunQuota = 2; });
    await touch.down(card.x, card.y);
    await touch.up();
    await h.until(page, (x) => x.store["力量Level"] === 2, 5000, "the purchase");
    const journal = await page.evaluate(() => localStorage.getItem("~batch:sudsrun/") !== null);
    assert.equal(journal, true, "the cut-off purchase is kept in its journal");
    assert.equal(errors.filter((e) => e.includes("refused")).length, 1, errors.join("\n"));

    await page.reload();
    await h.waitForGame(page);
    const s = await h.state(page);
    assert.equal(s.store.Money, 850, "the price is paid");
    assert.equal(s.store["力量Level"], 2, "the level is bought");
    assert.ok(Math.abs(s.store["力量"] - 1.1) < 1e-6, `the strength is raised (${s.store["力量"]})`);
    assert.equal(await page.evaluate(() => localStorage.getItem("~batch:sudsrun/")), null,
                 "the journal is gone once the purchase is written out");
  });
});
