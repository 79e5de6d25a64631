# The Ostra lever gun's action toggle: two round badges, a thrown lever (swipe arrow) and a
# rotary lever (turning arrow), written to assets/art/weapons/row03_ostra/toggle_*.svg.
import os, sys; sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgkit import document, linear, radial, save_piece  # noqa: E402
DEFS = (radial('face', [(0, '#5b6673'), (.55, '#2a3038'), (1, '#0c0e11')], .38, .32, .75)
        + linear('rim', [(0, '#c9d2dc'), (.5, '#59626d'), (1, '#1a1d22')], 0, 0, 1, 1))
BADGE = ('<circle cx="51" cy="53" r="44" fill="#000" opacity="0.45"/>'
         '<circle cx="50" cy="50" r="44" fill="url(#rim)"/><circle cx="50" cy="50" r="39" fill="url(#face)"/>'
         '<path d="M22 36 A32 32 0 0 1 70 20" fill="none" stroke="#fff" stroke-opacity="0.25" stroke-width="3" stroke-linecap="round"/>')
GOLD = '#f2d27a'


def svg(name, title, body):
    save_piece('row03_ostra', name, document(100, 100, 'OSTRA LEVER: ' + title, DEFS, BADGE + body))


svg('toggle_swipe', 'thrown lever', '<path d="M24 58 H68" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
    '<path d="M62 46 L78 58 L62 70 Z" fill="%s"/><circle cx="30" cy="40" r="5" fill="%s" opacity="0.8"/>' % (GOLD, GOLD, GOLD))
svg('toggle_rotary', 'rotary lever', '<path d="M30 64 A24 24 0 1 1 66 66" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
    '<path d="M56 60 L72 76 L76 56 Z" fill="%s"/><circle cx="50" cy="50" r="6" fill="%s"/>' % (GOLD, GOLD, GOLD))
print('ok')
