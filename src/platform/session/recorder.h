#pragma once
#include <iosfwd>
#include <memory>
#include <string>

namespace gr {

class App;

// Writes what the player does as a scripted session: every input event the App takes (pointer,
// wheel, keys, controller buttons, Back) as a `queue` line in the App's own units, and the
// frames between them as `frames N`. Played back headless at the same size and seed, with the
// same fixed frame step, it gives the same run, so the recording's frames must be fixed steps
// too (the window steps 1/60 s while it records).
class SessionRecorder {
  public:
    // `header` goes first as comment lines (the size and seed to replay with).
    SessionRecorder(App& app, std::ostream& out, const std::string& header = {});
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;
    // Writes the frames still pending; nothing is written after this.
    void finish();

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace gr
