// The game in a headless Chromium, played with real touch events: the page loads, the terms
// are agreed to, the novice guide is followed where it points, then customers' orders and
// their money piles are tapped until the gold on screen goes up, and the player's record on
// the game server (its SQLite store) is read until it holds the gold the screen shows (the
// game plays on meanwhile, so both are read again until they meet). The sound must start
// with the first tap. A screenshot is kept.
// Usage: node --experimental-websocket tests/web/browser_check.mjs URL SCREENSHOT.png SERVER_DB
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { Browser } from "./Browser.mjs";

const [url, shot, store] = process.argv.slice(2);
const storedGold = () => {
  try {
    const record = execFileSync("sqlite3", [store, "select data_value from user_data where data_key = 'user_info'"], { encoding: "utf8" });
    const match = /"Gold":(\d+)/.exec(record);
    return match ? Number(match[1]) : null;
  } catch (e) {
    return null;
  }
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const browser = await Browser.launch();
let ok = false;
try {
  await browser.goto(url);
  const query = (what) => browser.evaluate(`Module.ccall("snack_query", "string", ["string"], [${JSON.stringify(what)}])`);
  // Canvas pixels to the page's CSS pixels, where a finger lands.
  const touch = async (at) => {
    const [x, y] = at.split(",").map(Number);
    const css = await browser.evaluate(`(() => { const c = Module.snackCanvas, r = c.getBoundingClientRect();
      return [r.left + ${x} * r.width / c.width, r.top + ${y} * r.height / c.height]; })()`);
    await browser.tap(css[0], css[1]);
  };
  // Generous waits: the test command runs this beside the sanitizer suite, on a loaded machine.
  await browser.waitFor(`typeof Module !== "undefined" && Module.calledRun && Module.ccall("snack_query", "string", ["string"], ["agree"]) !== ""`,
                        180000, "the terms on the loading screen");
  // Sound: the page's WebAudio backend is the one installed; its context may only run from
  // the player's first tap, which it must then do, with the music started.
  const audioBefore = await query("audio");
  if (!audioBefore || audioBefore.startsWith("none")) throw new Error(`no WebAudio backend on the page: "${audioBefore}"`);
  await touch(await query("agree"));
  await browser.waitFor(`/^running [1-9]/.test(Module.ccall("snack_query", "string", ["string"], ["audio"]))`, 60000,
                        "the sound started by the first tap");
  console.log(`sound (context, started, dropped): before the first tap ${audioBefore}, after it ${await query("audio")}`);
  await browser.waitFor(`Module.ccall("snack_query", "string", ["string"], ["gold"]) !== ""`, 120000, "the main panel");
  // The guide: its welcome, then wherever it points, until it has let go for a while.
  let quiet = 0;
  const guideUntil = Date.now() + 90000;
  while (quiet < 10 && Date.now() < guideUntil) {
    let touched = false;
    for (const what of ["novice", "hole"]) {
      const at = await query(what);
      if (at) {
        await touch(at);
        touched = true;
      }
    }
    quiet = touched ? 0 : quiet + 1;
    await sleep(200);
  }
  // The game's time per frame on the street, over a few seconds of play.
  await query("frames");
  await sleep(3000);
  const [frames, mean, longest] = (await query("frames")).split(" ");
  console.log(`frames: ${frames} in 3 s, game time per frame: mean ${mean} ms, longest ${longest} ms`);
  // The street: an order, then its money pile, until the gold shown goes up.
  const before = Number(await query("gold"));
  let gold = before;
  const until = Date.now() + 90000;
  while (gold <= before && Date.now() < until) {
    for (const what of ["order", "pile"]) {
      const at = await query(what);
      if (at) await touch(at);
      await sleep(150);
    }
    gold = Number(await query("gold"));
  }
  console.log(`gold before the taps: ${before}`);
  writeFileSync(shot, await browser.screenshot());
  if (gold > before) {
    console.log(`gold after the taps: ${gold}`);
    let shown = gold, stored = null;
    for (let i = 0; i < 100; ++i) {
      shown = Number(await query("gold"));
      stored = storedGold();
      if (stored === shown) break;
      await sleep(100);
    }
    if (stored === shown) {
      console.log(`gold on screen ${shown}, in the server's record ${stored}`);
      ok = true;
    } else {
      console.error(`the screen shows ${shown} gold, the server keeps ${stored}`);
    }
  } else {
    console.error(`the gold on screen stayed at ${before}\nconsole:\n${browser.console.join("\n")}`);
  }
} catch (error) {
  console.error(String(error.stack || error));
  try { writeFileSync(shot, await browser.screenshot()); } catch (e) { /* no page */ }
} finally {
  await browser.close();
}
process.exit(ok ? 0 : 1);
