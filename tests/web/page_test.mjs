// Drives the built page in the system's Chromium and writes what it saw
// into OUT: screenshots, the mod message, simulate()'s lines and a JSON of
// the page's own figures. The shell script around it judges the images
// and the statistics; this file fails only on what the page itself shows.
//   node page_test.mjs URL OUT SIMULATE_TICKS BROKEN_MOD GOOD_MOD
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [base, out, simulateTicks, modFile, goodMod] = process.argv.slice(2);
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
  "--disable-quic", "--window-size=800,600"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
// A fresh profile each run, removed afterwards.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kelvanto-chromium-"));
process.on("exit", () => fs.rmSync(profile, {recursive: true, force: true}));
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, userDataDir: profile});

// Every console error, uncaught exception and failed request of a page.
async function open(query) {
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 600});
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push("exception: " + e.message));
  page.on("requestfailed", (r) => errors.push("request failed: " + r.url()));
  page.on("response", (r) => { if (r.status() >= 400) errors.push(r.status() + ": " + r.url()); });
  await page.goto(base + query);
  return {page, errors};
}

async function waitStarted(page, ms) {
  await page.waitForFunction(() => window.kelvanto && window.kelvanto.page.state !== "loading", {timeout: ms});
  return page.evaluate(() => window.kelvanto.page);
}

// The canvas alone: the page's buttons hidden for the picture.
async function canvasShot(page, file) {
  await page.addStyleTag({content: "#buttons, #hint, #notice { display: none !important; }"});
  await sleep(200);
  await (await page.$("#canvas")).screenshot({path: path.join(out, file)});
}

const figures = {};

// The live show: progress to the first frame, a picture some seconds in,
// the sound after a click.
{
  const {page, errors} = await open("?seed=3");
  const state = await waitStarted(page, 10000).catch(() => null);
  check(state && state.state === "running", "the show did not start within 10 s: " + JSON.stringify(state));
  if (state) {
    figures.firstFrameMs = Math.round(state.firstFrameMs);
    check(state.firstFrameMs <= 10000, "first frame after " + state.firstFrameMs + " ms");
    const ui = await page.evaluate(() => ({
      loading: document.getElementById("loading").hidden,
      bar: document.getElementById("progress-bar").style.width,
      hint: !document.getElementById("hint").hidden,
    }));
    check(ui.loading && ui.bar === "100%", "progress bar did not end: " + JSON.stringify(ui));
    check(ui.hint, "no sound hint before the first click");
    await sleep(5000);
    await canvasShot(page, "live.png");
    check(await page.evaluate(() => window.kelvanto.audio() === null), "sound started before any click");
    await page.mouse.click(400, 300);
    let audio = null;
    for (let i = 0; i < 50; ++i) {
      await sleep(100);
      audio = await page.evaluate(() => window.kelvanto.audio());
      if (audio && audio.running && audio.nonSilent > 0) break;
    }
    figures.audio = audio;
    check(audio && audio.state === "running", "the AudioContext is not running after a click: " + JSON.stringify(audio));
    check(audio && audio.nonSilent > 0, "the worklet got no sound: " + JSON.stringify(audio));
    check(await page.evaluate(() => document.getElementById("hint").hidden), "the sound hint stays after the click");
    // Once playing, the queue must not run dry, even at a software renderer's few frames a second.
    const before = await page.evaluate(() => ({frames: window.kelvanto.page.frames, audio: window.kelvanto.audio()}));
    await sleep(3000);
    const after = await page.evaluate(() => ({frames: window.kelvanto.page.frames, audio: window.kelvanto.audio()}));
    figures.framesPerSecond = (after.frames - before.frames) / 3;
    figures.underrunsIn3s = after.audio.underruns - before.audio.underruns;
    check(figures.underrunsIn3s === 0,
          `the sound had ${figures.underrunsIn3s} gaps in 3 s at ${figures.framesPerSecond} fps`);
    check(after.audio.played > before.audio.played, "the worklet stopped playing");
    figures.soundPeak = after.audio.peak;
    check(after.audio.fullScale === 0 && after.audio.peak < 31655,
          `the sound reached ${after.audio.peak} (${after.audio.fullScale} samples at full scale)`);
  }
  check(errors.length === 0, "console errors on the live page: " + errors.join(" | "));
  await page.close();
}

