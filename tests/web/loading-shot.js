// Pictures of the page while the game loads, for scripts/gallery:
// node tests/web/loading-shot.js OUT_DIR. The game's code is held back, so
// the page stays on its loading screen with the bar part-way (the script and
// the data have arrived); one picture per screen size in device pixels (the
// 9:20 phone at 2.5 device pixels per CSS pixel).
"use strict";
const path = require("path");
const h = require("./harness.js");

const SIZES = [["loading", 540, 960, 1], ["loading-9x20", 432, 960, 2.5], ["loading-3x4", 768, 1024, 1]];

async function main() {
  const out = process.argv[2];
  if (!out) throw new Error("usage: node tests/web/loading-shot.js OUT_DIR");
  const playwright = h.skipUnlessBuilt();
  const server = await h.serve();
  const browser = await playwright.chromium.launch({
    executablePath: process.env.SUDSRUN_CHROMIUM || "/usr/bin/chromium", headless: true,
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--no-sandbox"],
  });
  try {
    for (const [name, width, height, deviceScaleFactor] of SIZES) {
      const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor,
                                                 serviceWorkers: "block" });
      const page = await context.newPage();
      await page.route(/sudsrun\.wasm$/, () => {});  // never answered
      await page.goto(server.url);
      await page.waitForFunction(() => Number(document.querySelector("#loading .bar").getAttribute("aria-valuenow")) > 20);
      await page.waitForTimeout(400);  // the bar's easing settles
      await page.screenshot({ path: path.join(out, name + ".png") });
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
