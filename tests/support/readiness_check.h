#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/session/session.h"
#include "rig/readiness.h"

namespace gr::test {

// The readout of the weapon on screen has every one of `lines` and none of `absent`, and
// reading it leaves every class-wide field as it was.
inline void expect_readout(App& app, const std::string& where,
                           const std::vector<std::string>& lines,
                           const std::vector<std::string>& absent = {}) {
    std::ostringstream out;
    Session session(app, out);
    const nlohmann::json before = session.dump()["shared"];
    const auto r = rig::read_readiness(app);
    ASSERT_TRUE(r) << where << ": no readout for the weapon on screen";
    const std::string text = rig::readiness_text(*r);
    for (const auto& l : lines)
        EXPECT_NE(text.find(l), std::string::npos) << where << ": " << l << "\n" << text;
    for (const auto& l : absent)
        EXPECT_EQ(text.find(l), std::string::npos) << where << ": " << l << "\n" << text;
    EXPECT_EQ(session.dump()["shared"], before) << where << ": the readout changed what it read";
}

}  // namespace gr::test
