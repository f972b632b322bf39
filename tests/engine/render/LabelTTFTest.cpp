/*
 * Checks that a font label measures its text, limits bad sizes and keeps its rendered texture
 * until the text changes. Labels get their fonts through the font cache, a singleton that the
 * fixture drops after each test. The drawing test visits one label repeatedly with the same
 * recording renderer, so the recorded texture pointers show when a new texture was made.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RecordingRenderer.h"
#include "engine/render/FontCache.h"
#include "engine/render/LabelTTF.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using engine::LabelTTF;
using engine::Size;

class LabelTTFTest : public EngineTest {
  protected:
    void TearDown() override {
        engine::FontCache::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(LabelTTFTest, ContentSizeGrowsWithTextAndFontSize) {
    LabelTTF* label = LabelTTF::create("LV.1", "Arial", 30);
    ASSERT_NE(label, nullptr);
    // Kept as a copy, because the label is changed below and later sizes are compared with this
    // one.
    const Size small = label->getContentSize();
    EXPECT_GT(small.width, 0);
    EXPECT_GT(small.height, 0);
    label->setString("LV.100");
    EXPECT_GT(label->getContentSize().width, small.width);
    // On a single line the height depends on the font, not on the characters.
    EXPECT_EQ(label->getContentSize().height, small.height);
    label->setFontSize(60);
    EXPECT_GT(label->getContentSize().height, small.height);

    // A height of 0 leaves the height open, so it follows the wrapped text, while the width stays
    // at 200 whatever the text needs.
    LabelTTF* boxed = LabelTTF::create("Clear all the marked tiles", "Arial", 30, Size(200, 0),
                                       engine::TextHAlignment::Center);
    EXPECT_EQ(boxed->getContentSize().width, 200);
    EXPECT_GT(boxed->getContentSize().height, small.height) << "wraps onto more lines";
    boxed->setDimensions(Size(200, 50));
    EXPECT_EQ(boxed->getContentSize(), Size(200, 50));
}

TEST_F(LabelTTFTest, BadSizesAreLimitedWithALogLine) {
    testing_support::LogCapture log;
    // The width 1e12 is cut to 4096. NaN compares false with every number, so a plain range check
    // would not catch it.
    LabelTTF* label =
        LabelTTF::create("x", "Arial", 20, Size(1e12f, std::nanf("")), engine::TextHAlignment::Left);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, 4096);
    EXPECT_GT(label->getContentSize().height, 0) << "a height that is not a number follows the text";
    EXPECT_EQ(log.count("too large"), 1);

    // Neither value is a usable font size, yet the label must keep a positive height after both
    // calls.
    label->setFontSize(std::nanf(""));
    label->setFontSize(-3);
    EXPECT_GT(label->getContentSize().height, 0);
}

TEST_F(LabelTTFTest, TextIsRenderedOncePerChangeNotPerFrame) {
    // The label is still created for a font file that does not exist, and it draws with a real
    // texture.
    LabelTTF* label = LabelTTF::create("12", "fonts/missing.ttf", 24);
    ASSERT_NE(label, nullptr);
    RecordingRenderer renderer;
    label->visit(renderer, engine::AffineTransform::identity());
    label->visit(renderer, engine::AffineTransform::identity());
    ASSERT_EQ(renderer.draws.size(), 2u);
    const engine::Texture2D* first = renderer.draws[0].texture;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(renderer.draws[1].texture, first);
    EXPECT_EQ(renderer.draws[0].size, label->getContentSize());

    label->setColor(engine::Color3B(0, 255, 0));
    label->visit(renderer, engine::AffineTransform::identity());
    EXPECT_EQ(renderer.draws[2].texture, first) << "a colour is a tint, not a new texture";
    EXPECT_EQ(renderer.draws[2].tint, engine::Color4B(0, 255, 0, 255));

    // The reference keeps the old texture alive. Otherwise the new one could be allocated at the
    // same address and the comparison below would prove nothing.
    engine::RefPtr<engine::Texture2D> kept(label->getTexture());
    label->setString("13");
    EXPECT_NE(label->getTexture(), kept.get());

    // Empty text has zero size and issues no draw at all, rather than a draw of an empty texture.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());
    renderer.draws.clear();
    label->visit(renderer, engine::AffineTransform::identity());
    EXPECT_TRUE(renderer.draws.empty());
}

}  // namespace
