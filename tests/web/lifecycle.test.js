// The page's lifecycle: a hidden page steps nothing and comes back paused, and
// a second visit works with the network off.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const h = require("./harness.js");

h.skipUnlessBuilt();

const setHidden = (page, hidden) =>
  page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { value, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: value ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

test("a hidden page stops game time; shown again it shows the pause panel until the player resumes", async () => {
  await h.withPhone({}, async ({ page, url }) => {
    await page.goto(url);
    await h.waitForGame(page);
    const touch = await h.touchSession(page);
    const track = await h.canvasPoint(page, 0.5, 0.35);
    await touch.down(track.x, track.y);
    await h.until(page, (s) => s.state === 0, 5000, "the run to start");
    await page.waitForTimeout(300);

    await setHidden(page, true);
    const before = await h.state(page);
    await page.waitForTimeout(1500);
    const during = await h.state(page);
    assert.equal(during.gameTime, before.gameTime, "no game time passes");
    assert.equal(during.frames, before.frames, "no frame is stepped");
    assert.deepEqual(during.player.position, before.player.position);

    await setHidden(page, false);
    const shown = await h.until(page, (s) => s.shellFrames > during.shellFrames + 10, 5000, "frames drawn again");
    assert.equal(shown.paused, true, "the game stays paused");
    assert.equal(shown.gameTime, during.gameTime, "no game time passes behind the pause panel");
    assert.ok(shown.buttons.some((b) => b.name === "ResumeButton"), "the pause panel's resume button can be pressed");

    const resume = await h.buttonPoint(page, "ResumeButton");
    await page.touchscreen.tap(resume.x, resume.y);
    await h.until(page, (s) => !s.paused, 5000, "the resume");
    await page.waitForTimeout(500);
    const after = await h.state(page);
    const step = after.gameTime - during.gameTime;
    assert.ok(step > 0 && step < 1.0, `game time goes on from where it was (${step.toFixed(3)} s in 0.5 s)`);
  });
});

test("after the first visit the game starts with the network off", async () => {
  await h.withPhone({ serviceWorkers: "allow" }, async ({ page, context, url }) => {
    await page.goto(url);
    await h.waitForGame(page);
    const worker = fs.readFileSync(path.join(h.SITE, "sw.js"), "utf8");
    const version = /const VERSION = "([^"]+)"/.exec(worker)[1];
    assert.match(version, /^sudsrun-[0-9a-f]{16}$/, "the cache is named by the build's content hash");
    await page.waitForFunction(
      async (v) => (await navigator.serviceWorker.ready) && (await caches.keys()).includes(v), version,
      { timeout: 20000 });

    await context.setOffline(true);
    await page.reload();
    await h.waitForGame(page);
    const s = await h.state(page);
    assert.equal(s.state, 1, "the level is up, waiting for its start");
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "served by the worker");
  });
});
