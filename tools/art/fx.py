"""Pictures of the gun view's weather and effect particles: a rain streak, a fog puff, a smoke
puff, a rain splash, a spark and a leaf. Written to assets/art/fx/ (exported to PNG by the build)."""
import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import bare_document, linear, radial, save  # noqa: E402


# A falling drop seen as a streak: bright head, a tail that fades upwards. Particles are drawn
# square, so the streak stands thin in a square picture.
save('fx/rain_streak.svg', bare_document(128, 128, (
    '<rect x="63" y="4" width="2" height="120" rx="1" fill="url(#tail)"/>'
    '<ellipse cx="64" cy="119" rx="1.6" ry="4.5" fill="#eef6ff" fill-opacity="0.85"/>'),
    linear('tail', [(0, '#cfe2f5', 0), (1, '#e6f1ff', .8)])))

# A soft puff of fog: several overlapping blurred lobes, so that puffs never show a disc.
lobes = ''.join('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#d8dde2" fill-opacity="%.2f"/>'
                % (x, y, rx, ry, a) for x, y, rx, ry, a in [
                    (128, 140, 92, 58, 0.55), (84, 120, 56, 44, 0.45), (170, 116, 60, 46, 0.45),
                    (128, 100, 54, 40, 0.4), (110, 158, 70, 36, 0.35)])
save('fx/fog_puff.svg', bare_document(256, 256, '<g filter="url(#soft)">%s</g>' % lobes,
                         '<filter id="soft" x="-30%" y="-30%" width="160%" height="160%">'
                         '<feGaussianBlur stdDeviation="18"/></filter>'))

# A puff of gun smoke: a billow of blurred lobes, lit from the upper left (the lobes there pale,
# those to the lower right grey), with no edge anywhere, so that a growing, fading puff never
# shows a disc.
lobes = ''.join('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s" fill-opacity="%.2f"/>'
                % l for l in [(68, 70, 40, 34, '#9c9a96', 0.55), (54, 56, 28, 24, '#f4f2ee', 0.6),
                              (82, 56, 24, 20, '#e2e0dc', 0.5), (62, 82, 28, 20, '#b8b6b2', 0.45),
                              (48, 50, 14, 12, '#ffffff', 0.5)])
save('fx/smoke_puff.svg', bare_document(128, 128, '<g filter="url(#soft)">%s</g>' % lobes,
                         '<filter id="soft" x="-40%" y="-40%" width="180%" height="180%">'
                         '<feGaussianBlur stdDeviation="9"/></filter>'))

# A splash where a drop lands: a flat crown of droplets thrown up and out, seen from the side.
# The ground it stands on runs through the picture's middle, so that a particle's place is the
# point where the drop hit.
drops = ''.join('<ellipse cx="%d" cy="%d" rx="%.1f" ry="%.1f" fill="#e6f1ff" fill-opacity="%.2f"/>'
                % d for d in [(40, 40, 3, 5, .7), (88, 40, 3, 5, .7), (28, 48, 2.2, 3.4, .55),
                              (100, 48, 2.2, 3.4, .55), (52, 30, 2.4, 4, .6), (76, 30, 2.4, 4, .6),
                              (64, 26, 2, 3.4, .5)])
save('fx/rain_splash.svg', bare_document(128, 128, (
    '<ellipse cx="64" cy="64" rx="34" ry="5" fill="url(#ring)"/>'
    '<path d="M38 62 C44 52 50 48 56 56 M90 62 C84 52 78 48 72 56" stroke="#e6f1ff"'
    ' stroke-opacity="0.6" stroke-width="2.2" fill="none" stroke-linecap="round"/>' + drops),
    radial('ring', [(0, '#e6f1ff', 0), (.7, '#e6f1ff', .45), (1, '#e6f1ff', 0)], None)))

# A spark: a white-hot core in an orange glow.
save('fx/spark.svg', bare_document(32, 32, (
    '<circle cx="16" cy="16" r="15" fill="url(#glow)"/>'
    '<circle cx="16" cy="16" r="3.2" fill="#fffbe8"/>'),
    radial('glow', [(0, '#ffd27a', 1), (.35, '#ff9a2e', .7), (1, '#ff5a00', 0)], None)))

# An autumn leaf, lit from the upper left: blade, midrib and veins, a short stem.
veins = ''.join('<path d="M32 %d L%d %d" stroke="#7a3a12" stroke-width="1.1" stroke-opacity="0.7"/>'
                % (y, x, y - 7) for y, x in [(44, 18), (44, 46), (34, 20), (34, 44), (24, 24),
                                            (24, 40)])
save('fx/leaf.svg', bare_document(64, 64, (
    '<path d="M32 4 C46 14 54 28 48 44 C44 54 36 58 32 58 C28 58 20 54 16 44 C10 28 18 14 32 4Z"'
    ' fill="url(#blade)" stroke="#6b2e0c" stroke-width="1.2"/>'
    '<path d="M32 8 L32 62" stroke="#6b2e0c" stroke-width="1.6"/>' + veins +
    '<path d="M22 14 C26 10 30 8 32 7" stroke="#ffd9a0" stroke-width="1.2" fill="none"'
    ' stroke-opacity="0.6"/>'),
    linear('blade', [(0, '#e8a23a'), (.55, '#c4561c'), (1, '#7e2a10')], 0, 0, 1, 1)))

# A muzzle flash, seen from the side, the bore at the middle of the square and the shot going
# right: a white-hot core, a cone of petals ahead of it and two side jets across the bore, in a
# yellow-orange glow. The rigs scale it by calibre (a 6 mm pop to a 12 gauge).
petals = ''.join('<path d="M128 128 Q%d %d %d %d Q%d %d 128 128Z" fill="url(#petal)"/>'
                 % (150 + l * .3, 128 - w, 128 + l, 128 + dy, 150 + l * .3, 128 + w)
                 for l, w, dy in [(118, 15, 0), (92, 13, -24), (92, 13, 24), (64, 10, -40), (64, 10, 40)])
jets = ''.join('<path d="M132 128 Q%d %d 136 %d Q%d %d 140 128Z" fill="url(#jet)"/>'
               % (128, 128 + s * 30, 128 + s * 58, 146, 128 + s * 30) for s in (-1, 1))
save('fx/muzzle_flash.svg', bare_document(256, 256, (
    '<ellipse cx="150" cy="128" rx="78" ry="40" fill="url(#glowf)"/>' + petals + jets +
    '<ellipse cx="136" cy="128" rx="20" ry="11" fill="url(#core)"/>'),
    radial('glowf', [(0, '#ffcf6a', .75), (.6, '#ff8a20', .3), (1, '#ff5000', 0)], None) +
    linear('petal', [(0, '#fffbe8'), (.35, '#ffd36a'), (1, '#ff7a10', 0)], 0, 0, 1, 0) +
    radial('jet', [(0, '#fff1c0'), (.5, '#ffb040', .8), (1, '#ff7a10', 0)], None) +
    radial('core', [(0, '#ffffff'), (.6, '#fff6d8'), (1, '#ffd27a', 0)], None)))
