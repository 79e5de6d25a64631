#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/events.h"

namespace gr {

class App;

// The arguments of a host call: {""} is one empty-string argument, {} is none.
using HostArgs = std::vector<std::string>;

// What a host call gave: its result ("true"/"false" for a boolean; none for a call that
// answers nothing), or why it failed.
struct HostReply {
    HostReply() = default;
    HostReply(std::nullopt_t) {}
    HostReply(std::string v) : value(std::move(v)) {}
    HostReply(const char* v) : value(std::string(v)) {}
    static HostReply failure(std::string why) {
        HostReply r;
        r.error = why.empty() ? "failed" : std::move(why);
        return r;
    }
    bool failed() const { return !error.empty(); }
    std::optional<std::string> value;
    std::string error;  // empty: the call worked
};

// The host application around the game: adverts, ratings, sharing, analytics, the exit dialog,
// vibration, the camera flash and its permission. A call that fails says why in its reply; the
// bridge logs it and goes on.
class Host {
  public:
    virtual ~Host() = default;
    virtual HostReply invoke(const std::string& method, const HostArgs& args) = 0;
    // Called once a frame on the main thread (dialogs and the like may answer then).
    virtual void poll(App&) {}
};

// Reaches the host by method name. In the development environment every call is skipped.
// Every call and its outcome is listed in the App's events.
class HostBridge {
  public:
    HostBridge(App& app, std::unique_ptr<Host> host, bool development);

    std::optional<std::string> call(const std::string& method, const HostArgs& args = {""});
    // "HasCameraaPremission": the host's answer, or nullopt on failure (or when skipped).
    std::optional<bool> call_bool(const std::string& method, const HostArgs& args = {});
    // Whether the last call failed (or found no host); a skipped call did not fail.
    bool last_call_failed() const { return last_failed_; }
    bool development() const { return development_; }
    void set_development(bool d) { development_ = d; }
    Host* host() { return host_.get(); }

    // The host calls back by method name with one text argument: every active behaviour with a
    // handler of that name receives it.
    void callback(const std::string& method, const std::string& arg);

  private:
    App& app_;
    std::unique_ptr<Host> host_;
    bool development_;
    bool last_failed_ = false;
};

// The App's host bridge (installed as a service); a bridge to nothing if none was installed.
HostBridge& host(App& app);

// For tests and headless sessions: keeps the newest calls (a ring of kCapacity, counting what it
// let go) and answers from a script of results or failures.
class RecordingHost : public Host {
  public:
    struct Call {
        std::string method;
        HostArgs args;
    };
    // The calls kept, oldest first, each as two numbers into a table of the texts seen, so that
    // a long run of the same few calls holds the same memory once its ring is full. Read as
    // Calls, made on demand.
    class Calls {
      public:
        explicit Calls(size_t capacity) : ring_(capacity) {}
        void push_back(const std::string& method, const HostArgs& args);
        size_t size() const { return ring_.size(); }
        bool empty() const { return ring_.empty(); }
        void clear() { ring_.clear(); }
        size_t dropped() const { return ring_.dropped(); }
        Call operator[](size_t i) const;
        Call front() const { return (*this)[0]; }
        Call back() const { return (*this)[size() - 1]; }

        class const_iterator {
          public:
            using iterator_category = std::input_iterator_tag;
            using value_type = Call;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Call;
            const_iterator(const Calls* calls, size_t i) : calls_(calls), i_(i) {}
            Call operator*() const { return (*calls_)[i_]; }
            const_iterator& operator++() {
                ++i_;
                return *this;
            }
            bool operator==(const const_iterator& o) const { return i_ == o.i_; }

          private:
            const Calls* calls_;
            size_t i_;
        };
        const_iterator begin() const { return {this, 0}; }
        const_iterator end() const { return {this, size()}; }

      private:
        struct Record {
            uint32_t method = 0, args = 0;
        };
        Ring<Record> ring_;
        TextTable texts_;
    };
    HostReply invoke(const std::string& method, const HostArgs& args) override;
    // A method that answers `result`; a method named in `failing` fails.
    void answer(const std::string& method, std::string result) {
        answers_[method] = std::move(result);
    }
    void fail(const std::string& method) { failing_.push_back(method); }
    static constexpr size_t kCapacity = 20000;
    Calls calls{kCapacity};
    int count(const std::string& method) const;

  private:
    std::vector<std::string> failing_;
    std::map<std::string, std::string> answers_;
};

}  // namespace gr
