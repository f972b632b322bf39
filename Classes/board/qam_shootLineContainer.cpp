/*
 * Keeps a fixed row of dot sprites on the board layer and decides on each upLine call which of
 * them show. The path is built from the launcher's ready position and the cue point, then walked
 * dot by dot until the HUD, a wall or an occupied cell ends it. SetMapLayer has to come first,
 * since without a board no dots are made. gaibianColor swaps the whole set when the bubble to
 * shoot changes.
 */
#include "board/qam_shootLineContainer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardLauncher.h"
#include "board/BoardState.h"
#include "board/qam_GameBubble.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "shell/GlobalData.h"

namespace {

constexpr int kReadySlot = 1;

}  // namespace

qam_shootLineContainer* qam_shootLineContainer::create() {
    auto* line = new qam_shootLineContainer();
    return engine::createAutoreleased(line, line->init());
}

bool qam_shootLineContainer::init() {
    return Node::init();
}

void qam_shootLineContainer::SetMapLayer(BoardState& state, BoardLauncher& launcher) {
    // The old dots go first; otherwise a second call would leave them on the former board and
    // lengthen the list.
    removeDots();
    state_ = &state;
    launcher_ = &launcher;
    makeDots(kPlainDot);
}

float qam_shootLineContainer::wallX() {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (global->getHasSideBars()) return global->getPlayAreaWidth();
    return engine::Director::getInstance().getVisibleSize().width;
}

engine::Vec2 qam_shootLineContainer::getLinePos(int index) const {
    const float angle = std::atan2(cuePoint_.y - ballPoint_.y, cuePoint_.x - ballPoint_.x);
    // Dot 3 at phase 20 lies 3 × 50 + 20 = 170 points along the path.
    return AimPath(ballPoint_, angle, wallX()).pointAt(kDotSpacing * index + phase_);
}

void qam_shootLineContainer::upLine() {
    if (!drawing_ || !state_) {
        for (engine::Sprite* dot : dots_) {
            dot->stopAllActions();
            dot->setVisible(false);
        }
        return;
    }
    ballPoint_ = launcher_->getReadyPos(kReadySlot);
    phase_ += kPhaseStep;
    // The phase runs 2, 4 and so on to 50, then 0. At 50 a dot has covered one whole spacing and
    // stands where the next one began, so the jump back looks like a steady crawl.
    if (phase_ > kPhaseMax) phase_ = 0;

    const float angle = std::atan2(cuePoint_.y - ballPoint_.y, cuePoint_.x - ballPoint_.x);
    const float top = engine::Director::getInstance().getVisibleSize().height - upPannelHeight_ - kTopMargin;
    const float wall = wallX();
    const AimPath path(ballPoint_, angle, wall);
    const qam_GameBubble* ready = launcher_->getCurrentBubble();
    const bool fireball = ready && ready->getIsHuoQiu();

    for (int i = 0; i < kDotCount; ++i) {
        // The tests leave out the crawl offset, so the number of dots shown does not flicker with
        // the phase.
        const engine::Vec2 straight = path.straightAt(kDotSpacing * i);
        const float y = straight.y;
        if (y > top) {
            hideFrom(i);
            break;
        }
        // Beyond the fold band the line shows at most one more dot, and ends.
        if (straight.x >= wall || straight.x < 0) {
            // A fireball's guide ends at the wall instead of folding, and the dot before the wall
            // goes too.
            if (fireball) {
                hideFrom(i - 1);
                break;
            }
            const float x = path.foldX(straight.x);
            if (state_->GetRowColIsNullByPos(static_cast<int>(x), static_cast<int>(y))) {
                showDot(i);
                hideFrom(i + 1);
            } else {
                hideFrom(i);
            }
            break;
        }
        const float x = path.foldX(straight.x);
        if (!state_->GetRowColIsNullByPos(static_cast<int>(x), static_cast<int>(y))) {
            // The last free dot would overlap the bubble in the way: it goes as well.
            hideFrom(i - 1);
            break;
        }
        // The last two dots stay hidden here but are still tested: an occupied cell at dot 19
        // hides dot 18.
        if (i < kDrawnDots) {
            showDot(i);
        } else {
            dots_[i]->setVisible(false);
        }
    }
}

// Also switches drawing off, so the next upLine hides the new dots until setDrawing turns the line
// on again.
void qam_shootLineContainer::gaibianColor(qam_GameBubble* bubble) {
    drawing_ = false;
    removeDots();
    if (!state_) return;
    if (!bubble || bubble->getIsCaiQiu() || bubble->getIsZhaDan() || bubble->getIsHuoQiu()) {
        makeDots(kPlainDot);
        return;
    }
    // The temporary string lives only until the call returns, so makeDots must not keep the
    // pointer.
    makeDots(dotPicture(bubble->getType()).c_str());
}

std::string qam_shootLineContainer::dotPicture(const BUBBLE_DATA& kind) {
    // The name comes from the kind table: joined as text, never used as a format.
    return std::string(kDotFolder) + kind.armatureName + ".png";
}

void qam_shootLineContainer::makeDots(const char* picture) {
    if (!state_) return;
    if (std::string(picture) != kPlainDot && !engine::TextureCache::getInstance().addImage(picture)) {
        engine::log("aim line: dot picture %s could not be loaded; the plain dots %s are used instead",
                    picture, kPlainDot);
        picture = kPlainDot;
    }
    bool reported = false;
    for (int i = 0; i < kDotCount; ++i) {
        engine::Sprite* dot = engine::Sprite::create(picture);
        if (!dot) {
            if (!reported) {
                engine::log("aim line: dot picture %s could not be loaded; the dots are not drawn", picture);
                reported = true;
            }
            // An empty sprite holds the place, because upLine indexes dots_ up to kDotCount
            // without a range test.
            dot = engine::Sprite::create();
        }
        state_->boardNode->addChild(dot);
        dots_.push_back(dot);
    }
}

void qam_shootLineContainer::removeDots() {
    for (engine::Sprite* dot : dots_) dot->removeFromParent();
    // The list does not own the sprites, so its pointers are dropped as soon as the board lets go
    // of them.
    dots_.clear();
}

void qam_shootLineContainer::hideFrom(int first) {
    // upLine passes −1 when the very first dot is blocked; it is raised to 0 and the whole line is
    // hidden.
    for (int i = std::max(first, 0); i < static_cast<int>(dots_.size()); ++i) dots_[i]->setVisible(false);
}

void qam_shootLineContainer::showDot(int index) {
    if (index < 0 || index >= static_cast<int>(dots_.size())) return;
    // Reads ballPoint_ and phase_, which is why upLine updates both before it shows a dot.
    dots_[index]->setPosition(getLinePos(index));
    dots_[index]->setVisible(true);
}
