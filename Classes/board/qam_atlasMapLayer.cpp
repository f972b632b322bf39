/*
 * Runs the playing field of one level: a frame steps the physics world, copies body positions to
 * the pictures, lets the companions work and then moves the launcher's bubbles on. A touch release
 * leads through shoot to createReadyBubble, or through ReadyBubbleexchange to a swap; both only
 * start an animation and set a flag. The per-frame methods upReadyBubble and upExchangeReadyBubble
 * see the animation end, put bodies and springs in place and clear the flag. While either runs,
 * queueBusy_ blocks aiming, shooting and swapping, so a new launcher path must set and release it
 * too.
 */
#include "board/qam_atlasMapLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardAimLine.h"
#include "board/BoardBodies.h"
#include "board/BoardCatchZone.h"
#include "board/BoardLevelControl.h"
#include "board/BoardMatchLogic.h"
#include "board/BoardScrolling.h"
#include "board/BoardTags.h"
#include "board/LevelWorld.h"
#include "board/ReadyBubbleChoice.h"
#include "board/ShotAim.h"
#include "data/qam_planeData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "shell/GlobalData.h"

namespace {

constexpr float kPtm = LevelWorld::kPointsPerMetre;
// Slot numbers as getReadyPos takes them: the bubble to be fired sits in slot 1, the waiting one
// in slot 2.
constexpr int kCurrentSlot = 1;
constexpr int kNextSlot = 2;

const char* const kShapeFiles[] = {
    "qam_box2d/bubble.plist", "qam_box2d/gem.plist",  "qam_box2d/1-01.plist", "qam_box2d/1-02.plist",
    "qam_box2d/2-01.plist",   "qam_box2d/2-02.plist", "qam_box2d/3-01.plist", "qam_box2d/3-02.plist",
};

b2Vec2 toMetres(const engine::Vec2& p) {
    return b2Vec2(p.x / kPtm, p.y / kPtm);
}

engine::Vec2 toPoints(const b2Vec2& p) {
    return engine::Vec2(p.x * kPtm, p.y * kPtm);
}

const engine::Size& visibleSize() {
    return engine::Director::getInstance().getVisibleSize();
}

const engine::Size& windowSize() {
    return engine::Director::getInstance().getWinSize();
}

// makeReadyBubble gives its bubbles the cell (-1, -1), so a bubble with a row or column of its own
// is no longer the launcher's to move.
bool isLauncherBubble(const qam_GameBubble* bubble) {
    return bubble->getRowIndex() == -1 && bubble->getColumnIndex() == -1;
}

// Does nothing while the bubble has no body or the body has no fixture; further fixtures keep
// their setting.
void setFirstFixtureSensor(qam_GameBubble* bubble, bool sensor) {
    b2Body* body = bubble->GetBody();
    if (body && body->GetFixtureList()) body->GetFixtureList()->SetSensor(sensor);
}

// Bodies of launcher bubbles follow their displays while those are moved by hand.
void bodyToDisplay(qam_GameBubble* bubble) {
    if (bubble->GetBody() && bubble->getDisplay()) {
        bubble->GetBody()->SetTransform(toMetres(bubble->getDisplay()->getPosition()), 0);
    }
}

// The tag makes syncBodies leave the node alone and ReadyBubbleexchange refuse a swap for as long
// as the action runs. The same action is returned so that the call can be nested in runAction.
engine::Action* tagged(engine::Action* action) {
    action->setTag(qam_atlasMapLayer::kHandMovedTag);
    return action;
}

}  // namespace

qam_atlasMapLayer* qam_atlasMapLayer::create(int level, qam_BubbleGameScene* scene, b2World* world) {
    auto* layer = new qam_atlasMapLayer();
    return engine::createAutoreleased(layer, layer->init(level, scene, world));
}

qam_atlasMapLayer::~qam_atlasMapLayer() = default;

