#pragma once
#include <optional>

#include "rig/readiness.h"

namespace gr {

class App;

// The magazine-fed weapons' readout: chamber, magazine, the hammer where the weapon shows one,
// safety, a selector where there is one, and whether the slide is held back after the last
// round.
std::optional<rig::Readiness> read_magazine_readiness(App& app);

// What the slide, the magazine and the safety lever hold, for every weapon built on them (the
// belt-fed machine gun too): chamber, rounds in the holder, its capacity, safety, and the
// three-position selector when the view has one.
void read_magazine_feed(App& app, rig::Readiness& r);

}  // namespace gr
