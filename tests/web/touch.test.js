// One finger plays: a press on a shop card buys, a press on the track starts
// the run, a drag steers, and a second finger changes nothing.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness.js");

h.skipUnlessBuilt();

const money = (value) => [(v) => localStorage.setItem("sudsrun/Money", JSON.stringify({ type: "float", value: v })), value];

test("touch buys in the shop, starts the run and steers with the first finger only", async () => {
  await h.withPhone({ init: [money(1000)] }, async ({ page, url, errors }) => {
    await page.goto(url);
    await h.waitForGame(page);
    const touch = await h.touchSession(page);

    const card = await h.buttonPoint(page, "StrengthButton");
    assert.ok(card, "the strength card can be pressed");
    await touch.down(card.x, card.y);
    await touch.up();
    let s = await h.until(page, (x) => x.store["力量Level"] === 2, 5000, "the purchase");
    assert.equal(s.store.Money, 850, "the card's price is paid");
    assert.equal(s.state, 1, "a shop press does not start the run");

    const track = await h.canvasPoint(page, 0.5, 0.35);
    await touch.down(track.x, track.y);
    s = await h.until(page, (x) => x.state === 0, 5000, "the run to start (Play)");
    const x0 = s.player.position[0];
    for (let i = 1; i <= 10; ++i) {
      await touch.move(track.x + 8 * i, track.y);
      await page.waitForTimeout(30);
    }
    s = await h.until(page, (x) => x.player.position[0] > x0 + 0.5, 5000, "the player to move right");

    // A second finger lands far left and drags further left: the first finger still steers.
    const xHeld = s.player.position[0];
    const right = { x: track.x + 80, y: track.y, id: 0 };
    await touch.send("touchStart", [right, { x: track.x - 150, y: track.y, id: 1 }]);
    for (let i = 1; i <= 5; ++i) {
      await touch.send("touchMove", [right, { x: track.x - 150 - 10 * i, y: track.y, id: 1 }]);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(200);
    s = await h.state(page);
    assert.ok(s.player.position[0] > xHeld - 0.1, `the second finger did not steer (${xHeld} -> ${s.player.position[0]})`);
    await touch.up();
    assert.deepEqual(errors, []);
  });
});
