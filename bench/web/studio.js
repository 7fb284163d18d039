// The studio's figures in headless chromium: how long Bot takes (the bot and
// the no-steer baseline, one after the other, in the page) on shipped levels,
// the median of ROUNDS tries each, and the site's size gzip-compressed with the
// studio in it. node bench/web/studio.js [ROUNDS]
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const h = require("../../tests/web/harness.js");

async function main() {
  const rounds = Number(process.argv[2] || 3);
  let gz = 0;
  for (const name of fs.readdirSync(h.SITE))
    gz += zlib.gzipSync(fs.readFileSync(path.join(h.SITE, name)), { level: 9 }).length;
  console.log(`site: ${gz} bytes gzip-compressed (${(gz / 1048576).toFixed(2)} MiB), the studio included`);
  await h.withPhone({ desktop: { width: 1280, height: 900 } }, async ({ page, url }) => {
    await page.goto(url + "editor.html");
    await page.waitForFunction(() => window.studioReady && window.studioChecks >= 1, null, { timeout: 30000 });
    for (const level of ["level_01.json", "level_12.json", "level_30.json"]) {
      await page.selectOption("#shipped", level);
      const times = [];
      for (let i = 0; i < rounds; ++i) {
        await page.evaluate(() => { window.studioLastBot = null; });
        await page.click("#bot");
        await page.waitForFunction(() => window.studioLastBot, null, { timeout: 60000 });
        const bot = await page.evaluate(() => window.studioLastBot);
        if (!bot.bot.won) throw new Error(level + ": the bot did not win");
        times.push(bot.ms);
      }
      times.sort((a, b) => a - b);
      console.log(`${level}: Bot ${times[Math.floor(times.length / 2)].toFixed(0)} ms (median of ${rounds}; ${times.map((t) => t.toFixed(0)).join(", ")})`);
    }
  });
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
