// The page around the show: progress bar, sound hint, settings panel, the
// arena calls the editor and links use, and the functions scripts (and the
// tests) may call.
"use strict";

const page = {
  state: "loading",      // then "running", or "failed"
  startedAt: performance.now(),
  firstFrameMs: null,    // from the page's start to the show's first frame
  error: null,
  frames: 0,             // animation frames since the show started
  arena: null,           // {name, text} of the arena the bouts are built from; null: the default ring
};
const $ = (id) => document.getElementById(id);
// Hooks the other scripts of the page add: run once the show has started.
const whenStarted = [];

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
    fillDetailLevels();
    const stored = Module.ccall("kvStoredChoices", "number", [], []);
    page.stored = {detail: stored >> 1, sound: stored & 1};
    page.arena = arena.inUse();
    show("loading", false);
    requestAnimationFrame(() => {
      page.firstFrameMs = performance.now() - page.startedAt;
      page.state = "running";
      const count = () => { page.frames += 1; requestAnimationFrame(count); };
      requestAnimationFrame(count);
    });
    if (soundWanted() && !Module.webAudio) show("hint", true);
    for (const hook of whenStarted) hook();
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

// Arena texts go to the module as bytes, as a mod file's would, and never
// anywhere else: they are shown only as the text of a text area. A mod
// file holds at most 65,535 bytes, as the saver reads them; a longer text
// is refused whole (a UTF-8 text has at least as many bytes as it has
// UTF-16 units, so the length alone can tell).
const maxArenaBytes = 65535;
const tooLargeMessage = (bytes) => `too large: ${bytes} bytes, where a mod file holds at most ${maxArenaBytes}`;
function arenaBytes(text) {
  if (text.length > maxArenaBytes) return null;
  const bytes = new TextEncoder().encode(text);
  return bytes.length > maxArenaBytes ? null : bytes;
}

const arena = {
  // {ok, boxes} or {ok: false, error, line, column}; the show goes on untouched.
  check(text) {
    const bytes = arenaBytes(text);
    if (!bytes) return {ok: false, error: tooLargeMessage(new TextEncoder().encode(text).length), line: null, column: null};
    return callForJson("kvCheckArena", ["array", "number"], [bytes, bytes.length]);
  },
  // A new bout at once in this arena, for this visit only.
  tryOut(name, text) {
    const bytes = arenaBytes(text);
    if (!bytes) return false;
    if (!Module.ccall("kvTryArena", "number", ["string", "array", "number"], [name, bytes, bytes.length])) return false;
    page.arena = {name, text};
    return true;
  },
  // The arena of every later bout and visit.
  keep(name, text) {
    const bytes = arenaBytes(text);
    if (!bytes) return false;
    return Module.ccall("kvKeepArena", "number", ["string", "array", "number"], [name, bytes, bytes.length]) === 1;
  },
  // A new bout at once on the default ring, for this visit only.
  useDefault() {
    Module.ccall("kvUseDefaultRing", "number", [], []);
    page.arena = null;
  },
  forget() { return Module.ccall("kvForgetMod", "number", [], []) === 1; },
  inUse() {
    const used = callForJson("kvArenaInUse", [], []);
    return used.name === null ? null : {name: used.name, text: used.text};
  },
  // Back to a remembered arena (as inUse gave it).
  restore(remembered) {
    if (remembered) arena.tryOut(remembered.name, remembered.text);
    else arena.useDefault();
  },
};

// "line 3, column 7: Expected )", or the message alone when its place is unknown.
function placedMessage(result) {
  return result.line ? `line ${result.line}, column ${result.column}: ${result.error}` : result.error;
}

// The settings panel: nothing it picks is stored before SAVE SETTINGS; an
// arena picked there is shown at once, and CANCEL puts back the one the
// show had when the panel opened.
const panel = {
  arenaAtOpen: null,
  pending: undefined,  // undefined: no arena picked; null: the default ring; else {name, text}
};

function setModResult(text, isError) {
  $("mod-result").className = isError ? "error" : "";
  $("mod-result").textContent = text;
}

// One choice per row of the saver's detail table.
function fillDetailLevels() {
  const fieldset = $("detail");
  for (let level = 0; ; ++level) {
    const text = Module.ccall("kvDetailLabel", "string", ["number"], [level]);
    if (!text) break;
    const label = document.createElement("label");
    const input = document.createElement("input");
    input.type = "radio";
    input.name = "detail";
    input.value = String(level);
    const span = document.createElement("span");
    span.textContent = text;
    label.append(input, span);
    fieldset.append(label);
  }
}