// ?fps=10 draws at most ten frames a second, however often the browser
// asks for one; the show goes on.
{
  const {page, errors} = await open("?seed=3&sound=0&fps=10");
  const state = await waitStarted(page, 10000).catch(() => null);
  check(state && state.state === "running", "the limited show did not start: " + JSON.stringify(state));
  if (state) {
    await sleep(1000);
    const count = () => page.evaluate(() => ({drawn: window.kelvanto.drawnFrames(), frames: window.kelvanto.page.frames}));
    const before = await count();
    await sleep(3000);
    const after = await count();
    figures.limitedFps = {drawn: (after.drawn - before.drawn) / 3, animation: (after.frames - before.frames) / 3};
    check(figures.limitedFps.drawn <= 10.5 && figures.limitedFps.drawn >= 3,
          "?fps=10 drew " + JSON.stringify(figures.limitedFps) + " frames a second");
  }
  check(errors.length === 0, "console errors on the limited page: " + errors.join(" | "));
  await page.close();
}

// One still of the same tick at both ends of the detail range.
for (const detail of [0, 3]) {
  const {page, errors} = await open(`?seed=3&still=300&sound=0&detail=${detail}`);
  const state = await waitStarted(page, 20000).catch(() => null);
  check(state && state.state === "running", `still at detail ${detail} did not start`);
  // The address overrides the stored detail for the whole visit.
  await sleep(500);
  const run = await page.evaluate(() => Module.ccall("kvRunChoices", "number", [], []));
  check(run >> 1 === detail, `the run's detail is ${run >> 1}, the address asked for ${detail}`);
  await canvasShot(page, `still-${detail}.png`);
  check(errors.length === 0, `console errors on the detail ${detail} still: ` + errors.join(" | "));
  await page.close();
}

// simulate(), then mods through the picker and the settings panel, the way
// a user gives them.
{
  const {page, errors} = await open("?seed=3&sound=0");
  await waitStarted(page, 20000).catch(() => null);
  // simulate() first, while the arena is the default ring the native runs use.
  const started = Date.now();
  const lines = await page.evaluate((ticks) => window.simulate(3, ticks), Number(simulateTicks));
  figures.simulateSeconds = (Date.now() - started) / 1000;
  fs.writeFileSync(path.join(out, "simulate-web.jsonl"), lines);
  // A script's careless argument is no tick at all, not a crash.
  const none = await page.evaluate(() => window.simulate(3, "many"));
  check(/^\{"summary":true,"ticks":0,/.test(none), "simulate(3, 'many') gave " + none);
  await page.click("#settings-button");
  const input = await page.$("#mod-file");
  await input.uploadFile(modFile);
  await page.waitForFunction(() => document.getElementById("mod-result").textContent !== "", {timeout: 5000})
    .catch(() => {});
  fs.writeFileSync(path.join(out, "mod-message.txt"), await page.$eval("#mod-result", (e) => e.textContent));
  // A good mod is kept, and the panel's choices are stored for the next visit.
  await page.$eval("#mod-result", (e) => { e.textContent = ""; });
  await input.uploadFile(goodMod);
  await page.waitForFunction(() => document.getElementById("mod-result").textContent !== "", {timeout: 5000})
    .catch(() => {});
  const kept = await page.$eval("#mod-result", (e) => e.className !== "error" && e.textContent);
  check(kept && kept.includes(path.basename(goodMod)), "a good mod was not taken: " + kept);
  await page.click("input[name=detail][value='1']");
  await page.click("input[name=sound][value='0']");
  await Promise.all([page.waitForNavigation(), page.click("#save")]);
  const again = await waitStarted(page, 20000).catch(() => null);
  check(again && again.stored && again.stored.detail === 1 && again.stored.sound === 0,
        "the stored choices after saving: " + JSON.stringify(again && again.stored));
  check(again && page.url().includes("seed=3") && !page.url().includes("sound="), "the saved page's address: " + page.url());
  await sleep(2000);
  await canvasShot(page, "kept-mod.png");  // for a look: the mod's arena after the reload
  check(errors.length === 0, "console errors around the mod and simulate(): " + errors.join(" | "));
  await page.close();
}

// The stored sound is off now; the address turns it on for one visit.
{
  const {page, errors} = await open("?seed=3&sound=1");
  const state = await waitStarted(page, 20000).catch(() => null);
  check(state && state.stored && state.stored.sound === 0, "the stored sound is not off: " + JSON.stringify(state));
  check(await page.evaluate(() => !document.getElementById("hint").hidden), "no sound hint with ?sound=1");
  await page.keyboard.press("Space");
  let audio = null;
  for (let i = 0; i < 50 && !(audio && audio.nonSilent > 0); ++i) {
    await sleep(100);
    audio = await page.evaluate(() => window.kelvanto.audio());
  }
  check(audio && audio.running && audio.nonSilent > 0, "?sound=1 and a key gave no sound: " + JSON.stringify(audio));
  check(errors.length === 0, "console errors with ?sound=1: " + errors.join(" | "));
  await page.close();
}

await browser.close();
fs.writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 1) + "\n");
for (const f of failures) console.error("FAIL: " + f);
process.exit(failures.length ? 1 : 0);
