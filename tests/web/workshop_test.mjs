// The page as a mod workshop, and the page's own manners, in the system's
// Chromium: the arena editor, links that carry arenas (hostile ones
// included), the settings panel's Escape, CANCEL and "Default ring", the
// contrast of the texts over the show, the page opened from a file, the
// installable page with its offline copy, and the Record button.
//   node workshop_test.mjs URL OUT SITE_DIR GOOD_MOD
import {execFileSync, spawn} from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const [base, out, siteDir, goodMod] = process.argv.slice(2);
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const figures = {};

const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
  "--disable-quic", "--window-size=800,600", "--autoplay-policy=no-user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kelvanto-workshop-"));
process.on("exit", () => fs.rmSync(profile, {recursive: true, force: true}));
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, userDataDir: profile});

async function open(url) {
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 600});
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push("exception: " + e.message));
  page.on("dialog", (d) => { errors.push("dialog: " + d.message()); d.dismiss(); });
  await page.goto(url);
  return {page, errors};
}

async function waitRunning(page, ms = 20000) {
  await page.waitForFunction(() => window.kelvanto && window.kelvanto.page.state !== "loading", {timeout: ms})
    .catch(() => {});
  return page.evaluate(() => window.kelvanto && window.kelvanto.page.state);
}

// Whether the show still draws frames.
async function framesAdvance(page) {
  const before = await page.evaluate(() => window.kelvanto.page.frames);
  await sleep(700);
  return (await page.evaluate(() => window.kelvanto.page.frames)) > before;
}

