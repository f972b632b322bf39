/*
 * Reads the running level out of the scene tree and answers what the player needs: whether it may
 * act, what it may choose, and where to touch. A lookup yields either both controller and board or
 * neither, so queries guard against an empty view and then use the two freely; the scrolling layer
 * is checked separately. One method copies the board, goal and launcher into the planner's own
 * model, so planning does not touch live bubbles. Physics positions are turned from metres into
 * points, and touch points into scene coordinates.
 */
#include "autoplay/LevelView.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/BoardTags.h"
#include "board/BubbleKinds.h"
#include "board/LevelWorld.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_shiftLayer.h"
#include "board/qam_shootLineContainer.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "level/AtlasMapLevelBoard.h"
#include "level/LevelBoard.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "level/qam_LeadUi.h"
#include "shell/GlobalData.h"

namespace {

constexpr float kPtm = LevelWorld::kPointsPerMetre;
// How far from the bubble the finger is lifted: far enough above the launcher to fire at the
// flattest angle the launcher takes, near enough to stay on the screen.
constexpr float kAimReach = 300;

engine::Vec2 toPoints(const b2Vec2& p) {
    return engine::Vec2(p.x * kPtm, p.y * kPtm);
}

// The underside of a body's lowest box, in points.
float lowestEdge(const b2Body* body) {
    // Stays at this huge value when the body has no polygon fixture.
    float lowest = 1e9f;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // Only polygons have the vertices read below, so other shapes must be skipped before the
        // cast.
        if (fixture->GetType() != b2Shape::e_polygon) continue;
        const auto* box = static_cast<const b2PolygonShape*>(fixture->GetShape());
        // Each corner is moved into the world before comparing, so a turned box is measured as it
        // stands. An upright box 1 metre tall centred at y = 20 gives 19.5 metres, then scaled to
        // points.
        for (int i = 0; i < box->m_count; ++i)
            lowest = std::min(lowest, b2Mul(body->GetTransform(), box->m_vertices[i]).y * kPtm);
    }
    return lowest;
}

ShotKind shotKindOf(const qam_GameBubble& bubble) {
    // The order decides when more than one flag is set: bomb wins over fireball, fireball over
    // rainbow.
    if (bubble.getIsZhaDan()) return ShotKind::Bomb;
    if (bubble.getIsHuoQiu()) return ShotKind::Fireball;
    if (bubble.getIsCaiQiu()) return ShotKind::Rainbow;
    return ShotKind::Plain;
}

GoalKind goalKindOf(LevelGoal::Type type) {
    switch (type) {
        case LevelGoal::Type::Tiles:
            return GoalKind::Tiles;
        case LevelGoal::Type::Bubbles:
            return GoalKind::Bubbles;
        case LevelGoal::Type::Gems:
            return GoalKind::Gems;
        // Any other goal type is planned for as if the level had no goal.
        default:
            return GoalKind::None;
    }
}

// Something on the board is still leaving in a way that changes where a shot goes: a bubble
// waiting for its pop, or a lightning bubble clearing its row (it keeps its body meanwhile).
bool clearing(const BoardState& state) {
    bool found = false;
    state.forEachBubbleInWorld([&found](const qam_GameBubble& bubble, const b2Body&) {
        // The visit covers the whole board, so an earlier hit is kept instead of being overwritten
        // by a later bubble.
        found = found || bubble.getIsWaitRemove() || bubble.getIsShanDianRemoving();
    });
    return found;
}

}  // namespace

LevelView LevelView::find() {
    // Each step down the tree tolerates a missing node, so during menus or scene changes the
    // result is an empty view.
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    engine::Node* layer = scene ? scene->getChildByTag(qam_BubbleGameScene::kTag) : nullptr;
    auto* controller =
        layer ? dynamic_cast<qam_GameBubbleLayer*>(layer->getChildByTag(qam_GameBubbleLayer::kTag)) : nullptr;
    auto* board = controller ? dynamic_cast<AtlasMapLevelBoard*>(controller->getBoard()) : nullptr;
    if (!board || !board->getAtlasMapLayer()) return LevelView(nullptr, nullptr, nullptr);
    return LevelView(controller, board->getAtlasMapLayer(), board->getParts().scrolling);
}

