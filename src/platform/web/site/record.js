// "Record": the canvas and the sound through MediaRecorder into a WebM
// file the browser downloads when the recording stops.
"use strict";

const recording = {
  recorder: null,
  chunks: [],
  audio: null,        // {destination, connect, release}
  startedAt: 0,
};

function webmType() {
  for (const type of ["video/webm;codecs=vp9,opus", "video/webm;codecs=vp8,opus", "video/webm"]) {
    if (MediaRecorder.isTypeSupported(type)) return type;
  }
  return "";
}

// The show's own sound when it plays; otherwise a silent track, so that
// every recording has its sound track.
function recordingAudio() {
  const a = Module.webAudio;
  if (a) {
    const destination = a.ctx.createMediaStreamDestination();
    let connected = null;
    const connect = () => {
      if (a.node && !connected && recording.audio && recording.audio.destination === destination) {
        a.node.connect(destination);
        connected = a.node;
      }
    };
    // The worklet may still be loading when the first click starts both.
    if (!a.node) {
      const earlier = Module.onAudioStarted;
      Module.onAudioStarted = () => { if (earlier) earlier(); connect(); };
    }
    return {destination, connect, release() { if (connected) connected.disconnect(destination); }};
  }
  const ctx = new AudioContext();
  return {destination: ctx.createMediaStreamDestination(), connect() {}, release() { ctx.close(); }};
}

function fileName() {
  const t = new Date();
  const two = (n) => String(n).padStart(2, "0");
  return `kelvanto-${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
         `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}.webm`;
}

function save(blob) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName();
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function startRecording() {
  if (typeof MediaRecorder === "undefined" || !Module.canvas.captureStream) {
    notice("This browser cannot record the page.");
    return;
  }
  recording.audio = recordingAudio();
  recording.audio.connect();
  const stream = Module.canvas.captureStream(60);
  for (const track of recording.audio.destination.stream.getAudioTracks()) stream.addTrack(track);
  const type = webmType();
  const recorder = new MediaRecorder(stream, type ? {mimeType: type} : {});
  recording.chunks = [];
  recorder.ondataavailable = (event) => { if (event.data.size) recording.chunks.push(event.data); };
  recorder.onstop = () => {
    save(new Blob(recording.chunks, {type: recorder.mimeType || "video/webm"}));
    recording.chunks = [];
    for (const track of stream.getTracks()) track.stop();
    recording.audio.release();
    recording.audio = null;
  };
  recorder.start(1000);
  recording.recorder = recorder;
  recording.startedAt = performance.now();
  $("record").textContent = "Stop";
  $("record").setAttribute("aria-pressed", "true");
  $("record").classList.add("recording");
}

function stopRecording() {
  const recorder = recording.recorder;
  recording.recorder = null;
  $("record").textContent = "Record";
  $("record").setAttribute("aria-pressed", "false");
  $("record").classList.remove("recording");
  if (recorder && recorder.state !== "inactive") recorder.stop();
}

$("record").addEventListener("click", () => {
  if (page.state !== "running") return;
  if (recording.recorder) {
    stopRecording();
    return;
  }
  // After this click's own handlers, which start the show's sound.
  setTimeout(startRecording, 0);
});

window.kelvanto.recording = recording;
