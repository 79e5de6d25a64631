# Extra art for the revolver rigs: a flute-less cylinder body, one flute, chamber marks,
# cock indicator pieces, muzzle flash and spark.
import re, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'art'))
from svgkit import ART, document, linear, radial, save_piece  # noqa: E402
from handguns.lib import DEFS  # noqa: E402
HOLE = DEFS['hole_v']  # the flutes' shade, as on the revolvers' cylinders

def body_of(row, name):
    src = open(os.path.join(ART, 'weapons', row, 'cylinder.svg')).read()
    src = re.sub(r'<path d="M[\d.]+ [\d.]+H[\d.]+A[^>]*hole_v[^>]*/>', '', src)
    src = re.sub(r'<path d="M[\d.]+ [\d.]+H[\d.]+" fill="none"[^>]*/>', '', src)
    src = re.sub(r'<path d="M[\d.]+ [\d.]+h12l4 4l-4 4h-12z"[^>]*/>', '', src)
    src = src.replace(': cylinder</title>', ': cylinder body</title>')
    save_piece(row, 'cylinder_body', src)

def flute(row, title, length, height):
    r = height / 2
    d = 'M%.1f 1H%.1fA%.1f %.1f 0 0 1 %.1f %.1fH%.1fA%.1f %.1f 0 0 1 %.1f 1Z' % (r + 1, length - r - 1, r - 1, r - 1, length - r - 1, height - 1, r + 1, r - 1, r - 1, r + 1)
    hl = '<path d="M%.1f %.1fH%.1f" fill="none" stroke="#fff" stroke-opacity="0.25" stroke-width="1" stroke-linecap="round"/>' % (r + 2, height - 2, length - r - 2)
    body = '<g id="flute"><path d="%s" fill="url(#hole_v)" stroke="#000" stroke-width="1.1" stroke-opacity="0.7" stroke-linejoin="round"/>%s</g>' % (d, hl)
    save_piece(row, 'flute', document(int(length), int(height), title + ': flute', HOLE, body))

def marks(row, title):
    # Struck primer mark and chamber rim on the 120 x 120 face canvas.
    dent = document(120, 120, title + ': primer strike', radial('dent_r', [(0, '#1b1408'), (.7, '#4a3712'), (1, '#8a6a2a', 0)], .45, .4, .6),
               '<g id="primer_dent"><circle cx="60" cy="60" r="13" fill="url(#dent_r)"/><ellipse cx="60" cy="61" rx="4" ry="7" fill="#0d0a05"/></g>')
    rim = document(120, 120, title + ': chamber rim', radial('rim_r', [(.78, '#000', 0), (.86, '#b0782c'), (1, '#3a2508')]),
              '<g id="chamber_rim"><circle cx="60" cy="60" r="52" fill="url(#rim_r)"/></g>')
    save_piece(row, 'primer_dent', dent)
    save_piece(row, 'chamber_rim', rim)
    mark = document(40, 40, title + ': view mark', '', '<g id="view_mark"><path d="M20 36L6 8H34Z" fill="#ffcf5a" stroke="#3a2a00" stroke-width="2" stroke-linejoin="round"/></g>')
    save_piece(row, 'view_mark', mark)

def indicator(row, title):
    dot = document(24, 24, title + ': cocked indicator', radial('ind_r', [(0, '#ffb0a0'), (.5, '#e0231a'), (1, '#5a0804')], .4, .35, .6),
              '<g id="indicator"><circle cx="12" cy="12" r="9" fill="url(#ind_r)" stroke="#000" stroke-opacity="0.6" stroke-width="1.2"/></g>')
    pin = document(16, 30, title + ': indicator pin', linear('pin_f', [(0, '#2a2d33'), (.45, '#9aa0a8'), (1, '#1a1c20')], 0, 0, 1, 0),
              '<g id="cock_pin"><rect x="3" y="2" width="10" height="26" rx="3" fill="url(#pin_f)" stroke="#000" stroke-opacity="0.6"/><rect x="4" y="2" width="8" height="6" rx="2" fill="#e0231a"/></g>')
    save_piece(row, 'cock_indicator', dot)
    save_piece(row, 'cock_pin', pin)

def flash(row, title):
    defs = radial('fl_r', [(0, '#fffbe0'), (.3, '#ffd84a'), (.7, '#ff7a12', .8), (1, '#ff3000', 0)], .2, .5, .8)
    big = '<g id="muzzle_flash"><path d="M0 60L60 30L70 4L95 38L190 60L95 82L70 116L60 90Z" fill="url(#fl_r)"/><ellipse cx="40" cy="60" rx="40" ry="26" fill="url(#fl_r)"/></g>'
    small = '<g id="muzzle_flash_small"><path d="M0 60L50 44L120 60L50 76Z" fill="url(#fl_r)"/><ellipse cx="28" cy="60" rx="28" ry="18" fill="url(#fl_r)"/></g>'
    save_piece(row, 'muzzle_flash', document(200, 120, title + ': muzzle flash', defs, big))
    save_piece(row, 'muzzle_flash_small', document(200, 120, title + ': muzzle flash, small', defs, small))
    spark = document(32, 32, title + ': spark', radial('sp_r', [(0, '#fff'), (.4, '#ffe08a'), (1, '#ff8a20', 0)]),
                '<g id="spark"><circle cx="16" cy="16" r="16" fill="url(#sp_r)"/></g>')
    save_piece(row, 'spark', spark)

ROWS = {'row08_corvan': ('Corvan Black Finish', 96.3, 24.6), 'row09_serpa': ('Serpa Steel Finish', 96.3, 24.6),
        'row12_ranch': ('Ranch Revolver', 78.4, 22.4)}
for row, (title, fl, fh) in ROWS.items():
    body_of(row, title)
    flute(row, title, fl, fh)
    marks(row, title)
    indicator(row, title)
    flash(row, title)
