// Arenas in links: "#arena=" and the text, deflated (deflate-raw) and in
// base64url. A page opened from such a link shows the arena after a notice
// and keeps it only if the user says so. Whatever the link holds goes
// through the arena compiler alone, with its limits; nothing of it is ever
// put into the page as HTML.
"use strict";

const maxLinkBytes = 8192;  // compressed; about a 30 KB script
const maxLinkCharacters = Math.ceil(maxLinkBytes / 3) * 4;
const linkPrefix = "#arena=";

function toBase64url(bytes) {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

async function deflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// At most `limit` bytes come out; a link that unpacks to more is refused
// without unpacking the rest.
async function inflate(bytes, limit) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
  const chunks = [];
  let total = 0;
  for (;;) {
    const {done, value} = await reader.read();
    if (done) break;
    total += value.length;
    if (total > limit) {
      reader.cancel().catch(() => {});
      return null;
    }
    chunks.push(value);
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

// {link, bytes} for a text, or {error} when it is too long for a link.
async function linkForArena(text) {
  const packed = await deflate(arenaBytes(text));
  if (packed.length > maxLinkBytes) {
    return {error: `This arena takes ${(packed.length / 1024).toFixed(1)} KB compressed; a link holds at most ` +
                   `${maxLinkBytes / 1024} KB. Share the .kvd file instead, or shorten the script.`};
  }
  const base = location.href.split("#")[0];
  return {link: base + linkPrefix + toBase64url(packed), bytes: packed.length};
}

// {text} from a location hash, {none} when it holds no arena, or {error}.
async function arenaFromHash(hash) {
  if (!hash.startsWith(linkPrefix)) return {none: true};
  const data = hash.slice(linkPrefix.length);
  const damaged = "The arena in this link is damaged";
  if (data.length > maxLinkCharacters) {
    return {error: `The arena in this link is too long: a link holds at most ${maxLinkBytes / 1024} KB of ` +
                   "compressed arena. The page shows its own arena."};
  }
  if (!/^[A-Za-z0-9_-]*$/.test(data) || data.length % 4 === 1) {
    return {error: `${damaged}: it is not in the form a shared link has. The page shows its own arena.`};
  }
  let bytes;
  try {
    bytes = await inflate(fromBase64url(data), maxArenaBytes);
  } catch (e) {
    return {error: `${damaged}: it does not unpack. The page shows its own arena.`};
  }
  if (bytes === null) {
    return {error: "The arena in this link is longer than an arena may be (64 KB). The page shows its own arena."};
  }
  return {text: new TextDecoder().decode(bytes)};
}

const linkArena = {
  before: null,   // the arena the show had before the link's, to put back
  text: null,     // the link's text while its notice is up
  decoding: null, // the promise of the address's arena, started at once
};

function clearArenaHash() {
  history.replaceState(null, "", location.href.split("#")[0]);
}

function showLinkNotice(text, offerKeep) {
  $("link-notice-text").textContent = text;
  show("link-keep", offerKeep);
  $("link-dismiss").textContent = offerKeep ? "Put back mine" : "OK";
  show("link-notice", true);
  (offerKeep ? $("link-keep") : $("link-dismiss")).focus();
}

function closeLinkNotice() {
  show("link-notice", false);
  linkArena.text = null;
}

async function showArenaFromLink() {
  const found = await linkArena.decoding;
  if (found.none) return;
  if (found.error) {
    showLinkNotice(found.error, false);
    return;
  }
  const result = arena.check(found.text);
  if (!result.ok) {
    showLinkNotice(`The arena in this link does not build (${placedMessage(result)}). The page shows its own arena.`,
                   false);
    return;
  }
  linkArena.before = page.arena;
  linkArena.text = found.text;
  arena.tryOut("shared.kvd", found.text);
  showLinkNotice(`This page shows an arena from the link you opened (${result.boxes} boxes). ` +
                 "It stays for this visit only, unless you keep it.", true);
}

linkArena.decoding = arenaFromHash(location.hash);
whenStarted.push(showArenaFromLink);
// A link pasted over this page's address changes only the hash.
window.addEventListener("hashchange", () => {
  if (page.state !== "running") return;
  linkArena.decoding = arenaFromHash(location.hash);
  showArenaFromLink();
});

$("link-keep").addEventListener("click", () => {
  if (linkArena.text !== null && !arena.keep("shared.kvd", linkArena.text)) {
    notice("The arena could not be stored.");
  }
  closeLinkNotice();
  clearArenaHash();
});
$("link-dismiss").addEventListener("click", () => {
  if (linkArena.text !== null) arena.restore(linkArena.before);
  closeLinkNotice();
  clearArenaHash();
});
$("link-notice").addEventListener("keydown", (event) => event.stopPropagation());

window.kelvanto.linkForArena = linkForArena;
window.kelvanto.arenaFromHash = arenaFromHash;
