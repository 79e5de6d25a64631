# Puts the gun-view pictures of tools/screens.sh on one contact sheet: a row a weapon, at rest
# and firing side by side, each picture scaled down by a whole factor (box average).
# Usage: contact_sheet.py OUT.png FACTOR REST_0.png FIRE_0.png REST_1.png FIRE_1.png ...
# Only the PNGs the renderer writes are read (8-bit RGB or RGBA, not interlaced).
import struct, sys, zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit('%s: not a PNG file' % path)
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype, _, _, lace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or ctype not in (2, 6) or lace:
                raise SystemExit('%s: only 8-bit RGB or RGBA pictures, not interlaced' % path)
            bpp = 4 if ctype == 6 else 3
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
        prev = line
    return w, h, rows


def shrink(pic, k):
    w, h, rows = pic
    out = []
    for y in range(0, h - k + 1, k):
        line = bytearray()
        for x in range(0, w - k + 1, k):
            for ch in range(3):
                line.append(sum(rows[y + j][3 * (x + i) + ch] for j in range(k) for i in range(k)) // (k * k))
        out.append(line)
    return w // k, h // k, out


def write_png(path, w, h, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)
    chunk = lambda kind, body: struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    out, k, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    pics = [shrink(read_png(p), k) for p in files]
    cw, ch = pics[0][0], pics[0][1]
    gap, cols = 4, 2
    nrows = (len(pics) + cols - 1) // cols
    W, H = cols * cw + (cols + 1) * gap, nrows * ch + (nrows + 1) * gap
    sheet = [bytearray(b'\x30\x30\x30' * W) for _ in range(H)]
    for n, (w, h, rows) in enumerate(pics):
        x0, y0 = gap + (n % cols) * (cw + gap), gap + (n // cols) * (ch + gap)
        for y in range(min(h, ch)):
            sheet[y0 + y][3 * x0:3 * (x0 + min(w, cw))] = rows[y][:3 * min(w, cw)]
    write_png(out, W, H, sheet)


if __name__ == '__main__':
    main()