bool qam_atlasMapLayer::init(int level, qam_BubbleGameScene* scene, b2World* world) {
    // Owned from here on, even if the layer cannot be made.
    state_.takeWorld(world);
    if (!Layer::init()) return false;
    if (!world) {
        engine::log("board layer of level %d: no physics world", level);
        return false;
    }
    state_.level = level;
    state_.boardNode = this;
    state_.bubbleBoard = this;
    scene_ = scene;
    state_.landingCell = RowCol(-1, -1);
    // The height is rounded down just as initBox2d does for the ceiling, so grid and ceiling are
    // measured from the same top edge.
    state_.grid.setWindowHeight(std::floor(windowSize().height));

    state_.container = engine::Layer::create();
    addChild(state_.container, kContainerZOrder);

    // The shape cache is shared, so shapes left by an earlier level are cleared before the files
    // are added.
    engine::PhysicsShapeCache& shapes = engine::PhysicsShapeCache::getInstance();
    shapes.reset();
    // The level data is a singleton as well; currentKindStillOffered later reads its chance list.
    qam_planeData::getInstance()->InitLveleData(level);
    for (const char* file : kShapeFiles) shapes.addShapesWithFile(file);

    initBox2d();

    launcher_ = engine::Sprite::create(kLauncherPicture);
    if (!launcher_) {
        engine::log("board layer: launcher picture %s could not be loaded; the launcher is not drawn",
                    kLauncherPicture);
        // An empty sprite keeps launcher_ non-null, which the lines below and maySwapAt rely on;
        // only the picture is lost.
        launcher_ = engine::Sprite::create();
    }
    launcher_->setPosition(playColumnMiddle(), kLauncherY);
    addChild(launcher_, kLauncherZOrder);

    state_.grid.clear();
    // Moves the layer so that its x = 0 is the left edge of the playing column. Touches arrive in
    // screen coordinates and are shifted back by the same margin in touchPoint.
    if (GlobalData::sharedGlobalData()->getHasSideBars()) setPositionX(sideBarMargin());
    return true;
}

void qam_atlasMapLayer::setCatchZoneScores(CatchZoneScores* scores) {
    catchZoneScores_ = scores;
    if (catchZone_) catchZone_->setScores(scores);
}

// A part takes the z-order the launcher has at this moment, so it may be added before, during or
// after the opening scroll. The list holds plain pointers, so a part must stay a child for as long
// as setLauncherInFront may reorder it.
void qam_atlasMapLayer::addToLauncher(engine::Node* node) {
    if (!node) return;
    addChild(node, launcherInFront_ ? kLauncherOpeningZOrder : kLauncherZOrder);
    launcherParts_.push_back(node);
}

void qam_atlasMapLayer::setLauncherInFront(bool inFront) {
    launcherInFront_ = inFront;
    // 5001 lies above the container at 5000 and the ready bubbles at 4999; 0 lies below both.
    const int z = inFront ? kLauncherOpeningZOrder : kLauncherZOrder;
    // Launcher first, then its parts in the order they came: they stay in front of it.
    if (launcher_) reorderChild(launcher_, z);
    for (engine::Node* part : launcherParts_) reorderChild(part, z);
}

// Clearing both flags along with the references keeps upReadyBubble and upExchangeReadyBubble from
// finishing a move for bubbles the launcher no longer holds.
void qam_atlasMapLayer::forgetCurrentBubble() {
    current_.reset();
    next_.reset();
    partner_.reset();
    advancing_ = false;
    swapping_ = false;
}

// With side bars the layer itself is shifted, so the middle is half the play area; without them
// the layer starts at the screen edge and half the visible width is right.
float qam_atlasMapLayer::playColumnMiddle() const {
    GlobalData* global = GlobalData::sharedGlobalData();
    return global->getHasSideBars() ? global->getPlayAreaWidth() / 2 : visibleSize().width / 2;
}

// With a visible width of 1000 and a play area of 720 the margin is 500 - 360 = 140.
float qam_atlasMapLayer::sideBarMargin() const {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (!global->getHasSideBars()) return 0;
    return visibleSize().width / 2 - global->getPlayAreaWidth() / 2;
}

// --- static physics