int LevelView::level() const {
    return board_ ? board_->getState().level : 0;
}

int LevelView::shotsLeft() const {
    return controller_ ? controller_->getLaveBubbleNum() : 0;
}

bool LevelView::over() const {
    // The validity test comes first because the tests after it use both pointers without checking.
    return !valid() || controller_->isCompleting() || controller_->getUsedGameOver() ||
           controller_->hasEndDialog() || board_->getLevelCompleted();
}

bool LevelView::readyToShoot() const {
    // An empty view counts as over, so past this line the controller and board are known to exist.
    if (over() || !controller_->getAllInited() || controller_->getLaveBubbleNum() <= 0) return false;
    const qam_GameBubble* current = board_->getCurrentBubble();
    // Any one of these means the launcher is still filling, advancing or swapping, or that a shot
    // is in flight, and a plan made now could be out of date when it fires.
    if (!board_->getAimingAllowed() || !board_->getReadyBubblesCreated() || board_->getQueueBusy() ||
        board_->getAdvancing() || board_->getSwapping() || board_->getSomethingFlying())
        return false;
    if (!current || !current->GetBody() || current->getIsMoving() || current->getIsReadyMove()) return false;
    // The launcher's short pauses after filling and advancing: no swap until they end.
    if (current->getActionByTag(qam_atlasMapLayer::kHandMovedTag)) return false;
    // The pause may run on the bubble or on its display node, so both are asked.
    if (current->getDisplay() && current->getDisplay()->getActionByTag(qam_atlasMapLayer::kHandMovedTag))
        return false;
    if (scrolling_ && scrolling_->getMoving()) return false;
    // Walks the whole board, so it is left until the cheaper tests have passed.
    return !clearing(board_->getState());
}

bool LevelView::canSwap() const {
    const qam_GameBubble* current = board_ ? board_->getCurrentBubble() : nullptr;
    const qam_GameBubble* next = board_ ? board_->getNextBubble() : nullptr;
    // Special bubbles can't be swapped, and both places must be filled. A board also implies a
    // controller, which the next line relies on.
    if (!current || !next || shotKindOf(*current) != ShotKind::Plain) return false;
    return controller_->getLaveBubbleNum() > 0 && controller_->getGoalCount() < controller_->getGoalTarget();
}

PlanChoices LevelView::choices() const {
    PlanChoices choices;
    choices.canSwap = canSwap();
    // An empty view offers no swap and leaves the skills at their defaults.
    if (!valid()) return choices;
    GlobalData* shared = GlobalData::sharedGlobalData();
    for (int skill = 0; skill < PlanChoices::kSkills; ++skill) {
        // A skill is there to spend when the HUD shows its picture to tap.
        const engine::Widget* picture = skillPicture(skill);
        if (!picture || !picture->isVisible()) continue;
        // A negative stored count is treated as none. The controller maps the HUD position to the
        // skill number under which the count is kept.
        choices.skillsOwned[static_cast<std::size_t>(skill)] =
            std::max(0, shared->GetXXSkillNum(controller_->getSkillNumber(skill)));
    }
    return choices;
}

const engine::Widget* LevelView::skillPicture(int skill) const {
    engine::UILayer* hud = controller_ ? controller_->getUiLayer() : nullptr;
    if (!hud || skill < 0 || skill >= PlanChoices::kSkills) return nullptr;
    // Widget names count from 1 while skills count from 0: skill 0 is looked up as
    // main_skill1_pic.
    return hud->getWidgetByName("main_skill" + std::to_string(skill + 1) + "_pic");
}

