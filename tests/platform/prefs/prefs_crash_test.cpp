// A process killed with SIGKILL while it writes and flushes leaves a file that opens cleanly and
// holds exactly the state of one completed flush, never an older one than it reported.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "prefs_test_support.h"

namespace gr::prefs_test {
namespace {

// Large enough that one flush spans several database pages.
std::vector<int> series_for(int counter) {
    std::vector<int> v(3000);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = counter * 31 + static_cast<int>(i);
    return v;
}

std::vector<bool> parity_for(int counter) {
    std::vector<bool> v(64);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = ((counter >> (i % 31)) & 1) != 0;
    return v;
}

// Runs in the child until it is killed; reports each counter whose flush returned true.
[[noreturn]] void write_forever(const fs::path& file, int report_fd) {
    auto s = PrefsStore::open(file);
    for (int counter = s->get_int("counter", 0) + 1;; ++counter) {
        s->set_int("counter", counter);
        s->set_int_array("series", series_for(counter));
        s->set_bool_array("parity", parity_for(counter));
        s->set_string("label", "flush " + std::to_string(counter));
        s->set_float("half", static_cast<float>(counter) / 2.0f);
        if (!s->flush()) ::_exit(3);
        if (::write(report_fd, &counter, sizeof counter) != sizeof counter) ::_exit(4);
    }
}

// The last counter the child reported as flushed, if any.
std::optional<int> last_reported(int fd) {
    std::optional<int> last;
    int value = 0;
    std::size_t have = 0;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            reinterpret_cast<char*>(&value)[have++] = buf[i];
            if (have == sizeof value) {
                last = value;
                have = 0;
            }
        }
    }
    return last;
}

TEST(PrefsCrash, KilledWriterLeavesTheLastCompletedFlush) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delay_ms(0, 120);
    int durable = 0;  // counter of the newest flush known to be complete
    int killed_after_a_flush = 0;

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            write_forever(file, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        const std::optional<int> reported = last_reported(fds[0]);
        ::close(fds[0]);
        if (reported) {
            ++killed_after_a_flush;
            durable = *reported;
        }

        LogLines log;
        auto s = PrefsStore::open(file, log.sink());
        EXPECT_TRUE(log.lines.empty()) << log.joined();
        EXPECT_TRUE(files_starting(dir.path(), "prefs.db.damaged-").empty());

        // The flush in progress at the kill may or may not have landed; nothing older may be lost.
        const int counter = s->get_int("counter", 0);
        EXPECT_TRUE(counter == durable || counter == durable + 1)
            << "counter " << counter << ", last reported flush " << durable;
        if (counter > 0) {
            EXPECT_EQ(s->get_int_array("series"), series_for(counter));
            EXPECT_EQ(s->get_bool_array("parity"), parity_for(counter));
            EXPECT_EQ(s->get_string("label"), "flush " + std::to_string(counter));
            EXPECT_EQ(s->get_float("half"), static_cast<float>(counter) / 2.0f);
        } else {
            EXPECT_TRUE(s->keys().empty());
        }
        durable = counter;
    }
    // Otherwise the rounds only ever killed the writer before its first flush.
    EXPECT_GE(killed_after_a_flush, 6);
}

}  // namespace
}  // namespace gr::prefs_test