void qam_atlasMapLayer::initBox2d() {
    b2World& world = *state_.getWorld();
    state_.getContacts().SetMapLayer(&state_);
    state_.anchor = BoardBodies::createAnchor(world, visibleSize());
    // Ready bubbles hang from an anchor of their own, apart from the one handed to the ceiling.
    state_.launcherAnchor = BoardBodies::createAnchor(world, visibleSize());

    engine::Sprite* bar = engine::Sprite::create(kCeilingPicture);
    if (!bar) {
        engine::log("board layer: ceiling picture %s could not be loaded; the ceiling is not drawn",
                    kCeilingPicture);
        bar = engine::Sprite::create();
    }
    bar->setTag(kCeilingTag);
    addChild(bar);
    state_.ceiling = BoardBodies::createCeiling(world, state_.anchor, bar, playColumnMiddle(),
                                                std::floor(windowSize().height), visibleSize().width);
    // The picture takes its place from the finished body, so it is right even before the first
    // frame.
    bar->setPosition(toPoints(state_.ceiling->GetPosition()));
    world.SetAllowSleeping(true);
}

void qam_atlasMapLayer::setBroundBox() {
    if (state_.walls) return;
    // The walls have no picture; these empty nodes are there to carry kWallTag for the wall
    // bodies.
    engine::Node* left = engine::Node::create();
    left->setTag(kWallTag);
    addChild(left);
    engine::Node* right = engine::Node::create();
    right->setTag(kWallTag);
    addChild(right);
    GlobalData* global = GlobalData::sharedGlobalData();
    // In layer coordinates the column starts at 0, so with side bars the right wall stands at the
    // play area's width, not at the screen edge.
    const float rightX = global->getHasSideBars() ? global->getPlayAreaWidth() : visibleSize().width;
    state_.walls = BoardBodies::createWalls(*state_.getWorld(), std::floor(windowSize().width),
                                            std::floor(windowSize().height), rightX, left, right);
}

// Makes the zone once; without a factory nothing happens, and after a factory returned null a
// later call tries again. The scores are set before the node joins the layer.
void qam_atlasMapLayer::initDownLayer() {
    if (catchZone_ || !catchZoneFactory_) return;
    catchZone_ = catchZoneFactory_(state_);
    if (!catchZone_) return;
    catchZone_->setScores(catchZoneScores_);
    addChild(catchZone_->getNode());
}

// --- the frame

void qam_atlasMapLayer::update(float dt) {
    // The order matters: the step moves the bodies, syncBodies copies them to the pictures and
    // refills flying_ and the falling flag, and only then do the companions run, so they work with
    // this frame's state.
    LevelWorld::step(*state_.getWorld(), dt);
    syncBodies();
    state_.somethingFlying = !flying_.empty();
    if (scrolling_) scrolling_->update(dt);
    if (matchLogic_) matchLogic_->update(dt);
    if (aimLine_) aimLine_->upLine();
    // The swap runs before the advance, so the frame that ends an advance does not yet pin the
    // displays; that starts with the next frame.
    upExchangeReadyBubble(dt);
    upReadyBubble(dt);
}