// Pixels of a PNG as [r, g, b] rows, through ImageMagick.
function pixels(png) {
  const ppm = execFileSync("convert", ["png:-", "-depth", "8", "ppm:-"], {input: png, maxBuffer: 1 << 26});
  const header = ppm.toString("latin1", 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const width = Number(header[1]), height = Number(header[2]);
  const data = ppm.subarray(header[0].length);
  return {width, height, at: (x, y) => [data[3 * (y * width + x)], data[3 * (y * width + x) + 1], data[3 * (y * width + x) + 2]]};
}

// Share of the canvas in the green of material 9.
async function greenShare(page) {
  await page.addStyleTag({content: "#buttons, #hint, #notice, #link-notice, #editor { visibility: hidden !important; }"});
  await sleep(300);
  const image = pixels(await (await page.$("#canvas")).screenshot());
  await page.addStyleTag({content: "#buttons, #editor, #link-notice { visibility: visible !important; }"});
  let green = 0;
  for (let y = 0; y < image.height; y += 2) {
    for (let x = 0; x < image.width; x += 2) {
      const [r, g, b] = image.at(x, y);
      if (g > 120 && g > r + 50 && g > b + 50) green += 1;
    }
  }
  return green / (Math.ceil(image.height / 2) * Math.ceil(image.width / 2));
}

const greenArena = "addbox(vec(31,3,31), vec(0,2,0), 9, 1);\naddbox(vec(12,12,2), vec(0,16,40), 9, 1);\n";

function linkFor(bytes) {
  return zlib.deflateRawSync(bytes).toString("base64").replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

// The editor: a broken arena is marked at its line and column, the fixed
// one tried at once; "Share" gives a link that a second page shows after
// its notice.
let sharedLink = null;
{
  const {page, errors} = await open(base + "?seed=3&sound=0");
  check(await waitRunning(page) === "running", "the editor page did not start");
  await page.click("#editor-button");
  await page.waitForSelector("#editor:not([hidden])", {timeout: 5000}).catch(() => {});
  await page.click("#editor-text", {clickCount: 3});
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.press("Delete");
  await page.keyboard.type("addbox(vec(31,3,31), vec(0,2,0), 9, 1);\nx = (1 + 2;\n");
  await page.waitForFunction(() => document.getElementById("editor-status").classList.contains("error"),
                             {timeout: 5000}).catch(() => {});
  const marked = await page.evaluate(() => ({
    status: document.getElementById("editor-status").textContent,
    lines: [...document.querySelectorAll("#editor-lines > div")].map((d) => d.className),
    numbers: [...document.querySelectorAll("#editor-lines > div")].map((d) => d.textContent),
  }));
  check(marked.status === "Line 2, column 11: Expected )", "the editor's message for a broken arena: " + marked.status);
  check(JSON.stringify(marked.numbers) === '["1","2","3"]', "line numbers: " + marked.numbers);
  check(marked.lines[1] === "error" && marked.lines[0] === "" && marked.lines[2] === "",
        "the error line is not marked alone: " + marked.lines);
  const before = await greenShare(page);
  // Fixed: the text becomes the green arena, which Try starts at once.
  await page.evaluate((text) => {
    const area = document.getElementById("editor-text");
    area.value = text;
    area.dispatchEvent(new Event("input"));
  }, greenArena);
  await page.waitForFunction(() => !document.getElementById("editor-status").classList.contains("error"),
                             {timeout: 5000}).catch(() => {});
  check((await page.$eval("#editor-status", (e) => e.textContent)).startsWith("Compiles: 2 boxes"),
        "the fixed arena does not compile in the editor");
  await page.click("#editor-try");
  await sleep(1500);
  const after = await greenShare(page);
  figures.tryGreenShare = [Number(before.toFixed(3)), Number(after.toFixed(3))];
  check(before < 0.02 && after > 0.15, `Try did not change the picture: green share ${before} -> ${after}`);
  const inUse = await page.evaluate(() => window.kelvanto.arena.inUse());
  check(inUse && inUse.name === "editor.kvd" && inUse.text === greenArena, "Try's arena: " + JSON.stringify(inUse));
  await page.click("#editor-share");
  await page.waitForFunction(() => document.getElementById("share-link").value !== "", {timeout: 5000}).catch(() => {});
  sharedLink = await page.$eval("#share-link", (e) => e.value);
  check(sharedLink.startsWith(base) && sharedLink.includes("#arena="), "the shared link: " + sharedLink);
  // A script too long for a link gets a clear message instead.
  const long = Array.from({length: 4000}, (_, i) => `a=${String((i * 7919 * 104729) % 99999989).padStart(8, "0")};`)
    .join("\n");
  await page.evaluate((text) => {
    const area = document.getElementById("editor-text");
    area.value = text;
    area.dispatchEvent(new Event("input"));
  }, long);
  await page.click("#editor-share");
  await page.waitForFunction(() => document.getElementById("share-message").classList.contains("error"),
                             {timeout: 5000}).catch(() => {});
  const tooLong = await page.$eval("#share-message", (e) => e.textContent);
  check(/a link holds at most 8 KB/.test(tooLong), "no clear message for a long arena: " + tooLong);
  // Escape closes the editor and gives the focus back.
  await page.focus("#editor-text");
  await page.keyboard.press("Escape");
  check(await page.evaluate(() => document.getElementById("editor").hidden &&
                                  document.activeElement.id === "editor-button"), "Escape did not close the editor");
  check(errors.length === 0, "console errors in the editor: " + errors.join(" | "));
  await page.close();
}

// A page opened from the link shows the arena after its notice; it is kept
// only when the user says so.
if (sharedLink) {
  const {page, errors} = await open(sharedLink);
  check(await waitRunning(page) === "running", "the shared link's page did not start");
  await page.waitForSelector("#link-notice:not([hidden])", {timeout: 10000}).catch(() => {});
  const noticeText = await page.$eval("#link-notice-text", (e) => e.textContent);
  check(/an arena from the link/.test(noticeText), "no notice for the link's arena: " + noticeText);
  await sleep(1500);
  const share = await greenShare(page);
  figures.linkGreenShare = Number(share.toFixed(3));
  check(share > 0.15, "the link's arena is not shown: green share " + share);
  const shown = await page.evaluate(() => window.kelvanto.arena.inUse());
  check(shown && shown.text === greenArena, "the link's page builds " + JSON.stringify(shown));
  await page.click("#link-dismiss");
  check(await page.evaluate(() => window.kelvanto.arena.inUse() === null && !location.hash),
        "'Put back mine' did not put back the default ring");
  await page.reload();
  await waitRunning(page);
  check(await page.evaluate(() => window.kelvanto.arena.inUse() === null), "a link's arena was kept unasked");
  // Kept when asked.
  await page.goto(sharedLink);
  await waitRunning(page);
  await page.waitForSelector("#link-notice:not([hidden])", {timeout: 10000}).catch(() => {});
  await page.click("#link-keep");
  await page.goto(base + "?seed=3&sound=0");
  await waitRunning(page);
  const kept = await page.evaluate(() => window.kelvanto.arena.inUse());
  check(kept && kept.text === greenArena, "'Keep this arena' did not keep it: " + JSON.stringify(kept));
  await page.evaluate(() => window.kelvanto.arena.forget());
  check(errors.length === 0, "console errors on the link's page: " + errors.join(" | "));
  await page.close();
}

// Hostile links: a clear message, no element made of them, the show runs on.
{
  const html = '<img src=x onerror="window.pwned=1"><script>window.pwned=1</script>';
  const cases = [
    ["html", linkFor(Buffer.from(html)), /does not build \(line 1, column 1: Value or \( expected\)/],
    ["megabyte", "A".repeat(1 << 20), /too long/],
    ["base64", "abc$def!*", /damaged/],
    ["unpacks-to-megabyte", linkFor(Buffer.alloc(1 << 20, 32)), /longer than an arena may be/],
    ["not-deflate", "AAAAAAAAAAAAAAAA", /damaged: it does not unpack|does not build/],
  ];
  const {page: plain} = await open(base + "?seed=3&sound=0");
  await waitRunning(plain);
  const baseline = await plain.evaluate(() => document.getElementsByTagName("*").length);
  await plain.close();
  for (const [name, data, expected] of cases) {
    const {page, errors} = await open(base + "?seed=3&sound=0#arena=" + data);
    const state = await waitRunning(page);
    await page.waitForSelector("#link-notice:not([hidden])", {timeout: 10000}).catch(() => {});
    const text = await page.$eval("#link-notice-text", (e) => e.textContent);
    check(expected.test(text), `hostile link ${name}: the notice says ${JSON.stringify(text)}`);
    const dom = await page.evaluate(() => ({count: document.getElementsByTagName("*").length,
      img: document.querySelectorAll("img").length, pwned: window.pwned === 1,
      arena: window.kelvanto.arena.inUse()}));
    check(dom.count === baseline && dom.img === 0 && !dom.pwned,
          `hostile link ${name} changed the page: ${JSON.stringify(dom)} (baseline ${baseline})`);
    check(dom.arena === null, `hostile link ${name} changed the arena`);
    check(state === "running" && await framesAdvance(page), `hostile link ${name} stopped the show`);
    check(errors.length === 0, `console errors with hostile link ${name}: ` + errors.join(" | "));
    await page.close();
  }
}

// The settings panel: Escape closes it and gives the focus back; CANCEL
// discards what was picked; "Default ring" applies at once.
{
  const {page, errors} = await open(base + "?seed=3&sound=0");
  await waitRunning(page);
  const stored = await page.evaluate(() => window.kelvanto.page.stored);
  await page.click("#settings-button");
  check(await page.evaluate(() => !document.getElementById("settings").hidden), "the panel did not open");
  await page.keyboard.press("Escape");
  check(await page.evaluate(() => document.getElementById("settings").hidden &&
                                  document.activeElement.id === "settings-button"),
        "Escape did not close the panel and give the focus back");
  // A mod and another detail picked, then CANCEL: shown meanwhile, then all gone.
  await page.click("#settings-button");
  await page.click(`input[name=detail][value='${stored.detail === 0 ? 1 : 0}']`);
  await (await page.$("#mod-file")).uploadFile(goodMod);
  await page.waitForFunction(() => /shown now/.test(document.getElementById("mod-result").textContent),
                             {timeout: 5000}).catch(() => {});
  const picked = await page.evaluate(() => window.kelvanto.arena.inUse());
  check(picked && picked.name === path.basename(goodMod), "a picked mod is not shown at once: " + JSON.stringify(picked));
  await page.click("#cancel");
  check(await page.evaluate(() => window.kelvanto.arena.inUse() === null), "CANCEL left the picked mod in the show");
  await page.reload();
  await waitRunning(page);
  const afterCancel = await page.evaluate(() => ({stored: window.kelvanto.page.stored,
                                                  arena: window.kelvanto.arena.inUse()}));
  check(afterCancel.arena === null && afterCancel.stored.detail === stored.detail,
        "CANCEL stored something: " + JSON.stringify(afterCancel));
  // The mod saved, then "Default ring": at once in the show, stored by SAVE.
  await page.click("#settings-button");
  await (await page.$("#mod-file")).uploadFile(goodMod);
  await page.waitForFunction(() => /shown now/.test(document.getElementById("mod-result").textContent),
                             {timeout: 5000}).catch(() => {});
  await Promise.all([page.waitForNavigation(), page.click("#save")]);
  await waitRunning(page);
  check((await page.evaluate(() => window.kelvanto.arena.inUse()) || {}).name === path.basename(goodMod),
        "SAVE did not keep the picked mod");
  await page.click("#settings-button");
  await page.click("#mod-default");
  check(await page.evaluate(() => window.kelvanto.arena.inUse() === null), "'Default ring' did not apply at once");
  await page.click("#cancel");
  check((await page.evaluate(() => window.kelvanto.arena.inUse()) || {}).name === path.basename(goodMod),
        "CANCEL after 'Default ring' did not put the mod back");
  await page.click("#settings-button");
  await page.click("#mod-default");
  await Promise.all([page.waitForNavigation(), page.click("#save")]);
  await waitRunning(page);
  check(await page.evaluate(() => window.kelvanto.arena.inUse() === null), "'Default ring' and SAVE kept the mod");
  // What the panel says is for its user, and the canvas has a name.
  const words = await page.$eval("#settings", (e) => e.textContent);
  check(/round-to-nearest/.test(words) && /\?still=T/.test(words) && !/knock-downs|0\.\.3|seed=N/.test(words),
        "the panel's notes: " + words.replace(/\s+/g, " "));
  const canvasNode = await page.accessibility.snapshot({root: await page.$("#canvas")});
  check(canvasNode && /^(img|image)$/.test(canvasNode.role) && /Kelvanto/.test(canvasNode.name || ""),
        "the canvas has no accessible name: " + JSON.stringify(canvasNode));
  check(errors.length === 0, "console errors around the settings panel: " + errors.join(" | "));
  await page.close();
}

// Contrast of the texts over the show, from the rendered colours: each
// element is shot as it is and with its text made transparent; the pixel
// that changes most is the text's, the other shot gives its ground there.
{
  const luminance = ([r, g, b]) => {
    const c = (v) => { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
    return 0.2126 * c(r) + 0.7152 * c(g) + 0.0722 * c(b);
  };
  const ratio = (a, b) => { const [l1, l2] = [luminance(a), luminance(b)].sort((x, y) => y - x); return (l1 + 0.05) / (l2 + 0.05); };
  async function contrast(page, selector) {
    const element = await page.$(selector);
    const withText = pixels(await element.screenshot());
    const style = await page.addStyleTag({content: `${selector} { color: transparent !important; }`});
    await sleep(100);
    const ground = pixels(await element.screenshot());
    await style.evaluate((s) => s.remove());
    let best = null, bestDifference = -1;
    for (let y = 0; y < withText.height; ++y) {
      for (let x = 0; x < withText.width; ++x) {
        const a = withText.at(x, y), b = ground.at(x, y);
        const difference = Math.abs(luminance(a) - luminance(b));
        if (difference > bestDifference) { bestDifference = difference; best = [a, b]; }
      }
    }
    return Number(ratio(best[0], best[1]).toFixed(2));
  }
  const {page, errors} = await open(base + "?seed=3&still=300&sound=1");
  await waitRunning(page);
  await sleep(500);
  figures.contrast = {};
  for (const selector of ["#hint", "#record", "#editor-button", "#fullscreen", "#settings-button"]) {
    figures.contrast[selector] = await contrast(page, selector);
  }
  await page.click("#settings-button");
  for (const selector of ["#save", "#cancel", "#mod-default"]) figures.contrast[selector] = await contrast(page, selector);
  for (const [selector, value] of Object.entries(figures.contrast)) {
    check(value >= 4.5, `contrast of ${selector} is ${value}:1, below 4.5:1`);
  }
  check(errors.length === 0, "console errors on the contrast page: " + errors.join(" | "));
  await page.close();
}

// Opened from disk, the page says it must be served, and how.
{
  const {page, errors} = await open("file://" + path.resolve(siteDir, "index.html"));
  await sleep(1500);
  const said = await page.evaluate(() => ({text: document.getElementById("loading-text").textContent,
    progress: document.getElementById("progress").hidden && document.getElementById("buttons").hidden,
    module: typeof window.Module._main}));
  check(/must be served/.test(said.text) && /scripts\/serve-web\.sh/.test(said.text) && said.progress,
        "file: page says " + JSON.stringify(said));
  check(said.module === "undefined", "the file: page tried to load the module");
  check(errors.length === 0, "console errors on the file: page: " + errors.join(" | "));
  await page.close();
}

// Offline: after one visit, the show starts with the server gone.
{
  const port = await new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, "127.0.0.1", () => { const p = server.address().port; server.close(() => resolve(p)); });
  });
  const server = spawn("python3", ["-m", "http.server", "--bind", "127.0.0.1", "--directory", siteDir, String(port)],
                       {stdio: "ignore"});
  const url = `http://127.0.0.1:${port}/?seed=3&sound=0`;
  let up = false;
  for (let i = 0; i < 50 && !up; ++i) {
    up = await fetch(url).then(() => true, () => false);
    if (!up) await sleep(100);
  }
  const {page} = await open(url);
  await waitRunning(page);
  const cached = await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.ready;
    const keys = await caches.keys();
    if (!registration.active || !keys.length) return false;
    const cache = await caches.open(keys[0]);
    return (await cache.keys()).length >= 12;
  }, {timeout: 20000, polling: 250}).then(() => true, () => false);
  check(cached, "the service worker did not keep the site");
  // Chromium's own judgement of the manifest, icons and worker.
  const session = await page.createCDPSession();
  const {installabilityErrors} = await session.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0, "not installable: " + JSON.stringify(installabilityErrors));
  const manifest = await session.send("Page.getAppManifest");
  check(manifest.errors.length === 0 && /"icon-512.png"/.test(manifest.data), "the manifest: " + JSON.stringify(manifest));
  server.kill();
  await new Promise((resolve) => server.on("exit", resolve));
  const gone = await fetch(url).then(() => false, () => true);
  check(gone, "the server still answers");
  await page.reload();
  const state = await waitRunning(page, 30000);
  const offline = await page.evaluate(() => ({controlled: navigator.serviceWorker.controller !== null,
                                              state: window.kelvanto.page.state}));
  check(state === "running" && offline.controlled && await framesAdvance(page),
        "the show did not start offline: " + JSON.stringify(offline));
  await page.close();
}

