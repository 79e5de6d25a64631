# Trims the full-canvas part pictures of a weapon folder to their content: each part listed
# under "parts" in the folder's parts.json keeps its drawing in the canvas's coordinates, but its
# viewBox, width and height shrink to the painted area (found by rasterising it at a quarter of
# its size with rsvg-convert, plus a margin for soft edges). The original canvas size stays in
# the root's data-canvas attribute; tools/rigs/magazine.py turns pivots given on the canvas into
# pivots on the trimmed picture. Run after the art generators; running it twice changes nothing.
#
#   python3 tools/art/trim.py assets/art/weapons/row07_brum ...
import json, os, re, struct, subprocess, sys, tempfile, zlib

ZOOM = 4  # rasterised at 1/ZOOM
MARGIN = 6  # canvas pixels around the painted area

SVG_OPEN = re.compile(r'<svg\b[^>]*>')


def alpha_box(png):
    """The painted area (alpha > 0) of an 8-bit RGBA PNG as (x0, y0, x1, y1), or None."""
    assert png[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, w = 8, b'', 0
    while pos < len(png):
        n, kind = struct.unpack('>I4s', png[pos:pos + 8])
        body = png[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour != 6:
                raise SystemExit('trim: expected an 8-bit RGBA picture from rsvg-convert')
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    prev = bytearray(stride)
    box = None
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(4, stride):
                line[i] = (line[i] + line[i - 4]) & 255
        elif f == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride):
                left = line[i - 4] if i >= 4 else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pr) & 255
        alpha = line[3::4]
        if any(alpha):
            xs = [x for x, v in enumerate(alpha) if v]
            if box is None:
                box = [xs[0], y, xs[-1] + 1, y + 1]
            else:
                box = [min(box[0], xs[0]), box[1], max(box[2], xs[-1] + 1), y + 1]
        prev = line
    return box


def trim(path):
    text = open(path).read()
    head = SVG_OPEN.search(text)
    tag = head.group(0)
    m = re.search(r'data-canvas="([\d.]+) ([\d.]+)"', tag)
    if m:
        W, H = float(m.group(1)), float(m.group(2))
    else:
        W = float(re.search(r'\bwidth="([\d.]+)"', tag).group(1))
        H = float(re.search(r'\bheight="([\d.]+)"', tag).group(1))
    full = ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g" '
            'data-canvas="%g %g">' % (W, H, W, H, W, H))
    untrimmed = text[:head.start()] + full + text[head.end():]
    with tempfile.NamedTemporaryFile('w', suffix='.svg', delete=False) as t:
        t.write(untrimmed)
    try:
        png = subprocess.run(['rsvg-convert', '--zoom=%g' % (1.0 / ZOOM), '--format=png', t.name],
                             check=True, capture_output=True).stdout
    finally:
        os.unlink(t.name)
    box = alpha_box(png)
    if box is None:
        raise SystemExit('trim: %s paints nothing' % path)
    x0 = max(0, box[0] * ZOOM - MARGIN)
    y0 = max(0, box[1] * ZOOM - MARGIN)
    x1 = min(W, box[2] * ZOOM + MARGIN)
    y1 = min(H, box[3] * ZOOM + MARGIN)
    tag_new = ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="%g %g %g %g" '
               'data-canvas="%g %g">' % (x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0, W, H))
    out = text[:head.start()] + tag_new + text[head.end():]
    if out != text:
        with open(path, 'w') as f:
            f.write(out)


def main(dirs):
    for d in dirs:
        parts = json.load(open(os.path.join(d, 'parts.json')))['parts']
        for p in parts:
            trim(os.path.join(d, p['file']))


if __name__ == '__main__':
    main(sys.argv[1:])
