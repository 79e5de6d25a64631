# Draws the handguns: python3 tools/art/handguns/gen.py [row1 row2 ...]
import sys
from rev_da import *
def row8():
    w = revolver_da(8, 'corvan', 'Corvan Black Finish', 'black', 1120, 'wood', 'vent', 1.12, -150, -10)
    da_items(w, 'black'); return w
def row9():
    w = revolver_da(9, 'serpa', 'Serpa Steel Finish', 'ss', 860, 'rubber', 'plain', 1.12, -40, -10)
    da_items(w, 'ss'); return w
from saa import ranch
from pistols import *
ALL = dict(row8=row8, row9=row9, row12=ranch, row1=velo, row7=brum, row2=flare, row11=derringer, row6=duel)
# The revolvers' rigs add pictures of their own (tools/rigs/art.py) to these folders, and the
# animated rigs depend on the part layout: name them explicitly to redraw them.
ANIMATED = {'row8', 'row9', 'row12'}
for n in (sys.argv[1:] or [k for k in ALL if k not in ANIMATED]):
    f = ALL[n]().write(); print(f)
