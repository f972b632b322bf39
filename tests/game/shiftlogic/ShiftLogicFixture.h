#pragma once

#include <string>
#include <vector>

#include "board/BoardLevelControl.h"
#include "board/MatchReactions.h"
#include "board/qam_ShiftLogic.h"
#include "board/qam_atlasMapLayer.h"
#include "support/BoardFixture.h"

// Stand-in for the level controller as the board layer sees it.
struct QuietLevelControl : BoardLevelControl {
    int getLaveBubbleNum() const override { return 0; }
    void reduceBubble(int) override {}
    bool isGameWin() const override { return false; }
    int getGoalCount() const override { return 0; }
    int getGoalTarget() const override { return 10; }
    void SwitchBubblemusic() override {}
    void sureRemoveBubble(qam_GameBubble*) override {}
    void addScore(int points, const engine::Vec2&, qam_GameBubble*) override { scores.push_back(points); }
    void showRemoveBubble(qam_GameBubble*) override {}
    void playBubbleSound(qam_BubbleBoard::BubbleSound) override {}
    std::vector<int> scores;
};

// Writes down every report of the match logic, by name.
struct RecordingReactions : MatchReactions {
    std::vector<std::string> calls;
    std::vector<int> combos;
    std::vector<int> buckets;
    int shots = 0;
    int lowestRow = 0;
    int furballHits = 0;

    int count(const std::string& name) const;

    void gameComb(int combo) override { combos.push_back(combo); }
    void musicShotNotRemove() override { calls.push_back("musicShotNotRemove"); }
    void popStarNumber() override { calls.push_back("popStarNumber"); }
    void gameOver() override { calls.push_back("gameOver"); }
    void musicComplete() override { calls.push_back("musicComplete"); }
    void musicFireEndBubbleSpark() override { calls.push_back("musicFireEndBubbleSpark"); }
    int getLaveBubbleNum() const override { return shots; }
    void reduceBubble(int n) override { shots -= n; }
    void musicShotLaveBubble() override { calls.push_back("musicShotLaveBubble"); }
    void DropInBlackHolemusicBubble() override { calls.push_back("DropInBlackHolemusicBubble"); }
    void musicCollodeBucket() override { calls.push_back("musicCollodeBucket"); }
    void BubbleHitWallmusic() override { calls.push_back("BubbleHitWallmusic"); }
    void tianjiaMaoQiu() override { calls.push_back("tianjiaMaoQiu"); }
    void shanchuMaoQiu() override { calls.push_back("shanchuMaoQiu"); }
    void playTubeBall(int tag) override { buckets.push_back(tag); }
    void scoreFurballHit(engine::Node*, qam_GameBubble*) override { ++furballHits; }
    int getLowestRow() const override { return lowestRow; }
};

// A running board of an empty level with the match logic installed. Bubbles are laid into cells
// by hand; shots are launcher bubbles with a body and no cell; contacts are queued by hand, as the
// listener would during a step.
class ShiftLogicTest : public BoardTest {
  protected:
    std::vector<std::string> levelFolders() const override { return {BUBBLES_FIXTURES_DIR "/shiftlogic"}; }
    void SetUp() override;

    // A flying shot of the kind; `landing` becomes the board's landing cell.
    qam_GameBubble* shot(const std::string& key, const RowCol& landing);
    void queue(ContactList& list, const qam_GameBubble* a, const qam_GameBubble* b);
    static b2Fixture* fixtureOf(const qam_GameBubble* bubble);
    qam_ContactListener& contacts() const { return state().getContacts(); }
    // Popping, about to pop, or popped (not fallen).
    static bool popping(const qam_GameBubble* b) {
        return (b->getIsWaitRemove() || b->getIsRemoveBack()) && !b->getIsfall();
    }

    qam_ShiftLogic* logic = nullptr;
    QuietLevelControl control;
    RecordingReactions reactions;
};
