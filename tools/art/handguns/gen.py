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
for n in (sys.argv[1:] or ALL):
    f = ALL[n]().write(); print(f)
