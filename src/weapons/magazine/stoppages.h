#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "rig/malfunction.h"

namespace gr {

class mguntrigger;
class gizmo;
class clip_script;

// The magazine pistols' and carbines' stoppages and their drills (rig/malfunction.h):
//
//   dud          click, the round stays          tap, rack (the dud is thrown out)
//   stovepipe    the case upright in the port    rack
//   feed         the slide short on a nose-dived round   tap, rack
//   double_feed  a spent case and a new round in line    lock back, magazine out, rack three
//                                                        times, magazine in, rack
//
// The trigger, slide and magazine call these hooks; a wrong step is refused with the trigger's
// own "Locked" click. A friend of the three parts, as it plays their sounds and clips.
struct MagazineStoppages {
    // The belt box's own steps, on a belt-fed gun that shares these parts.
    static constexpr const char* kOpenCover = "open cover";
    static constexpr const char* kReseatBelt = "re-seat belt";

    // The kinds the weapon on screen can have.
    static std::vector<rig::Malfunction> kinds();

    // From the shot, once the weapon is loaded and off safe: true when no shot goes (a
    // stoppage not cleared, or a dud drawn now).
    static bool before_shot(mguntrigger& t);
    // The end of a shot that went: a stovepipe, failure to feed or double feed drawn for it
    // takes hold as the slide returns.
    static void after_shot(mguntrigger& t);
    // The slide reached its back stop: true when the stroke belongs to a drill (done or
    // refused), so the slide feeds nothing of its own.
    static bool racked(gizmo& g);
    // After the slide is let go: a weapon in stoppage keeps its chamber as the stoppage left it.
    static void keep_chamber(gizmo& g);
    // The slide's place at rest: short of battery while a stoppage holds it.
    static float slide_rest(gizmo& g, float x);
    // Where a stoppage holds the slide, for the readout: "locked back" (a double feed's slide
    // held open for its racks), "out of battery" (short of closing), or empty (in battery).
    static std::string slide_held(App& app);
    // A touch on the magazine: true when the drill takes it (a tap) or refuses it.
    static bool magazine_touched(clip_script& c);

    // The family's adapter for `malfunction NAME` (from register_magazine_classes).
    static void add_adapter(App& app);
    // For a gun that shares these parts: what follows a drill cleared by the slide, and the
    // refusal sound where the trigger is not the magazine weapons' own.
    static void on_cleared(App& app, std::function<void(App&)> f);
    static void refuse_with(App& app, std::function<void(App&)> f);
};

}  // namespace gr
