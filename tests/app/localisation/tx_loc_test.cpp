/*
 * Checks that an object with a tx_LOC shows the text TextManager holds for its STRING key, and
 * that loading another language updates it. A small English file and a small German one are
 * written to a temporary folder, and each test loads one by name or lets ImportAudio do it. The
 * look-up happens on enabling, so the tests switch objects or their parents off and on and read
 * the UIText afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/localisation/ImportAudio.h"
#include "app/localisation/TextManager.h"
#include "app/localisation/tx_LOC.h"
#include "loc_test_support.h"
#include "platform/core/ui.h"

namespace gr::test {
namespace {

class TxLocTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("Languages/local_en.txt",
                  "msgid \"Title\"\nmsgstr \"Hello\"\n\nmsgid \"Back\"\nmsgstr \"Back\"\n");
        // The literal is split after \xBC because a hex escape takes in every hex digit that
        // follows, and the "c" of "ck" is one.
        dir.write("Languages/local_de.txt",
                  "msgid \"Title\"\nmsgstr \"Hallo\"\n\nmsgid \"Back\"\nmsgstr \"Zur\xC3\xBC"
                  "ck\"\n");
        app.assets().rescan();  // the App was made before the files
    }
    // A text object with a tx_LOC, its fields set before it is first enabled, as a scene
    // file would have them.
    Object* label(const std::string& name, const std::string& key, Object* parent) {
        Object* o = app.scene().create(name, parent);
        o->set_active(false);
        o->add<UIText>()->text = "placeholder";
        o->add<tx_LOC>()->STRING = key;
        o->set_active(true);
        return o;
    }

    // Declared before app, whose configuration reads dir.root; members are built in this order, so
    // swapping the two would use an unbuilt folder.
    AssetDir dir;
    App app{loc_config({dir.root})};
};

TEST_F(TxLocTest, ShowsTheTextOfItsKeyWhenEnabled) {
    TextManager::LoadLanguage(app, "local_en");
    Object* panel = app.scene().create("Panel");
    Object* title = label("Title", "Title", panel);
    Object* missing = label("Other", "NoSuchKey", panel);
    EXPECT_EQ(text_of(title), "Hello");
    // A key that neither entry matches is shown as it stands, not as the placeholder or an empty
    // text.
    EXPECT_EQ(text_of(missing), "NoSuchKey");

    set_text(title, "changed by someone");
    panel->set_active(false);
    panel->set_active(true);
    EXPECT_EQ(text_of(title), "Hello") << "every enabling looks the text up again";
}

TEST_F(TxLocTest, LoadingALanguageReshowsShownTextsAndLeavesHiddenOnesHidden) {
    TextManager::LoadLanguage(app, "local_en");
    Object* menu = app.scene().create("Menu");
    Object* title = label("Title", "Title", menu);
    // With no parent this label is itself a scene root, so the reload has to reach root objects as
    // well as children.
    Object* root_label = label("RootBack", "Back", nullptr);
    Object* closed = app.scene().create("ClosedPanel");
    Object* back = label("Back", "Back", closed);
    closed->set_active(false);

    TextManager::LoadLanguage(app, "local_de");
    EXPECT_EQ(text_of(title), "Hallo");
    EXPECT_EQ(text_of(root_label),
              "Zur\xC3\xBC"
              "ck");
    EXPECT_TRUE(menu->active_self() && title->active_self() && root_label->active_self());
    EXPECT_FALSE(closed->active_self()) << "a hidden panel is not shown by a language load";
    // Hidden during the load, it still holds the English text; only the enabling below fetches the
    // German one.
    EXPECT_EQ(text_of(back), "Back");
    closed->set_active(true);
    EXPECT_EQ(text_of(back),
              "Zur\xC3\xBC"
              "ck");
}

TEST_F(TxLocTest, AnObjectWithoutTextIsReportedOnce) {
    // Built by hand because label() would add the UIText whose absence is under test.
    Object* o = app.scene().create("Bare");
    o->set_active(false);
    o->add<tx_LOC>()->STRING = "Title";
    o->set_active(true);
    o->set_active(false);
    o->set_active(true);
    int lines = 0;
    for (const auto& l : app.log().lines())
        if (l.find("tx_LOC on 'Bare' (key 'Title') has no text") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

// The start-up component under the same holder as a localised text: re-showing the texts
// enables it again, which must neither start another load without end nor undo the language
// that was asked for.
TEST_F(TxLocTest, ReshowingTheStartUpComponentDoesNotLoadAgain) {
    ScopedLocale locale(std::nullopt, std::nullopt, std::string("en_GB.UTF-8"));
    Object* canvas = app.scene().create("Canvas");
    // Kept inactive while it is filled, so ImportAudio and the label are first enabled together.
    canvas->set_active(false);
    canvas->add<ImportAudio>();
    Object* title = label("Title", "Title", canvas);
    canvas->set_active(true);
    EXPECT_EQ(text_of(title), "Hello");

    TextManager::EnsureInstance(app).SetLanguage("local_de");
    // The locale still says English here, so a second start-up load would have put "Hello" back.
    EXPECT_EQ(app.shared<TextManager>().language, "local_de");
    EXPECT_EQ(text_of(title), "Hallo");
}

}  // namespace
}  // namespace gr::test
