// The scripted sessions of both muzzle-loaders: the whole loading order by touch and a shot, a
// misfire on an unrammed charge, then the rammed charge fired from the buttons.
#include <fstream>
#include <sstream>

#include "mz_fixture.h"
#include "platform/session/session.h"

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
        Shell s;
        s.st().set_string("PrviPut", "no");
        std::ostringstream out, err;
        Session session(*s.app, out);
        add_app_commands(session);
        std::ifstream in(std::string(GR_SOURCE_DIR) + "/tests/sessions/" + file);
        ASSERT_TRUE(in.good()) << file;
        ASSERT_EQ(session.run(in, err), 0) << err.str();
        std::vector<Dump> dumps;
        int shots = 0, caps = 0;
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line)) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded()) continue;
            if (j.contains("shared")) {
                const auto& sh = j["shared"];
                dumps.push_back(
                    {sh["DragBarut"]["powdered"].get<bool>(), sh["DragBall"]["zrnoIn"].get<bool>(),
                     sh["sipkaFlint"]["rodRammed"].get<bool>(), sh["DragCap"]["capOn"].get<bool>(),
                     sh["orozFlint"]["cocked"].get<bool>(),
                     j["texts"].value("txt_bullets_num", "")});
            } else if (j.value("type", "") == "sound" && j.value("kind", "") != "stop") {
                shots += j.value("sound", "") == "GunShot";
                caps += j.value("sound", "") == "Capfire";
            }
        }
        EXPECT_EQ(dumps, want) << file;
        EXPECT_EQ(shots, 2) << file;
        EXPECT_EQ(caps, 1) << file;
    }
}

}  // namespace
}  // namespace gr::test
