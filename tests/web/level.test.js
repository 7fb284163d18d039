// A whole level played by the pointer to its win, kept across a reload, with
// the phone vibrating for the win and for a knock-back, and the page that
// embeds the game told of the play and the win.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness.js");

h.skipUnlessBuilt();

const has = (calls, pattern) => calls.some((c) => JSON.stringify(c) === JSON.stringify(pattern));
const SUCCESS = [20, 60, 40];

test("the bot wins level 1 through the pointer; a reload resumes at level 2 with the money", async () => {
  await h.withPhone({ init: [h.VIBRATE_STUB, h.HOST_EVENTS] }, async ({ page, url, errors }) => {
    const origin = new URL(url).origin, elsewhere = [];
    page.on("request", (r) => { if (!r.url().startsWith(origin + "/")) elsewhere.push(r.url()); });
    await page.goto(url + "?autoplay&level=0&seed=7");
    await h.waitForGame(page);
    // The next-level button shows a second after the panel, after the banking.
    const won = await h.until(page, (s) => s.ui.panels.includes("nextLevelButton"), 90000, "the win and its banking");
    assert.equal(won.state, 3, "Win");
    assert.equal(won.store.Money, won.LevelEarnedMoney, "the level's earnings are banked");
    assert.equal(won.store.level, 1, "the next level is stored");
    assert.ok(has(await page.evaluate(() => window.vibrations), SUCCESS), "the success pattern on the win");
    // The analytics events reach the page's ring in the events file's JSON-lines form.
    const events = (await page.evaluate(() => window.sudsrunEvents)).map((line) => JSON.parse(line));
    const completed = events.find((e) => e.service === "publisher" && e.name === "level_completed");
    assert.ok(completed, "level_completed is in the ring");
    assert.deepEqual(Object.keys(completed), ["frame", "service", "name", "fields"]);
    assert.deepEqual(await page.evaluate(() => window.hostEvents), [
      ["gameplaystart", {}], ["gameplaystop", {}], ["levelcomplete", { level: 1 }], ["happy", {}]],
      "the embedding page hears the run start, stop and the win, in order");

    await page.goto(url);
    await h.waitForGame(page);
    const resumed = await h.state(page);
    assert.equal(resumed.store.level, 1);
    assert.equal(resumed.store.Money, won.store.Money, "the banked money is kept");
    assert.equal(resumed.currentLevelNumber, 1, "the level label counts on");
    assert.equal(resumed.ui.money, String(Math.round(won.store.Money)), "the money label shows it");
    assert.ok(resumed.ui.panels.includes("shop"), "the next level starts with the shop open");
    assert.deepEqual(errors, []);
    assert.deepEqual(elsewhere, [], "the game asks for nothing but its own files");
  });
});

test("a knock-back vibrates once for its length", async () => {
  await h.withPhone({ init: [h.VIBRATE_STUB] }, async ({ page, url }) => {
    // Level 5 with the finger held still runs into an obstacle within seconds.
    await page.goto(url + "?level=4");
    await h.waitForGame(page);
    const touch = await h.touchSession(page);
    const track = await h.canvasPoint(page, 0.5, 0.3);
    await touch.down(track.x, track.y);
    const end = Date.now() + 30000;
    let calls = [];
    while (Date.now() < end && !has(calls, [200])) {
      await page.waitForTimeout(200);
      calls = await page.evaluate(() => window.vibrations);
    }
    assert.ok(has(calls, [200]), "one 200 ms pulse");
    const s = await h.state(page);
    assert.ok(s.haptics.constant.length >= 1, "the game recorded the knock-back");
  });
});
