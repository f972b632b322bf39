/*
 * Checks how a label drawn from a fixed grid of glyph cells measures itself and picks its cells.
 * The fixture stores two blank surfaces in the texture cache under font names, and labels then
 * find their maps there by the same key. The drawing tests visit a label with a recording renderer
 * and compare source rectangles and positions. Geometry alone matters here, because the surfaces
 * hold no glyph pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "RecordingRenderer.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/TextureCache.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using engine::LabelAtlas;
using engine::Rect;
using engine::Size;

class LabelAtlasTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // "0123456789:" in one row of 11 cells of 10 x 16, as the game's number fonts.
        addMap("font/digits.png", 110, 16);
        // Two rows of 4 cells of 8 x 8, plus a partial cell of padding on each side.
        addMap("font/grid.png", 36, 20);
    }
    // The cache is a singleton, so it is dropped here to keep one test's maps from reaching the
    // next.
    void TearDown() override {
        engine::TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
    static void addMap(const char* key, int w, int h) {
        engine::TextureCache::getInstance().addSurface(
            key, SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    }
    // The renderer lives only for this call, so the records are returned by value. Their texture
    // pointers stay usable only while the texture itself lives.
    static std::vector<RecordingRenderer::Draw> draw(LabelAtlas* label) {
        RecordingRenderer renderer;
        label->visit(renderer, engine::AffineTransform::identity());
        return renderer.draws;
    }
};

TEST_F(LabelAtlasTest, EveryCharacterTakesACellAndDrawsItsGlyph) {
    LabelAtlas* label = LabelAtlas::create(":25", "font/digits.png", 10, 16, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(30, 16));
    auto draws = draw(label);
    ASSERT_EQ(draws.size(), 3u);
    // The cell index is the character code minus that of the first character: ':' is 58 and '0' is
    // 48, so cell 10 starts at x = 100.
    EXPECT_EQ(draws[0].source, Rect(100, 0, 10, 16));
    EXPECT_EQ(draws[1].source, Rect(20, 0, 10, 16));
    EXPECT_EQ(draws[2].source, Rect(50, 0, 10, 16));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[i].size, Size(10, 16));
        EXPECT_EQ(draws[i].world.apply(engine::Vec2()), engine::Vec2(10.f * i, 0));
    }

    label->setString("0 ");
    EXPECT_EQ(label->getString(), "0 ");
    EXPECT_EQ(label->getContentSize(), Size(20, 16)) << "the blank still takes its cell";
    // The blank (32) comes before '0' (48) and so has no cell: it adds 10 to the width but no
    // draw.
    EXPECT_EQ(draw(label).size(), 1u);
}

TEST_F(LabelAtlasTest, CharactersOutsideTheMapAreSkippedNeverReadPastIt) {
    LabelAtlas* label = LabelAtlas::create("ABCDEFGHI/\xFF", "font/grid.png", 8, 8, 'A');
    ASSERT_NE(label, nullptr);
    // Eleven characters of width 8 give 88, counting those that have no glyph.
    EXPECT_EQ(label->getContentSize(), Size(88, 8));
    auto draws = draw(label);
    ASSERT_EQ(draws.size(), 8u) << "4 columns x 2 rows fit; I, '/' and 0xFF have no cell";
    // 'E' has index 4. Only 36 / 8 = 4 whole columns fit, so it wraps to column 0 of the second
    // row, at y = 8.
    EXPECT_EQ(draws[4].source, Rect(0, 8, 8, 8));
    EXPECT_EQ(draws[4].world.apply(engine::Vec2()), engine::Vec2(32, 0));
    for (const auto& d : draws) {
        EXPECT_LE(d.source.getMaxX(), 36);
        EXPECT_LE(d.source.getMaxY(), 20);
    }
}

TEST_F(LabelAtlasTest, BadMapOrGlyphSizeGivesNullWithALogLine) {
    struct Case {
        const char* map;
        // The sizes 111 and 17 are one pixel more than the 110 x 16 map, so not even one cell
        // fits.
        int w, h;
    } cases[] = {{"font/none.png", 10, 16},
                 {"font/digits.png", 0, 16},
                 {"font/digits.png", 10, -1},
                 {"font/digits.png", 111, 16},
                 {"font/digits.png", 10, 17}};
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        EXPECT_EQ(LabelAtlas::create("1", c.map, c.w, c.h, '0'), nullptr)
            << c.map << ' ' << c.w << 'x' << c.h;
        EXPECT_EQ(log.lines().size(), 1u) << c.map << ' ' << c.w << 'x' << c.h;
    }
}

}  // namespace
