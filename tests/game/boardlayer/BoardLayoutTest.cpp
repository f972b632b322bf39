/*
 * Checks what a board layer builds from a level: bubbles in their cells, the anchors, ceiling and
 * walls around them, and pictures that follow their bodies. A test creates the board first, then
 * calls the building step it is about, runs frames where the physics has to act, and compares
 * bodies in metres with positions in points. Screen settings have to be in place before the board
 * is made, because its position depends on them.
 */
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "BoardLayerFixture.h"
#include "board/BoardTags.h"
#include "board/LevelWorld.h"
#include "engine/actions/MoveTo.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "shell/GlobalData.h"
#include "support/LogCapture.h"

namespace {

constexpr float kPtm = LevelWorld::kPointsPerMetre;

std::vector<const b2Fixture*> fixturesOf(const b2Body* body) {
    std::vector<const b2Fixture*> out;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) out.push_back(f);
    return out;
}

// Box2D lists fixtures newest first; the walls were made floor, left, right.
const b2EdgeShape* edge(const std::vector<const b2Fixture*>& fixtures, int madeAs) {
    // With three fixtures the floor, made first, is at index 3 - 1 - 0 = 2 and the right wall at
    // index 0. The cast holds only for bodies whose fixtures are all edges.
    return static_cast<const b2EdgeShape*>(fixtures[fixtures.size() - 1 - madeAs]->GetShape());
}

TEST_F(BoardLayerTest, LaysTheLevelOutInItsCellsWithBodiesJoinedToTheAnchor) {
    ASSERT_NE(makeBoard(kLayoutLevel), nullptr);
    // Entries 15 to 18 of the level are bad, so the sixteenth bubble comes from an entry after
    // them: a bad entry does not end the layout.
    EXPECT_EQ(state().placeLevelBubbles(), 16);

    const std::vector<engine::RefPtr<qam_GameBubble>>& list = state().bubbleList;
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list[11]->getType().key, "lan");  // file order
    EXPECT_EQ(list[14]->getType().key, "huang");
    const struct {
        int row, col;
        const char* key;
    } cells[] = {{0, 0, "hong"}, {0, 10, "hong"}, {1, 2, "lan"}, {1, 3, "huang"}, {2, 0, "lan"}};
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        qam_GameBubble* bubble = state().grid.bubbles().at(c.row, c.col);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->getType().key, c.key);
        EXPECT_EQ(bubble->getRowIndex(), c.row);
        EXPECT_EQ(bubble->getColumnIndex(), c.col);
        EXPECT_EQ(bubble->getParent(), state().container);
        ASSERT_NE(bubble->GetBody(), nullptr);
        EXPECT_EQ(jointCount(bubble->GetBody()), 4);
        EXPECT_EQ(bubble->GetBody()->GetJointList()->other, state().anchor);
        const engine::Vec2 centre = board->getPosByRowAndCol(c.row, c.col);
        EXPECT_NEAR(bodyPoints(bubble).x, centre.x, 0.01);
        EXPECT_NEAR(bodyPoints(bubble).y, centre.y, 0.01);
    }
    EXPECT_EQ(state().grid.bubbles().at(1, 4), nullptr);

    // Held by their springs, the bubbles stay in their cells and their pictures follow the bodies.
    frames(60);
    for (const auto& c : cells) {
        const qam_GameBubble* bubble = state().grid.bubbles().at(c.row, c.col);
        const engine::Vec2 shown = bubble->getDisplay()->getPosition();
        const engine::Vec2 body = bodyPoints(bubble);
        EXPECT_FLOAT_EQ(shown.x, body.x);
        // The scroll offset is applied to the picture and not to the body, so the two must be
        // compared with the offset taken off.
        EXPECT_FLOAT_EQ(shown.y, body.y - state().grid.getScrollOffset());
        // Springs give a little, hence a tolerance of two points here against the 0.01 used before
        // the world has run.
        EXPECT_LT(shown.distance(board->getPosByRowAndCol(c.row, c.col)), 2.0f);
    }
}

