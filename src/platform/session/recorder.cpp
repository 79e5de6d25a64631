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
    bool failed = false;
    std::function<void()> on_failure;
    // Writes one line; at the first failed write the recording stops.
    void put(const std::string& line) {
        if (!out) return;
        *out << line << "\n";
        check();
    }
    void check() {
        if (*out) return;
        out = nullptr;
        failed = true;
        if (on_failure) on_failure();
    }
    void flush_frames() {
        if (pending > 0) put("frames " + std::to_string(pending));
        pending = 0;
    }
};

SessionRecorder::SessionRecorder(App& app, std::ostream& out, const std::string& header,
                                 std::function<void()> failed)
    : state_(std::make_shared<State>()) {
    state_->out = &out;
    state_->on_failure = std::move(failed);
    if (!header.empty()) {
        std::istringstream lines(header);
        std::string l;
        while (std::getline(lines, l)) state_->put("# " + l);
    }
    std::weak_ptr<State> weak = state_;
    app.input().add_observer([weak](const Input::Event& e) {
        auto s = weak.lock();
        if (!s || !s->out) return;
        s->flush_frames();
        s->put(line_for(e));
    });
    // Every frame reaches its drawing step once; that is where it is counted.
    app.add_pre_draw_hook([weak] {
        if (auto s = weak.lock(); s && s->out) ++s->pending;
    });
}

SessionRecorder::~SessionRecorder() {
    finish();
}

bool SessionRecorder::finish() {
    if (state_->out) {
        state_->flush_frames();
        if (state_->out) {
            state_->out->flush();
            state_->check();
        }
        state_->out = nullptr;
    }
    return !state_->failed;
}

bool SessionRecorder::failed() const {
    return state_->failed;
}

bool is_recording(std::string_view head) {
    const std::string mark = "# " + std::string(kRecordingMark);
    return head.substr(0, mark.size()) == mark;
}

}  // namespace gr