// Walks the bodies once to place their nodes and collect what flies or falls, and removes bubbles
// only afterwards.
void qam_atlasMapLayer::syncBodies() {
    flying_.clear();
    state_.somethingFalling = false;
    qam_GameBubble* fireball = nullptr;
    for (b2Body* body = state_.getWorld()->GetBodyList(); body; body = body->GetNext()) {
        engine::Node* node = engine::userData<engine::Node>(body);
        if (!node) continue;
        body->SetSleepingAllowed(true);
        qam_GameBubble* bubble = BoardState::bubbleOf(body);
        // Noted before the skip below, so a falling bubble counts even while an action moves its
        // node.
        if (bubble && bubble->getIsfall()) state_.somethingFalling = true;
        // Such a node is left out of everything below: its position, the flying list, the speed
        // correction and the visibility.
        if (node->getActionByTag(kHandMovedTag)) continue;
        const engine::Vec2 at = toPoints(body->GetPosition());
        if (!bubble) {
            node->setPosition(at);
            continue;
        }
        // A bubble with a row is placed relative to the scrolled board: a body at 900 points with
        // a scroll offset of 100 puts its node at 800. Launcher bubbles and shots have row -1 and
        // take the body's position unchanged.
        node->setPosition(bubble->getRowIndex() != -1 ? at - engine::Vec2(0, state_.grid.getScrollOffset())
                                                      : at);
        if (bubble->getIsSleep()) body->SetAwake(false);
        // Box2D counts radians counter-clockwise and the engine degrees clockwise, so an angle of
        // pi / 2 becomes -90. Bubbles that are not falling keep their rotation.
        if (bubble->getIsfall()) node->setRotation(-body->GetAngle() * 180.f / b2_pi);
        if (bubble->getIsMoving()) flying_.push_back(bubble);
        if (bubble->getIsHuoQiu()) fireball = bubble;
        // Collisions can change a shot's speed, so it is brought back to kShotSpeed with its
        // direction kept: a velocity of (3, 4) has length 5 and is multiplied by kShotSpeed / 5. A
        // speed of 0 has no direction and would divide by zero, so it is left alone.
        if (bubble->getRowIndex() == -1 && bubble->getIsMoving() && bubble->getIsShootBubble()) {
            b2Vec2 velocity = body->GetLinearVelocity();
            const float speed = velocity.Length();
            if (speed > 0) {
                velocity *= ShotAim::kShotSpeed / speed;
                body->SetLinearVelocity(velocity);
                body->SetAwake(true);
            }
        }
        // Once the level is completed the bubbles are shown whatever their own flag says. Nodes
        // moved by an action do not get here, which is why upExchangeReadyBubble makes its
        // displays visible itself.
        node->setVisible(state_.levelCompleted || bubble->getIsReadyShow());
    }

    const float top = visibleSize().height;
    // Removal waits until the walk is over, since destroying a body during it could break the list
    // being followed. One fireball is handled per frame, the last one met.
    if (fireball && fireball->getDisplay() &&
        fireball->getDisplay()->getPositionY() > top - kFireballTopMargin) {
        // Leaving the list may drop the last other reference, and the fireball is still needed for
        // the call after it.
        engine::RefPtr<qam_GameBubble> keep(fireball);
        state_.eraseFromList(fireball);
        fireball->removeHuoQiu();
        state_.getContacts().huoqiuList.clear();
    }
    // With a visible height of 1280, a shot is removed once its picture is above 1330, while a
    // fireball already ends above 1245. Bubbles that are being removed are passed over so that
    // removal does not start twice.
    for (qam_GameBubble* bubble : flying_) {
        if (!bubble->getIsRemoving() && bubble->getDisplay() &&
            bubble->getDisplay()->getPositionY() > top + kShotTopMargin) {
            bubble->removeBubble2();
        }
    }
}

// Asks the world at the moment of the call and includes bubbles moved by an action, whereas
// somethingFlying dates from the last frame and leaves those out.
bool qam_atlasMapLayer::IsMoving() const {
    bool moving = false;
    state_.forEachBubbleInWorld(
        [&moving](const qam_GameBubble& bubble, const b2Body&) { moving = moving || bubble.getIsMoving(); });
    return moving;
}

// --- launcher

engine::Vec2 qam_atlasMapLayer::getReadyPos(int slot) const {
    if (!launcher_) return engine::Vec2();
    const engine::Vec2 l = launcher_->getPosition();
    const float w = launcher_->getContentSize().width;
    // Offsets are measured from the launcher's position. With the launcher at (360, 300) and 200
    // wide, slot 1 is (365, 344), slot 2 is (409, 258) and slot 10 is (316, 275). An unknown slot
    // gives (0, 0).
    switch (slot) {
        case 1:
            return engine::Vec2(l.x + 5, l.y + 44);
        case 2:
            return engine::Vec2(l.x + w / 4 - 1, l.y - 42);
        case 10:
            return engine::Vec2(l.x - w / 4 + 6, l.y - 25);
        default:
            return engine::Vec2();
    }
}

qam_GameBubble* qam_atlasMapLayer::makeReadyBubble(int slot) {
    qam_GameBubble* bubble = qam_GameBubble::createReadyBubble(this);
    if (!bubble) {
        engine::log("board layer: no ready bubble for launcher slot %d", slot);
        return nullptr;
    }
    // The cell (-1, -1) is what isLauncherBubble looks for; the cell stays so while the bubble
    // waits in the launcher.
    bubble->initBody(state_.getWorld(), state_.launcherAnchor, RowCol(-1, -1), false, slot);
    addChild(bubble, kReadyBubbleZOrder);
    return bubble;
}

