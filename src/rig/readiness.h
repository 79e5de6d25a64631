#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gr {
class App;
}

namespace gr::rig {

// A weapon's condition as its parts hold it: what a shooter checks before anything else. Each
// family reads its own class-wide state into this through one adapter and never changes it.
// An empty text means the family has no such part.
struct Readiness {
    std::string weapon;    // the family, as the readout names it
    std::string chamber;   // "empty", "live", "spent", or where the action stands instead
    int rounds = -1;       // live rounds held, -1 when not known
    int capacity = 0;      // how many the holder takes
    std::string holder;    // "cylinder", "magazine", "tube", "belt"
    int spent = 0;         // spent casings still in the holder (a revolver keeps them)
    std::string hammer;    // "down", "half cock", "full cock"
    std::string safety;    // "on", "off"
    std::string selector;  // "single", "burst", "auto"
    std::string action;    // "open", "closed"
    std::string gate;      // the chamber at a loading gate: "empty", "live", "spent"; "" if none
    std::vector<std::string> charge;  // a muzzle-loader's steps done: "powder", "ball", ...
    std::string malfunction;          // the stoppage not cleared yet (rig/malfunction.h)
};

// An adapter reports the weapon on screen when it is of its family, and nothing otherwise.
using ReadinessAdapter = std::function<std::optional<Readiness>(App&)>;
void add_readiness_adapter(App& app, ReadinessAdapter adapter);
// The first adapter's report for the weapon on screen.
std::optional<Readiness> read_readiness(App& app);
// Puts the readout's English words and phrases ("Chamber", "half cock", "{0} of {1} live") in
// the player's language; a phrase it does not know comes back as it went in.
using ReadoutWords = std::function<std::string(const std::string&)>;
// The readout's lines, in English or through `say`.
std::string readiness_text(const Readiness& r, const ReadoutWords& say = {});
// A hammer as the readout names it: "full cock", "half cock" or "down".
const char* hammer_text(bool cocked, bool half_cocked = false);

}  // namespace gr::rig
