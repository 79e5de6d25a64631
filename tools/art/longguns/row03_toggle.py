# The Ostra lever gun's action toggle: two round badges, a thrown lever (swipe arrow) and a
# rotary lever (turning arrow), written to assets/art/weapons/row03_ostra/toggle_*.svg.
import os, sys; sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgkit import document, save_piece  # noqa: E402
DEFS = ('<radialGradient id="face" cx="0.38" cy="0.32" r="0.75"><stop offset="0" stop-color="#5b6673"/>'
        '<stop offset="0.55" stop-color="#2a3038"/><stop offset="1" stop-color="#0c0e11"/></radialGradient>'
        '<linearGradient id="rim" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#c9d2dc"/>'
        '<stop offset="0.5" stop-color="#59626d"/><stop offset="1" stop-color="#1a1d22"/></linearGradient>')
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
