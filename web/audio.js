// The module's sound through WebAudio: each of its sources (numbers the module chooses) plays one
// clip at a time with a gain, a pitch (playback rate) and a loop; one-shots are extra voices of a
// source that follow its pitch and volume, from a pool of 32 shared by every source (the oldest
// gives way), as on the desktop.
// Browsers start sound only after a gesture: the context is made at once and resumed on the
// first touch or key, and a shot started in the same touch is heard (a suspended context holds
// its clock, so the voice starts when it runs). Voices queued long before that touch are
// dropped rather than heard all at once (music and loops start late instead).

const MIN_PITCH = 0.01;
const MAX_PITCH = 10;
const STALE_MS = 250;
const LONG_S = 3;
const ONE_SHOT_VOICES = 32;

function safeGain(v) { return Number.isFinite(v) ? Math.max(v, 0) : 0; }
function safePitch(p) { return Number.isFinite(p) ? Math.min(Math.max(p, MIN_PITCH), MAX_PITCH) : 1; }

// A RIFF WAVE file of 8- or 16-bit PCM: {rate, channels, samples (16-bit)} or an error text.
export function parseWav(bytes) {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const tag = (o) => String.fromCharCode(bytes[o], bytes[o + 1], bytes[o + 2], bytes[o + 3]);
  if (bytes.length < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE') return 'not a WAVE file';
  let fmt = null;
  for (let o = 12; o + 8 <= bytes.length;) {
    const id = tag(o);
    const size = v.getUint32(o + 4, true);
    const body = o + 8;
    if (body + size > bytes.length && id !== 'data') return `chunk "${id}" runs past the end`;
    if (id === 'fmt ') {
      if (size < 16) return 'fmt chunk too short';
      fmt = {
        format: v.getUint16(body, true),
        channels: v.getUint16(body + 2, true),
        rate: v.getUint32(body + 4, true),
        bits: v.getUint16(body + 14, true),
      };
    } else if (id === 'data') {
      if (!fmt) return 'data before fmt';
      if (fmt.format !== 1 || (fmt.bits !== 16 && fmt.bits !== 8)) return 'not 8- or 16-bit PCM';
      if (fmt.channels < 1 || fmt.channels > 2 || fmt.rate < 3000 || fmt.rate > 384000) {
        return `unplayable format (${fmt.channels} channels at ${fmt.rate} Hz)`;
      }
      const width = fmt.bits / 8;
      const n = Math.floor(Math.min(size, bytes.length - body) / width);
      const samples = new Int16Array(n);
      if (width === 2) for (let i = 0; i < n; i++) samples[i] = v.getInt16(body + i * 2, true);
      else for (let i = 0; i < n; i++) samples[i] = (bytes[body + i] - 128) << 8;
      return { rate: fmt.rate, channels: fmt.channels, samples };
    }
    o = body + size + (size & 1);
  }
  return 'no data chunk';
}

export class WebAudio {
  constructor(log) {
    this.log = log;
    this.clips = new Map();
    this.sources = new Map();
    this.voices = [];
    this.nextStart = 1;
    // Test hook: how many voices have started sounding in a running context.
    this.started = 0;
    this.pending = [];
    const Ctx = globalThis.AudioContext || globalThis.webkitAudioContext;
    this.ctx = null;
    if (!Ctx) {
      log('audio: this browser has no WebAudio; the game runs without sound');
      return;
    }
    try {
      this.ctx = new Ctx({ latencyHint: 'interactive' });
    } catch (e) {
      log(`audio: no sound (${e.message})`);
    }
  }

  get running() { return !!this.ctx && this.ctx.state === 'running'; }

  // A gesture began (a finger or a button down, a key): voices queued from a moment before it
  // are the ones it asked for.
  gesture() {
    this.gestureAt ??= performance.now();
  }

  // From a gesture's handler (for touch the browser allows it only as the finger lifts): starts
  // the clock; what the gesture queued is heard now, and music and loops queued before it start
  // late; short sounds queued before it are dropped.
  unlock() {
    if (!this.ctx || this.ctx.state === 'running') return;
    const since = (this.gestureAt ?? performance.now()) - STALE_MS;
    this.ctx.resume().then(() => {
      for (const p of this.pending) {
        const short = p.voice.node && p.voice.node.buffer.duration < LONG_S;
        if (p.at < since && !p.voice.loop && short) this.silence(p.voice);
        else if (p.voice.node) this.started++;
      }
      this.pending = [];
    }, (e) => {
      this.log(`audio: the browser would not start sound (${e.message})`);
    });
  }

  // Clip number `id` from 16-bit samples.
  addClip(id, rate, channels, samples, name) {
    this.clips.delete(id);
    if (!this.ctx) return;
    const frames = Math.floor(samples.length / channels);
    if (frames === 0) {
      this.log(`audio: ${name} has no samples`);
      return;
    }
    const buf = this.ctx.createBuffer(channels, frames, rate);
    for (let c = 0; c < channels; c++) {
      const out = buf.getChannelData(c);
      for (let i = 0; i < frames; i++) out[i] = samples[i * channels + c] / 32768;
    }
    this.clips.set(id, buf);
  }

  // Clip number `id` from a WAV file's bytes, decoded here and now so that its first play is
  // never late.
  loadWav(id, bytes) {
    const wav = parseWav(bytes);
    if (typeof wav === 'string') {
      this.log(`audio: clip ${id}: ${wav}`);
      this.clips.delete(id);
      return;
    }
    this.addClip(id, wav.rate, wav.channels, wav.samples, `clip ${id}`);
  }

  source(id) {
    let s = this.sources.get(id);
    if (!s) {
      s = { volume: 1, pitch: 1, volumeKnown: false, main: null };
      this.sources.set(id, s);
    }
    return s;
  }

  startVoice(buffer, volume, pitch, loop) {
    const ctx = this.ctx;
    const gain = ctx.createGain();
    gain.gain.value = safeGain(volume);
    gain.connect(ctx.destination);
    const node = ctx.createBufferSource();
    node.buffer = buffer;
    node.loop = loop;
    node.playbackRate.value = safePitch(pitch);
    node.connect(gain);
    const voice = { node, gain, loop, started: this.nextStart++ };
    node.onended = () => {
      if (voice.node === node) voice.node = null;
    };
    node.start();
    if (this.running) this.started++;
    else this.pending.push({ voice, at: performance.now() });
    return voice;
  }

  silence(voice) {
    if (!voice || !voice.node) return;
    const node = voice.node;
    voice.node = null;
    try {
      node.stop();
    } catch { /* never started */ }
    node.disconnect();
    voice.gain.disconnect();
  }

  apply(voice, volume, pitch) {
    if (!voice || !voice.node) return;
    voice.gain.gain.value = safeGain(volume);
    voice.node.playbackRate.value = safePitch(pitch);
  }

  play(src, clip, pitch, volume, loop) {
    const s = this.source(src);
    s.volume = volume;
    s.pitch = pitch;
    s.volumeKnown = true;
    this.silence(s.main);
    s.main = null;
    const buffer = this.clips.get(clip);
    if (buffer) s.main = this.startVoice(buffer, volume, pitch, loop);
  }

  oneShot(src, clip, pitch, volume) {
    const buffer = this.clips.get(clip);
    if (!buffer) return;
    const s = this.source(src);
    // The voice keeps its share of the source's volume when the source's volume changes.
    let scale = 1;
    if (s.volumeKnown) scale = s.volume > 0 ? volume / s.volume : 1;
    else s.volume = volume;
    s.pitch = pitch;
    this.voices = this.voices.filter((v) => v.node);
    if (this.voices.length >= ONE_SHOT_VOICES) {
      const oldest = this.voices.reduce((a, b) => (a.started < b.started ? a : b));
      this.silence(oldest);
      this.voices = this.voices.filter((v) => v !== oldest);
    }
    const voice = this.startVoice(buffer, volume, pitch, false);
    voice.owner = src;
    voice.scale = scale;
    this.voices.push(voice);
  }

  stop(src) {
    const s = this.sources.get(src);
    if (s) {
      this.silence(s.main);
      s.main = null;
    }
    for (const v of this.voices) if (v.owner === src) this.silence(v);
  }

  set(src, pitch, volume, loop) {
    const s = this.source(src);
    s.volume = volume;
    s.pitch = pitch;
    s.volumeKnown = true;
    if (s.main && s.main.node) {
      if (loop !== undefined) {
        s.main.node.loop = !!loop;
        s.main.loop = !!loop;
      }
      this.apply(s.main, volume, pitch);
    }
    for (const v of this.voices) if (v.owner === src && v.node) this.apply(v, volume * v.scale, pitch);
  }

  playing(src) {
    const s = this.sources.get(src);
    if (s && s.main && s.main.node) return true;
    return this.voices.some((v) => v.owner === src && v.node);
  }

  destroy(src) {
    this.stop(src);
    this.sources.delete(src);
  }

  // Every voice stops (the game has ended).
  stopAll() {
    for (const id of [...this.sources.keys()]) this.destroy(id);
    for (const v of this.voices) this.silence(v);
    this.voices = [];
  }
}
