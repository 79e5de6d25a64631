#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gr {

class App;
class Object;

// A scripted session: one command a line, `#` starts a comment. The engine's commands are
// built in; modules above the engine add theirs (`row`, `slot`, `switch`...) with add_command
// and add to the dump with add_dump.
//
//   press NAME | release | tap NAME | drag NAME DX DY SECONDS | drop NAME TARGET SECONDS
//   pointer X Y | down | up            (screen pixels, origin top-left)
//   back | wait SECONDS | frames N | dump | events | screenshot PATH
//   key NAME | keydown NAME | keyup NAME   (keys and controller buttons, see Input::key_down)
//   queue EVENT ...                        (one input event for the next frame, no frame run:
//                                           what SessionRecorder writes)
//
// NAME is an active part (hit through its touch volume; DX, DY in world units) or a canvas
// widget (pressed at its centre; DX, DY in reference pixels). Every input command runs one
// frame after queuing its events so that its effect can be seen by the next command.
class Session {
  public:
    using Command = std::function<std::string(Session&, const std::vector<std::string>& args)>;

    Session(App& app, std::ostream& out, double frame_dt = 1.0 / 60.0);

    void add_command(const std::string& name, Command fn);
    void add_dump(const std::string& key, std::function<nlohmann::json()> fn);
    void set_screenshot(std::function<std::string(const std::string& path)> fn) {
        screenshot_ = std::move(fn);
    }

    // Runs a whole script; returns 0, or 2 after printing "line N: message" to `err`.
    int run(std::istream& script, std::ostream& err);
    // One line; returns an error message, or empty on success.
    std::string execute(const std::string& line);

    App& app() { return app_; }
    std::ostream& out() { return out_; }
    // At most `n` frames in all for the rest of the session (fuzzing and soaks); negative: no
    // limit. A command that would pass it runs up to it and the script stops with an error.
    void set_frame_budget(long n) { budget_ = n; }
    // Runs n frames (at most kMaxFrames; fewer if the App quits or the budget is spent).
    void frames(long n);
    // Runs the frames of `seconds` (clamped to 0..kMaxSeconds).
    void wait(double seconds);
    nlohmann::json dump() const;
    // Press, move and release helpers for commands of other modules.
    std::string press_named(const std::string& name);
    void release();
    // The screen point (bottom-left origin) of a named part or widget, or an error.
    bool locate(const std::string& name, float& x, float& y, bool& is_widget,
                std::string& err) const;
    // Reads a number argument (finite, the whole word).
    static bool number(const std::string& s, double& v);
    // The bounds of the session language: what one command may ask for. A count of frames and
    // a duration are at most a few simulated hours, a distance or coordinate at most a million.
    static constexpr long kMaxFrames = 1'000'000;
    static constexpr double kMaxSeconds = 14400.0;
    static constexpr double kMaxDistance = 1e6;
    // A duration in seconds from 0 to kMaxSeconds, or empty with a line saying why.
    static std::string seconds(const std::string& word, double& v);

  private:
    // The built-in commands by kind, each given the line's words: the pointer, touch and key
    // commands, `queue`, and the commands that run frames or print (wait, frames, dump,
    // events, screenshot). Nullopt: not one of theirs.
    std::optional<std::string> pointer_command(const std::vector<std::string>& w);
    std::string queue_command(const std::vector<std::string>& w);
    std::optional<std::string> run_command(const std::vector<std::string>& w);
    std::string drag(const std::string& name, double dx, double dy, double seconds, bool release,
                     const std::string* target);
    App& app_;
    std::ostream& out_;
    double dt_;
    std::map<std::string, Command> commands_;
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> dumps_;
    std::function<std::string(const std::string&)> screenshot_;
    long budget_ = -1;
    bool budget_spent_ = false;
};

}  // namespace gr
