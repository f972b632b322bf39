/*
 * Provides a recording board and a small physics stage for testing single bubbles. The fake board
 * answers position questions with fixed values and turns the bubbles' requests into text lines in
 * call order, so that a test can compare a whole sequence. The fixture loads the bubble data, then
 * builds a world with one anchor body and a scene layer; bubbles are created against the board,
 * hung on the anchor and added to the layer. Tests that count bodies rely on the anchor being the
 * only one left once the bubbles have lost theirs.
 */
#include "BubbleFixture.h"

#include <algorithm>
#include <cmath>

#include "board/LevelWorld.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "shell/qam_SoundControl.h"

namespace {
// Whole points keep the expected strings short and free of float digits: 1247.5 is written as
// 1248.
std::string point(const engine::Vec2& p) {
    return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}
const char* soundName(qam_BubbleBoard::BubbleSound sound) {
    using S = qam_BubbleBoard::BubbleSound;
    switch (sound) {
        case S::Pop:
            return "Pop";
        case S::Lightning:
            return "Lightning";
        case S::Rock:
            return "Rock";
        case S::BlackHole:
            return "BlackHole";
        case S::Bomb:
            return "Bomb";
        case S::Fire:
            return "Fire";
    }
    return "?";
}
}  // namespace

engine::Vec2 FakeBoard::getReadyPos(int slot) const {
    if (slot == 1) return engine::Vec2(365, 344);
    if (slot == 2) return engine::Vec2(448, 258);
    return engine::Vec2();
}

void FakeBoard::playBottomPieceHit(const RowCol& cell) {
    calls.push_back("piece hit " + std::to_string(cell.row) + "," + std::to_string(cell.col));
}

// Only written down: the bubble stays in the grid, so a test that reuses a cell clears the grid
// itself.
void FakeBoard::sureRemoveBubble(qam_GameBubble*) {
    calls.push_back("sure remove");
}

void FakeBoard::addScore(int points, const engine::Vec2& at, qam_GameBubble*) {
    calls.push_back("score " + std::to_string(points) + " at " + point(at));
}

void FakeBoard::showRemoveBubble(qam_GameBubble*) {
    calls.push_back("show remove");
}

void FakeBoard::playBubbleSound(BubbleSound sound) {
    calls.push_back(std::string("sound ") + soundName(sound));
}

void FakeBoard::RoundBallcheck(qam_GameBubble*) {
    calls.push_back("round check");
}

bool FakeBoard::LightningBallcheck(qam_GameBubble* bubble) {
    calls.push_back("lightning check");
    return bubble->getKindCode() == 2;
}

void FakeBoard::dropCutOffBubbles() {
    calls.push_back("drop");
}

int FakeBoard::count(const std::string& prefix) const {
    // rfind from position 0 can only match at the start. A prefix need not be a whole word: "score
    // 5" also counts "score 50 at ...".
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

void BubbleTest::SetUp() {
    EngineTest::SetUp();
    // Set before the loading below, where files are named without a full path.
    engine::FileUtils::getInstance().setSearchPaths({BUBBLES_FIXTURES_DIR "/bubble/"});
    qam_GameBubbleData::SharedBubbleDate()->initData();
    qam_UpData::SharedUpDate()->initData();
    ASSERT_TRUE(engine::ArmatureDataCache::getInstance().addArmatureFile("bubbles.ExportJson"));
    ASSERT_TRUE(engine::PhysicsShapeCache::getInstance().addShapesWithFile("qam_box2d/gem.plist"));
    qam_planeData::getInstance()->goalType = 0;

    world = LevelWorld::create();
    b2BodyDef def;
    // Kinematic, so the springs pull the bubbles and never the anchor. Centre (360, 640) with half
    // sizes 360 and 640 covers the 720 by 1280 board; as a sensor it stops nothing that hangs in
    // front of it.
    def.type = b2_kinematicBody;
    def.position.Set(360 / LevelWorld::kPointsPerMetre, 640 / LevelWorld::kPointsPerMetre);
    anchor = world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(360 / LevelWorld::kPointsPerMetre, 640 / LevelWorld::kPointsPerMetre);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.isSensor = true;
    fixture.filter.groupIndex = -1;
    anchor->CreateFixture(&fixture);

    engine::Scene* scene = runScene();
    layer = engine::Node::create();
    scene->addChild(layer);
}

void BubbleTest::TearDown() {
    // The world goes first, as when a level ends: bubbles never touch their bodies afterwards.
    world.reset();
    EngineTest::TearDown();
    // Destroyed so that choices one test puts into the shared data do not reach the next.
    qam_planeData::destroyInstance();
    qam_UpData::destroyInstance();
    qam_GameBubbleData::destroyInstance();
    qam_SoundControl::destroyInstance();
    UserData::destroyInstance();
}

void BubbleTest::frames(int count) {
    for (int i = 0; i < count; ++i) {
        LevelWorld::step(*world, kFrameTime);
        director().step(kFrameTime);
    }
}

qam_GameBubble* BubbleTest::placeCell(const std::string& key, int row, int col, int I, int C,
                                      const std::string& F) {
    LEVELDATA cell;
    cell.key = key;
    // x carries the row and y the column.
    cell.x = row;
    cell.y = col;
    cell.I = I;
    cell.C = C;
    cell.F = F;
    qam_GameBubble* bubble = qam_GameBubble::create(cell, &board);
    if (!bubble) return nullptr;
    // true gives the body of a level bubble, 32 points in radius and with gravity; placeReady
    // passes false for the weightless one of 18 points.
    bubble->initBody(world.get(), anchor, RowCol(row, col), true, 2);
    bubble->setRowColIndex(row, col);
    board.grid.bubbles().set(row, col, bubble);
    layer->addChild(bubble, 5000);
    return bubble;
}

qam_GameBubble* BubbleTest::placeReady(int slot) {
    qam_GameBubble* bubble = qam_GameBubble::createReadyBubble(&board);
    if (!bubble) return nullptr;
    // (-1, -1) stands for no cell, and the bubble is not entered in the grid.
    bubble->initBody(world.get(), anchor, RowCol(-1, -1), false, slot);
    layer->addChild(bubble, 4999);
    return bubble;
}

int BubbleTest::jointCount(const b2Body* body) {
    int n = 0;
    for (const b2JointEdge* e = body->GetJointList(); e; e = e->next) ++n;
    return n;
}

std::string BubbleTest::playing(const qam_GameBubble* bubble) {
    // The cast yields null for a missing display as well as for a plain node, so both read as the
    // empty string.
    auto* armature = dynamic_cast<engine::Armature*>(bubble->getDisplay());
    return armature ? armature->getAnimation()->getCurrentMovementID() : std::string();
}
