// The studio (editor.html): it opens offline from the service worker's cache;
// a segment added redraws the map with the game's own map; a broken segment
// shows the builder's error beside it; Bot plays a shipped level and reports
// the win; Share's link plays the level in the game and leaves the stored
// progress as it was; Events downloads the game's events kept on the device.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const h = require("./harness.js");

h.skipUnlessBuilt();

const DESKTOP = { width: 1280, height: 900 };

async function openStudio(page, url) {
  await page.goto(url + "editor.html");
  await page.waitForFunction(() => window.studioReady === true && window.studioChecks >= 1, null, { timeout: 30000 });
}
// The map's pixels, hashed, and its size.
const mapPrint = (page) => page.evaluate(() => {
  const c = document.getElementById("map");
  const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  let hash = 0;
  for (let i = 0; i < d.length; i += 7) hash = (hash * 31 + d[i]) >>> 0;
  return { w: c.width, h: c.height, hash };
});
const checks = (page) => page.evaluate(() => window.studioChecks);
const afterCheck = (page, n) => page.waitForFunction((k) => window.studioChecks > k, n, { timeout: 10000 });

test("the studio opens offline and draws the first shipped level's map", async () => {
  await h.withPhone({ desktop: DESKTOP, serviceWorkers: "allow" }, async ({ page, context, url, errors }) => {
    await openStudio(page, url);
    const version = /const VERSION = "([^"]+)"/.exec(fs.readFileSync(path.join(h.SITE, "sw.js"), "utf8"))[1];
    await page.waitForFunction(
      async (v) => (await navigator.serviceWorker.ready) && (await caches.keys()).includes(v), version, { timeout: 20000 });
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.studioReady === true && window.studioChecks >= 1, null, { timeout: 30000 });
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "served by the worker");
    const last = await page.evaluate(() => window.studioLastCheck);
    assert.equal(last.ok, true, JSON.stringify(last.errors));
    const map = await mapPrint(page);
    assert.ok(map.w > 100 && map.h > 300, JSON.stringify(map));
    assert.equal(await page.locator(".segment").count(), last.segments);
    assert.deepEqual(errors, []);
  });
});

test("a segment added redraws the map; a broken one shows its error beside it", async () => {
  await h.withPhone({ desktop: DESKTOP }, async ({ page, url, errors }) => {
    await openStudio(page, url);
    const before = await mapPrint(page);
    const count = await page.locator(".segment").count();
    let n = await checks(page);
    await page.selectOption("#addKind", "obstacles");
    await page.click("#add");
    await afterCheck(page, n);
    assert.equal(await page.locator(".segment").count(), count + 1);
    const after = await mapPrint(page);
    assert.notDeepEqual(after, before, "the map changed");
    assert.equal((await page.evaluate(() => window.studioLastCheck)).ok, true);

    // The second segment's ground past its range: the error sits on that segment.
    n = await checks(page);
    await page.fill('.segment[data-segment="2"] input[type=number] >> nth=0', "500");
    await afterCheck(page, n);
    const card = page.locator('.segment[data-segment="2"]');
    assert.match(await card.getAttribute("class"), /\bbad\b/);
    assert.match(await card.locator(".error").textContent(), /"ground" must lie between 0 and 200/);
    assert.equal(await page.locator(".segment.bad").count(), 1, "only that segment is marked");
    assert.equal(await page.textContent("#levelErrors"), "");
    assert.deepEqual(errors, []);
  });
});

test("Bot plays a shipped level with the baseline and reports the win", async () => {
  await h.withPhone({ desktop: DESKTOP }, async ({ page, url, errors }) => {
    await openStudio(page, url);
    await page.click("#bot");
    await page.waitForFunction(() => window.studioLastBot, null, { timeout: 60000 });
    const bot = await page.evaluate(() => window.studioLastBot);
    assert.equal(bot.bot.won, true, JSON.stringify(bot));
    assert.ok(bot.bot.seconds > 20 && bot.bot.earned > bot.baseline.earned, JSON.stringify(bot));
    assert.match(await page.textContent("#result"), /^Bot: won in \d+\.\d s, earned \d+/);
    assert.deepEqual(errors, []);
  });
});

test("Share's link plays the level in the game and leaves the stored progress as it was", async () => {
  await h.withPhone({ desktop: DESKTOP }, async ({ page, context, url, errors }) => {
    await openStudio(page, url);
    await page.selectOption("#shipped", "level_07.json");
    await page.waitForFunction(() => window.studioLastCheck && window.studioLastCheck.name === "Level07");
    await page.click("#shareButton");
    await page.waitForSelector("#share:not([hidden])");
    const link = await page.inputValue("#shareLink");
    assert.match(link, /\/index\.html#level=[A-Za-z0-9_-]+$/);

    // A player on level 6 with money opens it.
    const game = await context.newPage();
    await game.goto(url);
    await h.waitForGame(game);
    await game.evaluate(() => {
      localStorage.setItem("sudsrun/level", JSON.stringify({ type: "int", value: 5 }));
      localStorage.setItem("sudsrun/Money", JSON.stringify({ type: "float", value: 321 }));
    });
    const stored = () => game.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("sudsrun/") &&
      !/Attempts_|Sessions/.test(k)).sort().map((k) => [k, localStorage.getItem(k)]));
    const before = await stored();
    await game.goto(link.replace("#", "?autoplay#"));
    await h.waitForGame(game);
    const s = await h.until(game, (x) => x.shared && x.shared.active, 10000, "the shared level");
    assert.equal(s.shared.name, "Level07");
    await h.until(game, (x) => x.state === 3, 120000, "the bot's win");
    await game.waitForTimeout(1500);
    assert.deepEqual(await stored(), before);
    assert.deepEqual(errors, []);
  });
});

test("Events downloads the game's events kept on this device", async () => {
  await h.withPhone({ desktop: DESKTOP }, async ({ page, context, url }) => {
    const game = await context.newPage();
    await game.goto(url + "?level=2");
    await h.waitForGame(game);
    await game.waitForFunction(() => window.sudsrunEvents.some((l) => l.includes("level_attempt")), null,
                               { timeout: 10000 });
    // Leaving the page writes its events out.
    await game.goto("about:blank");
    await openStudio(page, url);
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#events")]);
    const text = fs.readFileSync(await download.path(), "utf8");
    const lines = text.trim().split("\n").map((l) => JSON.parse(l));
    assert.ok(lines.some((e) => e.name === "session_start"), text);
    assert.ok(lines.some((e) => e.name === "level_attempt" && e.fields.level === 3), text);
  });
});