engine::Vec2 LevelView::skillPoint(int skill) const {
    const engine::Widget* picture = skillPicture(skill);
    return picture ? picture->getWorldPosition() : engine::Vec2();
}

bool LevelView::tutorialPage(engine::Vec2& next, bool& hasNext) const {
    // Cleared first, so each early return reports no button. Returning true with this still false
    // tells the caller to wait; returning false means there is no page to tap away.
    hasNext = false;
    auto* tutorial =
        controller_ ? dynamic_cast<qam_LeadUi*>(controller_->getChildByTag(qam_GameBubbleLayer::kGuideTag))
                    : nullptr;
    // A finger page lets the board's touches through: it is read by playing.
    if (!tutorial || tutorial->isFingerPage() || tutorial->isFinished() || !tutorial->getUiLayer())
        return false;
    const engine::Widget* button = tutorial->getUiLayer()->getWidgetByName("guid_skip_pic");
    // The button grows in with its page: a person taps it once it is there.
    if (!button || button->getScale() < 1.f) return true;
    // The middle is taken in the button's own space and then converted, so the result follows the
    // button's position and scale.
    const engine::Size& size = button->getContentSize();
    next = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    hasNext = true;
    return true;
}

bool LevelView::scrollingIn() const {
    // A missing scrolling layer or a finished level counts as not scrolling in, which makes the
    // player lift a held finger.
    return scrolling_ && !scrolling_->isScrolledIn() && !over();
}

float LevelView::scrollOffset() const {
    return board_ ? board_->getState().grid.getScrollOffset() : 0;
}

