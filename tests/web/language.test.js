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
