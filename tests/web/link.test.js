// Levels by link on the page: #level= plays the level it carries (the bot
// plays it with ?autoplay) and leaves the stored level, money and upgrades as
// they were; a link cut short or too big shows the page's message over the
// player's own game.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const h = require("./harness.js");

h.skipUnlessBuilt();

const ROOT = path.resolve(__dirname, "../..");
const link = (text) => "#level=" + zlib.deflateRawSync(Buffer.from(text), { level: 9 }).toString("base64url");
const shipped = (n) => fs.readFileSync(path.join(ROOT, "assets/levels/src", `level_${String(n).padStart(2, "0")}.json`), "utf8");

// A player on level 4 with money and a bought upgrade, planted once.
const PLANT = () => {
  if (sessionStorage.getItem("planted")) return;
  sessionStorage.setItem("planted", "1");
  localStorage.setItem("sudsrun/level", JSON.stringify({ type: "int", value: 3 }));
  localStorage.setItem("sudsrun/Money", JSON.stringify({ type: "float", value: 500 }));
  localStorage.setItem("sudsrun/尺寸Level", JSON.stringify({ type: "int", value: 3 }));
};
const PROGRESS_KEYS = ["sudsrun/level", "sudsrun/Money", "sudsrun/Income", "sudsrun/尺寸", "sudsrun/力量",
                       "sudsrun/CurrentSqueegee", "sudsrun/尺寸Level", "sudsrun/力量Level", "sudsrun/IncomeLevel"];
const progress = (page) => page.evaluate((keys) => keys.map((k) => [k, localStorage.getItem(k)]), PROGRESS_KEYS);

test("a link plays its level, and the stored progress stays as it was", async () => {
  await h.withPhone({ init: [PLANT] }, async ({ page, url, errors }) => {
    await page.goto(url + "?autoplay" + link(shipped(2)));
    await h.waitForGame(page);
    const before = await progress(page);
    let s = await h.until(page, (x) => x.shared && x.shared.active, 10000, "the shared level");
    assert.equal(s.shared.name, "Level02");
    assert.ok(s.labels.some((l) => l.text === "分享的关卡" || l.text === "Shared level"), JSON.stringify(s.labels.map((l) => l.text)));
    s = await h.until(page, (x) => x.state === 3, 120000, "the bot's win");
    assert.ok(s.ui.panels.includes("levelCompletePanel"));
    await page.waitForTimeout(1500);
    assert.deepEqual(await progress(page), before);
    assert.equal(JSON.parse(before[0][1]).value, 3, "the stored level is still the player's");
    const events = await page.evaluate(() => window.sudsrunEvents.map((l) => JSON.parse(l).name));
    assert.ok(events.includes("shared_won"), events.join(" "));
    assert.deepEqual(errors, []);
  });
});

test("a link cut short or too big shows the message over the player's own game", async () => {
  const whole = link(shipped(5));
  const cases = [
    ["cut short", whole.slice(0, whole.length - 40), /cannot be unpacked/],
    ["too big once unpacked", link(" ".repeat(20000)), /longer than 16384 bytes/],
    ["not a level", link("[1, 2]"), /not a JSON object/],
  ];
  for (const [what, fragment, why] of cases) {
    await h.withPhone({ init: [PLANT] }, async ({ page, url }) => {
      await page.goto(url + fragment);
      await h.waitForGame(page);
      await page.waitForSelector("#linknote:not([hidden])", { timeout: 5000 });
      const note = await page.textContent("#linknote");
      assert.match(note, why, what + ": " + note);
      assert.match(note, /cannot be played|无法打开/, what);
      const s = await h.state(page);
      assert.equal(s.shared.active, false, what);
      assert.equal(s.shared.refused.length > 0, true, what);
      assert.equal(s.currentLevelNumber, 3, what + ": the player's own level");
      assert.equal(s.state, 1, what + ": the start screen, ready to play");
    });
  }
});