void qam_atlasMapLayer::makeCurrentBubble() {
    current_ = makeReadyBubble(kCurrentSlot);
    if (!current_) return;
    current_->playRound();
    if (aimLine_) aimLine_->gaibianColor(current_.get());
}

// If no bubble can be made, next_ is left null, and the next advance then empties the launcher.
void qam_atlasMapLayer::makeNextBubble() {
    next_ = makeReadyBubble(kNextSlot);
    if (!next_) return;
    next_->playArmature("Add");
    if (engine::Node* display = next_->getDisplay()) {
        display->setScale(kNextScale);
        display->setPosition(getReadyPos(kNextSlot));
    }
}

void qam_atlasMapLayer::ReadyBubbleinit() {
    makeCurrentBubble();
    makeNextBubble();
    if (!current_) return;
    if (engine::Node* display = current_->getDisplay()) {
        display->runAction(engine::MoveTo::create(kMoveTime, getReadyPos(kCurrentSlot)));
    }
    // The delay does nothing but carry the tag: ReadyBubbleexchange finds it on the bubble and
    // refuses to swap for 0.5 seconds.
    current_->runAction(tagged(engine::DelayTime::create(kFirstSwapDelay)));
}

// Starts moving the waiting bubble up to slot 1; it makes no new bubble itself. upReadyBubble
// completes the advance and fills slot 2 once the move is over.
void qam_atlasMapLayer::createReadyBubble() {
    if (queueBusy_) return;
    // With nothing waiting, as after the last shot, the launcher is left empty and canAim turns
    // false.
    if (!next_) {
        current_.reset();
        return;
    }
    if (advancing_) return;
    queueBusy_ = true;
    advancing_ = true;
    current_ = next_;
    next_.reset();
    qam_GameBubble* bubble = current_.get();
    // The spring must go first, or it would pull the body back to slot 2 during the move.
    bubble->removeJoint();
    bubble->setIsReadyMove(true);
    if (engine::Node* display = bubble->getDisplay()) {
        // The callbacks hold a reference of their own, so the bubble outlives the animation even
        // if the launcher lets go of it meanwhile.
        engine::RefPtr<qam_GameBubble> keep(bubble);
        display->runAction(tagged(engine::Sequence::create(
            engine::MoveTo::create(kMoveTime, getReadyPos(kCurrentSlot)),
            engine::CallFunc::create([keep] { keep->playRound(); }), engine::ScaleTo::create(kGrowTime, 1.0f),
            engine::CallFunc::create([keep] {
                // This flag ends the wait in upReadyBubble, 0.2 seconds of moving plus 0.3 of
                // growing after the start. The tagged delay then holds off a swap for another 0.2
                // seconds.
                keep->setIsReadyMove(false);
                keep->runAction(tagged(engine::DelayTime::create(kNextSwapDelay)));
            }))));
    } else {
        // Without a display there is no animation to wait for, so the advance can finish in the
        // next upReadyBubble.
        bubble->setIsReadyMove(false);
    }
    if (aimLine_) aimLine_->gaibianColor(bubble);
}

// The choice of kinds depends on the bubbles now on the board, which may have changed since this
// bubble was made. Needs a current bubble.
bool qam_atlasMapLayer::currentKindStillOffered() {
    std::vector<ObjChance*> kinds =
        ReadyBubbleChoice::candidates(qam_planeData::getInstance()->objChanceList, state_.grid.bubbles());
    const std::string& key = current_->getType().key;
    return std::any_of(kinds.begin(), kinds.end(),
                       [&key](const ObjChance* kind) { return kind->Key == key; });
}