// "Record": a WebM file with a video and a sound track.
{
  const {page, errors} = await open(base + "?seed=3&sound=1");
  await waitRunning(page);
  await page.mouse.click(400, 300);  // the sound starts at a click
  await page.waitForFunction(() => { const a = window.kelvanto.audio(); return a && a.running; }, {timeout: 10000})
    .catch(() => {});
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "kelvanto-record-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
  await page.click("#record");
  await sleep(3000);
  await page.click("#record");
  let file = null;
  for (let i = 0; i < 100 && !file; ++i) {
    await sleep(100);
    file = fs.readdirSync(downloads).find((f) => f.endsWith(".webm"));
  }
  check(file && /^kelvanto-\d{8}-\d{6}\.webm$/.test(file), "no recording was downloaded: " + fs.readdirSync(downloads));
  if (file) {
    const data = fs.readFileSync(path.join(downloads, file));
    const tracks = webmTracks(data);
    figures.recording = {bytes: data.length, tracks};
    check(tracks.some((t) => t.type === 1) && tracks.some((t) => t.type === 2),
          "the recording lacks a video or a sound track: " + JSON.stringify(tracks));
    fs.copyFileSync(path.join(downloads, file), path.join(out, "recording.webm"));
  }
  fs.rmSync(downloads, {recursive: true, force: true});
  check(errors.length === 0, "console errors around Record: " + errors.join(" | "));
  await page.close();
}

