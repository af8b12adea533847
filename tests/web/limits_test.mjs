// What a hostile link or file does to the page: a still far beyond one
// bout is refused with a word and the show runs; a long still keeps the
// browser answering while its ticks are simulated; mod files of 3 MB and
// 50 MB, and an editor text of 3 MB, are refused before they are read or
// copied, and the page goes on (simulate() too).
//   node limits_test.mjs URL OUT
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [base, out] = process.argv.slice(2);
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
  "--disable-quic", "--window-size=800,600"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kelvanto-chromium-"));
process.on("exit", () => fs.rmSync(profile, {recursive: true, force: true}));
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, userDataDir: profile});

async function open(query) {
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 600});
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push("exception: " + e.message));
  // The longest wait between two animation frames, from the first on.
  await page.evaluateOnNewDocument(() => {
    window.frameGaps = {last: 0, longest: 0, progressSeen: 0};
    const tick = (now) => {
      if (window.frameGaps.last) window.frameGaps.longest = Math.max(window.frameGaps.longest, now - window.frameGaps.last);
      window.frameGaps.last = now;
      const bar = document.getElementById("progress-bar");
      const shown = bar ? parseFloat(bar.style.width) || 0 : 0;
      window.frameGaps.progressSeen = Math.max(window.frameGaps.progressSeen, shown);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.goto(base + query);
  return {page, errors};
}

async function waitRunning(page, ms) {
  await page.waitForFunction(() => window.kelvanto && window.kelvanto.page.state !== "loading", {timeout: ms});
  return page.evaluate(() => window.kelvanto.page);
}

// ?still=1000000: refused at once, the live show instead.
{
  const {page, errors} = await open("?seed=3&sound=0&still=1000000");
  const state = await waitRunning(page, 20000).catch(() => null);
  check(state && state.state === "running", "a still of a million ticks: " + JSON.stringify(state));
  const notice = await page.$eval("#notice", (e) => (e.hidden ? "" : e.textContent));
  check(/tick of one bout/.test(notice), "no word about the refused still: " + notice);
  check(errors.length === 0, "console errors: " + errors.join(" | "));
  await page.close();
}

// The longest still there is: the page answers all along, and its progress shows.
const figures = {};
{
  const {page, errors} = await open("?seed=3&sound=0&still=14400");
  const state = await waitRunning(page, 120000).catch(() => null);
  check(state && state.state === "running", "the still of tick 14400 did not show: " + JSON.stringify(state));
  const gaps = await page.evaluate(() => window.frameGaps);
  figures.stillLongestFrameGapMs = Math.round(gaps.longest);
  check(gaps.longest < 1000, `the page stood still for ${Math.round(gaps.longest)} ms while simulating`);
  check(gaps.progressSeen > 0, "no progress shown while simulating toward the still");
  check(errors.length === 0, "console errors: " + errors.join(" | "));
  await page.close();
}

// Mod files far beyond 64 KiB, and the editor's text.
{
  const {page, errors} = await open("?seed=3&sound=0");
  await waitRunning(page, 20000).catch(() => null);
  await page.click("#settings-button");
  const input = await page.$("#mod-file");
  for (const megabytes of [3, 50]) {
    const file = path.join(out, `huge-${megabytes}.kvd`);
    fs.writeFileSync(file, "x = 1;\n".repeat(Math.ceil(megabytes * 1048576 / 7)));
    await page.$eval("#mod-result", (e) => { e.textContent = ""; });
    await input.uploadFile(file);
    await page.waitForFunction(() => document.getElementById("mod-result").textContent !== "", {timeout: 10000})
      .catch(() => {});
    const message = await page.$eval("#mod-result", (e) => e.textContent);
    check(/too large/.test(message), `a ${megabytes} MB mod: ${message}`);
    fs.rmSync(file);
  }
  const editor = await page.evaluate(() => {
    const text = "x = 1;\n".repeat(450000);
    return window.kelvanto.arena ? window.kelvanto.arena.check(text) : null;
  }).catch((e) => ({error: String(e)}));
  check(editor && editor.ok === false && /too large/.test(editor.error), "a 3 MB text in the editor: " + JSON.stringify(editor));
  const lines = await page.evaluate(() => window.simulate(3, 200));
  check(/"summary":true/.test(lines), "simulate() after the huge mods: " + lines.slice(0, 200));
  const running = await page.evaluate(() => window.kelvanto.page.state);
  check(running === "running", "the page after the huge mods: " + running);
  check(errors.length === 0, "console errors: " + errors.join(" | "));
  await page.close();
}

await browser.close();
fs.writeFileSync(path.join(out, "limits-figures.json"), JSON.stringify(figures));
if (failures.length) {
  console.error("web limits: " + failures.join("\n  "));
  process.exit(1);
}
console.log("web limits: refused and answering as they should " + JSON.stringify(figures));
