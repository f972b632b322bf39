/*
 * Checks text measuring, line breaking and rendering, and how font names are turned into fonts.
 * Layouts are built on fonts taken from the font cache, and since glyph sizes depend on the
 * installed font, widths and heights are compared with each other rather than with fixed numbers.
 * The tests on font files also go through the search paths of the file utilities. Both singletons
 * are destroyed after each test, so cached fonts and paths do not carry over.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"
#include "support/LogCapture.h"

namespace {

using engine::FontCache;
using engine::TextLayout;

class TextLayoutTest : public ::testing::Test {
  protected:
    void TearDown() override {
        FontCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    // The font belongs to the cache, so callers must not close it, and it must not be used after
    // the cache is destroyed.
    TTF_Font* font(int size) { return FontCache::getInstance().getFont("Arial", size); }
};

TEST_F(TextLayoutTest, WidthGrowsWithTextAndSize) {
    ASSERT_NE(font(20), nullptr);
    const int shortText = TextLayout(font(20), "LV.1", 0).width();
    const int longText = TextLayout(font(20), "LV.1000", 0).width();
    const int bigger = TextLayout(font(40), "LV.1", 0).width();
    EXPECT_GT(shortText, 0);
    EXPECT_GT(longText, shortText);
    EXPECT_GT(bigger, shortText);
    EXPECT_GT(TextLayout(font(40), "LV.1", 0).height(), TextLayout(font(20), "LV.1", 0).height());
}

TEST_F(TextLayoutTest, LinesSplitAtNewlinesAndWrapToTheWidth) {
    TextLayout twoLines(font(20), "one\ntwo", 0);
    ASSERT_EQ(twoLines.lines().size(), 2u);
    EXPECT_EQ(twoLines.height(), 2 * TextLayout(font(20), "one", 0).height());

    // The width of the longest word is the limit, so no word has to be cut here and breaks can
    // fall at the spaces.
    const int limit = TextLayout(font(20), "collect", 0).width();
    TextLayout wrapped(font(20), "collect all the gems", limit);
    EXPECT_GE(wrapped.lines().size(), 3u);
    for (const auto& line : wrapped.lines()) EXPECT_LE(line.width, limit) << line.text;

    // A word wider than the line is cut between characters, never inside a UTF-8 sequence.
    TextLayout cut(font(20), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", limit / 3);
    // Each character of this text is two bytes long, so a line with an odd byte count would have
    // been cut inside a character.
    EXPECT_GE(cut.lines().size(), 2u);
    std::string joined;
    for (const auto& line : cut.lines()) {
        EXPECT_EQ(line.text.size() % 2, 0u) << line.text;
        joined += line.text;
    }
    // Joining the lines must give back the whole text: a cut inside a word neither drops nor adds
    // bytes.
    EXPECT_EQ(joined, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST_F(TextLayoutTest, RenderedPixelsAreWhiteAndAligned) {
    TextLayout layout(font(20), "I", 0);
    SDL_Surface* right = layout.render(100, 40, engine::TextHAlignment::Right, engine::TextVAlignment::Top);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->w, 100);
    EXPECT_EQ(right->format->format, SDL_PIXELFORMAT_RGBA32);
    // Starts one past the last column, so the first inked pixel found replaces it.
    int leftmostInk = right->w;
    const auto* pixels = static_cast<const Uint8*>(right->pixels);
    for (int y = 0; y < right->h; ++y)
        for (int x = 0; x < right->w; ++x) {
            // RGBA32 means the bytes lie in the order R, G, B, A on any machine, so p[3] is alpha.
            // Rows are stepped by pitch, which may be larger than width * 4.
            const Uint8* p = pixels + y * right->pitch + x * 4;
            // Faint pixels at the smoothed glyph edges are not counted as ink.
            if (p[3] > 128) {
                EXPECT_EQ(p[0], 255);
                leftmostInk = std::min(leftmostInk, x);
            }
        }
    // With right alignment the text takes up only the last width() columns, so no ink may lie left
    // of them.
    EXPECT_GE(leftmostInk, 100 - layout.width());
    SDL_FreeSurface(right);
    EXPECT_EQ(
        TextLayout(font(20), "", 0).render(0, 0, engine::TextHAlignment::Left, engine::TextVAlignment::Top),
        nullptr);
}

TEST_F(TextLayoutTest, FontFileAssetsAreFoundInTheSearchPath) {
    char folder[] = "/tmp/render-fontXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string root = folder;
    // A copy of the fallback font serves as a real font file. The upper-case extension checks that
    // such a name is still treated as a file.
    ASSERT_EQ(std::system(("mkdir '" + root + "/fonts' && cp " + FontCache::fallbackPath(true) + " '" + root +
                           "/fonts/Title.TTF'")
                              .c_str()),
              0);
    engine::FileUtils::getInstance().setSearchPaths({root});
    testing_support::LogCapture log;
    TTF_Font* title = FontCache::getInstance().getFont("fonts/Title.TTF", 20);
    EXPECT_EQ(FontCache::pathForName("fonts/Title.TTF"), root + "/fonts/Title.TTF");
    EXPECT_NE(title, nullptr);
    // A font from its own file must not be shared with the one for "Arial", even at the same size.
    EXPECT_NE(title, font(20));
    EXPECT_TRUE(log.lines().empty());
    std::system(("rm -rf '" + root + "'").c_str());
}

TEST_F(TextLayoutTest, UnknownFontFilesAndSizesFallBackWithOneLogLine) {
    testing_support::LogCapture log;
    TTF_Font* missing = FontCache::getInstance().getFont("fonts/nothere.ttf", 20);
    EXPECT_NE(missing, nullptr);
    // The second request returns the same font and adds no log line.
    EXPECT_EQ(FontCache::getInstance().getFont("fonts/nothere.ttf", 20), missing);
    EXPECT_EQ(log.count("fonts/nothere.ttf"), 1);
    EXPECT_EQ(missing, font(20)) << "same fallback file and size share one font";

    log.clear();
    EXPECT_NE(FontCache::getInstance().getFont("Arial", 0), nullptr);
    EXPECT_NE(FontCache::getInstance().getFont("Arial", 100000), nullptr);
    // Sizes 0 and 100000 both still give a font, but the two requests together log a single line.
    EXPECT_EQ(log.count("out of range"), 1);
}

}  // namespace
