// The few WASI (preview 1) calls the module makes, on an in-memory file tree: the assets as
// fetched files (read only) and the data folder (read and write, kept for the page's life).
// Standard output and error arrive line by line. No DOM here, so Node can run it too.

const E = {
  SUCCESS: 0, ACCES: 2, BADF: 8, EXIST: 20, FAULT: 21, INVAL: 28, IO: 29, ISDIR: 31,
  NOENT: 44, NOSYS: 52, NOTDIR: 54, NOTEMPTY: 55, NOTSUP: 58, PERM: 63, SPIPE: 70, ROFS: 69,
};
const FILETYPE = { CHAR: 2, DIR: 3, FILE: 4 };
const OFLAG = { CREAT: 1, DIRECTORY: 2, EXCL: 4, TRUNC: 8 };
const FDFLAG_APPEND = 1;
const ALL_RIGHTS = 0xffffffffffffffffn;

// Thrown by proc_exit so that the caller sees the exit code.
export class WasiExit extends Error {
  constructor(code) {
    super(`the module exited with code ${code}`);
    this.code = code;
  }
}

export class Dir {
  constructor(writable = false) {
    this.children = new Map();
    this.writable = writable;
  }
  get type() { return FILETYPE.DIR; }
}

export class File {
  constructor(data, writable = false) {
    this.data = data instanceof Uint8Array ? data : new Uint8Array(data);
    this.size = this.data.length;
    this.writable = writable;
  }
  get type() { return FILETYPE.FILE; }
  bytes() { return this.data.subarray(0, this.size); }
  reserve(n) {
    if (n <= this.data.length) return;
    const grown = new Uint8Array(Math.max(n, this.data.length * 2, 256));
    grown.set(this.data.subarray(0, this.size));
    this.data = grown;
  }
}

// A read-only file whose bytes come when first read: from `fill()` if something fetched them
// since, else from `load()`, which returns them at once or throws.
export class LazyFile extends File {
  // `head`: the file's first bytes, known without fetching it (optional).
  constructor(size, load, head = null) {
    super(new Uint8Array(0));
    this.size = size;
    this.load = load;
    this.loaded = false;
    this.head = head;
  }
  fill(bytes) {
    if (this.loaded) return;
    this.data = bytes;
    this.size = bytes.length;
    this.loaded = true;
  }
  bytes() {
    if (!this.loaded) this.fill(this.load());
    return this.data.subarray(0, this.size);
  }
}

// Puts `data` (bytes, or a File) at the slash-separated `path` under `root`, making the folders
// on the way.
export function addFile(root, path, data, writable = false) {
  const parts = path.split('/').filter((p) => p && p !== '.');
  let dir = root;
  for (const p of parts.slice(0, -1)) {
    let next = dir.children.get(p);
    if (!next) {
      next = new Dir(dir.writable);
      dir.children.set(p, next);
    }
    dir = next;
  }
  dir.children.set(parts[parts.length - 1], data instanceof File ? data : new File(data, writable));
}

// A line sink for an output stream: decodes UTF-8 across writes and calls `onLine` per line.
class LineStream {
  constructor(onLine) {
    this.onLine = onLine;
    this.decoder = new TextDecoder();
    this.pending = '';
  }
  write(bytes) {
    this.pending += this.decoder.decode(bytes, { stream: true });
    let nl;
    while ((nl = this.pending.indexOf('\n')) >= 0) {
      this.onLine(this.pending.slice(0, nl));
      this.pending = this.pending.slice(nl + 1);
    }
  }
  flush() {
    this.pending += this.decoder.decode();
    if (this.pending) this.onLine(this.pending);
    this.pending = '';
  }
}

export class Wasi {
  // args: argv without the program name; env: {NAME: value}; preopens: {"/name": Dir};
  // stdout, stderr: functions receiving one line each.
  constructor({ args = [], env = {}, preopens = {}, stdout = () => {}, stderr = () => {} }) {
    this.args = ['gunroom', ...args];
    this.env = Object.entries(env).map(([k, v]) => `${k}=${v}`);
    this.out = new LineStream(stdout);
    this.err = new LineStream(stderr);
    this.fds = [
      { stream: null }, { stream: this.out }, { stream: this.err },
    ];
    for (const [name, dir] of Object.entries(preopens)) {
      this.fds.push({ node: dir, preopen: name, pos: 0 });
    }
    this.memory = null;
    // Told when a file cannot be read (a fetched file that is not there).
    this.onReadError = () => {};
    this.imports = this.makeImports();
  }

