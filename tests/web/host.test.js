// The page that embeds the game (a portal's frame) pauses, resumes and mutes it
// through window.sudsrun, and hears play stop and start again.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness.js");

h.skipUnlessBuilt();

test("sudsrun.pause() pauses the run and resume() goes on; mute(true) silences the sound", async () => {
  await h.withPhone({ init: [h.HOST_EVENTS] }, async ({ page, url, errors }) => {
    await page.goto(url);
    await h.waitForGame(page);
    const touch = await h.touchSession(page);
    const track = await h.canvasPoint(page, 0.5, 0.35);
    await touch.down(track.x, track.y);
    await h.until(page, (s) => s.state === 0, 5000, "the run to start");
    await touch.up();

    await page.evaluate(() => window.sudsrun.pause());
    const paused = await h.state(page);
    assert.equal(paused.paused, true, "paused at once");
    await page.waitForTimeout(500);
    assert.equal((await h.state(page)).gameTime, paused.gameTime, "no game time passes");
    assert.ok(paused.buttons.some((b) => b.name === "ResumeButton"), "the pause panel shows");

    await page.evaluate(() => window.sudsrun.resume());
    await page.waitForTimeout(300);
    const resumed = await h.state(page);
    assert.equal(resumed.paused, false);
    assert.ok(resumed.gameTime > paused.gameTime, "game time goes on");
    assert.deepEqual(await page.evaluate(() => window.hostEvents),
      [["gameplaystart", {}], ["gameplaystop", {}], ["gameplaystart", {}]]);

    await page.evaluate(() => window.sudsrun.mute(true));
    assert.equal((await h.state(page)).soundGain, 0, "the sound device's gain is down");
    await page.evaluate(() => window.sudsrun.mute(false));
    assert.equal((await h.state(page)).soundGain, 1, "and up again");
    assert.deepEqual(errors, []);
  });
});
