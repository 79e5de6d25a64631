// Puts the module's RGBA frame on the canvas, one canvas pixel to a device pixel: by
// putImageData (the default) or, with ?draw=gl, as a WebGL texture drawn over the canvas
// (bench/web/bench.mjs measures both).

export class Display {
  constructor(canvas, mode) {
    this.canvas = canvas;
    this.pixelW = 1;
    this.pixelH = 1;
    this.gl = null;
    if (mode === 'gl') this.gl = this.makeGl();
    if (!this.gl) this.ctx = canvas.getContext('2d', { alpha: false });
    this.mode = this.gl ? 'gl' : '2d';
  }

  // The canvas's CSS size (the whole window) and the device pixel ratio; null when unchanged.
  fit() {
    const cssW = Math.max(1, document.documentElement.clientWidth);
    const cssH = Math.max(1, document.documentElement.clientHeight);
    const dpr = window.devicePixelRatio || 1;
    const pixelW = Math.max(1, Math.round(cssW * dpr));
    const pixelH = Math.max(1, Math.round(cssH * dpr));
    this.canvas.style.width = `${cssW}px`;
    this.canvas.style.height = `${cssH}px`;
    if (pixelW === this.pixelW && pixelH === this.pixelH && dpr === this.dpr) return null;
    this.pixelW = pixelW;
    this.pixelH = pixelH;
    this.dpr = dpr;
    this.css = [cssW, cssH];
    return this.current();
  }

  current() {
    return { cssW: this.css[0], cssH: this.css[1], dpr: this.dpr };
  }

  show(buffer, ptr, w, h) {
    if (!w || !h) return;
    if (this.canvas.width !== w || this.canvas.height !== h) {
      this.canvas.width = w;
      this.canvas.height = h;
    }
    const pixels = new Uint8ClampedArray(buffer, ptr, w * h * 4);
    if (this.gl) this.showGl(pixels, w, h);
    else this.ctx.putImageData(new ImageData(pixels, w, h), 0, 0);
  }

  makeGl() {
    const gl = this.canvas.getContext('webgl', { alpha: false, antialias: false, preserveDrawingBuffer: true });
    if (!gl) return null;
    const shader = (type, src) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, src);
      gl.compileShader(s);
      return s;
    };
    const prog = gl.createProgram();
    gl.attachShader(prog, shader(gl.VERTEX_SHADER,
      'attribute vec2 p; varying vec2 uv; void main() { uv = vec2(p.x + 1.0, 1.0 - p.y) * 0.5; gl_Position = vec4(p, 0.0, 1.0); }'));
    gl.attachShader(prog, shader(gl.FRAGMENT_SHADER,
      'precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { gl_FragColor = texture2D(t, uv); }'));
    gl.linkProgram(prog);
    if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) return null;
    gl.useProgram(prog);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    const loc = gl.getAttribLocation(prog, 'p');
    gl.enableVertexAttribArray(loc);
    gl.vertexAttribPointer(loc, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    for (const [k, v] of [[gl.TEXTURE_MIN_FILTER, gl.NEAREST], [gl.TEXTURE_MAG_FILTER, gl.NEAREST],
      [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]]) {
      gl.texParameteri(gl.TEXTURE_2D, k, v);
    }
    this.texW = 0;
    this.texH = 0;
    return gl;
  }

  showGl(pixels, w, h) {
    const gl = this.gl;
    const bytes = new Uint8Array(pixels.buffer, pixels.byteOffset, pixels.length);
    if (w !== this.texW || h !== this.texH) {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
      this.texW = w;
      this.texH = h;
    } else {
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
    }
    gl.viewport(0, 0, w, h);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  }
}
