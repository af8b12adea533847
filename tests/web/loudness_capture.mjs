// The page's sound as its AudioWorklet plays it, for scripts/bench-loudness.sh:
// for each seed the page plays SECONDS of the show with sound after a click,
// and the worklet's own count of what it played is printed as one line,
//   web-seed-N SAMPLES PEAK FULL_SCALE_SAMPLES mix-rms=... underruns=...
//   node loudness_capture.mjs URL SEEDS SECONDS
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [base, seeds, seconds] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
  "--autoplay-policy=no-user-gesture-required", "--window-size=320,180"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kelvanto-chromium-"));
process.on("exit", () => fs.rmSync(profile, {recursive: true, force: true}));
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, userDataDir: profile});

for (let seed = 1; seed <= Number(seeds); ++seed) {
  const page = await browser.newPage();
  await page.setViewport({width: 320, height: 180});
  await page.goto(`${base}?seed=${seed}&sound=1&detail=0`);
  await page.waitForFunction(() => window.kelvanto && window.kelvanto.page.state === "running", {timeout: 60000});
  await page.mouse.click(160, 90);
  await page.waitForFunction(() => { const a = window.kelvanto.audio(); return a && a.running; }, {timeout: 10000});
  await sleep(Number(seconds) * 1000);
  const a = await page.evaluate(() => window.kelvanto.audio());
  const rms = 20 * Math.log10(Math.sqrt(a.squares / Math.max(1, a.samples)) / 32768);
  console.log(`web-seed-${seed} ${a.samples} ${a.peak} ${a.fullScale} mix-rms=${rms.toFixed(2)}dBFS underruns=${a.underruns}`);
  await page.close();
}
await browser.close();
