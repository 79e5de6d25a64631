#pragma once
#include "platform/core/app.h"

namespace gr {

class guncontrol;

// The revolvers' one stoppage, the dud: the hammer falls on a live round that does not fire.
// It clicks, the chamber keeps a struck, unfired round (counted as used, ejected with the
// spent cases), and the drill is the shooter's own: the next pull turns the cylinder on to
// the next chamber. A friend of the cylinder's controller, whose sounds and looks it uses.
struct RevolverStoppages {
    // The hammer falls on live chamber `k`: true when it is a dud (the chamber is struck and
    // nothing fires).
    static bool dud(guncontrol& g, int k);
    // A pull that turns the cylinder on: the dud's drill.
    static void pulled(App& app);
    // Chamber `k` holds a struck, unfired round (it leaves with the others as a round, not a
    // case); the ejection empties them all.
    static bool struck(App& app, int k);
    static void ejected(App& app);
    static void ejected(App& app, int k);
    // The family's adapter for `malfunction NAME` (from register_revolver_classes).
    static void add_adapter(App& app);
};

}  // namespace gr
