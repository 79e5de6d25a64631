// The magazine-fed weapons' readout, read from their class-wide state without the shell panel.
#include "mag_fixture.h"
#include "support/readiness_check.h"

namespace gr::test {
namespace {

// Each row through a table of states: the counter holds the chambered round as well, so the
// magazine shows one less while a round is chambered; a magazine out holds nothing; only the
// Brum pistol (row 7) shows its hammer; none of these rows has a selector.
TEST(MagazineReadiness, EachRowFollowsItsState) {
    struct Case {
        bool in, chambered;
        int count;
        bool safe, cocked, held_back;
        std::vector<std::string> lines;  // %c stands for the row's capacity
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {false,
         false,
         0,
         true,
         false,
         false,
         {"Chamber: empty", "Magazine (out): 0 of %c live", "Safety: on", "Action: closed"},
         {}},
        {true,
         true,
         5,
         false,
         true,
         false,
         {"Chamber: live", "Magazine: 4 of %c live", "Safety: off", "Action: closed"},
         {"(out)"}},
        {true, false, 3, true, false, false, {"Chamber: empty", "Magazine: 3 of %c live"}, {}},
        // Taken out with a round chambered: the counter keeps that round only.
        {false,
         true,
         1,
         false,
         false,
         false,
         {"Chamber: live", "Magazine (out): 0 of %c live"},
         {}},
    };
    for (const MagRow& row : mag_rows()) {
        for (const Case& c : cases) {
            Mag m(row.row);
            m.mag().clip = c.in;
            m.slide().OnceReloaded = c.chambered;
            m.set_count(c.count);
            m.lever().locked = c.safe;
            m.lever().auto_ = !c.safe;
            m.app().shared<orozS>().cocked = c.cocked;
            m.trig().zadnjiMetak = c.held_back;
            std::vector<std::string> lines = {row.pistol ? "Magazine pistol" : "Magazine rifle"};
            for (std::string l : c.lines) {
                if (auto at = l.find("%c"); at != std::string::npos)
                    l.replace(at, 2, std::to_string(row.capacity));
                lines.push_back(l);
            }
            std::vector<std::string> absent = c.absent;
            absent.push_back("Selector");
            if (row.hammer)
                lines.push_back(c.cocked ? "Hammer: full cock" : "Hammer: down");
            else
                absent.push_back("Hammer");
            expect_readout(m.app(), row.name, lines, absent);
        }
    }
}

// Loaded and fired through the rig: a full magazine and a charge read one chambered and the
// rest in the magazine; after the last round a slide-lock weapon reads locked back.
TEST(MagazineReadiness, ReadsWhatTheRigDid) {
    for (const MagRow& row : mag_rows()) {
        Mag m(row.row);
        m.ready();
        const std::string full =
            std::to_string(row.capacity - 1) + " of " + std::to_string(row.capacity) + " live";
        expect_readout(m.app(), row.name, {"Chamber: live", "Magazine: " + full, "Safety: off"});
        m.set_count(1);
        m.pull();
        const std::string back = row.pistol ? "slide locked back" : "bolt locked back";
        expect_readout(
            m.app(), row.name,
            {"Chamber: empty", "Magazine: 0 of", row.boltback ? back : "Action: closed"});
    }
}

}  // namespace
}  // namespace gr::test
