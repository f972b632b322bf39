#pragma once

#include <string>
#include <vector>

#include "board/BoardAimLine.h"
#include "board/BoardLevelControl.h"
#include "board/BoardMatchLogic.h"
#include "board/BoardScrolling.h"
#include "board/qam_atlasMapLayer.h"
#include "support/BoardFixture.h"

// Stand-ins for the board layer's companions; each writes down what it was asked.
struct FakeLevelControl : BoardLevelControl {
    int shots = 20;
    int goalCount = 0;
    int goalTarget = 10;
    bool won = false;
    int swapSounds = 0;
    int getLaveBubbleNum() const override { return shots; }
    void reduceBubble(int n) override { shots -= n; }
    bool isGameWin() const override { return won; }
    int getGoalCount() const override { return goalCount; }
    int getGoalTarget() const override { return goalTarget; }
    void SwitchBubblemusic() override { ++swapSounds; }
    void sureRemoveBubble(qam_GameBubble*) override {}
    void addScore(int, const engine::Vec2&, qam_GameBubble*) override {}
    void showRemoveBubble(qam_GameBubble*) override {}
    void playBubbleSound(qam_BubbleBoard::BubbleSound) override {}
};

struct FakeMatchLogic : BoardMatchLogic {
    int updates = 0;
    int gameOverWatches = 0;
    void update(float) override { ++updates; }
    void checkGameOver() override { ++gameOverWatches; }
    bool isCompleting() const override { return false; }
    void RoundBallcheck(qam_GameBubble*) override {}
    bool LightningBallcheck(qam_GameBubble*) override { return false; }
    void dropCutOffBubbles() override {}
};

struct FakeAimLine : BoardAimLine {
    engine::Vec2 cue;
    bool drawing = false;
    std::vector<qam_GameBubble*> colours;
    int lines = 0;
    void setCuePoint(const engine::Vec2& p) override { cue = p; }
    void setDrawing(bool d) override { drawing = d; }
    void gaibianColor(qam_GameBubble* b) override { colours.push_back(b); }
    void upLine() override { ++lines; }
};

struct FakeScrolling : BoardScrolling {
    float speed = 0.3f;
    bool scrolledIn = true;
    void update(float) override {}
    float getSpeed() const override { return speed; }
    void setSpeed(float s) override { speed = s; }
    bool isScrolledIn() const override { return scrolledIn; }
};

// A running scene holding a board layer of a fixture level, with fake companions installed.
class BoardLayerTest : public BoardTest {
  protected:
    static constexpr int kLayoutLevel = 901;  // a full top row, a few more, and bad entries
    static constexpr int kOpenLevel = 902;    // three bubbles at the top: room to shoot

    std::vector<std::string> levelFolders() const override { return {BUBBLES_FIXTURES_DIR "/boardlayer"}; }
    qam_atlasMapLayer* makeBoard(int level);
    // The launcher as it is once the board has scrolled in.
    void fillLauncher();

    FakeLevelControl control;
    FakeMatchLogic logic;
    FakeAimLine aim;
    FakeScrolling scrolling;
};
