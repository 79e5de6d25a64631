"""What every art generator shares: where the art goes and how it is written, the SVG file around
a drawing, number formats, gradient, pattern and clip markup, and the element helpers. A
generator one folder down puts tools/art on its import path and imports it (or a family's kit
built on it, such as handguns.lib):

    import os, sys; sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    from svgkit import *

The committed pictures are generated: a change here must write every file byte for byte as it was
(tools/generators.sh, then git status), unless a picture is meant to change."""
import json, os

# The repo's assets/art, wherever the checkout lives.
ART = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'art'))


def f(v):
    """A number with at most two decimals and no trailing zeros."""
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def short(v):
    """A number as written by hand in markup: .35 for 0.35, otherwise as Python writes it."""
    s = str(v)
    return s[1:] if s.startswith('0.') else '-' + s[2:] if s.startswith('-0.') else s


def save(rel, text):
    """Writes one generated file, rel from assets/art, making its folder if needed."""
    full = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as out:
        out.write(text)


def save_json(rel, obj):
    """Writes a listing (parts.json) as the rigs' generators read it: two-space indents."""
    save(rel, json.dumps(obj, indent=2) + '\n')


def save_piece(folder, name, text):
    """Writes name.svg into a weapon's folder under assets/art/weapons."""
    save(os.path.join('weapons', folder, name + '.svg'), text)


# Two file layouts are in use and each keeps its own: the titled one (the handguns, the machine
# gun and the rigs' small pieces) has the title on the opening line and always a <defs> line; the
# bare one (the long guns and the effect pictures) breaks the line after the opening tag and has
# a <defs> line only when there are defs.
def document(w, h, title, defs, body):
    """The titled layout; an empty title leaves the <title> out."""
    t = f'<title>{title}</title>' if title else ''
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">{t}\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def bare_document(w, h, body, defs='', vb=None):
    vb = vb or '0 0 %d %d' % (w, h)
    d = '<defs>%s</defs>\n' % defs if defs else ''
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">\n%s%s\n</svg>\n'
            % (w, h, vb, d, body))


# Gradients. A stop is (offset, colour) or (offset, colour, opacity); num writes the numbers
# (str keeps them as Python writes them, short drops the leading zero, f rounds them to two
# decimals).
def stops(sts, num=str):
    return ''.join('<stop offset="%s" stop-color="%s"%s/>' % (
        num(s[0]), s[1], ' stop-opacity="%s"' % num(s[2]) if len(s) > 2 and s[2] is not None else '')
        for s in sts)


def linear(id_, sts, x1=0, y1=0, x2=0, y2=1, extra='', num=str):
    return ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
            % (id_, num(x1), num(y1), num(x2), num(y2), extra, stops(sts, num)))


def radial(id_, sts, cx=.5, cy=.5, r=.5, extra='', num=str):
    """cx=None leaves the centre and radius to the renderer's defaults (the middle, half)."""
    at = '' if cx is None else ' cx="%s" cy="%s" r="%s"' % (num(cx), num(cy), num(r))
    return '<radialGradient id="%s"%s%s>%s</radialGradient>' % (id_, at, extra, stops(sts, num))


def pattern(id_, w, h, body, transform='', num=str):
    tr = ' patternTransform="%s"' % transform if transform else ''
    return ('<pattern id="%s" width="%s" height="%s" patternUnits="userSpaceOnUse"%s>%s</pattern>'
            % (id_, num(w), num(h), tr, body))


def clip_path(id_, d, rule=None):
    r = ' clip-rule="%s"' % rule if rule else ''
    return '<clipPath id="%s"><path d="%s"%s/></clipPath>' % (id_, d, r)


def clipped(uid, d, inner, rule=None):
    """inner cut to the outline d, the clip path written in place."""
    return '<defs>%s</defs><g clip-path="url(#%s)">%s</g>' % (clip_path(uid, d, rule), uid, inner)


# Elements. num writes the coordinates: f (two decimals) unless the caller keeps its numbers as
# written (str).
def _more(extra):
    return ' ' + extra if extra else ''


def path(d, fill='none', stroke=None, sw=None, extra='', num=f):
    s = '<path d="%s" fill="%s"' % (d, fill)
    if stroke:
        s += ' stroke="%s"' % stroke
        if sw is not None:
            s += ' stroke-width="%s"' % num(sw)
    return s + _more(extra) + '/>'


def rect(x, y, w, h, fill, rx=0, extra='', num=f):
    return '<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s/>' % (
        num(x), num(y), num(w), num(h), ' rx="%s"' % num(rx) if rx else '', fill, _more(extra))


def circle(x, y, r, fill, extra='', num=f):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (num(x), num(y), num(r), fill, _more(extra))


def group(els, extra=''):
    return '<g%s>%s</g>' % (_more(extra), ''.join(els))


def line(x1, y1, x2, y2, stroke, sw, extra='', num=f):
    return '<path d="M%s %sL%s %s" stroke="%s" stroke-width="%s" fill="none"%s/>' % (
        num(x1), num(y1), num(x2), num(y2), stroke, num(sw), _more(extra))


def poly(pts, close=True, num=f):
    s = 'M' + ' L'.join('%s %s' % (num(x), num(y)) for x, y in pts)
    return s + ('Z' if close else '')


# Light. Every weapon is lit from one direction, the upper left (azimuth 225 in the picture's y-down
# frame), with a cool rim light from the lower right. `lit` puts a part under the LIGHT filter:
# librsvg lights a height map made from the part's own outline (its blurred alpha), so every
# silhouette gets a bevelled specular band on the edges facing the key light and a rim on those
# facing away; the interior is lifted a little. A soft contact shadow falls down and to the right
# of the part onto whatever is drawn under it. The filter only adds light within the outline;
# the shadow is the one thing drawn outside it.
LIGHT_ID = 'gr_lit'


def light_filter(id_=LIGHT_ID, key=.62, rim=.5, shadow=.42):
    return (f'<filter id="{id_}" x="-3%" y="-3%" width="106%" height="108%" color-interpolation-filters="sRGB">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="2.4" result="h"/>'
            f'<feSpecularLighting in="h" surfaceScale="3" specularConstant="{key}" specularExponent="30" '
            'lighting-color="#fff6ea" result="key"><feDistantLight azimuth="225" elevation="40"/></feSpecularLighting>'
            f'<feSpecularLighting in="h" surfaceScale="3" specularConstant="{rim}" specularExponent="16" '
            'lighting-color="#c4d4ff" result="rim"><feDistantLight azimuth="45" elevation="12"/></feSpecularLighting>'
            '<feComposite in="key" in2="rim" operator="arithmetic" k2="1" k3="1" result="shine"/>'
            '<feComposite in="shine" in2="SourceAlpha" operator="in" result="band"/>'
            '<feComposite in="SourceGraphic" in2="band" operator="arithmetic" k2="1" k3="1" result="lit"/>'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="2.5" result="sb"/>'
            '<feOffset in="sb" dx="3" dy="4" result="so"/>'
            f'<feComponentTransfer in="so" result="shadow"><feFuncA type="linear" slope="{shadow}"/></feComponentTransfer>'
            '<feMerge><feMergeNode in="shadow"/><feMergeNode in="lit"/></feMerge></filter>')


def lit(body, id_=LIGHT_ID):
    """A part drawn under the light (its defs need light_filter())."""
    return '<g filter="url(#%s)">%s</g>' % (id_, body)
