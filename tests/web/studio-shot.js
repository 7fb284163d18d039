// Pictures of the studio and of levels by link, for scripts/gallery:
// node tests/web/studio-shot.js OUT_DIR. The studio on a 1280 x 900 desktop
// (level 1 opened; level 30 with a broken segment and the bot's report; a
// generated level shared), and on the 412 x 915 phone a shared level's start
// screen and a link cut short.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const h = require("./harness.js");

const ROOT = path.resolve(__dirname, "../..");
const link = (text) => "#level=" + zlib.deflateRawSync(Buffer.from(text), { level: 9 }).toString("base64url");

async function main() {
  const out = process.argv[2];
  if (!out) throw new Error("usage: node tests/web/studio-shot.js OUT_DIR");
  const shot = (page, name) => page.screenshot({ path: path.join(out, name + ".png") });
  await h.withPhone({ desktop: { width: 1280, height: 900 } }, async ({ page, url }) => {
    await page.goto(url + "editor.html");
    await page.waitForFunction(() => window.studioReady && window.studioChecks >= 1, null, { timeout: 30000 });
    await shot(page, "studio");
    await page.selectOption("#shipped", "level_30.json");
    await page.waitForFunction(() => window.studioLastCheck.name === "Level30");
    await page.click("#bot");
    await page.waitForFunction(() => window.studioLastBot, null, { timeout: 60000 });
    const n = await page.evaluate(() => window.studioChecks);
    await page.fill('.segment[data-segment="3"] input[type=number] >> nth=0', "500");
    await page.waitForFunction((k) => window.studioChecks > k, n);
    await shot(page, "studio-error");
    await page.selectOption("#difficulty", "7");
    await page.click("#generate");
    await page.waitForFunction(() => window.studioLastCheck.name === "Drawn7" && window.studioLastCheck.ok, null,
                               { timeout: 60000 });
    await page.click("#shareButton");
    await page.waitForSelector("#share:not([hidden])");
    await shot(page, "studio-share");
  });
  const source = fs.readFileSync(path.join(ROOT, "assets/levels/src/level_07.json"), "utf8");
  await h.withPhone({ locale: "zh-CN" }, async ({ page, url }) => {
    await page.goto(url + link(source));
    await h.waitForGame(page);
    await page.waitForTimeout(1000);
    await shot(page, "shared-level");
    const whole = link(source);
    await page.goto(url + "?cut" + whole.slice(0, whole.length - 50));
    await h.waitForGame(page);
    await page.waitForSelector("#linknote:not([hidden])");
    await page.waitForTimeout(500);
    await shot(page, "bad-link");
  });
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
