/*
 * Runs a session script against the App, turning each line into input events, stepped frames or
 * printed output. `run` feeds lines to `execute`, which cuts the comment, splits the words and
 * offers them to the built-in groups before the added commands. Handlers share one convention: an
 * empty string means success and any other text is the error, while nullopt from a built-in group
 * passes the line on. Simulated time moves only through `frames`, which is where the frame budget
 * is kept. Points handed to the input have their origin at the bottom left; only the `pointer`
 * command flips its Y on the way in.
 */
#include "platform/session/session.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/quote.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"

namespace gr {

namespace {
// Words separated by blanks; "double quotes" keep a name with spaces together ("Clip moon_0").
std::vector<std::string> split(const std::string& line) {
    // `any` records that a word has begun, even one with no letters, so "" in quotes yields an
    // empty word while a run of blanks yields nothing. Quotes only switch blank handling off and
    // are dropped: a"b c"d becomes the single word ab cd.
    std::vector<std::string> out;
    std::string w;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) out.push_back(w);
            w.clear();
            any = false;
        } else {
            w += c;
            any = true;
        }
    }
    if (any) out.push_back(w);
    return out;
}

// Screen pixels of the top-left origin used in scripts to the engine's bottom-left origin.
glm::vec2 from_script(const App& app, float x, float y) {
    // On a screen 720 pixels high, a script Y of 20 becomes 700.
    return {x, static_cast<float>(app.screen_height()) - y};
}
}  // namespace

// The App and the output stream are held by reference, so both must outlive the session.
Session::Session(App& app, std::ostream& out, double dt) : app_(app), out_(out), dt_(dt) {}

// A second handler under the same name replaces the first. Built-in commands are tried earlier, so
// a handler registered under one of their names is never reached.
void Session::add_command(const std::string& name, Command fn) {
    commands_[name] = std::move(fn);
}

// Entries run in the order they were added, and a repeated key keeps the last value. `dump` writes
// "shared" and "texts" after them, so an entry under either name is overwritten.
void Session::add_dump(const std::string& key, std::function<nlohmann::json()> fn) {
    dumps_.emplace_back(key, std::move(fn));
}

// `v` is written even when the word is refused, so callers must look at the result before using
// it. "1e3" is accepted as 1000; "12px" and "nan" are not.
bool Session::number(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && !s.empty() && std::isfinite(v);
}

std::string Session::seconds(const std::string& word, double& v) {
    if (!number(word, v)) return "not a number: " + quote(word, 40);
    if (v < 0 || v > kMaxSeconds)
        return "a duration must be from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)) +
               " seconds, not " + quote(word, 40);
    return {};
}

// With 10 frames left, a request for 25 runs 10 and sets the spent flag, which `run` turns into an
// error once the command returns. A request for exactly 10 leaves 0 without the flag; the next
// request for a frame sets it. The quit test comes before each step, so no further frame runs once
// the App wants to quit.
void Session::frames(long n) {
    n = std::clamp(n, 0L, kMaxFrames);
    if (budget_ >= 0 && n > budget_) {
        n = budget_;
        budget_spent_ = true;
    }
    for (long i = 0; i < n && !app_.quit_requested(); ++i) app_.step(dt_);
    if (budget_ >= 0) budget_ -= n;
}

void Session::wait(double seconds) {
    // Checked before converting: a count of frames past the range of long is undefined.
    if (!(seconds > 0)) return;
    // Rounds to the nearest frame: at 1/60 s a step, 0.5 s is 30 frames and 0.005 s is none. The
    // longest wait at that step is 864000 frames, under the limit `frames` applies.
    seconds = std::min(seconds, kMaxSeconds);
    frames(static_cast<long>(std::llround(seconds / dt_)));
}

bool Session::locate(const std::string& name, float& x, float& y, bool& is_widget,
                     std::string& err) const {
    Object* o = app_.scene().find(name);
    if (!o) {
        err = "no active object " + quote(name);
        return false;
    }
    // The rectangle is tried first, so an object with both a rectangle and a touch volume counts
    // as a widget. That choice also decides how `drag` reads its offsets.
    if (auto* rt = o->get<RectTransform>()) {
        const glm::vec2 c = rt->screen_rect().center();
        x = c.x;
        y = c.y;
        is_widget = true;
        return true;
    }
    auto* vol = o->get<TouchVolume>();
    if (!vol || !vol->is_active_and_enabled()) {
        err = quote(name) + " has neither a touch volume nor a widget rectangle";
        return false;
    }
    Camera* cam = const_cast<App&>(app_).main_camera();
    if (!cam) {
        err = "no camera to look through";
        return false;
    }
    // The volume's centre is local to its object, so it goes through the object's transform to the
    // world and then through the camera to pixels.
    const glm::vec3 w = o->transform_point(glm::vec3(vol->center, 0.0f));
    const glm::vec3 s = cam->world_to_screen(w);
    x = s.x;
    y = s.y;
    is_widget = false;
    return true;
}

