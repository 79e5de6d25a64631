#include "platform/session/recorder.h"

#include <cstdio>
#include <ostream>
#include <sstream>

#include "platform/core/app.h"
#include "platform/core/input.h"

namespace gr {

namespace {

// A position as the replay reads it back: enough digits to give the same float.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// A key name as one script word: SDL names such as "left shift" hold spaces, and "#" would start
// a comment, so those go in quotes (no key name holds a quote).
std::string word(const std::string& key) {
    return key.find_first_of(" \t#") == std::string::npos ? key : "\"" + key + "\"";
}

std::string line_for(const Input::Event& e) {
    using K = Input::Event;
    const std::string at = num(e.pos.x) + " " + num(e.pos.y);
    switch (e.kind) {
        case K::down:
            return "queue down " + at + (e.touch ? " touch" : "");
        case K::move:
            return "queue move " + at;
        case K::up:
            return "queue up " + at;
        case K::cancel:
            return "queue cancel";
        case K::leave:
            return "queue leave";
        case K::scroll:
            return "queue scroll " + num(e.value);
        case K::back:
            return "queue back";
        case K::key_down:
            return "queue keydown " + word(e.key);
        case K::key_up:
            return "queue keyup " + word(e.key);
    }
    return {};
}

}  // namespace

struct SessionRecorder::State {
    std::ostream* out = nullptr;
    long pending = 0;  // frames stepped since the last ones written
    void flush_frames() {
        if (out && pending > 0) *out << "frames " << pending << "\n";
        pending = 0;
    }
};

SessionRecorder::SessionRecorder(App& app, std::ostream& out, const std::string& header)
    : state_(std::make_shared<State>()) {
    state_->out = &out;
    if (!header.empty()) {
        std::istringstream lines(header);
        std::string l;
        while (std::getline(lines, l)) out << "# " << l << "\n";
    }
    std::weak_ptr<State> weak = state_;
    app.input().add_observer([weak](const Input::Event& e) {
        auto s = weak.lock();
        if (!s || !s->out) return;
        s->flush_frames();
        *s->out << line_for(e) << "\n";
    });
    // Every frame reaches its drawing step once; that is where it is counted.
    app.add_pre_draw_hook([weak] {
        if (auto s = weak.lock(); s && s->out) ++s->pending;
    });
}

SessionRecorder::~SessionRecorder() {
    finish();
}

void SessionRecorder::finish() {
    if (!state_->out) return;
    state_->flush_frames();
    state_->out->flush();
    state_->out = nullptr;
}

}  // namespace gr
