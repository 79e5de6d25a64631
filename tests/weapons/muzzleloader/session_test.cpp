// The scripted sessions of both muzzle-loaders: the whole loading order by touch and a shot, a
// misfire on an unrammed charge, then the rammed charge fired from the buttons.
#include "mz_fixture.h"
#include "support/session_run.h"

namespace gr::test {
namespace {

struct Dump {
    bool powder, ball, rammed, cap, cocked;
    std::string counter;
    bool operator==(const Dump&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Dump& d) {
    return o << "{" << d.powder << d.ball << d.rammed << d.cap << d.cocked << " " << d.counter
             << "}";
}

TEST(MuzzleLoaderSessions, LoadFireMisfireFire) {
    const std::vector<Dump> want = {{false, false, false, false, false, "0/1"},
                                    {true, true, true, true, true, "1/1"},
                                    {false, false, false, false, false, "0/1"},
                                    {true, true, false, false, false, "1/1"},
                                    {false, false, false, false, false, "0/1"}};
    for (const char* file : {"muzzleloader_row06.session", "muzzleloader_row10.session"}) {
        const SessionOutput r = run_session_file(file);
        std::vector<Dump> dumps;
        for (const auto& j : r.dumps) {
            const auto& sh = j["shared"];
            dumps.push_back(
                {sh["DragBarut"]["powdered"].get<bool>(), sh["DragBall"]["zrnoIn"].get<bool>(),
                 sh["sipkaFlint"]["rodRammed"].get<bool>(), sh["DragCap"]["capOn"].get<bool>(),
                 sh["orozFlint"]["cocked"].get<bool>(), j["texts"].value("txt_bullets_num", "")});
        }
        EXPECT_EQ(dumps, want) << file;
        EXPECT_EQ(r.sound_count("GunShot"), 2) << file;
        EXPECT_EQ(r.sound_count("Capfire"), 1) << file;
    }
}

}  // namespace
}  // namespace gr::test
