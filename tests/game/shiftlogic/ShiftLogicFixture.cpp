#include "ShiftLogicFixture.h"

#include <algorithm>

#include "AppDelegate.h"
#include "board/LevelWorld.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"

namespace {
constexpr int kEmptyLevel = 903;
}

int RecordingReactions::count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

void ShiftLogicTest::SetUp() {
    EngineTest::SetUp();
    engine::FileUtils::getInstance().setSearchPaths(
        {BUBBLES_FIXTURES_DIR "/shiftlogic", BUBBLES_SOURCE_DIR "/assets", BUBBLES_FIXTURES_DIR});
    qam_GameBubbleData::SharedBubbleDate()->initData();
    qam_UpData::SharedUpDate()->initData();
    srand48(7);
    scene = runScene();
    UserData::sharedUserData()->currentLevel = kEmptyLevel;
    board = qam_atlasMapLayer::create(kEmptyLevel, nullptr, LevelWorld::create().release());
    ASSERT_NE(board, nullptr);
    board->setLevelControl(&control);
    scene->addChild(board);
    logic = qam_ShiftLogic::create(board);
    ASSERT_NE(logic, nullptr);
    board->addChild(logic);
    board->setMatchLogic(logic);
    logic->setReactions(&reactions);
}

void ShiftLogicTest::TearDown() {
    made.clear();
    EngineTest::TearDown();
    AppDelegate::releaseRunSingletons();
}

qam_GameBubble* ShiftLogicTest::place(const std::string& key, int row, int col, int I, int C,
                                      const std::string& cover) {
    LEVELDATA cell;
    cell.key = key;
    cell.x = row;
    cell.y = col;
    cell.I = I;
    cell.C = C;
    cell.F = cover;
    qam_GameBubble* bubble = qam_GameBubble::create(cell, board);
    if (!bubble) return nullptr;
    bubble->initBody(board->getWorld(), board->getAnchorBody(), RowCol(row, col), true, 2);
    board->getBubbleContainer()->addChild(bubble, qam_atlasMapLayer::kBoardBubbleZOrder);
    board->getGrid().bubbles().set(row, col, bubble);
    bubble->setRowColIndex(row, col);
    board->getBubbleList().emplace_back(bubble);
    made.emplace_back(bubble);
    return bubble;
}

qam_GameBubble* ShiftLogicTest::shot(const std::string& key, const RowCol& landing) {
    qam_GameBubble* bubble =
        qam_GameBubble::create(qam_GameBubbleData::SharedBubbleDate()->findByKey(key), board);
    if (!bubble) return nullptr;
    bubble->initBody(board->getWorld(), board->getLauncherAnchorBody(), RowCol(-1, -1), true, 1);
    board->addChild(bubble, qam_atlasMapLayer::kReadyBubbleZOrder);
    bubble->removeJoint();
    bubble->setIsMoving(true);
    board->SetLandingCell(landing);
    made.emplace_back(bubble);
    return bubble;
}

b2Fixture* ShiftLogicTest::fixtureOf(const qam_GameBubble* bubble) {
    return bubble && bubble->GetBody() ? bubble->GetBody()->GetFixtureList() : nullptr;
}

void ShiftLogicTest::queue(ContactList& list, const qam_GameBubble* a, const qam_GameBubble* b) {
    list.push_back(Contact{fixtureOf(a), fixtureOf(b)});
}

bool ShiftLogicTest::listed(const qam_GameBubble* bubble) const {
    const auto& list = board->getBubbleList();
    return std::any_of(list.begin(), list.end(),
                       [bubble](const engine::RefPtr<qam_GameBubble>& b) { return b.get() == bubble; });
}

void ShiftLogicTest::frames(int count) {
    for (int i = 0; i < count; ++i) {
        board->update(kFrameTime);
        director().step(kFrameTime);
    }
}
