#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace gr {

class App;

// Writes what the player does as a scripted session: every input event the App takes (pointer,
// wheel, keys, controller buttons, Back) as a `queue` line in the App's own units, and the
// frames between them as `frames N`. Played back headless at the same size and seed, with the
// same fixed frame step, it gives the same run, so the recording's frames must be fixed steps
// too (the window steps 1/60 s while it records).
class SessionRecorder {
  public:
    // `header` goes first as comment lines (the size and seed to replay with). Every write is
    // checked: at the first that fails nothing more is written and `failed` is called, once.
    SessionRecorder(App& app, std::ostream& out, const std::string& header = {},
                    std::function<void()> failed = {});
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;
    // Writes the frames still pending; nothing is written after this. False when any write
    // failed.
    bool finish();
    bool failed() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

// The words the program's recordings begin with (their first header line), and whether a file
// that begins with `head` is one: `--record` replaces only those.
inline constexpr std::string_view kRecordingMark = "a session recorded by gunroom";
bool is_recording(std::string_view head);

}  // namespace gr