std::string Session::press_named(const std::string& name) {
    float x = 0, y = 0;
    bool widget = false;
    std::string err;
    if (!locate(name, x, y, widget, err)) return err;
    // The move puts the pointer on the spot before the button goes down. The button stays down on
    // return, and `release` later lets go wherever the pointer then is.
    app_.input().pointer_move({x, y});
    app_.input().pointer_down({x, y});
    frames(1);
    return {};
}

void Session::release() {
    app_.input().pointer_up(app_.input().pointer_position());
    frames(1);
}

std::string Session::drag(const std::string& name, double dx, double dy, double seconds,
                          bool release_at_end, const std::string* target) {
    float x = 0, y = 0;
    bool widget = false;
    std::string err;
    if (!locate(name, x, y, widget, err)) return err;
    glm::vec2 to;
    // The end point is fixed before the press, so a target that moves during the drag is not
    // followed.
    if (target) {
        float tx = 0, ty = 0;
        bool tw = false;
        if (!locate(*target, tx, ty, tw, err)) return err;
        to = {tx, ty};
    } else if (widget) {
        Object* o = app_.scene().find(name);
        auto* rt = o->get<RectTransform>();
        // Offsets on a widget are in reference pixels: at a canvas scale of 1.5, a DX of 40 moves
        // the pointer 60 screen pixels.
        const float s = rt->canvas() ? rt->canvas()->scale_factor() : 1.0f;
        to = glm::vec2(x, y) + glm::vec2(dx, dy) * s;
    } else {
        // No null tests are needed here: for a part that is not a widget, `locate` succeeds only
        // after finding the object, its volume and a camera.
        Camera* cam = app_.main_camera();
        Object* o = app_.scene().find(name);
        auto* vol = o->get<TouchVolume>();
        const glm::vec3 w = o->transform_point(glm::vec3(vol->center, 0.0f));
        // The offset is added in the world and the sum projected, so the camera decides how many
        // pixels a world unit covers.
        const glm::vec3 s = cam->world_to_screen(w + glm::vec3(dx, dy, 0.0));
        to = {s.x, s.y};
    }
    const glm::vec2 from(x, y);
    app_.input().pointer_move(from);
    app_.input().pointer_down(from);
    frames(1);
    // At least one step, so a drag of 0 seconds still reaches its end. Half a second at 1/60 s
    // gives 30 steps, on top of the frame spent on the press.
    const long steps = std::max(1L, static_cast<long>(std::llround(seconds / dt_)));
    for (long i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        app_.input().pointer_move(from + (to - from) * t);
        frames(1);
    }
    // `drop` lets go here, with one more frame for the release to be seen; `drag` leaves the
    // pointer down for the lines that follow.
    if (release_at_end) {
        app_.input().pointer_up(to);
        frames(1);
    }
    return {};
}

nlohmann::json Session::dump() const {
    nlohmann::json d;
    d["time"] = app_.time();
    d["frame"] = app_.frame();
    for (const auto& [k, fn] : dumps_) d[k] = fn();
    nlohmann::json shared = nlohmann::json::object();
    // Classes without a shared instance or without shared fields are left out of the dump.
    for (const ClassInfo* ci : const_cast<App&>(app_).registry().all()) {
        if (!ci->shared || ci->shared_fields.empty()) continue;
        // Saves references as readable names instead of following them: an object becomes its
        // name, a component the object's name, a # and its type, and null stays null.
        struct Plain : FieldSaveCtx {
            json object(const Object* o) override { return o ? json(o->name()) : json(nullptr); }
            json component(const Component* c) override {
                return c ? json(c->object()->name() + "#" + c->type_name()) : json(nullptr);
            }
        } ctx;
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& f : ci->shared_fields) fields[f.name] = f.save(ci->shared.get(), ctx);
        shared[ci->name] = std::move(fields);
    }
    d["shared"] = std::move(shared);
    // Visible texts by object name; a name that several texts share is told apart by its
    // parent ("btn_back/Label").
    std::vector<std::pair<const Object*, std::string>> shown;
    // Names are counted over the whole scene before any key is chosen, since whether the first
    // "Label" needs its parent's name depends on texts found later.
    std::map<std::string, int> uses;
    app_.scene().for_each([&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroying()) return;
        std::string t = text_of(&o);
        if (t.empty()) return;
        shown.emplace_back(&o, std::move(t));
        ++uses[o.name()];
    });
    nlohmann::json texts = nlohmann::json::object();
    for (auto& [o, t] : shown) {
        std::string key = o->name();
        // A shared name on an object without a parent stays bare. Texts whose keys still match
        // after this overwrite one another, and the last one stays.
        if (uses[key] > 1 && o->parent()) key = o->parent()->name() + "/" + key;
        texts[key] = t;
    }
    d["texts"] = std::move(texts);
    return d;
}

