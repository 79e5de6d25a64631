// Every text the player can see fits its box, in English and in German: each panel (menu,
// settings, about, links, the quit question, the carousel and every data sheet, the gun view's
// buttons and tips line on every weapon, F1 help, the F4 bindings panel, the F3 readout, the
// shot timer (each in the conditions the tips lead a weapon through), the effects and settings
// panels, the host's questions) is drawn as the window
// draws it, and a text whose picture came out wider or taller than its box is reported with
// its object, the language and the panel; the German readout has no line left in English.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ReadinessPanel.h"
#include "app/TipGuide.h"
#include "app/localisation/TextManager.h"
#include "platform/core/prefabs.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "platform/render/sdl_renderer.h"
#include "platform/session/session.h"
#include "rig/readiness.h"
#include "shell_support.h"

namespace gr::test {
namespace {

std::string path_of(const Object* o) {
    std::string p = o->name();
    for (const Object* a = o->parent(); a; a = a->parent()) p = a->name() + "/" + p;
    return p;
}

struct Panels {
    Shell s;
    std::ostringstream out, err;
    Session session{*s.app, out};
    std::unique_ptr<SdlRenderer> renderer;
    std::string language;
    std::vector<std::string> misfits;
    int looked = 0;
    bool walk_steps = false;  // also follow the tips through each weapon's loading