  // Binds the instance's memory; call _initialize for a reactor.
  bind(instance) {
    this.memory = instance.exports.memory;
  }

  flush() {
    this.out.flush();
    this.err.flush();
  }

  view() { return new DataView(this.memory.buffer); }
  bytes() { return new Uint8Array(this.memory.buffer); }
  str(ptr, len) { return new TextDecoder().decode(this.bytes().subarray(ptr, ptr + len)); }

  // Walks `path` from the folder of `fd`; returns {parent, name, node} or an errno.
  resolve(fd, path) {
    const base = this.fds[fd];
    if (!base || !base.node || base.node.type !== FILETYPE.DIR) return E.BADF;
    const parts = path.split('/').filter((p) => p && p !== '.');
    const stack = [base.node];
    for (let i = 0; i < parts.length - 1; i++) {
      const p = parts[i];
      if (p === '..') {
        // Never above the preopened folder.
        if (stack.length === 1) return E.PERM;
        stack.pop();
        continue;
      }
      const next = stack[stack.length - 1].children.get(p);
      if (!next) return E.NOENT;
      if (next.type !== FILETYPE.DIR) return E.NOTDIR;
      stack.push(next);
    }
    let name = parts.length ? parts[parts.length - 1] : '.';
    let parent = stack[stack.length - 1];
    if (name === '..') {
      if (stack.length === 1) return E.PERM;
      stack.pop();
      parent = stack[stack.length - 1];
      name = '.';
    }
    const node = name === '.' ? parent : parent.children.get(name);
    return { parent, name, node };
  }

  filestat(ptr, node) {
    const v = this.view();
    for (let i = 0; i < 64; i += 8) v.setBigUint64(ptr + i, 0n, true);
    v.setBigUint64(ptr + 8, BigInt(node.ino ??= Wasi.nextIno++), true);
    v.setUint8(ptr + 16, node.type);
    v.setBigUint64(ptr + 24, 1n, true);
    v.setBigUint64(ptr + 32, BigInt(node.type === FILETYPE.FILE ? node.size : 0), true);
  }

