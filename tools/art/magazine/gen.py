# Writes the small effect pictures of the magazine-fed rigs (rows 1, 4, 5, 7) beside their
# weapon art: the muzzle spark, a smoke puff, and the see-through magazine's spring of row 5.
import os, sys; sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgkit import document, save_piece  # noqa: E402

ROWS = {'row01_velo': 'Velo Wood', 'row04_carvel': 'CARVEL WOOD FINISH',
        'row05_tessa': 'Tessa TAN Finish', 'row07_brum': 'Brum Pistol'}


def spark(title):
    defs = ('<radialGradient id="sp" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff"/>'
            '<stop offset="0.35" stop-color="#ffe48a"/><stop offset="0.7" stop-color="#ff8a20" '
            'stop-opacity="0.6"/><stop offset="1" stop-color="#ff5000" stop-opacity="0"/></radialGradient>')
    return document(32, 32, title + ': muzzle spark', defs, '<circle cx="16" cy="16" r="16" fill="url(#sp)"/>')


def puff(title):
    # A soft, lumpy puff lit from the upper left.
    defs = ('<radialGradient id="pf" cx="0.4" cy="0.35" r="0.65"><stop offset="0" stop-color="#f2f2f0" '
            'stop-opacity="0.9"/><stop offset="0.55" stop-color="#b9bab8" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#8a8c8c" stop-opacity="0"/></radialGradient>')
    body = ('<circle cx="30" cy="34" r="26" fill="url(#pf)"/><circle cx="40" cy="26" r="20" fill="url(#pf)"/>'
            '<circle cx="22" cy="24" r="16" fill="url(#pf)"/>')
    return document(64, 64, title + ': smoke puff', defs, body)


def spring(title):
    # The follower spring seen through the magazine window: a flat zigzag of spring steel.
    pts = []
    for i in range(9):
        pts.append('%d,%d' % (4 + (i % 2) * 40, 4 + i * 9))
    defs = ('<linearGradient id="st" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#3a3d42"/>'
            '<stop offset="0.45" stop-color="#c9ced6"/><stop offset="1" stop-color="#2a2c30"/></linearGradient>')
    body = ('<polyline points="%s" fill="none" stroke="#111" stroke-width="5" stroke-linejoin="round" '
            'stroke-opacity="0.6" transform="translate(1,1)"/><polyline points="%s" fill="none" '
            'stroke="url(#st)" stroke-width="3.5" stroke-linejoin="round"/>' % (' '.join(pts), ' '.join(pts)))
    return document(48, 82, title + ': magazine spring', defs, body)


for row, title in ROWS.items():
    save_piece(row, 'spark', spark(title))
    save_piece(row, 'smoke_puff', puff(title))
    if row == 'row05_tessa':
        save_piece(row, 'spring', spring(title))
print('ok')