namespace {

// The line without its comment (from a '#' outside quotes); false when a quote is left open.
bool strip_comment(std::string& line) {
    bool in_quotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') in_quotes = !in_quotes;
        // A # outside quotes ends the scan, so quotes inside the comment need not be closed. On
        // success the quotes that remain are in pairs, as `split` expects.
        if (line[i] == '#' && !in_quotes) {
            line.resize(i);
            return true;
        }
    }
    return !in_quotes;
}

// The limit holds in both directions, so negative offsets pass.
bool distance(const std::string& word, double& v) {
    return Session::number(word, v) && std::abs(v) <= Session::kMaxDistance;
}

}  // namespace

std::optional<std::string> Session::pointer_command(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    // Counts the arguments after the command word. It is tested first in each condition, so the
    // words read after it are known to exist.
    auto need = [&](size_t n) { return w.size() == n + 1; };
    double a = 0, b = 0, c = 0;
    auto& in = app_.input();
    if (cmd == "press") {
        if (!need(1)) return "usage: press NAME";
        return press_named(w[1]);
    }
    if (cmd == "release") {
        if (!need(0)) return "usage: release";
        release();
        return std::string();
    }
    if (cmd == "tap") {
        if (!need(1)) return "usage: tap NAME";
        // The press and the release each run a frame, so the scene sees the button down for one
        // frame before it goes up.
        if (auto e = press_named(w[1]); !e.empty()) return e;
        release();
        return std::string();
    }
    if (cmd == "drag") {
        if (!need(4) || !distance(w[2], a) || !distance(w[3], b))
            return "usage: drag NAME DX DY SECONDS (DX, DY within a million)";
        if (auto e = seconds(w[4], c); !e.empty()) return "drag: " + e;
        return drag(w[1], a, b, c, false, nullptr);
    }
    if (cmd == "drop") {
        if (!need(3)) return "usage: drop NAME TARGET SECONDS";
        if (auto e = seconds(w[3], c); !e.empty()) return "drop: " + e;
        // The offsets are zero because `drag` ignores them when a target is given.
        return drag(w[1], 0, 0, c, true, &w[2]);
    }
    if (cmd == "pointer") {
        if (!need(2) || !distance(w[1], a) || !distance(w[2], b))
            return "usage: pointer X Y (within a million pixels)";
        in.pointer_move(from_script(app_, static_cast<float>(a), static_cast<float>(b)));
        frames(1);
        return std::string();
    }
    if (cmd == "down" || cmd == "up") {
        if (!need(0)) return "usage: " + cmd;
        if (cmd == "down")
            in.pointer_down(in.pointer_position());
        else
            in.pointer_up(in.pointer_position());
        frames(1);
        return std::string();
    }
    if (cmd == "back") {
        if (!need(0)) return "usage: back";
        in.back_key();
        frames(1);
        return std::string();
    }
    // Keys and controller buttons by name: `key` presses and lets go, `keydown` holds.
    if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
        if (!need(1) || w[1].size() > 40) return "usage: " + cmd + " NAME (at most 40 letters)";
        // `key` takes both branches with a frame between them, so the key is down for one frame
        // and the release gets another. `keydown` and `keyup` each take one branch and the last
        // frame.
        if (cmd != "keyup") in.key_down(w[1]);
        if (cmd == "key") frames(1);
        if (cmd != "keydown") in.key_up(w[1]);
        frames(1);
        return std::string();
    }
    return std::nullopt;
}

