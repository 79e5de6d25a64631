/*
 * Checks how settings survive starts, days and damaged data, and what closing the settings panel
 * does with them. The cold-start tests build a Shell that opens no scene, so they can set stored
 * keys and the date first and then call cold_Init themselves. The stored-value tests write with
 * one Shell and read with a second on the same folder. The panel test drives the live component in
 * the loaded scene and reads the result from the store, the event log and the time scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/_initScript_globalVar.h"
#include "app/save_load_GlobalSettings.h"
#include "app/start_init.h"
#include "platform/core/ui.h"
#include "shell_support.h"
#include "support/temp_dir.h"

namespace gr::test {
namespace {

namespace fs = std::filesystem;

TEST(ColdInit, FreshInstallation) {
    Shell s({}, 1280, 720, false);
    save_load_GlobalSettings::cold_Init(*s.app);
    auto& st = s.st();
    EXPECT_EQ(st.get_string("PrviPut", "yes"), "no");
    auto order = st.get_ints("vr_Oruzja", 13, -1);
    // The last two slots keep their own numbers whatever order the other eleven get.
    EXPECT_EQ(order[11], 11);
    EXPECT_EQ(order[12], 12);
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the 13 entries must read 0 to 12, so a duplicate, a gap or the -1 default fails
    // here.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i) << "a permutation";
    EXPECT_EQ(st.get_int("starost_app", -1), 1);
    EXPECT_EQ(s.app->shared<save_load_GlobalSettings>().br_dostupnih_oruzja, 12);
    EXPECT_EQ(s.app->shared<save_load_GlobalSettings>().vr_Oruzja, order);
    // A second start on the same day changes neither the day count nor the stamp.
    const int stamp = st.get_int("danzadnjegpokretanja", 0);
    save_load_GlobalSettings::cold_Init(*s.app);
    EXPECT_EQ(st.get_int("starost_app", -1), 1);
    EXPECT_EQ(st.get_int("danzadnjegpokretanja", 0), stamp);
    EXPECT_EQ(st.get_ints("vr_Oruzja", 13, -1), order) << "the order is drawn once";
}

TEST(ColdInit, ThirdDistinctDayRaisesTheCountOnlyOnWednesdayOrSaturday) {
    struct Case {
        LocalDate day;
        int count;
        bool novo;
    };
    const Case cases[] = {{make_date(2026, 12, 23), 13, true},    // Wednesday
                          {make_date(2026, 12, 26), 13, true},    // Saturday
                          {make_date(2026, 12, 22), 12, false}};  // Tuesday
    for (const auto& c : cases) {
        Shell s({}, 1280, 720, false);
        auto& st = s.st();
        st.set_string("PrviPut", "no");
        st.set_int("starost_app", 2);
        // The stamp is the day of the year plus 365 times the year, and this stores one less so
        // that the start falls on a new day. For 23 December 2026 the day is 357, the new stamp is
        // 357 + 739490 = 739847, and 739846 is stored.
        st.set_int("danzadnjegpokretanja", c.day.day_of_year - 1 + c.day.year * 365);
        // The app's date source reads this field on each call, so assigning it moves the date
        // without building a new Shell.
        s.date = c.day;
        save_load_GlobalSettings::cold_Init(*s.app);
        EXPECT_EQ(s.app->shared<save_load_GlobalSettings>().br_dostupnih_oruzja, c.count)
            << c.day.day;
        EXPECT_EQ(s.app->shared<_initScript_globalVar>().novoOruzje, c.novo);
        EXPECT_EQ(st.get_int("starost_app", 0), 3);
        EXPECT_EQ(st.get_int("danzadnjegpokretanja", 0), c.day.day_of_year + c.day.year * 365);
        if (c.novo) {
            EXPECT_EQ(st.get_int("br_dostupnih_o", 0), 13);
        }
        // Every later call puts the count back to 12.
        save_load_GlobalSettings::cold_Init(*s.app);
        EXPECT_EQ(s.app->shared<save_load_GlobalSettings>().br_dostupnih_oruzja, 12);
    }
}

TEST(ColdInit, LastDayOfALeapYearSharesItsStampWithTheNextFirstOfJanuary) {
    Shell s({}, 1280, 720, false);
    s.st().set_string("PrviPut", "no");
    // Day 366 of 2024 gives 366 + 738760 = 739126, and 1 January 2025 gives 1 + 739125 = 739126 as
    // well. Equal stamps count as the same day; 2 January gives 739127 and raises the age.
    s.date = make_date(2024, 12, 31);
    save_load_GlobalSettings::cold_Init(*s.app);
    const int age = s.st().get_int("starost_app", 0);
    s.date = make_date(2025, 1, 1);
    save_load_GlobalSettings::cold_Init(*s.app);
    EXPECT_EQ(s.st().get_int("starost_app", 0), age) << "1 January 2025 is not a new day";
    s.date = make_date(2025, 1, 2);
    save_load_GlobalSettings::cold_Init(*s.app);
    EXPECT_EQ(s.st().get_int("starost_app", 0), age + 1);
}

TEST(StoredSettings, WrongTypesAndShortArraysReadAsDefaultsAndKeepOtherKeys) {
    TempDir d;
    {
        // The block ends this Shell before the next one opens the folder, so the later reads
        // cannot come from its memory.
        Shell s(d.path, 1280, 720, false);
        s.st().set_string("slider", "fast");              // wrong type
        s.st().set_bools("checkKontrole", {true, true});  // short array
        s.st().set_int("menu_pozicija", 7);
        s.st().set_ints("vr_Oruzja", std::vector<int>(13, 3));
    }
    Shell s(d.path, 1280, 720, false);
    EXPECT_EQ(s.st().get_float("slider", 100.0f), 100.0f);
    // A short array is dropped whole, not padded: the two stored true values are lost too.
    EXPECT_EQ(s.st().get_bools("checkKontrole", 20), std::vector<bool>(20, false));
    EXPECT_EQ(s.st().get_int("menu_pozicija", 0), 7);
    // Thirteen threes are no permutation, yet they come back unchanged, because the read does not
    // look for duplicates.
    EXPECT_EQ(s.st().get_ints("vr_Oruzja", 13, 1), std::vector<int>(13, 3));
}

// A slow-motion slider stored as minus infinity would stop time in the gun view (and NaN would
// make every wait endless): a stored float that is no number reads as its default.
TEST(StoredSettings, FloatsThatAreNoNumberReadAsDefaults) {
    for (float bad : {-std::numeric_limits<float>::infinity(), std::nanf("")}) {
        TempDir d;
        {
            Shell s(d.path, 1280, 720, false);
            // The value goes straight into the underlying store, so the check has to happen when
            // it is read.
            s.st().store().set_float("slider", bad);
        }
        Shell s(d.path);
        open_gun_view(*s.app, 8);
        s.seconds(0.5);
        EXPECT_EQ(s.app->time_scale(), 1.0f) << bad;
        EXPECT_TRUE(s.app->log().contains("'slider' holds")) << bad;
        EXPECT_EQ(s.st().get_float("slider", 100.0f), 100.0f);
    }
}

TEST(StoredSettings, DamagedFileStartsFromDefaultsAndIsKeptAside) {
    TempDir d;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the Shell opens it.
    std::ofstream(d.path / "settings.db") << "this is not a settings store at all";
    Shell s(d.path);
    // Nothing here calls cold_Init directly; the loaded scene has to reach the usual count of 12
    // by itself.
    s.frames(90);
    EXPECT_EQ(s.app->shared<save_load_GlobalSettings>().br_dostupnih_oruzja, 12);
    bool kept = false;
    for (auto& e : fs::directory_iterator(d.path))
        kept |= e.path().filename().string().rfind("settings.db.damaged-", 0) == 0;
    EXPECT_TRUE(kept);
    EXPECT_TRUE(s.app->log().contains("settings"));
}

TEST(SettingsPanel, ClosingStoresAndAnnouncesOnlyToAnActiveReceiver) {
    Shell s;
    s.frames(2);
    Object* panel = nullptr;
    for (Object* o : s.app->scene().find_all("SettingsPanel")) panel = o;
    ASSERT_NE(panel, nullptr);
    auto* comp = panel->get<save_load_GlobalSettings>();
    ASSERT_NE(comp, nullptr);
    Object* outer = panel->parent();
    // The panel's parent has to be active first, or switching it off below would change nothing
    // and store nothing.
    outer->set_active(true);
    comp->checkKontrole[3]->set_is_on(true);
    // The scale is the slider value over 20, so 10 gives 50% on the label and a time scale of 0.5
    // after closing.
    comp->slider->set_value(10);
    EXPECT_EQ(text_of(panel->find_child("SlowMotion/SliderLabel")), "50%");
    // Emptying the log here means that an announcement found below came from the closing.
    s.app->events().clear();
    outer->set_active(false);
    EXPECT_TRUE(s.st().get_bools("checkKontrole", 20)[3]);
    EXPECT_FLOAT_EQ(s.st().get_float("slider", 0), 10.0f);
    bool announced = false;
    for (auto& e : s.app->events().peek())
        announced |= e["type"] == "message" && e["name"] == "init_obj_after_settings";
    EXPECT_TRUE(announced);
    EXPECT_FLOAT_EQ(s.app->time_scale(), 0.5f);
    // Neither receiver active: stores, sends nothing.
    comp->initGO.reset();
    outer->set_active(true);
    comp->checkKontrole[3]->set_is_on(false);
    s.app->events().clear();
    outer->set_active(false);
    // The first closing stored true, so false here shows that the second one stored as well,
    // although it announced nothing.
    EXPECT_FALSE(s.st().get_bools("checkKontrole", 20)[3]);
    for (auto& e : s.app->events().peek()) EXPECT_NE(e["name"], "init_obj_after_settings");
}

}  // namespace
}  // namespace gr::test
