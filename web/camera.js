// The camera behind the weapon through getUserMedia: rear (facing 0) or front (1), started only
// when the module asks (the player turned it on), its pictures handed over as RGBA at most 15
// times a second at 640 pixels across, stopped with every track when asked or when the game ends.

const WIDTH = 640;
const INTERVAL_MS = 1000 / 15;

export class Camera {
  // onFrame(pixels, w, h) gets each picture; onFail(reason) a camera that cannot start.
  constructor(onFrame, onFail) {
    this.onFrame = onFrame;
    this.onFail = onFail;
    this.stream = null;
    this.video = null;
    this.want = false;
  }

  start(facing) {
    this.stop();
    this.want = true;
    this.facing = facing;
    const md = navigator.mediaDevices;
    if (!md || !md.getUserMedia) {
      this.onFail('this browser gives no camera to this page (a camera needs https or localhost)');
      return;
    }
    const ask = { video: { facingMode: facing === 1 ? 'user' : 'environment', width: { ideal: WIDTH } }, audio: false };
    md.getUserMedia(ask).then((stream) => {
      if (!this.want) {
        for (const t of stream.getTracks()) t.stop();
        return;
      }
      this.stream = stream;
      const video = document.createElement('video');
      video.muted = true;
      video.playsInline = true;
      video.srcObject = stream;
      video.play().catch(() => {});
      this.video = video;
      this.canvas = document.createElement('canvas');
      this.ctx = this.canvas.getContext('2d', { willReadFrequently: true });
      this.timer = setInterval(() => this.grab(), INTERVAL_MS);
      for (const t of stream.getTracks()) t.onended = () => this.want && this.onFail('the camera stopped');
    }, (e) => {
      if (this.want) this.onFail(`${e.name}: ${e.message}`);
    });
  }

  grab() {
    const v = this.video;
    if (!v || v.readyState < 2 || !v.videoWidth) return;
    const w = Math.min(WIDTH, v.videoWidth);
    const h = Math.max(1, Math.round(v.videoHeight * (w / v.videoWidth)));
    if (this.canvas.width !== w || this.canvas.height !== h) {
      this.canvas.width = w;
      this.canvas.height = h;
    }
    this.ctx.drawImage(v, 0, 0, w, h);
    this.onFrame(new Uint8Array(this.ctx.getImageData(0, 0, w, h).data.buffer), w, h);
  }

  pause() {
    if (this.stream) this.resumeFacing = this.facing;
    this.stop();
  }

  resume() {
    if (this.resumeFacing !== undefined) this.start(this.resumeFacing);
    this.resumeFacing = undefined;
  }

  stop() {
    this.want = false;
    clearInterval(this.timer);
    this.timer = undefined;
    if (this.stream) for (const t of this.stream.getTracks()) t.stop();
    this.stream = null;
    this.video = null;
  }
}