// One input event queued for the next frame, in the App's units (pixels from the bottom
// left), without running a frame: what a recording is made of.
std::string Session::queue_command(const std::vector<std::string>& w) {
    double a = 0, b = 0;
    auto& in = app_.input();
    const std::string usage =
        "usage: queue down X Y [touch] | move X Y | up X Y | cancel | leave | scroll DY | "
        "back | keydown NAME | keyup NAME";
    if (w.size() < 2) return usage;
    const std::string& k = w[1];
    Input::Event e{Input::Event::back};
    if (k == "down" || k == "move" || k == "up") {
        // The extra word is accepted only after `down`, and only when it is exactly "touch"; any
        // other fifth word gets the usage line.
        const bool touch = k == "down" && w.size() == 5 && w[4] == "touch";
        // The word count is tested before the coordinates are read, which keeps w[2] and w[3] in
        // range.
        if (!(w.size() == 4 || touch) || !distance(w[2], a) || !distance(w[3], b))
            return usage + " (X and Y within a million pixels)";
        e.kind = k == "down" ? Input::Event::down
                 : k == "up" ? Input::Event::up
                             : Input::Event::move;
        e.pos = {static_cast<float>(a), static_cast<float>(b)};
        e.touch = touch;
    } else if ((k == "cancel" || k == "leave" || k == "back") && w.size() == 2) {
        e.kind = k == "cancel"  ? Input::Event::cancel
                 : k == "leave" ? Input::Event::leave
                                : Input::Event::back;
        // These events have no coordinates in the script, so they carry the pointer's position at
        // the moment of queuing.
        e.pos = in.pointer_position();
    } else if (k == "scroll" && w.size() == 3 && distance(w[2], a)) {
        e.kind = Input::Event::scroll;
        e.pos = in.pointer_position();
        e.value = static_cast<float>(a);
    } else if ((k == "keydown" || k == "keyup") && w.size() == 3 && w[2].size() <= 40) {
        e.kind = k == "keydown" ? Input::Event::key_down : Input::Event::key_up;
        e.key = Input::key_name(w[2]);
    } else {
        return usage;
    }
    // No frame runs here, so several `queue` lines in a row wait together until a later command,
    // such as `frames 1`, steps the App.
    in.queue(std::move(e));
    return {};
}

std::optional<std::string> Session::run_command(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    auto need = [&](size_t n) { return w.size() == n + 1; };
    double a = 0;
    if (cmd == "wait") {
        if (!need(1)) return "usage: wait SECONDS";
        if (auto e = seconds(w[1], a); !e.empty()) return "wait: " + e;
        wait(a);
        return std::string();
    }
    if (cmd == "frames") {
        if (!need(1)) return "usage: frames N";
        // The floor test refuses fractions such as 2.5, while "1e3" passes as 1000. Within this
        // range the cast to long is exact.
        if (!number(w[1], a) || a < 0 || a > static_cast<double>(kMaxFrames) || a != std::floor(a))
            return "frames: a count must be a whole number from 0 to " +
                   std::to_string(kMaxFrames) + ", not " + quote(w[1], 40);
        frames(static_cast<long>(a));
        return std::string();
    }
    if (cmd == "dump") {
        // Texts come from files; a byte that is not UTF-8 is shown replaced, never thrown on.
        out_ << dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return std::string();
    }
    if (cmd == "events") {
        // A ring keeps the newest events; how many older ones it let go is listed first.
        if (const size_t dropped = app_.events().take_dropped())
            out_ << nlohmann::json{{"dropped", dropped}}.dump() << "\n";
        for (auto& e : app_.events().take())
            out_ << e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return std::string();
    }
    if (cmd == "screenshot") {
        if (!need(1)) return "usage: screenshot PATH";
        if (!screenshot_) return "screenshots are not available in this build";
        // The function's text goes straight back as the command's result, so it must return an
        // empty string on success.
        return screenshot_(w[1]);
    }
    return std::nullopt;
}

std::string Session::execute(const std::string& raw) {
    // Works on a copy, since cutting off the comment shortens the string in place.
    std::string line = raw;
    if (!strip_comment(line)) return "a quote is not closed";
    const auto w = split(line);
    // Blank lines and lines holding only a comment succeed without doing anything. Past this point
    // w[0] exists, which the handlers rely on.
    if (w.empty()) return {};
    const std::string& cmd = w[0];
    if (auto r = pointer_command(w)) return *r;
    if (cmd == "queue") return queue_command(w);
    if (auto r = run_command(w)) return *r;
    auto it = commands_.find(cmd);
    if (it == commands_.end()) return "unknown command " + quote(cmd, 40);
    // An added handler gets its arguments without the command word, so its first argument is at
    // index 0, unlike in the built-in ones.
    return it->second(*this, std::vector<std::string>(w.begin() + 1, w.end()));
}

int Session::run(std::istream& script, std::ostream& err) {
    std::string line;
    int n = 0;
    while (std::getline(script, line)) {
        // Blank and comment lines count too, so the number in an error matches the line's place in
        // the script.
        ++n;
        // getline leaves the carriage return of a CRLF ending, which would otherwise stick to the
        // last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string e = execute(line);
        // A command's own error takes precedence; the budget message appears only when the command
        // itself reported nothing.
        if (e.empty() && budget_spent_) e = "the session's frame budget is spent";
        if (!e.empty()) {
            err << "line " << n << ": " << e << "\n";
            return 2;
        }
        // A quit asked for by the App ends the script early but still counts as success, and the
        // remaining lines are not read.
        if (app_.quit_requested()) break;
    }
    out_.flush();
    return 0;
}

}  // namespace gr
