// Plays the 44,100 Hz 16-bit stereo blocks the page posts, in order, and
// reports how far it has played, with the loudest sample it has played and
// how many were at full scale. Between blocks it plays silence, never a
// repeat. At another context rate it steps through the blocks linearly.
class KelvantoOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.at = 0;         // frame position in queue[0], fractional when resampling
    this.step = 44100 / sampleRate;
    this.played = 0;     // whole source frames consumed
    this.received = 0;
    this.nonSilent = 0;
    this.underruns = 0;
    this.peak = 0;       // of the 16-bit samples played
    this.fullScale = 0;  // samples played at either end of the 16-bit range
    this.squares = 0;    // their sum of squares, and how many
    this.samples = 0;
    this.calls = 0;
    this.port.onmessage = (event) => {
      const block = event.data;
      this.received += 1;
      for (let i = 0; i < block.length; ++i) {
        if (block[i] !== 0) { this.nonSilent += 1; break; }
      }
      this.queue.push(block);
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0], right = outputs[0][1];
    for (let i = 0; i < left.length; ++i) {
      while (this.queue.length && this.at >= this.queue[0].length / 2) {
        this.at -= this.queue[0].length / 2;
        this.queue.shift();
      }
      if (!this.queue.length) {
        if (i === 0) this.underruns += 1;
        left[i] = right[i] = 0;
        continue;
      }
      const block = this.queue[0];
      const frame = Math.floor(this.at);
      const a = block[2 * frame], b = block[2 * frame + 1];
      left[i] = a / 32768;
      right[i] = b / 32768;
      const loudest = Math.max(Math.abs(a), Math.abs(b));
      if (loudest > this.peak) this.peak = loudest;
      this.fullScale += (a === 32767 || a === -32768) + (b === 32767 || b === -32768);
      this.squares += a * a + b * b;
      this.samples += 2;
      const before = Math.floor(this.at);
      this.at += this.step;
      this.played += Math.floor(this.at) - before;
    }
    // The time of the count lets the page extrapolate it while its own
    // thread is busy and the messages wait.
    if (++this.calls % 4 === 0) {
      this.port.postMessage({played: this.played, time: currentTime, received: this.received,
                             nonSilent: this.nonSilent, underruns: this.underruns, peak: this.peak,
                             fullScale: this.fullScale, squares: this.squares, samples: this.samples});
    }
    return true;
  }
}

registerProcessor("kelvanto-output", KelvantoOutput);
