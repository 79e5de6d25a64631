// The stored settings' text in the browser's localStorage: slot 0 the settings ("gunroom.settings"),
// slot 1 a damaged copy the module kept aside ("gunroom.settings.damaged"). The module reads and
// checks the text and applies the damage rules; this only keeps it. Where the browser keeps
// nothing (private browsing, storage switched off) the module is told so, runs on defaults and
// logs it once; a refused write (storage full) is the module's to log too.

const KEYS = ['gunroom.settings', 'gunroom.settings.damaged'];

export class SettingsStore {
  constructor(storage = undefined) {
    this.storage = null;
    try {
      const s = storage === undefined ? globalThis.localStorage : storage;
      if (!s) throw new Error('no localStorage');
      // Reading is not enough: some private modes refuse only the write.
      s.setItem('gunroom.probe', '1');
      s.removeItem('gunroom.probe');
      this.storage = s;
    } catch {
      // Storage is off: every read answers so.
    }
  }

  // The slot's bytes (UTF-8), null when nothing is stored, undefined when storage is off.
  read(slot) {
    if (!this.storage || !KEYS[slot]) return undefined;
    try {
      const text = this.storage.getItem(KEYS[slot]);
      return text === null ? null : new TextEncoder().encode(text);
    } catch {
      return undefined;
    }
  }

  // Replaces the slot; whether the browser kept it.
  write(slot, bytes) {
    if (!this.storage || !KEYS[slot]) return false;
    try {
      this.storage.setItem(KEYS[slot], new TextDecoder().decode(bytes));
      return true;
    } catch {
      return false;
    }
  }
}
