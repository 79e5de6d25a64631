import os
# Extra art for the revolver rigs: a flute-less cylinder body, one flute, chamber marks,
# cock indicator pieces, muzzle flash and spark.
import re, os
ART = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets/art/weapons'))
HOLE = '<linearGradient id="hole_v" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000"/><stop offset="0.5" stop-color="#111317"/><stop offset="1" stop-color="#3a3f47"/></linearGradient>'

def svg(w, h, title, defs, body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s"><title>%s</title>\n<defs>%s</defs>\n%s\n</svg>\n' % (w, h, w, h, title, defs, body))

def body_of(row, name):
    src = open(os.path.join(ART, row, 'cylinder.svg')).read()
    src = re.sub(r'<path d="M[\d.]+ [\d.]+H[\d.]+A[^>]*hole_v[^>]*/>', '', src)
    src = re.sub(r'<path d="M[\d.]+ [\d.]+H[\d.]+" fill="none"[^>]*/>', '', src)
    src = re.sub(r'<path d="M[\d.]+ [\d.]+h12l4 4l-4 4h-12z"[^>]*/>', '', src)
    src = src.replace(': cylinder</title>', ': cylinder body</title>')
    open(os.path.join(ART, row, 'cylinder_body.svg'), 'w').write(src)

def flute(row, title, length, height):
    r = height / 2
    d = 'M%.1f 1H%.1fA%.1f %.1f 0 0 1 %.1f %.1fH%.1fA%.1f %.1f 0 0 1 %.1f 1Z' % (r + 1, length - r - 1, r - 1, r - 1, length - r - 1, height - 1, r + 1, r - 1, r - 1, r + 1)
    hl = '<path d="M%.1f %.1fH%.1f" fill="none" stroke="#fff" stroke-opacity="0.25" stroke-width="1" stroke-linecap="round"/>' % (r + 2, height - 2, length - r - 2)
    body = '<g id="flute"><path d="%s" fill="url(#hole_v)" stroke="#000" stroke-width="1.1" stroke-opacity="0.7" stroke-linejoin="round"/>%s</g>' % (d, hl)
    open(os.path.join(ART, row, 'flute.svg'), 'w').write(svg(int(length), int(height), title + ': flute', HOLE, body))

def marks(row, title):
    # Struck primer mark and chamber rim on the 120 x 120 face canvas.
    dent = svg(120, 120, title + ': primer strike', '<radialGradient id="dent_r" cx="0.45" cy="0.4" r="0.6"><stop offset="0" stop-color="#1b1408"/><stop offset="0.7" stop-color="#4a3712"/><stop offset="1" stop-color="#8a6a2a" stop-opacity="0"/></radialGradient>',
               '<g id="primer_dent"><circle cx="60" cy="60" r="13" fill="url(#dent_r)"/><ellipse cx="60" cy="61" rx="4" ry="7" fill="#0d0a05"/></g>')
    rim = svg(120, 120, title + ': chamber rim', '<radialGradient id="rim_r" cx="0.5" cy="0.5" r="0.5"><stop offset="0.78" stop-color="#000" stop-opacity="0"/><stop offset="0.86" stop-color="#b0782c"/><stop offset="1" stop-color="#3a2508"/></radialGradient>',
              '<g id="chamber_rim"><circle cx="60" cy="60" r="52" fill="url(#rim_r)"/></g>')
    open(os.path.join(ART, row, 'primer_dent.svg'), 'w').write(dent)
    open(os.path.join(ART, row, 'chamber_rim.svg'), 'w').write(rim)
    mark = svg(40, 40, title + ': view mark', '', '<g id="view_mark"><path d="M20 36L6 8H34Z" fill="#ffcf5a" stroke="#3a2a00" stroke-width="2" stroke-linejoin="round"/></g>')
    open(os.path.join(ART, row, 'view_mark.svg'), 'w').write(mark)

def indicator(row, title):
    dot = svg(24, 24, title + ': cocked indicator', '<radialGradient id="ind_r" cx="0.4" cy="0.35" r="0.6"><stop offset="0" stop-color="#ffb0a0"/><stop offset="0.5" stop-color="#e0231a"/><stop offset="1" stop-color="#5a0804"/></radialGradient>',
              '<g id="indicator"><circle cx="12" cy="12" r="9" fill="url(#ind_r)" stroke="#000" stroke-opacity="0.6" stroke-width="1.2"/></g>')
    pin = svg(16, 30, title + ': indicator pin', '<linearGradient id="pin_f" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#2a2d33"/><stop offset="0.45" stop-color="#9aa0a8"/><stop offset="1" stop-color="#1a1c20"/></linearGradient>',
              '<g id="cock_pin"><rect x="3" y="2" width="10" height="26" rx="3" fill="url(#pin_f)" stroke="#000" stroke-opacity="0.6"/><rect x="4" y="2" width="8" height="6" rx="2" fill="#e0231a"/></g>')
    open(os.path.join(ART, row, 'cock_indicator.svg'), 'w').write(dot)
    open(os.path.join(ART, row, 'cock_pin.svg'), 'w').write(pin)

def flash(row, title):
    defs = '<radialGradient id="fl_r" cx="0.2" cy="0.5" r="0.8"><stop offset="0" stop-color="#fffbe0"/><stop offset="0.3" stop-color="#ffd84a"/><stop offset="0.7" stop-color="#ff7a12" stop-opacity="0.8"/><stop offset="1" stop-color="#ff3000" stop-opacity="0"/></radialGradient>'
    big = '<g id="muzzle_flash"><path d="M0 60L60 30L70 4L95 38L190 60L95 82L70 116L60 90Z" fill="url(#fl_r)"/><ellipse cx="40" cy="60" rx="40" ry="26" fill="url(#fl_r)"/></g>'
    small = '<g id="muzzle_flash_small"><path d="M0 60L50 44L120 60L50 76Z" fill="url(#fl_r)"/><ellipse cx="28" cy="60" rx="28" ry="18" fill="url(#fl_r)"/></g>'
    open(os.path.join(ART, row, 'muzzle_flash.svg'), 'w').write(svg(200, 120, title + ': muzzle flash', defs, big))
    open(os.path.join(ART, row, 'muzzle_flash_small.svg'), 'w').write(svg(200, 120, title + ': muzzle flash, small', defs, small))
    spark = svg(32, 32, title + ': spark', '<radialGradient id="sp_r" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff"/><stop offset="0.4" stop-color="#ffe08a"/><stop offset="1" stop-color="#ff8a20" stop-opacity="0"/></radialGradient>',
                '<g id="spark"><circle cx="16" cy="16" r="16" fill="url(#sp_r)"/></g>')
    open(os.path.join(ART, row, 'spark.svg'), 'w').write(spark)

ROWS = {'row08_corvan': ('Corvan Black Finish', 96.3, 24.6), 'row09_serpa': ('Serpa Steel Finish', 96.3, 24.6),
        'row12_ranch': ('Ranch Revolver', 78.4, 22.4)}
for row, (title, fl, fh) in ROWS.items():
    body_of(row, title)
    flute(row, title, fl, fh)
    marks(row, title)
    indicator(row, title)
    flash(row, title)