TEST_F(BoardLayerTest, PlacementsOutsideTheBoardOrOnATakenCellAreSkippedWithOneLineEach) {
    ASSERT_NE(makeBoard(kLayoutLevel), nullptr);
    // Capturing starts after the board is made, so the counts cover the placing alone.
    testing_support::LogCapture log;
    state().placeLevelBubbles();
    EXPECT_EQ(log.count("qam_Level/Level_901.json: bubble entry"), 4);
    EXPECT_EQ(log.count("lies outside the board"), 3);
    EXPECT_EQ(log.count("entry 15 ('hong' at row 200 column 0) lies outside the board"), 1);
    // Column 10 exists in row 0 but not in row 1, which is one cell shorter.
    EXPECT_EQ(log.count("entry 16 ('hong' at row 1 column 10) lies outside the board"), 1);
    EXPECT_EQ(log.count("entry 17 ('hong' at row -1 column 2) lies outside the board"), 1);
    EXPECT_EQ(log.count("entry 18 ('lan' at row 0 column 3) is on a cell already taken"), 1);
    // The first entry for a cell keeps it.
    EXPECT_EQ(state().grid.bubbles().at(0, 3)->getType().key, "hong");
}

TEST_F(BoardLayerTest, BuildsAnchorsCeilingAndWalls) {
    ASSERT_NE(makeBoard(kOpenLevel), nullptr);
    for (b2Body* anchor : {state().anchor, state().launcherAnchor}) {
        EXPECT_EQ(anchor->GetType(), b2_kinematicBody);
        EXPECT_FLOAT_EQ(anchor->GetPosition().x, 360 / kPtm);
        EXPECT_FLOAT_EQ(anchor->GetPosition().y, 640 / kPtm);
        const b2Fixture* box = anchor->GetFixtureList();
        EXPECT_TRUE(box->IsSensor());
        EXPECT_EQ(box->GetFilterData().categoryBits, 2);
        // Box2D never lets two fixtures with the same negative group collide, whatever their
        // category and mask bits say.
        EXPECT_EQ(box->GetFilterData().groupIndex, -1);
    }
    EXPECT_NE(state().anchor, state().launcherAnchor);

    b2Body* ceiling = state().ceiling;
    engine::Node* bar = engine::userData<engine::Node>(ceiling);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTag(), kCeilingTag);
    EXPECT_EQ(bar->getParent(), board);
    // The ceiling is a dynamic body, so nothing but the weld to the anchor keeps it in place. Its
    // centre is at 1280 / 32 + 0.5 = 40.5 m, which is 16 points above the top of the screen.
    EXPECT_EQ(ceiling->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(ceiling->GetPosition().x, 360 / kPtm);
    EXPECT_FLOAT_EQ(ceiling->GetPosition().y, 1280 / kPtm + 0.5f);
    EXPECT_EQ(ceiling->GetFixtureList()->GetFilterData().categoryBits, 1);
    ASSERT_NE(ceiling->GetJointList(), nullptr);
    EXPECT_EQ(ceiling->GetJointList()->joint->GetType(), e_weldJoint);
    EXPECT_EQ(ceiling->GetJointList()->other, state().anchor);
    // Welded, the heavy bar stays where it was made.
    frames(60);
    EXPECT_NEAR(ceiling->GetPosition().y, 1280 / kPtm + 0.5f, 0.05);

    EXPECT_EQ(state().walls, nullptr);
    board->setBroundBox();
    b2Body* walls = state().walls;
    ASSERT_NE(walls, nullptr);
    // A second call must keep the existing body. fillLauncher() calls setBroundBox() too, so a
    // test may well reach it twice.
    board->setBroundBox();
    EXPECT_EQ(state().walls, walls);
    const std::vector<const b2Fixture*> fixtures = fixturesOf(walls);
    ASSERT_EQ(fixtures.size(), 3u);
    EXPECT_EQ(engine::userData<engine::Node>(const_cast<b2Fixture*>(fixtures[2])), nullptr);  // the floor
    for (int side : {1, 2}) {
        // Left (1) and right (2) are at indices 1 and 0, newest first. The marker sits on the
        // fixture and not on the body, which is what tells the sides from the floor.
        auto* marker = engine::userData<engine::Node>(const_cast<b2Fixture*>(fixtures[2 - side]));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->getTag(), kWallTag);
        EXPECT_EQ(marker->getParent(), board);
    }
    EXPECT_FLOAT_EQ(edge(fixtures, 0)->m_vertex2.x, 720 / kPtm);
    // The side walls reach ten screen heights up, 12800 points or 400 m.
    EXPECT_FLOAT_EQ(edge(fixtures, 1)->m_vertex1.y, 12800 / kPtm);
    EXPECT_FLOAT_EQ(edge(fixtures, 2)->m_vertex1.x, 720 / kPtm);
    EXPECT_FLOAT_EQ(edge(fixtures, 2)->m_vertex2.x, 720 / kPtm);
}

