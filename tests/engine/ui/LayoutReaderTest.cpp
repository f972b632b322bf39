/*
 * Reads layout files by name or text from memory and checks the widget trees, cache counts and log
 * lines that come out. LayoutFileReader turns text into layout data, and LayoutReader keeps that
 * data by file, builds a new tree from it on request and can load pictures and fonts ahead. Bad
 * input is graded: an unusable file gives no tree, while a bad element inside a usable file is
 * dropped and the rest is built. The log is captured before the call under test, so that a test
 * can demand an exact number of messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutFileReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UILayer.h"
#include "support/LogCapture.h"

namespace {

using engine::LayoutFileReader;
using engine::LayoutReader;
using engine::Vec2;
using engine::Widget;
using engine::WidgetKind;
using testing_support::LogCapture;

// Gives null both for a widget that was not found and for one of another class, so a single null
// check after it covers the two cases.
template <class T>
T* as(Widget* widget) {
    return dynamic_cast<T*>(widget);
}

TEST_F(UiTest, BuildsTheTreeWithKindsAndValues) {
    LogCapture log;
    // The tree has no parent here, so this reference is what keeps it alive to the end of the
    // test.
    engine::RefPtr<Widget> root(LayoutReader::getInstance().widgetFromFile(kDialog));
    ASSERT_TRUE(root);
    // The streamed front() is evaluated only when the expectation fails, that is when there is at
    // least one line, so it never touches an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    auto* panel = as<engine::Panel>(root.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "dialog_panel");
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(panel->getSize(), engine::Size(720, 1280));
    EXPECT_TRUE(panel->getBackgroundColor() == engine::Color4B(0, 0, 0, 128));

    auto* ok = as<engine::Button>(root->findByName("btn_ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getKind(), WidgetKind::Button);
    EXPECT_EQ(ok->getTag(), 20001);
    EXPECT_EQ(ok->getPosition(), Vec2(360, 400));
    EXPECT_EQ(ok->getSize(), engine::Size(40, 20));  // the normal picture's
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_NE(ok->getPressedTexture(), nullptr);
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_FALSE(root->findByName("btn_off")->isEnabled());

    auto* star = as<engine::ImageView>(root->findByName("star_pic"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getScaleX(), 2);
    EXPECT_EQ(star->getRotation(), 30);
    EXPECT_EQ(star->getZOrder(), 3);
    EXPECT_EQ(star->getSize(), engine::Size(16, 16));
    EXPECT_EQ(star->getPictureName(), "ui/pics/star.png");  // relative to the layout's folder

    auto* score = as<engine::AtlasLabel>(root->findByName("score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getStringValue(), "123");
    EXPECT_EQ(score->getSize(), engine::Size(24, 12));
    // Three digits took 24 points, 8 for each, so five digits must widen the label to 40 at the
    // same height.
    score->setStringValue("98765");
    EXPECT_EQ(score->getSize(), engine::Size(40, 12));

    auto* notice = as<engine::TextLabel>(root->findByName("notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), "Hello");
    EXPECT_EQ(notice->getFontSize(), 30);
    EXPECT_TRUE(notice->getColor() == engine::Color3B(255, 0, 0));
    // The exact width depends on the font, so it is enough that the text was measured at all.
    EXPECT_GT(notice->getSize().width, 0);

    auto* bar = as<engine::LoadingBar>(root->findByName("progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40);
    auto* slider = as<engine::Slider>(root->findByName("Slider_music"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 92);
    EXPECT_EQ(slider->getTag(), 2024);
    auto* box = as<engine::CheckBox>(root->findByName("CheckBox_sound"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getSelectedState());

    // Nested and hidden widgets are found too; opacity cascades down the tree.
    Widget* nested = root->findByName("win_1star");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->getParent(), root->findByName("Panel_star"));
    EXPECT_EQ(nested->getDisplayedOpacity(), 200);
    EXPECT_NE(root->findByName("btn_hidden"), nullptr);
    EXPECT_EQ(root->findByName("no_such_widget"), nullptr);
    EXPECT_EQ(root->findByTag(2024), slider);
}

TEST_F(UiTest, EveryBuildIsANewTreeFromOneReading) {
    LayoutReader& reader = LayoutReader::getInstance();
    engine::RefPtr<Widget> first(reader.widgetFromFile(kDialog));
    engine::RefPtr<Widget> second(reader.widgetFromFile(kDialog));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(reader.cachedFiles(), 1u);
    // Equal only if both calls hand out the same layout object, which shows that the file was not
    // read into a second one.
    EXPECT_EQ(reader.layoutForFile(kDialog), reader.layoutForFile(kDialog));
    reader.purgeCache();
    EXPECT_EQ(reader.cachedFiles(), 0u);
    EXPECT_NE(first->findByName("btn_ok"), nullptr);  // built trees stay as they are
}

TEST_F(UiTest, LoadedPicturesLeaveNothingToDecodeWhenTheTreeIsBuilt) {
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    // The cache is shared by the whole process. Pictures left in it by an earlier test would hide
    // what this load adds and break the count of 0 below.
    textures.removeAllTextures();
    EXPECT_FALSE(LayoutReader::getInstance().loadPictures("ui/missing.ExportJson"));
    EXPECT_EQ(textures.size(), 0u);

    ASSERT_TRUE(LayoutReader::getInstance().loadPictures(kDialog));
    // The load fixes the number of pictures. If the build needed one that was left out, the cache
    // would grow past it.
    const std::size_t loaded = textures.size();
    EXPECT_GT(loaded, 0u);
    engine::RefPtr<Widget> root(LayoutReader::getInstance().widgetFromFile(kDialog));
    ASSERT_TRUE(root);
    EXPECT_EQ(textures.size(), loaded) << "building the tree decoded a picture the load left out";
}

TEST_F(UiTest, LoadedFontsLeaveNothingToOpenWhenTheTreeIsBuilt) {
    engine::FontCache& fonts = engine::FontCache::getInstance();
    // The font cache is not emptied here, so the counts are compared with this starting value. At
    // least one font of the dialog must not be open yet, or the load would add nothing.
    const std::size_t before = fonts.size();
    EXPECT_FALSE(LayoutReader::getInstance().loadFonts("ui/missing.ExportJson"));
    EXPECT_EQ(fonts.size(), before);

    ASSERT_TRUE(LayoutReader::getInstance().loadFonts(kDialog));
    const std::size_t opened = fonts.size();
    EXPECT_GT(opened, before);
    engine::RefPtr<Widget> root(LayoutReader::getInstance().widgetFromFile(kDialog));
    ASSERT_TRUE(root);
    EXPECT_EQ(fonts.size(), opened) << "building the tree opened a font the load left out";
}

TEST_F(UiTest, UILayerFindsWidgetsAndWorldPositions) {
    engine::UILayer* layer = engine::UILayer::create();
    layer->addWidget(LayoutReader::getInstance().widgetFromFile(kDialog));
    layer->setPosition(Vec2(0, -100));
    // The button sits at (360, 400) in the tree and the layer is shifted by (0, -100), which gives
    // (360, 300).
    EXPECT_EQ(layer->getWidgetByName("btn_ok")->getWorldPosition(), Vec2(360, 300));
    EXPECT_EQ(layer->getWidgetByName("win_1star")->getWorldPosition(), Vec2(550, 1050));
    EXPECT_EQ(layer->getWidgetByTag(20001), layer->getWidgetByName("btn_ok"));
    layer->clear();
    EXPECT_EQ(layer->getWidgetByName("btn_ok"), nullptr);
}

// Files that cannot be used at all: one line naming the file, no tree.
TEST_F(UiTest, RejectsUnusableFilesWithOneLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The order of the checks shows in the pairs. 1e999 does not fit a double and already fails as
    // JSON, while 1e9 parses and is refused by the range check of the field. A missing version
    // gives the same message as a wrong one.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"version\": 1, \"root\": {\"kind\": \"panel\"", "not valid JSON"},
        {"[1, 2]", "top level is not an object"},
        {"{\"root\": {\"kind\": \"panel\"}}", "'version' is not 1"},
        {"{\"version\": 2, \"root\": {\"kind\": \"panel\"}}", "'version' is not 1"},
        {"{\"version\": 1}", "no 'root'"},
        {"{\"version\": 1, \"root\": 5}", "root: not an object; file rejected"},
        {"{\"version\": 1, \"root\": {\"kind\": \"dial\"}}", "unknown kind 'dial'; file rejected"},
        {"{\"version\": 1, \"root\": {\"kind\": \"panel\", \"size\": \"big\"}}",
         "'size' is not a list of 2 numbers"},
        {"{\"version\": 1, \"root\": {\"kind\": \"image\", \"position\": [1e999, 0]}}", "not valid JSON"},
        {"{\"version\": 1, \"root\": {\"kind\": \"image\", \"position\": [1e9, 0]}}",
         "'position' has a value out"},
        {"{\"version\": 1, \"root\": {\"kind\": \"panel\", \"children\": {}}}", "'children' is not a list"},
    };
    for (const Case& c : cases) {
        // A new capture in each round, so that the count of one line belongs to this case alone.
        LogCapture log;
        const std::string text = c.text;
        // The text is passed in directly; the name given with it is the one the log line has to
        // carry.
        EXPECT_EQ(LayoutFileReader::read(text.data(), text.size(), "UI/x.json"), nullptr) << c.text;
        ASSERT_EQ(log.lines().size(), 1u) << c.text;
        EXPECT_NE(log.lines()[0].find("layout file UI/x.json"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.expected), std::string::npos) << log.lines()[0];
    }
}

TEST_F(UiTest, MissingAndTruncatedFilesGiveNoTree) {
    // The last name climbs out with '..'. It must give no tree either, although the dialog it
    // names loads well by its plain path.
    for (const char* name :
         {"ui/missing.ExportJson", "ui/truncated.ExportJson", "../ui/Dialog_UI.ExportJson"}) {
        LogCapture log;
        EXPECT_EQ(LayoutReader::getInstance().widgetFromFile(name), nullptr) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
    }
    // A failed read must not take a place in the cache.
    EXPECT_EQ(LayoutReader::getInstance().cachedFiles(), 0u);
}

// Each bad element costs itself (a widget with its subtree) and one log line; the rest is built.
TEST_F(UiTest, SkipsBadElementsOneLineEach) {
    LogCapture log;
    engine::RefPtr<Widget> root(LayoutReader::getInstance().widgetFromFile("ui/bad_elements.json"));
    ASSERT_TRUE(root);
    EXPECT_NE(root->findByName("good_button"), nullptr);
    EXPECT_NE(root->findByName("good_text"), nullptr);
    for (const char* skipped : {"odd_kind", "too_full", "wrong_tag", "climber", "bad_parent", "lost_child"})
        EXPECT_EQ(root->findByName(skipped), nullptr) << skipped;

    const char* reasons[] = {"unknown kind 'spinner'",    "'percent' is out of range 0..100",
                             "'tag' is not an integer",   "'picture' is not a safe relative picture name",
                             "'opacity' is out of range", "no widget of that name",
                             "does not come after",       "unknown easing 'elastic'",
                             "ends before its last key"};
    // Six widgets are missing above, but only the first five reasons concern widgets: a child that
    // goes with its dropped parent gets no line of its own. The other four come from the
    // animations. The exact total together with one hit for each reason leaves no room for further
    // messages.
    EXPECT_EQ(log.lines().size(), std::size(reasons));
    for (const char* reason : reasons) EXPECT_EQ(log.count(reason), 1) << reason;
    // rfind with start position 0 can match only at the very beginning, so this tests for a
    // prefix.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.rfind("layout file ui/bad_elements.json: ", 0), 0u) << line;

    auto layout = LayoutReader::getInstance().layoutForFile("ui/bad_elements.json");
    // A bad track or key need not cost its animation, but one that ends before its last key is
    // refused whole.
    EXPECT_NE(layout->findAnimation("Fine"), nullptr);
    EXPECT_EQ(layout->findAnimation("Short"), nullptr);
    EXPECT_EQ(layout->findAnimation("Fine")->duration, 0.5f);
}

TEST_F(UiTest, NestingAndSizeAreBounded) {
    std::string deep = "{\"version\": 1, \"root\": ";
    // Five levels more than allowed. The loops that open and close the levels must both run this
    // many times, or the text is not valid JSON.
    const int depth = LayoutFileReader::kMaxDepth + 5;
    for (int i = 0; i < depth; ++i) deep += "{\"kind\": \"widget\", \"children\": [";
    deep += "{\"kind\": \"widget\"}";
    for (int i = 0; i < depth; ++i) deep += "]}";
    deep += "}";
    LogCapture log;
    auto layout = LayoutFileReader::read(deep.data(), deep.size(), "deep.json");
    ASSERT_NE(layout, nullptr);
    // One line for all the levels cut off, since the first widget that is too deep takes its whole
    // subtree with it.
    EXPECT_EQ(log.count("nested deeper than"), 1);
    // Counts the steps from the root down through first children. The root itself is level 0, so
    // kMaxDepth levels may lie below it.
    int levels = 0;
    for (const engine::WidgetData* w = &layout->root; !w->children.empty(); w = &w->children[0]) ++levels;
    EXPECT_EQ(levels, LayoutFileReader::kMaxDepth);
}

}  // namespace
