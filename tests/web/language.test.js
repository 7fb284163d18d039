// The page's language: the browser's when a table exists for it, the stored
// choice over it, Chinese otherwise; the page can read the choice on its root element.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness.js");

h.skipUnlessBuilt();

const cases = [
  { locale: "en-US", stored: null, expected: "en", level: "Level 1" },
  { locale: "zh-CN", stored: null, expected: "zh", level: "关卡 1" },
  { locale: "fr-FR", stored: null, expected: "zh", level: "关卡 1" },
  { locale: "en-US", stored: "zh", expected: "zh", level: "关卡 1" },
];

for (const c of cases) {
  test(`navigator.language ${c.locale}, stored ${c.stored} gives ${c.expected}`, async () => {
    const plant = (stored) => {
      if (stored) localStorage.setItem("sudsrun/Language", JSON.stringify({ type: "string", value: stored }));
    };
    await h.withPhone({ locale: c.locale, init: [[plant, c.stored]] }, async ({ page, url, errors }) => {
      await page.goto(url);
      await h.waitForGame(page);
      const s = await h.until(page, (x) => x.frames > 5, 10000, "a few frames");
      assert.equal(s.language, c.expected);
      assert.equal(await page.evaluate(() => document.documentElement.lang), c.expected);
      assert.ok(s.labels.some((l) => l.text === c.level), JSON.stringify(s.labels.map((l) => l.text)));
      assert.deepEqual(errors, []);
    });
  });
}

// The page's own texts follow the same choice: a stored "en" on a Chinese
// browser gives an English loading line and storage banner, and the settings'
// language switch turns them to Chinese with the game.
test("a stored language gives the page's own texts in it, and the switch changes them", async () => {
  const plant = () => localStorage.setItem("sudsrun/Language", JSON.stringify({ type: "string", value: "en" }));
  await h.withPhone({ locale: "zh-CN", init: [plant] }, async ({ page, url, errors }) => {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route(/sudsrun\.wasm$/, async (route) => { await held; await route.continue(); });
    await page.goto(url);
    await page.waitForFunction(() => /%$/.test(document.querySelector("#loading .status").textContent));
    const page0 = await page.evaluate(() => ({
      status: document.querySelector("#loading .status").textContent,
      banner: document.getElementById("banner").textContent,
      lang: document.documentElement.lang,
    }));
    assert.match(page0.status, /^Loading \d+%$/);
    assert.equal(page0.banner, "Progress cannot be saved in this browser");
    assert.equal(page0.lang, "en");
    release();
    await h.waitForGame(page);
    const tap = async (name) => {
      const at = await h.buttonPoint(page, name);
      assert.ok(at, `${name} can be pressed`);
      await page.touchscreen.tap(at.x, at.y);
    };
    await tap("GearButton");
    await h.until(page, (s) => s.buttons.some((b) => b.name === "LanguageSwitch"), 5000, "the settings");
    await tap("LanguageSwitch");
    await h.until(page, (s) => s.language === "zh", 5000, "the game in Chinese");
    await page.waitForFunction(() => document.getElementById("banner").textContent === "无法在此浏览器中保存进度",
      null, { timeout: 5000 });
    assert.equal(await page.evaluate(() => document.documentElement.lang), "zh");
    assert.deepEqual(errors, []);
  });
});