// Second half of an advance: while the picture moves, the body follows it; after that the bubble
// is checked, hung in slot 1 and a new one is put behind it.
void qam_atlasMapLayer::upReadyBubble(float dt) {
    (void)dt;
    if (!advancing_ || !current_) return;
    if (current_->getIsReadyMove()) {
        bodyToDisplay(current_.get());
        return;
    }
    advancing_ = false;
    // A bubble of a kind no longer offered is replaced before it can be fired. The replacement may
    // fail to be made, hence the check of current_ below.
    if (!currentKindStillOffered()) {
        current_->removeBubble2();
        makeCurrentBubble();
    }
    if (current_) {
        if (b2Body* body = current_->GetBody()) body->SetTransform(toMetres(getReadyPos(kCurrentSlot)), 0);
        // A replacement comes joined already; one set of springs is all a bubble may hang from.
        current_->removeJoint();
        current_->addJoint(getReadyPos(kCurrentSlot));
    }
    // shoot has already lowered the count. From 3 left, a shot leaves 2: one bubble moves up and
    // another is made. The next shot leaves 1, which is the bubble moving up, so slot 2 stays
    // empty. Without a level control there is no such end.
    if (!levelControl_ || levelControl_->getLaveBubbleNum() != 1) {
        makeNextBubble();
        partner_ = next_;
    } else {
        next_.reset();
        partner_.reset();
    }
    // Released last, once both slots are settled, so that no shot or swap can meet a half-filled
    // launcher.
    queueBusy_ = false;
}

// Starts a swap of the two launcher bubbles; current_ and next_ keep their old meaning until
// upExchangeReadyBubble sees both moves end.
void qam_atlasMapLayer::ReadyBubbleexchange() {
    if (queueBusy_ || !next_ || !current_ || advancing_) return;
    // The tag may sit on the bubble, as the waiting time after a fill or an advance, or on its
    // display, as a running move; either one refuses the swap.
    if (current_->getActionByTag(kHandMovedTag)) return;
    if (current_->getDisplay() && current_->getDisplay()->getActionByTag(kHandMovedTag)) return;
    if (!isLauncherBubble(next_.get())) return;
    const struct {
        qam_GameBubble* bubble;
        int slot;
    } moves[] = {{current_.get(), kNextSlot}, {next_.get(), kCurrentSlot}};
    for (const auto& move : moves) {
        engine::RefPtr<qam_GameBubble> keep(move.bubble);
        if (engine::Node* display = move.bubble->getDisplay()) {
            move.bubble->setIsReadyMove(true);
            display->runAction(tagged(
                engine::Sequence::create(engine::MoveTo::create(kMoveTime, getReadyPos(move.slot)),
                                         engine::CallFunc::create([keep] { keep->setIsReadyMove(false); }))));
        }
        // Released springs let the bodies leave their slots, and as sensors the two bubbles can
        // cross without pushing each other.
        move.bubble->removeJoint();
        move.bubble->setIsReadyShow(true);
        setFirstFixtureSensor(move.bubble, true);
    }
    if (levelControl_) levelControl_->SwitchBubblemusic();
    swapping_ = true;
    queueBusy_ = true;
}

// Carries a running swap to its end; with no swap, or with one of the bubbles gone, it just holds
// the displays in their slots.
void qam_atlasMapLayer::upExchangeReadyBubble(float dt) {
    (void)dt;
    if (!swapping_ || !next_ || !current_) {
        swapping_ = false;
        pinLauncherDisplays();
        return;
    }
    queueBusy_ = true;
    if (!isLauncherBubble(current_.get()) || !isLauncherBubble(next_.get())) return;
    if (!current_->getIsReadyMove() && !next_->getIsReadyMove()) {
        swapping_ = false;
        // From here on the references match the slots: the loop below can treat current_ as slot 1
        // and next_ as slot 2.
        std::swap(current_, next_);
        partner_ = next_;
        const struct {
            qam_GameBubble* bubble;
            int slot;
            float scale;
        } ends[] = {{current_.get(), kCurrentSlot, 1.0f}, {next_.get(), kNextSlot, kNextScale}};
        // Undoes what the start of the swap did: springs are attached at the new slots and the
        // fixtures collide again. Positions and scales are set outright, so small differences left
        // by the animation do not remain.
        for (const auto& end : ends) {
            const engine::Vec2 slot = getReadyPos(end.slot);
            if (engine::Node* display = end.bubble->getDisplay()) {
                display->stopAllActions();
                display->setPosition(slot);
                display->setScale(end.scale);
            }
            if (b2Body* body = end.bubble->GetBody()) body->SetTransform(toMetres(slot), 0);
            end.bubble->addJoint(slot);
            end.bubble->setIsCollision(false);
            setFirstFixtureSensor(end.bubble, false);
            end.bubble->setIsReadyShow(true);
        }
        if (aimLine_) aimLine_->gaibianColor(current_.get());
        queueBusy_ = false;
        current_->playRound();
        next_->playArmature("Static");
        return;
    }
    // syncBodies skips displays under a tagged action, so during the swap the bodies are led after
    // the pictures here.
    if (current_->GetBody() && next_->GetBody()) {
        for (qam_GameBubble* bubble : {current_.get(), next_.get()}) {
            bodyToDisplay(bubble);
            if (bubble->getDisplay()) bubble->getDisplay()->setVisible(true);
        }
    }
}

