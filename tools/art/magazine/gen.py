# Writes the small effect pictures of the magazine-fed rigs (rows 1, 4, 5, 7) beside their
# weapon art: the muzzle spark, a smoke puff, and the see-through magazine's spring of row 5.
import os, sys; sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgkit import document, linear, radial, save_piece  # noqa: E402

ROWS = {'row01_velo': 'Velo Wood', 'row04_carvel': 'CARVEL WOOD FINISH',
        'row05_tessa': 'Tessa TAN Finish', 'row07_brum': 'Brum Pistol'}


def spark(title):
    defs = radial('sp', [(0, '#fff'), (.35, '#ffe48a'), (.7, '#ff8a20', .6), (1, '#ff5000', 0)])
    return document(32, 32, title + ': muzzle spark', defs, '<circle cx="16" cy="16" r="16" fill="url(#sp)"/>')


def puff(title):
    # A soft, lumpy puff lit from the upper left.
    defs = radial('pf', [(0, '#f2f2f0', .9), (.55, '#b9bab8', .55), (1, '#8a8c8c', 0)], .4, .35, .65)
    body = ('<circle cx="30" cy="34" r="26" fill="url(#pf)"/><circle cx="40" cy="26" r="20" fill="url(#pf)"/>'
            '<circle cx="22" cy="24" r="16" fill="url(#pf)"/>')
    return document(64, 64, title + ': smoke puff', defs, body)


def spring(title):
    # The follower spring seen through the magazine window: a flat zigzag of spring steel.
    pts = []
    for i in range(9):
        pts.append('%d,%d' % (4 + (i % 2) * 40, 4 + i * 9))
    defs = linear('st', [(0, '#3a3d42'), (.45, '#c9ced6'), (1, '#2a2c30')], 0, 0, 1, 0)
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