// The track entries of a WebM (Matroska) file: type (1 video, 2 audio) and codec.
function webmTracks(data) {
  const tracks = [];
  function readId(at) {
    const first = data[at];
    const length = first >= 0x80 ? 1 : first >= 0x40 ? 2 : first >= 0x20 ? 3 : 4;
    let id = 0;
    for (let i = 0; i < length; ++i) id = id * 256 + data[at + i];
    return [id, length];
  }
  function readSize(at) {
    const first = data[at];
    let length = 1;
    while (length <= 8 && !(first & (0x80 >> (length - 1)))) length += 1;
    let size = first & (0xff >> length);
    let unknown = size === (0xff >> length);
    for (let i = 1; i < length; ++i) {
      size = size * 256 + data[at + i];
      if (data[at + i] !== 0xff) unknown = false;
    }
    return [unknown ? Infinity : size, length];
  }
  function walk(from, to, entry) {
    let at = from;
    while (at < to && at < data.length) {
      const [id, idLength] = readId(at);
      const [size, sizeLength] = readSize(at + idLength);
      const start = at + idLength + sizeLength;
      const end = Math.min(to, start + size);
      if (id === 0x18538067 || id === 0x1654ae6b) walk(start, end, null);          // Segment, Tracks
      else if (id === 0xae) { const t = {}; walk(start, end, t); tracks.push(t); } // TrackEntry
      else if (id === 0x83 && entry) entry.type = data.readUIntBE(start, Math.min(size, 6));
      else if (id === 0x86 && entry) entry.codec = data.toString("latin1", start, end);
      else if (id === 0x1f43b675) return;                                          // Cluster: past the tracks
      if (size === Infinity) return;
      at = end;
    }
  }
  walk(0, data.length, null);
  return tracks;
}

await browser.close();
fs.writeFileSync(path.join(out, "workshop-figures.json"), JSON.stringify(figures, null, 1) + "\n");
for (const f of failures) console.error("FAIL: " + f);
console.log("workshop: " + JSON.stringify(figures));
process.exit(failures.length ? 1 : 0);
