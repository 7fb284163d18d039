// Bad storage never stops the game: a foreign or corrupt entry reads as the
// default with a warning; storage that refuses writes logs once; storage that
// cannot be used at all shows the banner once; a purchase cut off by a full
// storage is read whole after a reload; the game's events outlive a killed
// page and keep to their caps.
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

// The events kept on the device after a kill: the renderer is crashed, so no
// page-hide or visibility change runs, and a new page of the same browser
// reads the storage back.
test("a page killed without a page-hide keeps every event it had sent", async () => {
  await h.withPhone({}, async ({ page, context, url }) => {
    await page.goto(url);
    await h.waitForGame(page);
    await page.waitForFunction(() => window.sudsrunEvents.some((l) => l.includes("level_attempt")), null,
                               { timeout: 10000 });
    const sent = await page.evaluate(() => window.sudsrunEvents.slice());
    const cdp = await context.newCDPSession(page);
    const crashed = new Promise((resolve) => page.once("crash", resolve));
    cdp.send("Page.crash").catch(() => {});
    await crashed;

    const reader = await context.newPage();
    await reader.goto(url + "manifest.json");
    const kept = await reader.evaluate(() => localStorage.getItem("sudsrun-events"));
    assert.ok(kept, "the events are in the storage");
    const lines = kept.split("\n");
    for (const line of sent) assert.ok(lines.includes(line), `kept: ${line}`);
  });
});

// The kept events stay within their caps: the last 2,000 lines, 256 KB.
test("the kept events keep the newest lines within 2,000 lines and 256 KB", async () => {
  const cases = [
    { name: "many short lines", lines: 2100, width: 20 },
    { name: "long lines over 256 KB", lines: 1500, width: 300 },
  ];
  for (const c of cases) {
    const plant = ([n, width]) => {
      if (sessionStorage.getItem("planted")) return;
      sessionStorage.setItem("planted", "1");
      const old = [];
      for (let i = 0; i < n; ++i) old.push(`{"old": ${i}, "pad": "${"x".repeat(width)}"}`);
      localStorage.setItem("sudsrun-events", old.join("\n"));
    };
    await h.withPhone({ init: [[plant, [c.lines, c.width]]] }, async ({ page, url }) => {
      await page.goto(url);
      await h.waitForGame(page);
      await page.waitForFunction(() => window.sudsrunEvents.some((l) => l.includes("level_attempt")), null,
                                 { timeout: 10000 });
      const seen = await page.evaluate(() => ({ sent: window.sudsrunEvents.slice(),
                                                 kept: localStorage.getItem("sudsrun-events").split("\n") }));
      assert.ok(seen.kept.length <= 2000, `${c.name}: ${seen.kept.length} lines`);
      assert.ok(seen.kept.join("\n").length <= 262144, `${c.name}: ${seen.kept.join("\n").length} characters`);
      assert.deepEqual(seen.kept.slice(-seen.sent.length), seen.sent, `${c.name}: the newest lines are last`);
      const oldest = JSON.parse(seen.kept[0]).old;
      const olds = seen.kept.filter((l) => l.startsWith('{"old"')).map((l) => JSON.parse(l).old);
      assert.equal(olds[olds.length - 1], c.lines - 1, `${c.name}: the old lines kept are the newest of them`);
      assert.ok(oldest > 0, `${c.name}: the oldest lines went`);
    });
  }
});
