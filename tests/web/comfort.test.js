// Reduce motion on the page: the browser's prefers-reduced-motion turns it on
// unless the player has set the switch; the settings panel shows the choice.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness.js");

h.skipUnlessBuilt();

const cases = [
  { media: "reduce", stored: null, expected: "on" },
  { media: "no-preference", stored: null, expected: "off" },
  { media: "reduce", stored: 0, expected: "off" },
];
// The switch's words in either table (the page follows the browser's language).
const WORDS = { 开: "on", On: "on", 关: "off", Off: "off" };

// What the reduce-motion switch says: the label level with the row's name.
function switchLabel(s) {
  const name = s.labels.find((l) => l.text === "减少动态" || l.text === "Reduce motion");
  if (!name) return null;
  const row = s.labels.filter((l) => l !== name && Math.abs(l.y + l.h / 2 - (name.y + name.h / 2)) < name.h / 2);
  return row.length === 1 ? WORDS[row[0].text] || row[0].text : null;
}

for (const c of cases) {
  test(`prefers-reduced-motion ${c.media}, stored ${c.stored}: reduce motion ${c.expected}`, async () => {
    const plant = (stored) => {
      if (stored !== null) localStorage.setItem("sudsrun/ReduceMotion", JSON.stringify({ type: "int", value: stored }));
    };
    await h.withPhone({ reducedMotion: c.media, init: [[plant, c.stored]] }, async ({ page, url, errors }) => {
      await page.goto(url);
      await h.waitForGame(page);
      await h.until(page, (x) => x.buttons.some((b) => b.name === "GearButton"), 10000, "the gear");
      const gear = await h.buttonPoint(page, "GearButton");
      const touch = await h.touchSession(page);
      await touch.down(gear.x, gear.y);
      await page.waitForTimeout(100);
      await touch.up();
      const s = await h.until(page, (x) => switchLabel(x) !== null, 10000, "the settings panel");
      assert.equal(switchLabel(s), c.expected, JSON.stringify(s.labels.map((l) => l.text)));
      assert.equal(s.store.ReduceMotion, c.stored === null ? undefined : c.stored);
      assert.deepEqual(errors, []);
    });
  });
}
