// Banner and link-list downloads for the module: GET with fetch, no cookies, no referrer, a cap
// on the body (the module's max_bytes) and 20 s in all. Only http and https addresses are asked.

// {status, body}: status the HTTP status, 0 when there is no answer (no server, a refused
// address, a server that does not allow this page's origin (CORS), the time-out), -1 when the
// body passed `max` bytes (reading stops there).
export async function httpGet(text, max) {
  let url;
  try {
    url = new URL(text);
  } catch {
    return { status: 0, body: null };
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return { status: 0, body: null };
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), 20000);
  try {
    const res = await fetch(url.href, {
      signal: abort.signal, credentials: 'omit', referrerPolicy: 'no-referrer', cache: 'no-cache',
    });
    if (Number(res.headers.get('content-length')) > max) {
      abort.abort();
      return { status: -1, body: null };
    }
    const reader = res.body.getReader();
    const parts = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > max) {
        abort.abort();
        return { status: -1, body: null };
      }
      parts.push(value);
    }
    const body = new Uint8Array(total);
    let at = 0;
    for (const p of parts) {
      body.set(p, at);
      at += p.length;
    }
    return { status: res.status, body };
  } catch {
    return { status: 0, body: null };
  } finally {
    clearTimeout(timer);
  }
}

// Hands the answer to the module: the body in memory from gr_alloc, which the module frees.
export function answerHttp(g, req, status, body) {
  if (!body || !body.length) {
    g.exports.gr_http_done(req, status, 0, 0);
    return;
  }
  const [ptr, len] = g.mem.put(body);
  g.exports.gr_http_done(req, status, ptr, len);
}
