# Writes the small extra pieces of the break-open rigs (rows 2 and 11) next to the weapon art
# made by tools/art/handguns: the cartridge heads seen in open chambers, the pocket pistol's
# extractor, the flare pistol's lanyard ring, the burning flare star, sparks and smoke.
import os, sys; sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgkit import document, save_piece  # noqa: E402


# Light from the upper left: every metal gradient runs light at the top, a specular band a
# third of the way down, dark at the bottom.
BRASS = ('<linearGradient id="brass_v" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6a4a12"/>'
         '<stop offset=".2" stop-color="#f4d27a"/><stop offset=".32" stop-color="#fff3c4"/><stop offset=".5" stop-color="#c8962e"/>'
         '<stop offset="1" stop-color="#4a3008"/></linearGradient>')
STEEL = ('<linearGradient id="steel_v" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4a4f57"/>'
         '<stop offset=".22" stop-color="#e6eaef"/><stop offset=".34" stop-color="#ffffff"/><stop offset=".55" stop-color="#9aa1aa"/>'
         '<stop offset="1" stop-color="#2a2e34"/></linearGradient>')
ALU = ('<linearGradient id="alu_v" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5a5e64"/>'
       '<stop offset=".25" stop-color="#dfe3e8"/><stop offset=".35" stop-color="#fafcff"/><stop offset=".6" stop-color="#a9aeb5"/>'
       '<stop offset="1" stop-color="#3c4046"/></linearGradient>')
RED = ('<linearGradient id="red_v" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5a0808"/><stop offset=".2" stop-color="#e0402e"/>'
       '<stop offset=".3" stop-color="#ff7a66"/><stop offset=".6" stop-color="#b01c16"/><stop offset="1" stop-color="#4a0404"/></linearGradient>')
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
    defs = ('<radialGradient id="star_r" cx=".5" cy=".5" r=".5"><stop offset="0" stop-color="#ffffff"/><stop offset=".18" stop-color="#fff4e0"/>'
            '<stop offset=".35" stop-color="#ff6a4a"/><stop offset=".7" stop-color="#e0100a" stop-opacity=".45"/>'
            '<stop offset="1" stop-color="#a00000" stop-opacity="0"/></radialGradient>')
    save_piece(row, 'star', document(64, 64, title + ': burning star', defs, '<g id="star"><circle cx="32" cy="32" r="32" fill="url(#star_r)"/></g>'))
    spark_smoke(row, title, '#fff0e0', '#ff3a20')


def spark_smoke(row, title, hot, warm):
    defs = ('<radialGradient id="sp_r" cx=".5" cy=".5" r=".5"><stop offset="0" stop-color="#fff"/><stop offset=".4" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (hot, warm))
    save_piece(row, 'spark', document(32, 32, title + ': spark', defs, '<g id="spark"><circle cx="16" cy="16" r="16" fill="url(#sp_r)"/></g>'))
    defs = ('<radialGradient id="sm_r" cx=".45" cy=".4" r=".55"><stop offset="0" stop-color="#f0f0f0" stop-opacity=".9"/>'
            '<stop offset=".6" stop-color="#b8b8b8" stop-opacity=".45"/><stop offset="1" stop-color="#909090" stop-opacity="0"/></radialGradient>')
    save_piece(row, 'smoke', document(64, 64, title + ': smoke puff', defs, '<g id="smoke"><circle cx="32" cy="32" r="32" fill="url(#sm_r)"/></g>'))


pocket()
flare()
print('ok')