function openSettings() {
  const stored = Module.ccall("kvStoredChoices", "number", [], []);
  page.stored = {detail: stored >> 1, sound: stored & 1};
  const detail = params.has("detail") ? Number(params.get("detail")) : page.stored.detail;
  const sound = params.has("sound") ? Number(params.get("sound")) : page.stored.sound;
  for (const input of document.querySelectorAll("input[name=detail]")) input.checked = Number(input.value) === detail;
  for (const input of document.querySelectorAll("input[name=sound]")) input.checked = Number(input.value) === sound;
  panel.arenaAtOpen = page.arena;
  panel.pending = undefined;
  $("mod-file").value = "";
  setModResult(page.arena ? "Now: " + page.arena.name : "Now: the default ring", false);
  show("settings", true);
  $("settings-button").setAttribute("aria-expanded", "true");
  const first = document.querySelector("input[name=detail]:checked") || document.querySelector("input[name=detail]");
  first.focus();
}

function closeSettings() {
  show("settings", false);
  $("settings-button").setAttribute("aria-expanded", "false");
  $("settings-button").focus();
}

function cancelSettings() {
  if (panel.pending !== undefined) arena.restore(panel.arenaAtOpen);
  panel.pending = undefined;
  closeSettings();
}

// A chosen file goes through the arena compiler; its message is shown as
// the compiler gave it, with its place.
function pickModFile(name, text) {
  const result = arena.check(text);
  if (!result.ok) {
    setModResult(`${name}: ${placedMessage(result)}`, true);
    return result;
  }
  arena.tryOut(name, text);
  panel.pending = {name, text};
  setModResult(`${name}: shown now; SAVE SETTINGS keeps it for every bout and visit.`, false);
  return result;
}

function pickDefaultRing() {
  arena.useDefault();
  panel.pending = null;
  setModResult("The default ring, shown now; SAVE SETTINGS keeps it.", false);
}

$("settings-button").addEventListener("click", () => {
  if ($("settings").hidden) openSettings();
  else cancelSettings();
});
$("cancel").addEventListener("click", cancelSettings);
$("settings").addEventListener("submit", (event) => {
  event.preventDefault();
  const detail = document.querySelector("input[name=detail]:checked");
  const sound = document.querySelector("input[name=sound]:checked");
  if (!detail || !sound) return;
  const kept = panel.pending === undefined ? true : panel.pending === null ? arena.forget()
    : arena.keep(panel.pending.name, panel.pending.text);
  if (!kept || !Module.ccall("kvStoreChoices", "number", ["number", "number"], [Number(detail.value), Number(sound.value)])) {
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
  if (!file) return;
  // Refused before it is read: a file of 50 MB would be read whole first.
  if (file.size > maxArenaBytes) {
    setModResult(`cannot read mod file ${file.name}: ${tooLargeMessage(file.size)}`, true);
    return;
  }
  pickModFile(file.name, await file.text());
});
$("mod-default").addEventListener("click", pickDefaultRing);
// Keys typed in the panel are for the panel; Escape closes it.
$("settings").addEventListener("keydown", (event) => {
  event.stopPropagation();
  if (event.key === "Escape") {
    event.preventDefault();
    cancelSettings();
  }
});
document.addEventListener("keydown", (event) => {
  if (event.key === "Escape" && !$("settings").hidden) cancelSettings();
});

// The module cannot be fetched from a file: URL, so the page says how to
// serve it instead of waiting for textures that never come.
function loadModule() {
  if (location.protocol === "file:") {
    page.state = "failed";
    page.error = "not served";
    $("loading-text").textContent = "This page must be served by a web server: browsers do not let a page " +
      "opened from a file load its WebAssembly. In the project, run scripts/build-web.sh, then " +
      "scripts/serve-web.sh, and open http://localhost:8000/ (or put build-web/site on any web host).";
    show("progress", false);
    show("buttons", false);
    return;
  }
  // Installable where it is served (a file: page may not read its manifest).
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.appendChild(manifest);
  const script = document.createElement("script");
  script.src = "kelvanto.js";
  script.async = true;
  document.body.appendChild(script);
  // A second visit then starts from the browser's own copy, online or not.
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("kelvanto: no offline copy: " + e));
  }
}
window.addEventListener("DOMContentLoaded", loadModule);

window.kelvanto = {
  page,
  simulate,
  arena,
  pickModFile,
  drawnFrames() { return Module.ccall("kvDrawnFrames", "number", [], []); },
  audio() {
    const a = Module.webAudio;
    return a ? {state: a.ctx.state, running: a.running, sent: a.sentFrames, played: a.playedFrames,
                received: a.received, nonSilent: a.nonSilent, underruns: a.underruns, peak: a.peak,
                fullScale: a.fullScale, squares: a.squares, samples: a.samples} : null;
  },
};
window.simulate = simulate;