void LevelView::read(PlanBoard& out) const {
    // Comes before the validity test, so an empty view leaves no cells, tiles or kinds from the
    // previous read.
    out.reset();
    if (!valid()) return;
    const BoardGrid& grid = board_->getBoardGrid();
    const GoalKind goal = goalKindOf(controller_->getGoal().getType());
    const std::string& goalArmature = controller_->getGoalArmatureName();
    const auto kindOf = [&](const qam_GameBubble& bubble) {
        const BUBBLE_DATA& type = bubble.getType();
        // Looks for the key first, so the colour text is parsed and the goal compared only for the
        // first bubble of each kind. Later ones share its index.
        for (std::size_t i = 0; i < out.kindCount(); ++i) {
            if (out.kind(static_cast<int>(i)).key == type.key) return static_cast<int>(i);
        }
        PlanKind kind;
        kind.key = type.key;
        kind.code = type.kindCode;
        kind.colour = std::atoi(type.color.c_str());
        // Needs a bubble goal with a named armature; otherwise an empty name could match kinds
        // that have none.
        kind.goalItem =
            goal == GoalKind::Bubbles && !goalArmature.empty() && type.armatureName == goalArmature;
        return out.kindIndex(kind);
    };

    out.windowHeight = grid.getWindowHeight();
    out.visibleHeight = engine::Director::getInstance().getVisibleSize().height;
    out.scrollOffset = grid.getScrollOffset();
    out.wallX = qam_shootLineContainer::wallX();
    const BoardState& state = board_->getState();
    // Without a ceiling body, the top of the window serves as the ceiling.
    out.ceilingY = state.ceiling ? lowestEdge(state.ceiling) : out.windowHeight;
    if (scrolling_) out.lowestRow = scrolling_->getLowestRow();

    const CellGrid<qam_GameBubbleDown>& pieces = grid.bottomPieces();
    for (int row = 0; row <= pieces.lastOccupiedRow(); ++row) {
        if (pieces.countInRow(row) == 0) continue;
        // The column count is asked per row because rows may differ in width.
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (pieces.at(row, col)) out.markTile(RowCol(row, col));
        }
    }
    const CellGrid<qam_GameBubble>& bubbles = grid.bubbles();
    out.goalOnBoard = 0;
    for (int row = 0; row <= bubbles.lastOccupiedRow(); ++row) {
        if (bubbles.countInRow(row) == 0) continue;
        for (int col = 0; col < columnsInRow(row); ++col) {
            const qam_GameBubble* bubble = bubbles.at(row, col);
            if (!bubble) continue;
            const BUBBLE_DATA& type = bubble->getType();
            PlanCell planned;
            // The kind is registered before the goal test below, which looks it up by this index.
            planned.kind = static_cast<int16_t>(kindOf(*bubble));
            if (out.kind(planned.kind).goalItem) ++out.goalOnBoard;
            planned.gemColour = static_cast<int8_t>(type.levelC);
            // A gem has several parts sharing the gem kind; only the one with index 0 is its
            // centre.
            planned.gemCentre = type.kindCode == kGemKind && type.levelI == 0;
            planned.lives = static_cast<int8_t>(bubble->getLefe());
            planned.cloud = bubble->getIsFunction();
            // All three must hold for the planner to treat the bubble as solid; a bubble missing
            // one still fills its cell.
            planned.body = bubble->GetBody() && bubble->isJoined() && bubble->getDisplay();
            // Display positions are on screen, with the scroll taken off. Without a display node
            // it is worked out: a cell at y = 900 with an offset of 100 shows at 800.
            planned.display = bubble->getDisplay()
                                  ? bubble->getDisplay()->getPosition()
                                  : grid.getPosByRowAndCol(row, col) - engine::Vec2(0, out.scrollOffset);
            out.load(RowCol(row, col), planned);
        }
    }

    out.goal = goal;
    out.goalNumber = controller_->getGoal().getNumber();
    // Tile progress is counted from the board as it stands; other goals use the tally the goal
    // itself keeps.
    out.goalCounted = goal == GoalKind::Tiles ? controller_->getBoard()->countFreeBottomPieces()
                                              : controller_->getGoal().getSignGainGoal();
    out.shotsLeft = controller_->getLaveBubbleNum();
    // -1 stands for an empty place and remains if the launcher lacks that bubble.
    out.current = -1;
    out.next = -1;
    out.currentShot = ShotKind::Plain;
    out.launcher = engine::Vec2();
    if (const qam_GameBubble* current = board_->getCurrentBubble()) {
        // Uses the same kind table as the board, so equal keys give equal indices. A kind not on
        // the board is appended.
        out.current = kindOf(*current);
        out.currentShot = shotKindOf(*current);
        if (current->GetBody()) out.launcher = toPoints(current->GetBody()->GetPosition());
    }
    if (const qam_GameBubble* next = board_->getNextBubble()) out.next = kindOf(*next);
    out.keepChanges();
}

engine::Vec2 LevelView::aimPoint(float angle) const {
    const qam_GameBubble* current = board_ ? board_->getCurrentBubble() : nullptr;
    // Without a body there is no position to aim from, and the zero point is returned.
    if (!current || !current->GetBody()) return engine::Vec2();
    const engine::Vec2 from = toPoints(current->GetBody()->GetPosition());
    // For a bubble at (360, 200) and an angle of half pi, the finger goes to about (360, 500)
    // before conversion to scene coordinates.
    const engine::Vec2 to = from + engine::Vec2(std::cos(angle), std::sin(angle)) * kAimReach;
    return board_->convertToWorldSpace(to);
}

engine::Vec2 LevelView::launcherPoint() const {
    const engine::Sprite* launcher = board_ ? board_->getLauncher() : nullptr;
    return launcher ? board_->convertToWorldSpace(launcher->getPosition()) : engine::Vec2();
}

engine::Vec2 LevelView::boardPoint() const {
    if (!board_) return engine::Vec2();
    const engine::Size& visible = engine::Director::getInstance().getVisibleSize();
    // Half the wall position gives the middle across, half the visible height the middle up.
    return board_->convertToWorldSpace(engine::Vec2(qam_shootLineContainer::wallX() / 2, visible.height / 2));
}
