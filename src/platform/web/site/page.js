// The page around the show: progress bar, sound hint, settings panel, mod
// picker, and the functions scripts (and the tests) may call.
"use strict";

const page = {
  state: "loading",      // then "running", or "failed"
  startedAt: performance.now(),
  firstFrameMs: null,    // from the page's start to the show's first frame
  error: null,
  frames: 0,             // animation frames since the show started
};
const $ = (id) => document.getElementById(id);

function show(id, visible) { $(id).hidden = !visible; }

function notice(text) {
  $("notice").textContent = text;
  show("notice", true);
}

var Module = {
  canvas: $("canvas"),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onProgress(done, total) {
    $("progress-bar").style.width = (100 * done / total).toFixed(1) + "%";
  },
  onShowStarted() {
    const stored = Module.ccall("kvStoredChoices", "number", [], []);
    page.stored = {detail: stored >> 1, sound: stored & 1};
    show("loading", false);
    requestAnimationFrame(() => {
      page.firstFrameMs = performance.now() - page.startedAt;
      page.state = "running";
      const count = () => { page.frames += 1; requestAnimationFrame(count); };
      requestAnimationFrame(count);
    });
    if (soundWanted() && !Module.webAudio) show("hint", true);
  },
  onFailure(text) {
    page.state = "failed";
    page.error = text;
    show("loading", false);
    notice(text);
  },
  onMessageBox(text) { notice(text); },
  onSoundGesture() { show("hint", false); },
};

const params = new URLSearchParams(location.search);

function soundWanted() {
  if (params.has("sound")) return params.get("sound") === "1";
  return page.stored ? page.stored.sound === 1 : true;
}

// The --simulate lines of `ticks` ticks from `seed`, one string.
function simulate(seed, ticks) {
  const pointer = Module.ccall("kvSimulate", "number", ["number", "number"], [seed >>> 0, ticks]);
  if (!pointer) return "";
  const text = Module.UTF8ToString(pointer);
  Module._free(pointer);
  return text;
}

function callForJson(name, types, args) {
  const pointer = Module.ccall(name, "number", types, args);
  const text = Module.UTF8ToString(pointer);
  Module._free(pointer);
  return JSON.parse(text);
}

// A chosen mod goes through the arena compiler; its message is shown as the
// compiler gave it.
function tryMod(name, text) {
  const result = callForJson("kvTryMod", ["string", "string"], [name, text]);
  const box = $("mod-result");
  box.className = result.ok ? "" : "error";
  const place = result.line ? ` (line ${result.line}, column ${result.column})` : "";
  box.textContent = result.ok ? name + ": the arena of every bout from now on" : name + ": " + result.error + place;
  return result;
}

function openSettings() {
  const stored = Module.ccall("kvStoredChoices", "number", [], []);
  page.stored = {detail: stored >> 1, sound: stored & 1};
  const detail = params.has("detail") ? Number(params.get("detail")) : page.stored.detail;
  const sound = params.has("sound") ? Number(params.get("sound")) : page.stored.sound;
  for (const input of document.querySelectorAll("input[name=detail]")) input.checked = Number(input.value) === detail;
  for (const input of document.querySelectorAll("input[name=sound]")) input.checked = Number(input.value) === sound;
  show("settings", true);
}

$("settings-button").addEventListener("click", () => {
  if ($("settings").hidden) openSettings();
  else show("settings", false);
});
$("cancel").addEventListener("click", () => show("settings", false));
$("settings").addEventListener("submit", (event) => {
  event.preventDefault();
  const detail = document.querySelector("input[name=detail]:checked");
  const sound = document.querySelector("input[name=sound]:checked");
  if (!detail || !sound) return;
  if (!Module.ccall("kvStoreChoices", "number", ["number", "number"], [Number(detail.value), Number(sound.value)])) {
    notice("The settings could not be stored.");
    return;
  }
  // The stored choices apply from a fresh start; the link keeps only its seed.
  params.delete("detail");
  params.delete("sound");
  const query = params.toString();
  location.search = query ? "?" + query : "";
});
$("mod-file").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  if (file) tryMod(file.name, await file.text());
});
$("mod-default").addEventListener("click", () => {
  Module.ccall("kvForgetMod", "number", [], []);
  $("mod-result").className = "";
  $("mod-result").textContent = "The default ring from the next visit on.";
});
// Keys typed in the panel are for the panel.
$("settings").addEventListener("keydown", (event) => event.stopPropagation());

window.kelvanto = {
  page,
  simulate,
  tryMod,
  audio() {
    const a = Module.webAudio;
    return a ? {state: a.ctx.state, running: a.running, sent: a.sentFrames, played: a.playedFrames,
                received: a.received, nonSilent: a.nonSilent, underruns: a.underruns, peak: a.peak,
                fullScale: a.fullScale, squares: a.squares, samples: a.samples} : null;
  },
};
window.simulate = simulate;
