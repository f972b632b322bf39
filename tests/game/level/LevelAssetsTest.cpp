#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "data/qam_planeData.h"
#include "engine/armature/Armature.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureCache.h"
#include "level/LevelAssets.h"
#include "support/EngineTest.h"

namespace {

class LevelAssetsTest : public EngineTest {};

// A gem of another colour than the shot that meets it takes the shot's colour: its armature of
// that colour must not decode its pictures inside the frame of play.
TEST_F(LevelAssetsTest, EveryColourAGemCanTakeIsDecodedWhileTheLevelLoads) {
    LevelAssets::preload();
    LEVELDATA gem;
    gem.key = "baoshi";
    gem.C = 2;
    qam_planeData::getInstance()->bubbleList = {gem};
    LevelAssets::preloadForPlay();

    engine::TextureCache& textures = engine::TextureCache::getInstance();
    const std::size_t loaded = textures.size();
    for (int colour = 1; colour <= 6; ++colour) {
        engine::RefPtr<engine::Armature> shown(
            engine::Armature::create("qam_zuanshi" + std::to_string(colour)));
        ASSERT_TRUE(shown) << "colour " << colour;
    }
    EXPECT_EQ(textures.size(), loaded) << "a gem's new colour decoded pictures as it was shown";
}

}  // namespace
