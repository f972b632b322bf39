#pragma once

#include <string>
#include <vector>

#include "board/AimPath.h"
#include "board/BoardAimLine.h"
#include "data/qam_GameBubbleData.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class BoardLauncher;
class BoardState;
class qam_GameBubble;

namespace engine {
class Sprite;
}

// The dotted aim guide: 21 dot pictures from the ready bubble towards the finger, folded once at a
// side wall, stopped below the HUD or before the first bubble in the way, crawling outward.
//
// The dots are children of the board layer (they share its coordinates); this node keeps plain
// pointers to them and only drops the list when it goes. It reads the board's state for what is in
// the way and the launcher for where the line starts and what it shoots.
class qam_shootLineContainer : public engine::Node, public BoardAimLine {
  public:
    static constexpr int kDotCount = 21;
    // Dots 19 and 20 only take part in the tests ahead; they are never drawn.
    static constexpr int kDrawnDots = 19;
    static constexpr float kDotSpacing = 50;
    static constexpr float kTopMargin = 35;
    static constexpr int kPhaseStep = 2;
    static constexpr int kPhaseMax = 50;
    static constexpr const char* kPlainDot = "qam_Dots/qam_hong.png";
    static constexpr const char* kDotFolder = "qam_Dots/";
    // The dots' picture for a bubble of that kind.
    static std::string dotPicture(const BUBBLE_DATA& kind);

    static qam_shootLineContainer* create();
    bool init() override;

    // The board the line is drawn on; makes the plain dots there.
    void SetMapLayer(BoardState& state, BoardLauncher& launcher);

    virtual engine::Vec2 getCuePoint() const { return cuePoint_; }
    void setCuePoint(const engine::Vec2& point) override { cuePoint_ = point; }
    virtual bool getDrawing() const { return drawing_; }
    void setDrawing(bool drawing) override { drawing_ = drawing; }
    virtual engine::Vec2 getBallPoint() const { return ballPoint_; }
    virtual void setBallPoint(const engine::Vec2& point) { ballPoint_ = point; }

    // Height of the HUD at the top of the screen; the line ends this far (plus a margin) below the top.
    void setUpPannelHeight(float height) { upPannelHeight_ = height; }

    void upLine() override;
    // Where dot `index` is drawn this frame: crawl offset included, mirrored at the fold lines.
    engine::Vec2 getLinePos(int index) const;
    void gaibianColor(qam_GameBubble* bubble) override;

    int getPhase() const { return phase_; }
    const std::vector<engine::Sprite*>& getDots() const { return dots_; }

    // x of the wall on the right, in board-layer points (the left wall is at 0).
    static float wallX();

  private:
    void makeDots(const char* picture);
    void removeDots();
    void hideFrom(int first);
    void showDot(int index);

    BoardState* state_ = nullptr;
    BoardLauncher* launcher_ = nullptr;
    engine::Vec2 cuePoint_;
    engine::Vec2 ballPoint_;
    bool drawing_ = false;
    int phase_ = 0;
    float upPannelHeight_ = 0;
    std::vector<engine::Sprite*> dots_;
};
