#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/qam_BubbleBoard.h"
#include "engine/base/Ref.h"
#include "level/LevelBoard.h"
#include "support/EngineTest.h"

class qam_GameBubble;
class qam_GameBubbleLayer;

namespace engine {
class Layer;
class Scene;
class Widget;
}  // namespace engine

// A board with settable cell contents that counts what the controller asks of it.
class FakeLevelBoard : public LevelBoard {
  public:
    FakeLevelBoard();
    engine::Node* getNode() override;
    void setLevelControl(BoardLevelControl* control) override { this->control = control; }
    void update(float) override { ++updates; }
    bool ccTouchBegan(engine::Touch*) override { return touchAnswer; }
    void ccTouchMoved(engine::Touch*) override {}
    void ccTouchEnded(engine::Touch*) override {}
    bool getAimingAllowed() const override { return aiming; }
    engine::Vec2 getReadyPos(int slot) const override { return {100.f * slot, 50}; }
    void addToLauncher(engine::Node* part) override;
    engine::Vec2 getPosByRowAndCol(int row, int col) const override {
        return {65.f * col + 32, 1200.f - 56 * row};
    }
    bool hasBubbleAt(int row, int col) const override { return bubbles.count({row, col}) != 0; }
    bool bottomPieceAt(int row, int col, engine::Vec2* at) const override;
    int countFreeBottomPieces() const override {
        int free = 0;
        for (const auto& cell : pieces) free += bubbles.count(cell) == 0;
        return free;
    }
    void completiong() override { ++completions; }
    void ReadyBubbleinit() override { ++refills; }
    bool canUseSkill() const override { return readyToShoot; }
    void changeToZhaDan() override { skillShots.push_back("bomb"); }
    void changeToHuoQiu() override { skillShots.push_back("fireball"); }
    void changeToCaiQiu() override { skillShots.push_back("rainbow"); }

    engine::RefPtr<engine::Layer> node;
    BoardLevelControl* control = nullptr;
    std::set<std::pair<int, int>> bubbles;
    std::set<std::pair<int, int>> pieces;
    bool aiming = false;
    bool touchAnswer = true;
    bool readyToShoot = true;
    // What the launcher's bubble was turned into, in order.
    std::vector<std::string> skillShots;
    int updates = 0;
    int completions = 0;
    int refills = 0;
};

// A bubble needs a board to exist; this one answers nothing.
class SilentBubbleBoard : public qam_BubbleBoard {
  public:
    const BoardGrid& getBoardGrid() const override { return grid; }
    engine::Vec2 getReadyPos(int) const override { return {}; }
    void playBottomPieceHit(const RowCol&) override {}
    void sureRemoveBubble(qam_GameBubble*) override {}
    void addScore(int, const engine::Vec2&, qam_GameBubble*) override {}
    void showRemoveBubble(qam_GameBubble*) override {}
    void playBubbleSound(BubbleSound) override {}
    void RoundBallcheck(qam_GameBubble*) override {}
    bool LightningBallcheck(qam_GameBubble*) override { return false; }
    void dropCutOffBubbles() override {}
    BoardGrid grid;
};

// The real assets (tables, UI configuration, layout, armatures, sounds), a level set up in
// memory and a controller over a fake board, running in a scene.
class LevelTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    struct Level {
        int number = 15;  // no tutorial
        int goalType = 1;
        int goalNumber = 3;
        std::string goalKey = "hong";
        int balls = 20;
        int star1 = 1000;
        int star2 = 2000;
        int star3 = 4000;
        std::vector<std::pair<int, int>> tiles;
    };
    // Makes the controller for the level; null when it could not be made.
    qam_GameBubbleLayer* makeController(const Level& level);
    void frames(int count);
    // A finger down and up at a design point, a frame apart, through the director's dispatcher.
    void tap(engine::Vec2 at);
    static engine::Vec2 centreOf(const engine::Node* node);
    // The HUD's widget of that name (null when missing) and a tap on its centre.
    engine::Widget* hud(const std::string& name) const;
    void tapHud(const std::string& name);
    // A bubble of the kind at the cell (-1, -1: not on the board).
    qam_GameBubble* bubble(const std::string& key, int row, int col, int levelI = 0);
    // The effects played since the start, by sound name (the file name without folder and ending).
    std::vector<std::string> sounds() const;
    int played(const std::string& name) const;

    engine::Scene* scene = nullptr;
    // Where the game scene layer would be (tag 41): the controller's parent.
    engine::Node* gameLayer = nullptr;
    qam_GameBubbleLayer* controller = nullptr;
    FakeLevelBoard* board = nullptr;  // owned by the controller
    SilentBubbleBoard bubbleBoard;
    std::vector<engine::RefPtr<qam_GameBubble>> madeBubbles;
};
