/*
 * Builds the board that the board tests run on and gives them helpers to fill it, step it and
 * touch it. SetUp loads the bubble table and starts a scene; makeBoard must then succeed before
 * place, at, listed, frames or tap are used, as they all go through the board.
 */
#include "support/BoardFixture.h"

#include <algorithm>

#include "AppDelegate.h"
#include "board/LevelWorld.h"
#include "data/LevelRecords.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

namespace testing_support {

void BoardTest::SetUp() {
    EngineTest::SetUp();
    std::vector<std::string> paths = levelFolders();
    if (!paths.empty()) {
        // These paths take the place of the ones the engine set-up chose, so the assets and
        // fixtures are added again behind the test's own folders.
        paths.insert(paths.end(), {BUBBLES_SOURCE_DIR "/assets", BUBBLES_FIXTURES_DIR});
        engine::FileUtils::getInstance().setSearchPaths(paths);
    }
    qam_GameBubbleData::SharedBubbleDate()->initData();
    scene = runScene();
}

void BoardTest::TearDown() {
    // The bubbles are released while the engine still exists, before its singletons are destroyed.
    made.clear();
    EngineTest::TearDown();
    AppDelegate::releaseRunSingletons();
}

qam_atlasMapLayer* BoardTest::makeBoard(int level) {
    UserData::sharedUserData()->currentLevel = level;
    board = qam_atlasMapLayer::create(level, nullptr, LevelWorld::create().release());
    if (board) scene->addChild(board);
    return board;
}

qam_GameBubble* BoardTest::place(const std::string& key, int row, int col, int I, int C,
                                 const std::string& cover) {
    LEVELDATA entry;
    entry.key = key;
    // In a level entry x is the row and y the column.
    entry.x = row;
    entry.y = col;
    entry.I = I;
    entry.C = C;
    entry.F = cover;
    qam_GameBubble* bubble = state().placeBubble(entry);
    if (bubble) made.emplace_back(bubble);
    return bubble;
}

bool BoardTest::listed(const qam_GameBubble* bubble) const {
    const auto& list = state().bubbleList;
    return std::any_of(list.begin(), list.end(),
                       [bubble](const engine::RefPtr<qam_GameBubble>& b) { return b.get() == bubble; });
}

void BoardTest::frames(int count) {
    for (int i = 0; i < count; ++i) {
        board->update(kFrameTime);
        director().step(kFrameTime);
    }
}

void BoardTest::tap(const engine::Vec2& at, int id) {
    engine::Touch* touch = engine::Touch::create(id, at);
    // The end of a touch is delivered only if the board accepted its beginning.
    if (board->ccTouchBegan(touch)) board->ccTouchEnded(touch);
}

engine::Vec2 BoardTest::bodyPoints(const qam_GameBubble* bubble) {
    const b2Vec2 p = bubble->GetBody()->GetPosition();
    return engine::Vec2(p.x * LevelWorld::kPointsPerMetre, p.y * LevelWorld::kPointsPerMetre);
}

int BoardTest::jointCount(const b2Body* body) {
    int n = 0;
    for (const b2JointEdge* e = body->GetJointList(); e; e = e->next) ++n;
    return n;
}

}  // namespace testing_support
