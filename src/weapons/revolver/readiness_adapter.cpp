/*
 * Builds a readout of the revolver from state that its parts already hold. The guncontrol part on
 * "skripta" tells the chamber count and the action type; the shared records of guncontrol,
 * backtriger and lockSC give the chamber states, cylinder angle, hammer and latch. Without that
 * part the result is nullopt, before shared state is read.
 */
#include "weapons/revolver/readiness_adapter.h"

#include "platform/core/app.h"
#include "rig/readiness.h"
#include "weapons/revolver/backtriger.h"
#include "weapons/revolver/guncontrol.h"
#include "weapons/revolver/lockSC.h"
#include "weapons/revolver/rev_util.h"

namespace gr {

std::optional<rig::Readiness> read_revolver_readiness(App& app) {
    Object* skripta = app.scene().find("skripta");
    const guncontrol* gc = skripta ? skripta->get<guncontrol>() : nullptr;
    if (!gc) return std::nullopt;
    const auto& g = app.shared<guncontrol>();
    const auto& b = app.shared<backtriger>();
    const auto& l = app.shared<lockSC>();
    const int chambers = gc->bulletnumberInt;
    rig::Readiness r;
    r.weapon = gc->singleShot ? "Single-action revolver" : "Double-action revolver";
    r.holder = "cylinder";
    r.capacity = chambers;
    r.rounds = 0;
    for (int k = 1; k <= chambers && k <= 6; ++k) {
        if (g.state(k) == 1) ++r.rounds;
        // State 2 also covers a dud's struck round, since RevolverStoppages::dud sets it, so such
        // a round counts as spent here.
        if (g.state(k) == 2) ++r.spent;
    }
    // Firing angles put chamber k under the hammer at 60 k degrees; the angles between are the
    // loading gate's.
    const int angle = g.metakid;
    // Angle 180 reads chamber 3. With five chambers, 360 fails the last test and ends as "none
    // under the hammer".
    if (angle % 60 == 0 && angle >= 60 && angle / 60 <= chambers) {
        static const char* names[] = {"empty", "live", "spent"};
        const int s = g.state(angle / 60);
        r.chamber = s >= 0 && s <= 2 ? names[s] : "unknown";
    } else if (angle % 60 == 30) {
        r.chamber = "none under the hammer (a chamber at the gate)";
        static const char* names[] = {"empty", "live", "spent"};
        const int k = rev::chamber_at_gate(angle);
        // The -1 leaves the gate text unset when the angle names a chamber this cylinder lacks, as
        // 270 (chamber 6) does with five.
        const int s = k >= 1 && k <= chambers ? g.state(k) : -1;
        if (s >= 0 && s <= 2) r.gate = names[s];
    } else {
        r.chamber = "none under the hammer";
    }
    r.hammer = rig::hammer_text(b.cock, b.halfcock);
    if (gc->singleShot)
        r.action = l.locktrig ? "loading gate open" : "loading gate closed";
    else
        r.action = l.locktrig ? "cylinder open" : "cylinder closed";
    return r;
}

}  // namespace gr
