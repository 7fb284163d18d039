// A desktop browser plays by keyboard: Enter starts the run, held keys steer as
// a finger would (never skipping a level), Escape pauses and Enter resumes, and
// Enter on the level-complete panel goes on to the next level.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness.js");

h.skipUnlessBuilt();

for (const size of [{ width: 1280, height: 720 }, { width: 800, height: 450 }]) {
  test(`a ${size.width} x ${size.height} page plays level 1 by keyboard`, async () => {
    await h.withPhone({ desktop: size }, async ({ page, url, errors }) => {
      await page.goto(url + "?level=0&seed=7");
      await h.waitForGame(page);
      await page.keyboard.press("Enter");
      const playing = await h.until(page, (s) => s.state === 0, 10000, "the run to start");
      const x0 = playing.player.position[0];
      await page.keyboard.down("ArrowRight");
      await page.waitForTimeout(400);
      await page.keyboard.up("ArrowRight");
      const steered = await h.until(page, (s) => s.player.position[0] > x0 + 0.2, 5000, "the player to move right");
      assert.equal(steered.currentLevelNumber, 0, "the arrow steered and skipped no level");
      await page.keyboard.down("a");
      await page.waitForTimeout(400);
      await page.keyboard.up("a");
      await h.until(page, (s) => s.player.position[0] < steered.player.position[0], 5000, "the player to move left");
      await page.keyboard.press("Escape");
      await h.until(page, (s) => s.paused, 5000, "the pause");
      await page.keyboard.press("Enter");
      await h.until(page, (s) => !s.paused && s.state === 0, 5000, "the resume");
      await h.until(page, (s) => s.ui.panels.includes("nextLevelButton"), 90000, "the win");
      await page.keyboard.press("Enter");
      const next = await h.until(page, (s) => s.currentLevelNumber === 1, 10000, "the next level");
      assert.equal(next.store.level, 1);
      assert.deepEqual(errors, []);
    });
  });
}
