# Writes the small extra pieces of the break-open rigs (rows 2 and 11) next to the weapon art
# made by tools/art/handguns: the cartridge heads seen in open chambers, the pocket pistol's
# extractor, the flare pistol's lanyard ring, the burning flare star, sparks and smoke.
import os, sys; sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgkit import document, linear, radial, save_piece, short  # noqa: E402


# Light from the upper left: every metal gradient runs light at the top, a specular band a
# third of the way down, dark at the bottom.
BRASS = linear('brass_v', [(0, '#6a4a12'), (.2, '#f4d27a'), (.32, '#fff3c4'), (.5, '#c8962e'), (1, '#4a3008')], num=short)
STEEL = linear('steel_v', [(0, '#4a4f57'), (.22, '#e6eaef'), (.34, '#ffffff'), (.55, '#9aa1aa'), (1, '#2a2e34')], num=short)
ALU = linear('alu_v', [(0, '#5a5e64'), (.25, '#dfe3e8'), (.35, '#fafcff'), (.6, '#a9aeb5'), (1, '#3c4046')], num=short)
RED = linear('red_v', [(0, '#5a0808'), (.2, '#e0402e'), (.3, '#ff7a66'), (.6, '#b01c16'), (1, '#4a0404')], num=short)
SHADOW = '<filter id="cs" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="1.6"/></filter>'


def pocket():
    row, title = 'row11_twin', 'Twin Barrel Pocket Pistol'
    # A cartridge head in an open chamber: the rim standing proud of the breech face with its
    # contact shadow and the primer.
    body = ('<g id="rim"><rect x="5" y="3" width="10" height="42" rx="2" fill="#000" opacity=".45" filter="url(#cs)"/>'
            '<rect x="2" y="1" width="10" height="42" rx="2.5" fill="url(#brass_v)" stroke="#2a1a02" stroke-width="1"/>'
            '<path d="M4 4h6" stroke="#fff8d8" stroke-width="1.2" opacity=".8" stroke-linecap="round"/>'
            '<rect x="10" y="14" width="4" height="16" rx="1.5" fill="#b8862a" stroke="#2a1a02" stroke-width=".6"/></g>')
    save_piece(row, 'rim', document(18, 46, title + ': cartridge head in the chamber', BRASS + SHADOW, body))
    # The extractor: a steel star between the two chambers on the breech face, with its screw.
    body = ('<g id="extractor"><path d="M6 6h14l4 4v56l-4 4H6z" fill="#000" opacity=".4" filter="url(#cs)"/>'
            '<path d="M3 3h14l4 4v56l-4 4H3z" fill="url(#steel_v)" stroke="#16181c" stroke-width="1.2"/>'
            '<path d="M5 6h11" stroke="#fff" stroke-width="1" opacity=".7"/>'
            '<circle cx="11" cy="35" r="4" fill="url(#steel_v)" stroke="#16181c" stroke-width=".8"/>'
            '<path d="M8.5 35h5" stroke="#16181c" stroke-width="1.2"/></g>')
    save_piece(row, 'extractor', document(26, 72, title + ': extractor', STEEL + SHADOW, body))
    spark_smoke(row, title, '#ffe6a0', '#ff8a20')


def flare():
    row, title = 'row02_lumen', 'LUMEN FLARE PISTOL'
    # The flare's head seen in the opened chamber: aluminium rim and a band of the red case.
    body = ('<g id="flare_head"><rect x="6" y="4" width="26" height="124" rx="3" fill="#000" opacity=".45" filter="url(#cs)"/>'
            '<rect x="18" y="12" width="16" height="106" fill="url(#red_v)" stroke="#2a0202" stroke-width="1"/>'
            '<rect x="2" y="2" width="18" height="126" rx="3" fill="url(#alu_v)" stroke="#1a1c20" stroke-width="1.2"/>'
            '<path d="M5 6h12" stroke="#fff" stroke-width="1.4" opacity=".8" stroke-linecap="round"/>'
            '<circle cx="11" cy="65" r="6" fill="#c8962e" stroke="#2a1a02" stroke-width=".8"/></g>')
    save_piece(row, 'flare_head', document(36, 130, title + ': flare head in the chamber', ALU + RED + SHADOW, body))
    # Lanyard ring on its swivel under the grip.
    body = ('<g id="ring"><circle cx="32" cy="40" r="22" fill="none" stroke="#000" stroke-width="7" opacity=".35" filter="url(#cs)"/>'
            '<circle cx="30" cy="37" r="22" fill="none" stroke="url(#steel_v)" stroke-width="6"/>'
            '<circle cx="30" cy="37" r="22" fill="none" stroke="#16181c" stroke-width="1" opacity=".6"/>'
            '<path d="M14 24a22 22 0 0 1 20 -9" fill="none" stroke="#fff" stroke-width="1.6" opacity=".8" stroke-linecap="round"/>'
            '<rect x="24" y="2" width="12" height="14" rx="3" fill="url(#steel_v)" stroke="#16181c" stroke-width="1"/></g>')
    save_piece(row, 'ring', document(64, 66, title + ': lanyard ring', STEEL + SHADOW, body))
    # The burning star: white-hot core, red flame and a soft glow.
    defs = radial('star_r', [(0, '#ffffff'), (.18, '#fff4e0'), (.35, '#ff6a4a'), (.7, '#e0100a', .45), (1, '#a00000', 0)], num=short)
    save_piece(row, 'star', document(64, 64, title + ': burning star', defs, '<g id="star"><circle cx="32" cy="32" r="32" fill="url(#star_r)"/></g>'))
    spark_smoke(row, title, '#fff0e0', '#ff3a20')


def spark_smoke(row, title, hot, warm):
    defs = radial('sp_r', [(0, '#fff'), (.4, hot), (1, warm, 0)], num=short)
    save_piece(row, 'spark', document(32, 32, title + ': spark', defs, '<g id="spark"><circle cx="16" cy="16" r="16" fill="url(#sp_r)"/></g>'))
    defs = radial('sm_r', [(0, '#f0f0f0', .9), (.6, '#b8b8b8', .45), (1, '#909090', 0)], .45, .4, .55, num=short)
    save_piece(row, 'smoke', document(64, 64, title + ': smoke puff', defs, '<g id="smoke"><circle cx="32" cy="32" r="32" fill="url(#sm_r)"/></g>'))


pocket()
flare()
print('ok')
