/*
 * Sets up a board of an empty level with the match logic installed and recorders in place of its
 * companions, and supplies the shots and contacts that tests feed it. The base SetUp must run
 * first because it resets the engine and loads the bubble table; the logic is created last, since
 * it needs the finished board and its state.
 */
#include "ShiftLogicFixture.h"

#include <algorithm>

#include "data/qam_GameBubbleData.h"
#include "data/qam_UpData.h"

namespace {
constexpr int kEmptyLevel = 903;
}

int RecordingReactions::count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

void ShiftLogicTest::SetUp() {
    BoardTest::SetUp();
    qam_UpData::SharedUpDate()->initData();
    srand48(7);
    ASSERT_NE(makeBoard(kEmptyLevel), nullptr);
    board->setLevelControl(&control);
    logic = qam_ShiftLogic::create(state(), *board);
    ASSERT_NE(logic, nullptr);
    board->addChild(logic);
    board->setMatchLogic(logic);
    logic->setReactions(&reactions);
}

qam_GameBubble* ShiftLogicTest::shot(const std::string& key, const RowCol& landing) {
    qam_GameBubble* bubble =
        qam_GameBubble::create(qam_GameBubbleData::SharedBubbleDate()->findByKey(key), board);
    if (!bubble) return nullptr;
    // The body starts at the launcher, held by a joint. Removing the joint and marking the bubble
    // as moving turns it into a shot in flight.
    bubble->initBody(state().getWorld(), state().launcherAnchor, RowCol(-1, -1), true, 1);
    board->addChild(bubble, qam_atlasMapLayer::kReadyBubbleZOrder);
    bubble->removeJoint();
    bubble->setIsMoving(true);
    state().landingCell = landing;
    made.emplace_back(bubble);
    return bubble;
}

b2Fixture* ShiftLogicTest::fixtureOf(const qam_GameBubble* bubble) {
    return bubble && bubble->GetBody() ? bubble->GetBody()->GetFixtureList() : nullptr;
}

void ShiftLogicTest::queue(ContactList& list, const qam_GameBubble* a, const qam_GameBubble* b) {
    list.push_back(Contact{fixtureOf(a), fixtureOf(b)});
}
