#pragma once
// What the muzzle-loader parts share besides their class-wide flags: the state of the charge as
// one value, the hint spot each loading part points at for it, the counter text and the small
// switches on parts that may be missing.
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/app.h"

namespace gr::mz {

// Powder, ball, ramming and cap as they stand, and the weapon's position.
struct Charge {
    bool upright = false;
    bool powder = false;
    bool ball = false;
    bool rammed = false;
    bool cap = false;
    bool complete() const { return powder && ball && rammed && cap; }
};
Charge charge(App& app);

// Where a loading part's hint goes for a charge: one of its position fields, or nowhere in
// particular (the marker stays where it was cloned).
enum class Spot {
    stay,
    cev,             // helpPositionCev: the muzzle
    napunjen,        // helpNapunjen: the powder is still missing
    posNapunjen,     // helpPosNapunjen: powder in, the ball next
    ispraviPusku,    // helpIspraviPusku: the ball is in, ram it
    sveZavrseno,     // helpSveZavrseno: rammed, turn back
    positionRot,     // helpPositionRot: turn the weapon upright
    posBarut,        // helpPosBarut: the flask
    sipkaVodoravno,  // helpSipkaVodoravno: the rod of the lying weapon
    posCap,          // helpPosCap: the cap
    trigPos,         // helpTrigPos: everything is done, the trigger
};
// The flask's table (`for_ball` false) and the ball's (`for_ball` true).
Spot loading_spot(const Charge& c, bool for_ball);

// The one-round counter: "n/1" in "txt_bullets_num" and the counter's own count, so that the
// counter's per-frame text says the same.
void show_rounds(App& app, int n);

// The wide-screen rule of the pose tables (aspect at least 1.55).
bool wide(App& app);

// Switches a part's animation controller or its touch volume, where it has one.
void controller_on(Object* o, bool on);
void volume_on(Object* o, bool on);
// A loose part (flask, ball, cap) under the finger: its own controller off, and the part moved to
// the pointer at `distance` - 1.5 before the main camera.
void follow_pointer(App& app, Object* o, float distance);
// Shows or hides every picture of a part and of its descendants.
void drawn_tree(Object* o, bool on);

// A hint marker "HelpMe" under `at`: at `spot`, or where it was cloned when `spot` is empty.
void place_hint(App& app, Object* at, std::optional<glm::vec2> spot);

}  // namespace gr::mz
