#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardGrid.h"
#include "board/qam_BubbleBoard.h"
#include "board/qam_GameBubble.h"
#include "support/EngineTest.h"

namespace engine {
class Scene;
}

// A board that only keeps cells and writes down what the bubbles ask of it, one line per call
// ("score 5 at 35,1247", "sound Pop", "drop" ...).
class FakeBoard : public qam_BubbleBoard {
  public:
    static constexpr float kWindowHeight = 1280.f;

    FakeBoard() : grid(kWindowHeight) {}

    const BoardGrid& getBoardGrid() const override { return grid; }
    engine::Vec2 getReadyPos(int slot) const override;
    void playBottomPieceHit(const RowCol& cell) override;
    void sureRemoveBubble(qam_GameBubble* bubble) override;
    void addScore(int points, const engine::Vec2& at, qam_GameBubble* bubble) override;
    void showRemoveBubble(qam_GameBubble* bubble) override;
    void playBubbleSound(BubbleSound sound) override;
    void RoundBallcheck(qam_GameBubble* bubble) override;
    bool LightningBallcheck(qam_GameBubble* bubble) override;
    void dropCutOffBubbles() override;

    int count(const std::string& prefix) const;

    BoardGrid grid;
    std::vector<std::string> calls;
};

// The bubble fixtures (kinds, top pieces, armatures, the gem outline), a level world with an
// anchor body, and a running scene whose root layer holds the bubbles.
class BubbleTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of 1/60 s, each stepping the world before the engine's frame, as the board does.
    void frames(int count);

    // A bubble from a level cell, fixed at (row, col) as the board lays a level out (null when
    // the kind is unknown).
    qam_GameBubble* placeCell(const std::string& key, int row, int col, int I = 0, int C = 0,
                              const std::string& F = "N");
    // A ready bubble at a launcher slot.
    qam_GameBubble* placeReady(int slot);

    static int jointCount(const b2Body* body);
    static std::string playing(const qam_GameBubble* bubble);

    std::unique_ptr<b2World> world;
    b2Body* anchor = nullptr;
    FakeBoard board;
    engine::Node* layer = nullptr;
};