  makeImports() {
    const w = this;
    const writeStrings = (list, ptrs, buf) => {
      const v = w.view();
      const b = w.bytes();
      const enc = new TextEncoder();
      for (const s of list) {
        v.setUint32(ptrs, buf, true);
        ptrs += 4;
        const e = enc.encode(s);
        b.set(e, buf);
        b[buf + e.length] = 0;
        buf += e.length + 1;
      }
      return E.SUCCESS;
    };
    const sizes = (list, countPtr, sizePtr) => {
      const v = w.view();
      const enc = new TextEncoder();
      v.setUint32(countPtr, list.length, true);
      v.setUint32(sizePtr, list.reduce((n, s) => n + enc.encode(s).length + 1, 0), true);
      return E.SUCCESS;
    };
    const iovs = (ptr, count) => {
      const v = w.view();
      const list = [];
      for (let i = 0; i < count; i++) {
        list.push([v.getUint32(ptr + i * 8, true), v.getUint32(ptr + i * 8 + 4, true)]);
      }
      return list;
    };
    const read = (fd, iovPtr, iovCount, at, nreadPtr) => {
      const f = w.fds[fd];
      if (!f) return E.BADF;
      if (f.stream !== undefined) {
        w.view().setUint32(nreadPtr, 0, true);
        return E.SUCCESS;
      }
      if (f.node.type !== FILETYPE.FILE) return E.ISDIR;
      let pos = at ?? f.pos;
      let total = 0;
      let src;
      try {
        // A file not fetched yet whose first bytes are known answers a read of them (a
        // picture's header, read for its size) with those alone: a short read, as a pipe gives.
        src = f.node.head && !f.node.loaded && pos < f.node.head.length ? f.node.head : f.node.bytes();
      } catch (e) {
        w.onReadError(e);
        return E.IO;
      }
      for (const [buf, len] of iovs(iovPtr, iovCount)) {
        const n = Math.max(0, Math.min(len, src.length - pos));
        w.bytes().set(src.subarray(pos, pos + n), buf);
        pos += n;
        total += n;
        if (n < len) break;
      }
      if (at === undefined) f.pos = pos;
      w.view().setUint32(nreadPtr, total, true);
      return E.SUCCESS;
    };
    const write = (fd, iovPtr, iovCount, at, nwrittenPtr) => {
      const f = w.fds[fd];
      if (!f) return E.BADF;
      let total = 0;
      if (f.stream !== undefined) {
        if (!f.stream) return E.BADF;
        for (const [buf, len] of iovs(iovPtr, iovCount)) {
          f.stream.write(w.bytes().slice(buf, buf + len));
          total += len;
        }
        w.view().setUint32(nwrittenPtr, total, true);
        return E.SUCCESS;
      }
      const node = f.node;
      if (node.type !== FILETYPE.FILE) return E.ISDIR;
      if (!node.writable) return E.ACCES;
      let pos = at ?? (f.append ? node.size : f.pos);
      for (const [buf, len] of iovs(iovPtr, iovCount)) {
        node.reserve(pos + len);
        node.data.set(w.bytes().subarray(buf, buf + len), pos);
        pos += len;
        total += len;
        node.size = Math.max(node.size, pos);
      }
      if (at === undefined) f.pos = pos;
      w.view().setUint32(nwrittenPtr, total, true);
      return E.SUCCESS;
    };

    const calls = {
      args_get: (argv, buf) => writeStrings(w.args, argv, buf),
      args_sizes_get: (c, s) => sizes(w.args, c, s),
      environ_get: (envp, buf) => writeStrings(w.env, envp, buf),
      environ_sizes_get: (c, s) => sizes(w.env, c, s),
      clock_res_get: (id, ptr) => {
        w.view().setBigUint64(ptr, 1000n, true);
        return E.SUCCESS;
      },
      clock_time_get: (id, precision, ptr) => {
        const ns = id === 0
          ? BigInt(Date.now()) * 1000000n
          : BigInt(Math.round(performance.now() * 1e6));
        w.view().setBigUint64(ptr, ns, true);
        return E.SUCCESS;
      },
      random_get: (ptr, len) => {
        // getRandomValues takes at most 64 KB at a time.
        for (let off = 0; off < len; off += 65536) {
          crypto.getRandomValues(w.bytes().subarray(ptr + off, ptr + Math.min(len, off + 65536)));
        }
        return E.SUCCESS;
      },
      proc_exit: (code) => {
        throw new WasiExit(code);
      },
      sched_yield: () => E.SUCCESS,
      // One thread and no sleeping on a page: every clock subscription is due at once.
      poll_oneoff: (inPtr, outPtr, n, neventsPtr) => {
        const v = w.view();
        for (let i = 0; i < n; i++) {
          const sub = inPtr + i * 48;
          const ev = outPtr + i * 32;
          v.setBigUint64(ev, v.getBigUint64(sub, true), true);
          v.setUint16(ev + 8, 0, true);
          v.setUint8(ev + 10, v.getUint8(sub + 8));
          for (let k = 16; k < 32; k += 8) v.setBigUint64(ev + k, 0n, true);
        }
        v.setUint32(neventsPtr, n, true);
        return E.SUCCESS;
      },
      fd_write: (fd, iov, n, out) => write(fd, iov, n, undefined, out),
      fd_pwrite: (fd, iov, n, off, out) => write(fd, iov, n, Number(off), out),
      fd_read: (fd, iov, n, out) => read(fd, iov, n, undefined, out),
      fd_pread: (fd, iov, n, off, out) => read(fd, iov, n, Number(off), out),
      fd_close: (fd) => {
        if (!w.fds[fd] || fd < 3 || w.fds[fd].preopen) return fd < 3 ? E.SUCCESS : E.BADF;
        w.fds[fd] = undefined;
        return E.SUCCESS;
      },
      fd_seek: (fd, offset, whence, outPtr) => {
        const f = w.fds[fd];
        if (!f) return E.BADF;
        if (f.stream !== undefined) return E.SPIPE;
        const base = whence === 0 ? 0 : whence === 1 ? f.pos : f.node.size ?? 0;
        const pos = base + Number(offset);
        if (pos < 0) return E.INVAL;
        f.pos = pos;
        w.view().setBigUint64(outPtr, BigInt(pos), true);
        return E.SUCCESS;
      },
      fd_tell: (fd, outPtr) => {
        const f = w.fds[fd];
        if (!f || f.stream !== undefined) return E.BADF;
        w.view().setBigUint64(outPtr, BigInt(f.pos), true);
        return E.SUCCESS;
      },
      fd_sync: (fd) => (w.fds[fd] ? E.SUCCESS : E.BADF),
      fd_datasync: (fd) => (w.fds[fd] ? E.SUCCESS : E.BADF),
      fd_advise: () => E.SUCCESS,
      fd_fdstat_get: (fd, ptr) => {
        const f = w.fds[fd];
        if (!f) return E.BADF;
        const v = w.view();
        v.setUint8(ptr, f.stream !== undefined ? FILETYPE.CHAR : f.node.type);
        v.setUint16(ptr + 2, f.append ? FDFLAG_APPEND : 0, true);
        v.setBigUint64(ptr + 8, ALL_RIGHTS, true);
        v.setBigUint64(ptr + 16, ALL_RIGHTS, true);
        return E.SUCCESS;
      },
      fd_fdstat_set_flags: (fd, flags) => {
        const f = w.fds[fd];
        if (!f) return E.BADF;
        f.append = (flags & FDFLAG_APPEND) !== 0;
        return E.SUCCESS;
      },
      fd_filestat_get: (fd, ptr) => {
        const f = w.fds[fd];
        if (!f) return E.BADF;
        if (f.stream !== undefined) {
          w.filestat(ptr, { type: FILETYPE.CHAR, size: 0 });
          return E.SUCCESS;
        }
        w.filestat(ptr, f.node);
        return E.SUCCESS;
      },
      fd_filestat_set_size: (fd, size) => {
        const f = w.fds[fd];
        if (!f || !f.node || f.node.type !== FILETYPE.FILE) return E.BADF;
        if (!f.node.writable) return E.ACCES;
        const n = Number(size);
        f.node.reserve(n);
        if (n > f.node.size) f.node.data.fill(0, f.node.size, n);
        f.node.size = n;
        return E.SUCCESS;
      },
      fd_filestat_set_times: () => E.SUCCESS,
      fd_prestat_get: (fd, ptr) => {
        const f = w.fds[fd];
        if (!f || !f.preopen) return E.BADF;
        const v = w.view();
        v.setUint8(ptr, 0);
        v.setUint32(ptr + 4, new TextEncoder().encode(f.preopen).length, true);
        return E.SUCCESS;
      },
      fd_prestat_dir_name: (fd, ptr, len) => {
        const f = w.fds[fd];
        if (!f || !f.preopen) return E.BADF;
        w.bytes().set(new TextEncoder().encode(f.preopen).subarray(0, len), ptr);
        return E.SUCCESS;
      },
      fd_readdir: (fd, buf, len, cookie, usedPtr) => {
        const f = w.fds[fd];
        if (!f || !f.node || f.node.type !== FILETYPE.DIR) return E.BADF;
        const entries = [['.', f.node], ['..', f.node], ...f.node.children.entries()];
        const v = w.view();
        const enc = new TextEncoder();
        let used = 0;
        for (let i = Number(cookie); i < entries.length && used < len; i++) {
          const [name, node] = entries[i];
          const nameBytes = enc.encode(name);
          const head = new Uint8Array(24);
          const hv = new DataView(head.buffer);
          hv.setBigUint64(0, BigInt(i + 1), true);
          hv.setBigUint64(8, BigInt(node.ino ??= Wasi.nextIno++), true);
          hv.setUint32(16, nameBytes.length, true);
          hv.setUint8(20, node.type);
          const entry = new Uint8Array(24 + nameBytes.length);
          entry.set(head);
          entry.set(nameBytes, 24);
          // A cut entry tells the caller to grow its buffer, as the standard says.
          const n = Math.min(entry.length, len - used);
          w.bytes().set(entry.subarray(0, n), buf + used);
          used += n;
        }
        v.setUint32(usedPtr, used, true);
        return E.SUCCESS;
      },
      fd_renumber: (from, to) => {
        if (!w.fds[from] || !w.fds[to]) return E.BADF;
        w.fds[to] = w.fds[from];
        w.fds[from] = undefined;
        return E.SUCCESS;
      },
      path_open: (dirfd, dirflags, pathPtr, pathLen, oflags, rightsBase, rightsInh, fdflags, fdPtr) => {
        const r = w.resolve(dirfd, w.str(pathPtr, pathLen));
        if (typeof r === 'number') return r;
        let node = r.node;
        if (node) {
          if ((oflags & OFLAG.CREAT) && (oflags & OFLAG.EXCL)) return E.EXIST;
          if ((oflags & OFLAG.DIRECTORY) && node.type !== FILETYPE.DIR) return E.NOTDIR;
          if (oflags & OFLAG.TRUNC) {
            if (node.type !== FILETYPE.FILE) return E.ISDIR;
            if (!node.writable) return E.ACCES;
            node.size = 0;
          }
        } else {
          if (!(oflags & OFLAG.CREAT)) return E.NOENT;
          if (!r.parent.writable) return E.ACCES;
          node = new File(new Uint8Array(0), true);
          r.parent.children.set(r.name, node);
        }
        const fd = w.fds.length;
        w.fds.push({ node, pos: 0, append: (fdflags & FDFLAG_APPEND) !== 0 });
        w.view().setUint32(fdPtr, fd, true);
        return E.SUCCESS;
      },
      path_filestat_get: (fd, flags, pathPtr, pathLen, ptr) => {
        const r = w.resolve(fd, w.str(pathPtr, pathLen));
        if (typeof r === 'number') return r;
        if (!r.node) return E.NOENT;
        w.filestat(ptr, r.node);
        return E.SUCCESS;
      },
      path_filestat_set_times: () => E.SUCCESS,
      path_create_directory: (fd, pathPtr, pathLen) => {
        const r = w.resolve(fd, w.str(pathPtr, pathLen));
        if (typeof r === 'number') return r;
        if (r.node) return E.EXIST;
        if (!r.parent.writable) return E.ACCES;
        r.parent.children.set(r.name, new Dir(true));
        return E.SUCCESS;
      },
      path_unlink_file: (fd, pathPtr, pathLen) => {
        const r = w.resolve(fd, w.str(pathPtr, pathLen));
        if (typeof r === 'number') return r;
        if (!r.node) return E.NOENT;
        if (r.node.type === FILETYPE.DIR) return E.ISDIR;
        if (!r.parent.writable) return E.ACCES;
        r.parent.children.delete(r.name);
        return E.SUCCESS;
      },
      path_remove_directory: (fd, pathPtr, pathLen) => {
        const r = w.resolve(fd, w.str(pathPtr, pathLen));
        if (typeof r === 'number') return r;
        if (!r.node) return E.NOENT;
        if (r.node.type !== FILETYPE.DIR) return E.NOTDIR;
        if (r.node.children.size) return E.NOTEMPTY;
        if (!r.parent.writable) return E.ACCES;
        r.parent.children.delete(r.name);
        return E.SUCCESS;
      },
      path_rename: (fd, oldPtr, oldLen, newFd, newPtr, newLen) => {
        const a = w.resolve(fd, w.str(oldPtr, oldLen));
        const b = w.resolve(newFd, w.str(newPtr, newLen));
        if (typeof a === 'number') return a;
        if (typeof b === 'number') return b;
        if (!a.node) return E.NOENT;
        if (!a.parent.writable || !b.parent.writable) return E.ACCES;
        if (b.node && b.node.type === FILETYPE.DIR && b.node.children.size) return E.NOTEMPTY;
        a.parent.children.delete(a.name);
        b.parent.children.set(b.name, a.node);
        return E.SUCCESS;
      },
      path_readlink: () => E.NOENT,
      path_symlink: () => E.NOTSUP,
      path_link: () => E.NOTSUP,
    };
    return calls;
  }

  // The import object's wasi_snapshot_preview1 for `module`: every call it names, the ones not
  // written here answering "not supported".
  importsFor(module) {
    const table = {};
    for (const imp of WebAssembly.Module.imports(module)) {
      if (imp.module !== 'wasi_snapshot_preview1' || imp.kind !== 'function') continue;
      table[imp.name] = this.imports[imp.name] ?? (() => E.NOSYS);
    }
    return table;
  }
}
Wasi.nextIno = 1;
