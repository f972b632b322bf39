#pragma once

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "board/CatchZoneScores.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_bottomLayer.h"
#include "support/BoardFixture.h"

// Stands in for the level controller and the match logic; writes down every award and sound.
struct FakeScores : CatchZoneScores {
    struct Award {
        int points;
        engine::Vec2 at;
    };
    std::vector<Award> awards;
    std::vector<std::string> sounds;
    int combo = 0;
    void addBigScore(int points, const engine::Vec2& at) override { awards.push_back({points, at}); }
    int getComboCount() const override { return combo; }
    void musicBubbleDownToBucket() override { sounds.push_back("b_drop_green"); }
    void musicCollideMao() override { sounds.push_back("b_hit_maoqiu1"); }
    void musicMaoRemove() override { sounds.push_back("mao_remove"); }
};

// A running scene with a board layer of the first level and its catch zone, made the way the
// board makes it, on the real assets. Frames run the board's update (world step, pictures on
// their bodies) and then the engine's frame.
class CatchZoneTest : public BoardTest {
  protected:
    void SetUp() override;

    // A bubble of the kind cut loose from the board, its body at `at` (board points) falling
    // straight down with no spin.
    qam_GameBubble* dropBubble(const engine::Vec2& at, float downSpeed = 5);
    // Runs frames until the named queue of the contact listener has an entry (at most `limit`).
    bool framesUntil(ContactList& list, int limit);
    // The node carried by the body of a queued fixture.
    static engine::Node* nodeOf(b2Fixture* fixture);

    qam_bottomLayer* zone = nullptr;
    FakeScores scores;
};
