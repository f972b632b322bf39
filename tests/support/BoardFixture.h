#pragma once

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "board/BoardState.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "engine/base/Ref.h"
#include "support/EngineTest.h"

namespace engine {
class Scene;
}

namespace testing_support {

// A running scene for a board of one level: the bubble table loaded, level files found first in
// the test's level folders (then the assets, then the fixtures). makeBoard adds a board layer with no
// companions, for the test to give it its own; the game's companions come with BoardAssembly. Frames
// run the board's update, as the level controller does, then the engine's frame.
class BoardTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Searched first, in this order, for level files (and any other data); none by default.
    virtual std::vector<std::string> levelFolders() const { return {}; }
    // A board layer of the level in the running scene, the level made current as the map makes it;
    // null (and `board` null) when it cannot be made.
    qam_atlasMapLayer* makeBoard(int level);
    BoardState& state() const { return board->getState(); }

    // A bubble of the kind in its cell, made from a level-file entry and placed as the board lays a
    // level out (`cover` other than "N" puts a cloud over it). It is kept alive past its pop, so
    // that a test can read it afterwards.
    qam_GameBubble* place(const std::string& key, int row, int col, int I = 0, int C = 0,
                          const std::string& cover = "N");
    qam_GameBubble* at(int row, int col) const { return state().grid.bubbles().at(row, col); }
    // Whether the bubble is in the board's bubble list.
    bool listed(const qam_GameBubble* bubble) const;

    void frames(int count);
    // A touch of finger `id` that begins and ends at `at`.
    void tap(const engine::Vec2& at, int id = 0);
    static engine::Vec2 bodyPoints(const qam_GameBubble* bubble);
    static int jointCount(const b2Body* body);

    engine::Scene* scene = nullptr;
    qam_atlasMapLayer* board = nullptr;
    // Every bubble place made.
    std::vector<engine::RefPtr<qam_GameBubble>> made;
};

}  // namespace testing_support

using testing_support::BoardTest;