// A body on springs can swing, so the pictures are held at their slots. During an advance an
// action moves the display and must not be overridden, and while the match logic is completing
// they are left alone as well.
void qam_atlasMapLayer::pinLauncherDisplays() {
    if (advancing_ || (matchLogic_ && matchLogic_->isCompleting())) return;
    if (current_ && current_->getDisplay()) current_->getDisplay()->setPosition(getReadyPos(kCurrentSlot));
    if (partner_ && partner_->getDisplay()) partner_->getDisplay()->setPosition(getReadyPos(kNextSlot));
}

// --- aiming and shooting

engine::Vec2 qam_atlasMapLayer::touchPoint(const engine::Touch* touch) const {
    // With a margin of 140 a touch at screen x = 500 lies at x = 360 in the layer.
    return touch->getLocation() - engine::Vec2(sideBarMargin(), 0);
}

bool qam_atlasMapLayer::canAim() const {
    return aimingAllowed_ && !queueBusy_ && current_ && readyCreated_;
}

// Needs a current bubble, which callers ensure through canAim. The cue point is stored even for an
// invalid direction; the line is just not drawn then.
void qam_atlasMapLayer::aimAt(const engine::Vec2& point) {
    if (!aimLine_ || !current_->GetBody()) return;
    aimLine_->setCuePoint(point);
    aimLine_->setDrawing(true);
    if (ShotAim::isInvalid(toPoints(current_->GetBody()->GetPosition()), point)) aimLine_->setDrawing(false);
}

bool qam_atlasMapLayer::ccTouchBegan(engine::Touch* touch) {
    if (touch->getId() != 0) return false;
    // A touch during the opening hurries the scroll: a speed of 0.1 becomes 0.55 until
    // ccTouchEnded sets it back.
    if (scrolling_ && !scrolling_->isScrolledIn())
        scrolling_->setSpeed(scrolling_->getSpeed() * kScrollBoost);
    if (canAim()) aimAt(touchPoint(touch));
    // The touch is claimed even when aiming is not possible, because its end is needed to restore
    // the scroll speed.
    return true;
}

void qam_atlasMapLayer::ccTouchMoved(engine::Touch* touch) {
    if (touch->getId() != 0 || !canAim()) return;
    const engine::Vec2 point = touchPoint(touch);
    // With slot 1 at y = 344, points below 374 leave the line as it was.
    if (point.y < getReadyPos(kCurrentSlot).y + kAimMargin) return;
    aimAt(point);
}

void qam_atlasMapLayer::ccTouchEnded(engine::Touch* touch) {
    if (touch->getId() != 0) return;
    if (scrolling_) scrolling_->setSpeed(kScrollSpeed);
    // Hidden before the canAim check, so the line also goes away when aiming was forbidden during
    // the touch.
    if (aimLine_) aimLine_->setDrawing(false);
    if (!canAim()) return;
    const engine::Vec2 point = touchPoint(touch);
    // One release cannot do both: a shot either sets queueBusy_ or leaves the launcher empty, and
    // ReadyBubbleexchange refuses in both cases.
    shoot(point);
    if (maySwapAt(point)) ReadyBubbleexchange();
}

