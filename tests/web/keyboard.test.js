// A desktop browser plays by keyboard: Enter starts the run, held keys steer as
// a finger would (never skipping a level), Escape pauses and Enter resumes, and
// Enter on the level-complete panel goes on to the next level. The game fills
// the page, and on every screen on the way its labels stay on the canvas; in an
// 800 x 450 page none is smaller than 11 CSS pixels.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness.js");

h.skipUnlessBuilt();

for (const size of [{ width: 1280, height: 720, minCssPx: 0 }, { width: 800, height: 450, minCssPx: 11 }]) {
  test(`a ${size.width} x ${size.height} page plays level 1 by keyboard`, async () => {
    await h.withPhone({ desktop: size }, async ({ page, url, errors }) => {
      // The labels of the screen now: on the canvas and large enough.
      let smallest = Infinity;
      const readable = async (where, check = () => true) => {
        const s = await h.until(page, check, 10000, where);
        assert.deepEqual(h.labelFaults(s, size.minCssPx), [], where);
        assert.ok(s.labels.length > 0, `${where}: labels to read`);
        for (const l of s.labels) smallest = Math.min(smallest, l.cssPx);
        return s;
      };
      const click = async (name) => {
        const at = await h.buttonPoint(page, name);
        assert.ok(at, `${name} can be pressed`);
        await page.mouse.click(at.x, at.y);
      };
      await page.goto(url + "?level=0&seed=7");
      await h.waitForGame(page);
      const box = await page.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { left: r.left, width: r.width, height: r.height };
      });
      assert.deepEqual(box, { left: 0, width: size.width, height: size.height }, "the game fills the page");
      await readable("the start screen", (s) => s.ui.panels.includes("shop"));
      await click("GearButton");
      await readable("the settings", (s) => s.buttons.some((b) => b.name === "LanguageSwitch"));
      await click("CloseButton");
      await h.until(page, (s) => s.buttons.some((b) => b.name === "GearButton"), 5000, "the settings to close");

      await page.keyboard.press("Enter");
      const playing = await h.until(page, (s) => s.state === 0, 10000, "the run to start");
      const x0 = playing.player.position[0];
      await page.keyboard.down("ArrowRight");
      await page.waitForTimeout(400);
      await page.keyboard.up("ArrowRight");
      const steered = await h.until(page, (s) => s.player.position[0] > x0 + 0.2, 5000, "the player to move right");
      assert.equal(steered.currentLevelNumber, 0, "the arrow steered and skipped no level");
      // The shop slides off the bottom as the run starts; the run's screen is what stays.
      await readable("the run", (s) => !s.ui.panels.includes("shop"));
      await page.keyboard.down("a");
      await page.waitForTimeout(400);
      await page.keyboard.up("a");
      await h.until(page, (s) => s.player.position[0] < steered.player.position[0], 5000, "the player to move left");
      await page.keyboard.press("Escape");
      await readable("the pause", (s) => s.paused && s.buttons.some((b) => b.name === "ResumeButton"));
      await page.keyboard.press("Enter");
      await h.until(page, (s) => !s.paused && s.state === 0, 5000, "the resume");
      await h.until(page, (s) => s.ui.panels.includes("nextLevelButton"), 90000, "the win");
      await readable("the level-complete panel");
      await page.keyboard.press("Enter");
      const next = await h.until(page, (s) => s.currentLevelNumber === 1, 10000, "the next level");
      assert.equal(next.store.level, 1);
      assert.deepEqual(errors, []);
      console.log(`# ${size.width} x ${size.height}: the smallest label is ${smallest.toFixed(2)} CSS px`);
    });
  });
}
