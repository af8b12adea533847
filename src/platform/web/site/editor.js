// The arena editor: a text area with line numbers that compiles as the
// user types (beside the running show), marks the error at its line and
// column, tries the arena in a new bout, keeps it, or shares it as a link.
"use strict";

const starterArena = "addbox(vec(31,3,31), vec(0,2,0), 0, 1);\n" +
  "n = 0;\n" +
  "repeat(6){\n" +
  "  addbox(vec(1.5,1.5,1.5), vec(10 - 4 * n, 7, 0), 9, 0);\n" +
  "  breakability(30);\n" +
  "  n = n + 1;\n" +
  "}\n";

const editor = {
  text: $("editor-text"),
  lines: $("editor-lines"),
  lineCount: 0,
  markedLine: null,
  result: null,   // the check of the text as it stands
  timer: 0,
};

function setEditorStatus(text, isError) {
  $("editor-status").className = isError ? "error" : "";
  $("editor-status").textContent = text;
}

function setShareMessage(text, isError) {
  $("share-message").className = isError ? "error" : "";
  $("share-message").textContent = text;
}

// One number a line, rebuilt only when the count changes.
function updateLineNumbers() {
  const count = editor.text.value.split("\n").length;
  if (count !== editor.lineCount) {
    const numbers = document.createDocumentFragment();
    for (let i = 1; i <= count; ++i) {
      const line = document.createElement("div");
      line.textContent = String(i);
      numbers.appendChild(line);
    }
    editor.lines.replaceChildren(numbers);
    editor.lineCount = count;
    editor.markedLine = null;
  }
  editor.lines.scrollTop = editor.text.scrollTop;
}

function markLine(line, message) {
  if (editor.markedLine) {
    editor.markedLine.classList.remove("error");
    editor.markedLine.removeAttribute("title");
    editor.markedLine = null;
  }
  const element = line ? editor.lines.children[line - 1] : null;
  if (element) {
    element.classList.add("error");
    element.title = message;
    editor.markedLine = element;
  }
}

function checkEditorText() {
  clearTimeout(editor.timer);
  editor.timer = 0;
  updateLineNumbers();
  const result = arena.check(editor.text.value);
  editor.result = result;
  if (result.ok) {
    markLine(null);
    setEditorStatus(`Compiles: ${result.boxes} ${result.boxes === 1 ? "box" : "boxes"}. ` +
                    "Try starts a bout in it.", false);
  } else {
    markLine(result.line, result.error);
    setEditorStatus(result.line ? `Line ${result.line}, column ${result.column}: ${result.error}` : result.error, true);
  }
  return result;
}

// Puts the cursor where the compiler stopped.
function selectError(result) {
  if (!result.line) return;
  const lines = editor.text.value.split("\n");
  let offset = 0;
  for (let i = 0; i < result.line - 1 && i < lines.length; ++i) offset += lines[i].length + 1;
  offset += result.column - 1;
  editor.text.focus();
  editor.text.setSelectionRange(offset, offset);
}

function openEditor() {
  if (page.state !== "running") return;
  if (!editor.text.value) editor.text.value = page.arena ? page.arena.text : starterArena;
  show("editor", true);
  $("editor-button").setAttribute("aria-expanded", "true");
  checkEditorText();
  editor.text.focus();
}

function closeEditor() {
  show("editor", false);
  $("editor-button").setAttribute("aria-expanded", "false");
  $("editor-button").focus();
}

function usableText() {
  const result = editor.timer ? checkEditorText() : editor.result || checkEditorText();
  if (!result.ok) selectError(result);
  return result.ok;
}

$("editor-button").addEventListener("click", () => {
  if ($("editor").hidden) openEditor();
  else closeEditor();
});
$("editor-close").addEventListener("click", closeEditor);
editor.text.addEventListener("input", () => {
  updateLineNumbers();
  clearTimeout(editor.timer);
  editor.timer = setTimeout(checkEditorText, 250);
});
editor.text.addEventListener("scroll", () => { editor.lines.scrollTop = editor.text.scrollTop; });
$("editor-try").addEventListener("click", () => {
  if (!usableText()) return;
  if (arena.tryOut("editor.kvd", editor.text.value)) {
    setEditorStatus("A new bout has started in this arena. Keep makes it the arena of later visits too.", false);
  } else {
    setEditorStatus("The arena could not be put in place.", true);
  }
});
$("editor-keep").addEventListener("click", () => {
  if (!usableText()) return;
  if (arena.keep("editor.kvd", editor.text.value)) {
    page.arena = {name: "editor.kvd", text: editor.text.value};
    setEditorStatus("Kept: every later bout and visit is fought in this arena; \"Default ring\" in Settings goes back.", false);
  } else {
    setEditorStatus("The arena could not be stored.", true);
  }
});
$("editor-share").addEventListener("click", async () => {
  if (!usableText()) return;
  const shared = await linkForArena(editor.text.value);
  if (shared.error) {
    show("share-result", false);
    setShareMessage(shared.error, true);
    return;
  }
  $("share-link").value = shared.link;
  show("share-result", true);
  $("share-link").select();
  let copied = false;
  try {
    await navigator.clipboard.writeText(shared.link);
    copied = true;
  } catch (e) {
    // Clipboards need permission or a secure page; the link is there to copy.
  }
  setShareMessage((copied ? "Link copied. " : "Copy the link above. ") +
                  `It carries this arena (${shared.bytes} bytes packed); whoever opens it sees the arena ` +
                  "after a notice.", false);
});
// Keys typed in the editor are for the editor; Escape closes it.
$("editor").addEventListener("keydown", (event) => {
  event.stopPropagation();
  if (event.key === "Escape") {
    event.preventDefault();
    closeEditor();
  }
});

window.kelvanto.editor = {open: openEditor, check: checkEditorText};