void qam_atlasMapLayer::shoot(const engine::Vec2& point) {
    b2Body* body = current_->GetBody();
    if (!body) return;
    const engine::Vec2 from = toPoints(body->GetPosition());
    if (!ShotAim::canFire(from, point) || current_->getIsMoving()) return;
    // With slot 1 at y = 344 the release must be above 394, which is 20 points higher than the
    // limit for aiming.
    if (point.y <= getReadyPos(kCurrentSlot).y + kFireMargin) return;
    if (!aimingAllowed_ || state_.levelCompleted || (levelControl_ && levelControl_->isGameWin())) return;
    qam_GameBubble* shot = current_.get();
    // The launcher's first bubble may still be moving in to its slot. Its landing cell is taken from
    // its picture, so the picture must fly with the body from here on.
    if (engine::Node* display = shot->getDisplay()) {
        display->stopAllActions();
        display->setPosition(from);
    }
    shot->playArmature("Static");
    // A spring still attached would pull the shot back to the launcher.
    shot->removeJoint();
    shot->playMoving();
    shot->setIsMoving(true);
    body->SetAwake(true);
    body->SetLinearVelocity(ShotAim::velocity(from, point));
    // With this flag and IsMoving set, syncBodies keeps the shot at constant speed while it has no
    // row.
    shot->setIsShootBubble(true);
    // The count must drop before createReadyBubble, since the advance decides by it whether
    // another bubble is made.
    if (levelControl_) {
        levelControl_->reduceBubble(1);
        if (levelControl_->getLaveBubbleNum() == 0 && matchLogic_) matchLogic_->checkGameOver();
    }
    // Comes last because it replaces current_; otherwise pinLauncherDisplays would hold the flying
    // shot's picture in slot 1.
    createReadyBubble();
}

// Tells whether a release at the point asks for a swap; whether the queue is free for one is left
// to ReadyBubbleexchange.
bool qam_atlasMapLayer::maySwapAt(const engine::Vec2& point) const {
    if (!current_ || !aimingAllowed_ || state_.levelCompleted) return false;
    if (current_->getIsCaiQiu() || current_->getIsHuoQiu() || current_->getIsZhaDan()) return false;
    if (!isLauncherBubble(current_.get())) return false;
    // No swap once the shots are used up or the goal is reached.
    if (levelControl_ && (levelControl_->getLaveBubbleNum() <= 0 ||
                          levelControl_->getGoalCount() >= levelControl_->getGoalTarget())) {
        return false;
    }
    const engine::Vec2 l = launcher_->getPosition();
    const engine::Size s = launcher_->getContentSize();
    // The launcher's position is its centre. At (360, 300) with a size of 200 by 160, x must lie
    // between 260 and 460 and y between 220 and 380, edges excluded.
    return point.x > l.x - s.width / 2 && point.x < l.x + s.width / 2 && point.y > l.y - s.height / 2 &&
           point.y < l.y + s.height / 2;
}

// --- what the bubbles ask of the board

void qam_atlasMapLayer::playBottomPieceHit(const RowCol& cell) {
    // The requests from here on are passed to a companion and do nothing while it is not
    // installed, so bubbles can call them at any time.
    if (catchZone_) catchZone_->playBottomPieceHit(cell);
}

void qam_atlasMapLayer::sureRemoveBubble(qam_GameBubble* bubble) {
    if (levelControl_) levelControl_->sureRemoveBubble(bubble);
}

void qam_atlasMapLayer::addScore(int points, const engine::Vec2& at, qam_GameBubble* bubble) {
    if (levelControl_) levelControl_->addScore(points, at, bubble);
}

void qam_atlasMapLayer::showRemoveBubble(qam_GameBubble* bubble) {
    if (levelControl_) levelControl_->showRemoveBubble(bubble);
}

void qam_atlasMapLayer::playBubbleSound(BubbleSound sound) {
    if (levelControl_) levelControl_->playBubbleSound(sound);
}

void qam_atlasMapLayer::RoundBallcheck(qam_GameBubble* bubble) {
    if (matchLogic_) matchLogic_->RoundBallcheck(bubble);
}

// Without match logic the answer is false.
bool qam_atlasMapLayer::LightningBallcheck(qam_GameBubble* bubble) {
    return matchLogic_ && matchLogic_->LightningBallcheck(bubble);
}

void qam_atlasMapLayer::dropCutOffBubbles() {
    if (matchLogic_) matchLogic_->dropCutOffBubbles();
}