TEST_F(BoardLayerTest, OnASideBarScreenThePlayingColumnStartsAtTheLayersOrigin) {
    director().setFrameSize(engine::Size(1200, 1280));
    // A fixed height of 1280 on a 1200 by 1280 frame gives a scale of 1 and a visible width of
    // 1200. The 720 point column is centred in it, so the layer starts at (1200 - 720) / 2 = 240.
    director().setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
    ASSERT_FLOAT_EQ(director().getVisibleSize().width, 1200);
    GlobalData::sharedGlobalData()->setHasSideBars(true);
    GlobalData::sharedGlobalData()->setPlayAreaWidth(720);

    ASSERT_NE(makeBoard(kOpenLevel), nullptr);
    EXPECT_FLOAT_EQ(board->getPositionX(), 240);
    // Positions inside the layer do not include the 240 points, so the launcher and the ceiling
    // stay at 360, the middle of the column.
    EXPECT_FLOAT_EQ(board->getLauncher()->getPositionX(), 360);
    EXPECT_FLOAT_EQ(state().ceiling->GetPosition().x, 360 / kPtm);
    board->setBroundBox();
    const std::vector<const b2Fixture*> fixtures = fixturesOf(state().walls);
    EXPECT_FLOAT_EQ(edge(fixtures, 2)->m_vertex1.x, 720 / kPtm);
    EXPECT_FLOAT_EQ(edge(fixtures, 0)->m_vertex2.x, 1200 / kPtm);  // the floor spans the window

    // Touches arrive in screen points: x = 240 is the column's left edge.
    fillLauncher();
    frames(40);
    const engine::Vec2 from = bodyPoints(board->getCurrentBubble());
    // The layer has to take its own origin off the touch: if the bubble is at x = 360, the touch
    // is at 600 and the cue point must come out at 360 again.
    engine::Touch* touch = engine::Touch::create(0, engine::Vec2(240 + from.x, from.y + 300));
    board->ccTouchBegan(touch);
    EXPECT_FLOAT_EQ(aim.cue.x, from.x);
}

TEST_F(BoardLayerTest, AHandMovedPictureIsLeftAloneUntilItsActionEnds) {
    ASSERT_NE(makeBoard(kOpenLevel), nullptr);
    state().placeLevelBubbles();
    frames(2);
    qam_GameBubble* bubble = state().grid.bubbles().at(0, 1);
    engine::Node* display = bubble->getDisplay();
    engine::Action* move = engine::MoveTo::create(0.5f, engine::Vec2(100, 100));
    // The tag is what makes the layer leave the picture alone. An untagged action would compete
    // with the picture being put back on its body.
    move->setTag(qam_atlasMapLayer::kHandMovedTag);
    display->runAction(move);
    // With frames of 1/60 s the half-second move takes 30 of them, so frame 15 is about halfway
    // and the 30 frames that follow run past its end.
    frames(15);
    EXPECT_GT(display->getPosition().distance(bodyPoints(bubble)), 100);
    frames(30);
    EXPECT_EQ(display->getActionByTag(qam_atlasMapLayer::kHandMovedTag), nullptr);
    // One more frame gives the layer the chance to put the picture back on the body once the
    // action is gone.
    frames(1);
    EXPECT_LT(display->getPosition().distance(bodyPoints(bubble)), 0.01);
}

}  // namespace
