#pragma once
#include <vector>

#include "platform/core/app.h"
#include "rig/malfunction.h"

namespace gr {

class triggerDerr;
class extractorDerr;
class barrelDerr;
class triggerS;
class barrelS;

// The break-open pistols' stoppages and their drills (rig/malfunction.h):
//
//   dud         the hammer falls, the primer clicks, the round stays struck in its chamber
//               (its round is used); the pocket pistol: open the barrels, extract (the dud
//               leaves as a cartridge, not a case); the flare pistol: open the barrel, which
//               throws the flare out
//   stuck_case  a shot that went leaves its case swollen in the chamber: the first extraction
//               draws it only part of the way; the pocket pistol: extract again; the flare
//               pistol: close the barrel and break it open again
//
// Closing the pocket pistol's barrels before the drill is done is refused with the barrel
// latch's "Locked"; a pull while a stoppage holds is the trigger's dry click. A stuck case keeps
// its chamber: nothing can be loaded there. The parts call these hooks, marked "malfunctions".
struct BreakOpenStoppages {
    static std::vector<rig::Malfunction> kinds();

    // The pocket pistol's trigger, from a pull that would fire: true when no shot goes (a
    // stoppage holds, or a dud is drawn now: the chamber is struck and the pull ends dry).
    static bool derringer_pull(triggerDerr& t);
    // The barrel that fired: a stuck case drawn for the shot waits for the extraction.
    static void derringer_fired(App& app, int barrel);
    // A tap on the extractor with the barrels open: true when the drill takes it whole (the
    // second working that frees a stuck case).
    static bool extracting(extractorDerr& e);
    // The extraction's pass over chamber `k` (1 or 2): false when its case stays stuck.
    static bool extracts(App& app, int k);
    // Chamber `k` holds a struck, unfired round: it leaves as a cartridge.
    static bool struck(App& app, int k);
    // After the extraction emptied the chambers: a stuck case keeps its chamber.
    static void after_extraction(App& app);
    // The barrels opened; before they close: true when the close is refused.
    static void derringer_opened(App& app);
    static bool derringer_closing(barrelDerr& b);

    // The flare pistol's trigger, from a pull that would fire: true when no shot goes.
    static bool flare_pull(triggerS& t);
    // The flare pistol's barrel opens on a chamber that holds a used flare: false when the
    // case stays (a stuck case drawn for the last shot, or not yet worked twice).
    static bool flare_case_out(barrelS& b);
    // The flare pistol's barrel closed.
    static void flare_closed(App& app);
    // Nothing may be loaded while a case is stuck in the chamber.
    static bool chamber_blocked(App& app);

    // A new rig: nothing drawn is left waiting.
    static void reset(App& app);
    // The family's adapters for `malfunction NAME` (from register_breakopen_classes).
    static void add_adapter(App& app);
};

}  // namespace gr
