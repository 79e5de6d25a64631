/*
 * Cuts a script into lines, runs each as its own small session on one long-lived game, and stops
 * the program through finding() when the return code or the error text breaks the rules. The game
 * is carried over from line to line and from script to script, so a script starts in the state the
 * earlier ones left. Only a quit leads to a fresh game, built just before the next line runs.
 * random_script draws solely from the generator it is given, so the caller's seed settles the
 * script.
 */
#pragma once
// The session fuzzer's target: the real game, headless, in the gun view of one revolver, fed
// one script at a time with a bounded number of frames. Shared by the libFuzzer program
// (session_fuzz.cpp) and the bounded run of every build (runs/fuzz_runs_test.cpp).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_module.h"
#include "fuzz/finding.h"
#include "game/game_app.h"
#include "platform/core/app.h"
#include "platform/session/listing.h"
#include "platform/session/session.h"

namespace gr::fuzz {

// Owns the game, the session working on it and the stream that session writes to. One object is
// meant to serve many scripts, since building the game anew for each would cost far more than
// running a few lines.
class SessionHarness {
  public:
    // Set once per script, not per line, and set again by reset(), so a script that quits halfway
    // goes on with a full budget.
    static constexpr long kFramesPerScript = 900;

    SessionHarness() { reset(); }

    // Runs one script a line at a time, so that a bad line does not end the script and every
    // line's message is checked; aborts on a broken promise of the session language.
    void run(std::string_view script) {
        session_->set_frame_budget(kFramesPerScript);
        size_t at = 0;
        // Neither a last line without a newline nor one with it gives an extra empty line: for
        // "a\n" the cut is at 1 and `at` becomes 2, the size, which ends the loop. An empty line
        // in the middle, as in "a\n\nb", is still run.
        while (at < script.size()) {
            size_t end = script.find('\n', at);
            if (end == std::string_view::npos) end = script.size();
            run_line(script.substr(at, end - at));
            at = end + 1;
        }
        // The session's normal output is not checked, only dropped here, so that it does not pile
        // up over thousands of scripts.
        out_.str("");
    }

  private:
    void run_line(std::string_view line) {
        // Looked at before the line rather than after it, so a quit asked for by the last line of
        // one script is dealt with when the next script begins.
        if (app_->quit_requested()) reset();
        // The newline that run() cut off is put back. The view itself holds none, so the session
        // reads exactly one line.
        std::istringstream in{std::string(line) + "\n"};
        std::ostringstream err;
        const int rc = session_->run(in, err);
        const std::string e = err.str();
        // At most one message, on one line, of bounded length.
        if (rc != 0 && rc != 2) finding("a session ends with 0 or 2", std::to_string(rc));
        // The emptiness test must come first, as back() on an empty string is undefined. The first
        // newline has to be the last character: "bad\n" passes with 3 == 3, while "a\nb\n" fails
        // with 1 against 3. The escape byte is refused so that a script cannot send control codes
        // to the terminal through a message.
        if (rc == 2 && (e.empty() || e.back() != '\n' || e.find('\n') != e.size() - 1 ||
                        e.size() > 2000 || e.find('\x1b') != std::string::npos))
            finding("a failed session says one bounded line", e);
        if (rc == 0 && !e.empty()) finding("a session that passes says nothing", e);
    }

    // The session goes before the app because it was built on a reference to it. The old app is
    // gone before the new one is made, so two games are never alive together.
    void reset() {
        session_.reset();
        app_.reset();
        app_ = make_game_app({});
        app_->open_scene("mainScene");
        session_ = std::make_unique<Session>(*app_, out_);
        add_listing_commands(*session_);
        add_app_commands(*session_);
        // Brings the new game to the view that the scripts act on. The result and message of these
        // lines are not checked, and the script's budget is set only afterwards.
        std::istringstream start("row 12\nwait 0.6\n");
        std::ostringstream err;
        session_->run(start, err);
        session_->set_frame_budget(kFramesPerScript);
    }
    // Members are destroyed in reverse order: the session first, then the app, then the stream the
    // session was given. Keep this order when adding fields.
    std::ostringstream out_;
    std::unique_ptr<App> app_;
    std::unique_ptr<Session> session_;
};

// A random script of the session language, hostile values included.
inline std::string random_script(std::mt19937& rng) {
    // Plain names are mixed with a quoted one holding a space, one whose quote is never closed, an
    // escape sequence, bytes that are not valid UTF-8 and a name of 300 bytes.
    static const std::vector<std::string> names = {"trigger",
                                                   "Oroz",
                                                   "otvarac",
                                                   "barel3d",
                                                   "ejector",
                                                   "metakdummy",
                                                   "CylView",
                                                   "metakIcon",
                                                   "moonIcon",
                                                   "btn_back",
                                                   "btn_gun_meny_1",
                                                   "\"Clip moon_0\"",
                                                   "Nobody",
                                                   "\"\"",
                                                   "\"a b",
                                                   "\x1b[2J",
                                                   "caf\xc3\xa9",
                                                   "\xff\xfe",
                                                   std::string(300, 'n')};
    // Several sit at the edge of a type: 2147483647 is the largest 32-bit int, 9223372036854775808
    // is one past the largest signed 64-bit value, and the last entry does not fit in 64 bits at
    // all.
    static const std::vector<std::string> numbers = {"0",
                                                     "1",
                                                     "0.5",
                                                     "-1",
                                                     "1e10",
                                                     "1e300",
                                                     "-1e300",
                                                     "nan",
                                                     "inf",
                                                     "2147483647",
                                                     "9223372036854775808",
                                                     "1000000",
                                                     "14400",
                                                     "14400.1",
                                                     "0x10",
                                                     "",
                                                     "1.5",
                                                     "3",
                                                     "12",
                                                     "13",
                                                     "-0",
                                                     "1e-300",
                                                     "99999999999999999999"};
    static const std::vector<std::string> commands = {
        "press", "release", "tap",  "drag",   "drop",       "pointer", "down", "up",     "back",
        "wait",  "frames",  "dump", "events", "screenshot", "slot",    "row",  "switch", "slider",
        "tool",  "theme",   "tips", "parts",  "routines",   "fly",     "#",    ""};
    // The list must not be empty, since size() - 1 would wrap round to a huge index.
    auto pick = [&](const std::vector<std::string>& v) {
        return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
    };
    std::string s;
    const int lines = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int l = 0; l < lines; ++l) {
        s += pick(commands);
        // The count and kind of arguments ignore what the command expects, so wrong calls are as
        // welcome as right ones.
        const int args = std::uniform_int_distribution<int>(0, 4)(rng);
        for (int a = 0; a < args; ++a) {
            s += ' ';
            // Of ten values four give a number, four a name, one a word and one a single random
            // byte. That byte may be a newline, which splits the line, so a script can hold more
            // lines than `lines`.
            const int k = std::uniform_int_distribution<int>(0, 9)(rng);
            if (k < 4)
                s += pick(numbers);
            else if (k < 8)
                s += pick(names);
            else if (k == 8)
                s += pick({"on", "off", "press", "release", "tap", "hold", "metal"});
            else
                s += std::string(
                    1, static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng)));
        }
        // About one line in 21 ends in "\r\n". run() cuts at the newline only, so the carriage
        // return reaches the session as part of the line.
        s += std::uniform_int_distribution<int>(0, 20)(rng) == 0 ? "\r\n" : "\n";
    }
    return s;
}

}  // namespace gr::fuzz