    Panels(const std::string& lang, int w, int h) : s({}, w, h, false), language(lang) {
        s.identity_order();
        s.enter(Entry::menu);
        add_app_commands(session);
        TextManager::LoadLanguage(*s.app, lang);
        renderer = SdlRenderer::offscreen(w, h);
    }
    void run(const std::string& lines) {
        std::istringstream in(lines + "\n");
        ASSERT_EQ(session.run(in, err), 0) << err.str() << "\n" << lines;
    }
    // Draws the frame and notes every text that spills out of its box (a pixel of slack for
    // the rounding of the box to whole pixels) or is cut off by the screen's edge.
    void look(const std::string& where) {
        ASSERT_TRUE(renderer);
        renderer->draw(*s.app);
        const glm::vec2 screen(renderer->output_size());
        for (const auto& t : renderer->stats().ui_texts) {
            ++looked;
            const float w = static_cast<float>(t.drawn_w), h = static_cast<float>(t.drawn_h);
            const bool wide = w > t.box_w + 1.5f;
            const bool tall = h > t.box_h + 1.5f;
            const bool off = t.drawn_x < 0 || t.drawn_y < 0 || t.drawn_x + w > screen.x ||
                             t.drawn_y + h > screen.y;
            if (!wide && !tall && !off) continue;
            std::ostringstream m;
            m << language << ", " << where << ": " << path_of(t.text->object()) << " \""
              << t.text->text.substr(0, 60) << "\" is " << t.drawn_w << "x" << t.drawn_h << " at "
              << t.drawn_x << "," << t.drawn_y << " in a box of " << t.box_w << "x" << t.box_h;
            misfits.push_back(m.str());
        }
        // The German readout says every line in German (the English one is what the weapon
        // reports, untranslated).
        if (language == "local_en") return;
        const ReadinessPanel* panel = ReadinessPanel::find(*s.app);
        const auto r = rig::read_readiness(*s.app);
        if (!panel || !r) return;
        std::istringstream en(rig::readiness_text(*r)), de(panel->text());
        // Line by line, the label and each of the values apart ("Hahn: half cock" is wrong).
        auto pieces = [](const std::string& line) {
            std::vector<std::string> out;
            const size_t colon = line.find(": ");
            out.push_back(line.substr(0, colon));
            if (colon == std::string::npos) return out;
            std::istringstream values(line.substr(colon + 2));
            for (std::string v; std::getline(values, v, ',');) out.push_back(v);
            return out;
        };
        for (std::string e, d; std::getline(en, e) && std::getline(de, d);) {
            const auto pe = pieces(e), pd = pieces(d);
            for (size_t i = 0; i < pe.size() && i < pd.size(); ++i)
                if (pe[i] == pd[i])
                    misfits.push_back(language + ", " + where + ": readout \"" + pe[i] +
                                      "\" untranslated in \"" + d + "\"");
        }
    }
};

void visit_every_panel(Panels& p) {
    p.run("wait 0.5");
    p.look("menu");
    for (const char* b : {"btn_settings", "btn_info", "btn_links", "btn_exit"}) {
        p.run(std::string("tap ") + b + "\nwait 0.5");
        p.look(b);
        p.run("back\nwait 0.5");
    }
    // The host's questions, as the desktop host puts them.
    for (const char* q : {"exit", "rate", "camera"}) {
        Object* o = p.s.app->prefabs().instantiate(std::string("ui/question_") + q, nullptr);
        ASSERT_TRUE(o) << q;
        p.run("frames 1");
        p.look(std::string("question ") + q);
        p.s.app->scene().destroy(o);
        p.run("frames 1");
    }
    p.run("tap btn_play\nwait 1");
    for (int i = 0; i < 13; ++i) {
        p.look("carousel " + std::to_string(i));
        p.run("tap btn_weapon_info\nwait 0.5");
        p.look("data sheet " + std::to_string(i));
        p.run("back\nwait 0.3\ntap btn_next\nwait 0.8");
    }
    for (int row = 0; row <= 13; ++row) {
        const std::string at = "row " + std::to_string(row);
        p.run(at + "\nwait 1");
        // What is done, then what is looked at.
        const std::pair<const char*, const char*> views[] = {
            {"tips off\nwait 0.2", "tips off"},
            {"tips on\nwait 0.3\nswitch 1 on\nswitch 2 on\nwait 0.3", "readout and timer"},
            {"key r\nwait 3\ntool 1 tap\nwait 0.5\ntool 1 tap\nwait 0.5", "timer running"},
            {"key f1\nwait 0.2", "F1 help"},
            {"key f1\nkey f4\nwait 0.2", "F4 bindings"},
            {"key return\nwait 0.1", "F4 asking for a key"},
            {"key escape\nwait 0.1", "F4 unchanged"}};
        for (const auto& [lines, view] : views) {
            p.run(lines);
            p.look(at + " " + view);
        }
        p.run("key f4\nwait 0.2");
        if (p.walk_steps) {
            // The readout in every condition the tips lead the weapon through, and a stoppage
            // where the weapon can have one.
            auto* guide = p.s.app->scene().find("_init")->get<TipGuide>();
            ASSERT_TRUE(guide);
            for (int i = 0; i < 30; ++i) {
                const auto step = guide->step();
                if (!step) break;
                std::string lines;
                for (const auto& l : step->lines) lines += l + "\n";
                p.run(lines + "wait 1.2");
                p.look(at + " readout after " + step->text);
            }
            if (row == 1 || row == 8) {
                p.run(std::string("malfunction ") + (row == 1 ? "double_feed" : "dud") +
                      "\ntool 1 hold 0.1\nwait 0.5");
                p.look(at + " readout in a stoppage");
            }
        }
        p.run("switch 1 off\nswitch 2 off\nwait 0.2");
    }
    p.run("tap btn_settings\nwait 0.5");
    p.look("gun view settings");
    p.run("back\nwait 0.3\ntap btn_effects\nwait 0.5");
    p.look("effects");
    p.run("back\nwait 0.3");
    // Every tip the tips line can show.
    Object* tips = p.s.app->scene().find("_init")->get<main_init>()->Tips.get();
    ASSERT_TRUE(tips);
    tips->set_active(true);
    auto* ui = tips->get<UIText>();
    const auto& table = *p.s.app->shared<TextManager>().textTable;
    for (const auto& [key, text] : table) {
        if (key.rfind("Tip", 0) != 0) continue;
        ui->text = TextManager::GetText(*p.s.app, key);
        p.look("tips line " + key);
    }
}

class TextFit : public ::testing::TestWithParam<const char*> {};

TEST_P(TextFit, EveryPanelsTextsFitTheirBoxes) {
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
        Panels p(GetParam(), size.x, size.y);
        p.walk_steps = size.x == 1280;
        visit_every_panel(p);
        EXPECT_GT(p.looked, 1000);
        std::string all;
        for (const auto& m : p.misfits) all += m + "\n";
        EXPECT_TRUE(p.misfits.empty())
            << size.x << "x" << size.y << ": " << p.misfits.size() << " texts do not fit:\n"
            << all;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFit, ::testing::Values("local_en", "local_de"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param).substr(6);
                         });

}  // namespace
}  // namespace gr::test
