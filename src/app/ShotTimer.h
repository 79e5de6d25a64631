#pragma once
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace gr {

// A range timer in the gun view. "Ready" puts it on standby; after a random delay (1 to 4 s) it
// beeps and times every shot from the beep, with the splits between shots, and beeps again at
// the par time when one is set. Readying again (or stopping) ends the string; the last ten
// strings are kept in the stored key "ShotTimerStrings". All times are the game's own
// (simulated) time, so a string reads the same at every slow-motion setting.
class ShotTimer : public Behaviour {
  public:
    GR_COMPONENT(ShotTimer)
    static void describe(ClassBuilder<ShotTimer>& c);

    enum class State { idle, standby, running };
    float par = 0.0f;  // seconds after the start beep; 0 for none
    float min_delay = 1.0f, max_delay = 4.0f;
    SoundRef start_beep, par_beep;

    State state() const { return state_; }
    // Shot times from the start beep, in order.
    const std::vector<double>& shots() const { return shots_; }
    std::vector<double> splits() const;
    // Clear times of this string: from a stoppage to the next shot after its drill.
    const std::vector<double>& clears() const { return clears_; }
    bool early() const { return early_; }
    // The text the panel shows.
    std::string readout() const;

    void ready();
    void stop();
    void shot();
    // Moves the par time by `delta` seconds (0 to 30 s, 0 for none) and stores it as
    // "ShotTimerPar", which a shown timer starts from.
    void adjust_par(float delta);

    void start() override;
    void update() override;

    // The timer of the gun view, when it is shown; shows it, or hides it.
    static ShotTimer* find(App& app);
    static ShotTimer& show(App& app);
    static void hide(App& app);
    // Stored strings, oldest first (at most ten).
    static std::vector<std::vector<double>> stored_strings(App& app);
    static constexpr size_t kKeptStrings = 10;

  private:
    void end_string();
    void beep(const SoundRef& s);
    State state_ = State::idle;
    double beep_at_ = 0, start_ = 0;
    bool par_beeped_ = false, early_ = false;
    std::vector<double> shots_;
    std::vector<double> clears_;
};

}  // namespace gr
