/*
 * Runs a bubble through its phases: it looks up the kind record, builds an armature display and a
 * Box2D body, joins the body to an anchor with springs, and later pops it, drops it or turns it
 * into a skill shot. Creation only fills in the record; initBody must follow before there is a
 * display or a body. The body lives in unscrolled board coordinates, while the display is drawn
 * lower by the grid's scroll offset, so code here converts between the two. Timed endings go
 * through playThen, which calls back after an animation, or on the next frame when the animation
 * does not exist. State flags set along the way keep a bubble from popping twice and tell the
 * board what is already leaving.
 */
#include "board/qam_GameBubble.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "board/BubbleKinds.h"
#include "board/LevelWorld.h"
#include "board/ReadyBubbleChoice.h"
#include "board/qam_BubbleBoard.h"
#include "data/FormatName.h"
#include "data/UserData.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/base/Log.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr const char* kBodyCircle = "0";
constexpr const char* kBodyColoured = "1";
constexpr const char* kGemShape = "gem";
constexpr const char* kCatArmature = "qam_cat";
constexpr const char* kAfterAnimationKey = "afterAnimation";
constexpr const char* kPopKey = "pop";

constexpr float kBoardDensity = 1.2f;
constexpr uint16_t kBoardCategory = 2;
constexpr uint16_t kFallingCategory = 4;
constexpr uint16_t kFallingMask = 0xFFFD;  // everything but the board's bubbles
constexpr float kSpringHz = 2.8f;

float uniform() {
    // lrand48 gives 0 to 2^31 - 1, so the product lies in [0, 1); the cast to float can round the
    // very largest values up to 1.
    return static_cast<float>(static_cast<double>(lrand48()) * std::ldexp(1.0, -31));
}

b2Vec2 toMetres(const engine::Vec2& p) {
    return b2Vec2(p.x / LevelWorld::kPointsPerMetre, p.y / LevelWorld::kPointsPerMetre);
}

// The kind of that key in the bubble table. The table's lookup falls back to its last row for an
// unknown key; here an unknown key is no kind at all.
bool findKind(const std::string& key, BUBBLE_DATA& out) {
    BUBBLE_DATA found = qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(key);
    // The key comparison catches the fallback row. `out` is written only on success, so a caller
    // can go on to another source with its record untouched.
    if (key.empty() || found.key != key) return false;
    out = std::move(found);
    return true;
}

// The first plain kind of the table, for a launcher that has nothing else to offer.
bool findPlainKind(BUBBLE_DATA& out) {
    for (const BUBBLE_DATA& kind : qam_GameBubbleData::SharedBubbleDate()->GetBubbleDate()) {
        // Body kind "0" gets a display whatever its level values are, whereas a "1" kind also
        // depends on the placement's I, which a launcher bubble does not take from a level cell.
        if (kind.kindCode == kPlainKind && kind.bodyKind == kBodyCircle) {
            out = kind;
            return true;
        }
    }
    return false;
}

// The level file that log lines about level data name.
std::string currentLevelFile() {
    return qam_planeData::levelFileName(UserData::sharedUserData()->currentLevel);
}

}  // namespace

qam_GameBubble* qam_GameBubble::create(const BUBBLE_DATA& type, qam_BubbleBoard* board) {
    auto* bubble = new qam_GameBubble();
    return engine::createAutoreleased(bubble, bubble->init(type, board));
}

qam_GameBubble* qam_GameBubble::create(const LEVELDATA& cell, qam_BubbleBoard* board) {
    auto* bubble = new qam_GameBubble();
    return engine::createAutoreleased(bubble, bubble->init(cell, board));
}

qam_GameBubble* qam_GameBubble::createReadyBubble(qam_BubbleBoard* board) {
    auto* bubble = new qam_GameBubble();
    return engine::createAutoreleased(bubble, bubble->initReadyBubble(board));
}

// Both other init paths end here. The cell starts as (-1, -1) even for a bubble made from a level
// cell; setRowColIndex or the separate setters give it one later.
bool qam_GameBubble::init(const BUBBLE_DATA& type, qam_BubbleBoard* board) {
    if (!Node::init()) return false;
    if (!board) {
        engine::log("bubble kind '%s': created without a board", type.key.c_str());
        return false;
    }
    board_ = board;
    type_ = type;
    row_ = -1;
    col_ = -1;
    return true;
}

bool qam_GameBubble::init(const LEVELDATA& cell, qam_BubbleBoard* board) {
    BUBBLE_DATA type;
    if (!findKind(cell.key, type)) {
        engine::log("%s: bubble at row %d column %d has the unknown kind '%s'; the cell stays empty",
                    currentLevelFile().c_str(), cell.x, cell.y, cell.key.c_str());
        return false;
    }
    // Colour belongs to the placement, not to the kind. The values go into this bubble's own copy
    // of the record, so changeBaoshiColor can alter them later without touching the table.
    type.levelI = cell.I;
    type.levelC = cell.C;
    if (!init(type, board)) return false;
    levelCell_ = cell;
    return true;
}

bool qam_GameBubble::initReadyBubble(qam_BubbleBoard* board) {
    if (!board) {
        engine::log("ready bubble: created without a board");
        return false;
    }
    std::vector<ObjChance*> choices = ReadyBubbleChoice::candidates(
        qam_planeData::getInstance()->objChanceList, board->getBoardGrid().bubbles());
    BUBBLE_DATA type;
    bool found = false;
    if (choices.empty()) {
        engine::log("%s: no ready-bubble choices (ObjChance); the launcher offers the first plain kind",
                    currentLevelFile().c_str());
    } else {
        // The index is drawn from the list's size, which is why the empty list is handled before
        // this point.
        const std::string& key = choices[ReadyBubbleChoice::pickIndex(choices.size())]->Key;
        found = findKind(key, type);
        if (!found) {
            engine::log(
                "%s: ready-bubble choice '%s' is no bubble kind; the launcher offers the first plain kind",
                currentLevelFile().c_str(), key.c_str());
        }
    }
    // The plain kind is searched for only when the level's choice gave nothing; a launcher bubble
    // fails only if that search fails too.
    if (!found && !findPlainKind(type)) {
        engine::log("%s: the bubble table has no plain kind; no ready bubble", currentLevelFile().c_str());
        return false;
    }
    return init(type, board);
}

int qam_GameBubble::randomColor() {
    // 2^31 is a multiple of 8, so the remainder favours no colour.
    return static_cast<int>(lrand48() % kColours);
}

// A kind that fails this test gets neither display nor body from initBody, so the methods below
// have to cope with both pointers being null.
bool qam_GameBubble::hasDisplayKind() const {
    return type_.bodyKind == kBodyCircle || isColouredKind();
}

bool qam_GameBubble::isColouredKind(const BUBBLE_DATA& kind, int placementI) {
    return kind.bodyKind == kBodyColoured && placementI == 0;
}

bool qam_GameBubble::isColouredKind() const {
    return isColouredKind(type_, type_.levelI);
}

// An empty result means that the colour could not be put into the name pattern; createDisplay logs
// that case and goes on with a bare node.
std::string qam_GameBubble::armatureName() const {
    if (!isColouredKind()) return type_.armatureName;
    std::string name;
    formatIntegerName(type_.armatureName, {type_.levelC}, name);
    return name;
}

// Board coordinates minus the scroll: a cell at y 500 with a scroll offset of 120 is drawn at y
// 380. popNow adds the offset back when it needs the board point.
engine::Vec2 qam_GameBubble::cellDisplayPosition() const {
    const BoardGrid& grid = board_->getBoardGrid();
    return grid.getPosByRowAndCol(row_, col_) - engine::Vec2(0, grid.getScrollOffset());
}

// Uses the cell handed to initBody, not row_ and col_. A later setRowColIndex therefore does not
// change where a new body is made.
engine::Vec2 qam_GameBubble::bodyStartPosition() const {
    if (bodyCell_ == RowCol(-1, -1)) return board_->getReadyPos(readySlot_);
    return board_->getBoardGrid().getPosByRowAndCol(bodyCell_.row, bodyCell_.col);
}

// --- display

void qam_GameBubble::replaceDisplay(const std::string& armature) {
    engine::Vec2 position;
    float scaleX = 1, scaleY = 1, rotation = 0;
    bool visible = true;
    // Holds a reference to the cover while it hangs on no parent; without it, taking the cover off
    // the old display could free it.
    engine::RefPtr<engine::Armature> cloud(cloud_);
    if (display_) {
        position = display_->getPosition();
        scaleX = display_->getScaleX();
        scaleY = display_->getScaleY();
        rotation = display_->getRotation();
        visible = display_->isVisible();
        // The cover belongs to the bubble, not to one display of it.
        if (cloud_) cloud_->removeFromParentAndCleanup(false);
        display_->removeFromParent();
    }
    // Both pointers are cleared first, so an unknown armature name falls through to the bare node
    // below instead of leaving a pointer to the removed display.
    display_ = nullptr;
    armature_ = nullptr;
    if (!armature.empty() && engine::ArmatureDataCache::getInstance().getArmatureData(armature)) {
        armature_ = engine::Armature::create(armature);
        display_ = armature_;
    }
    if (!display_) {
        engine::log("bubble kind '%s': no armature named '%s'; the bubble is shown without one",
                    type_.key.c_str(), armature.c_str());
        // A bare node still carries position, visibility, cover and the body's user data, so the
        // rest of the code works without a picture.
        display_ = engine::Node::create();
    }
    display_->setPosition(position);
    display_->setScale(scaleX, scaleY);
    display_->setRotation(rotation);
    display_->setVisible(visible);
    addChild(display_, kDisplayZOrder, kDisplayTag);
    if (cloud) display_->addChild(cloud.get(), kCloudZOrder, kCloudTag);
    // The body still points at the removed display here. The contact listener finds the bubble
    // through this node's parent, so the pointer has to follow every replacement.
    if (body_) engine::setUserData(body_, display_);
}

void qam_GameBubble::createDisplay() {
    const std::string name = armatureName();
    if (name.empty()) {
        engine::log("bubble kind '%s': armature name '%s' cannot be filled with the colour %d",
                    type_.key.c_str(), type_.armatureName.c_str(), type_.levelC);
    }
    replaceDisplay(name);
    playThen(name + "_Static", nullptr);
}

void qam_GameBubble::playThen(const std::string& movement, std::function<void()> then) {
    // A follow-up still waiting for the next frame is dropped, just as the paths below replace or
    // clear the armature's callback. Starting a movement thus cancels what was to follow the
    // previous one.
    unschedule(kAfterAnimationKey);
    if (armature_) {
        engine::ArmatureAnimation* animation = armature_->getAnimation();
        if (animation->hasMovement(movement)) {
            if (then) {
                animation->setMovementEventCallback(
                    [then](engine::Armature* armature, engine::MovementEventType, const std::string&) {
                        // Cleared before then() runs, because then() may start another movement
                        // with its own callback, as reduceLife does; clearing afterwards would
                        // wipe out the new one.
                        armature->getAnimation()->setMovementEventCallback(nullptr);
                        then();
                    });
            } else {
                animation->setMovementEventCallback(nullptr);
            }
            animation->play(movement);
            return;
        }
        engine::log("bubble kind '%s': armature '%s' has no animation '%s'", type_.key.c_str(),
                    armature_->getArmatureName().c_str(), movement.c_str());
        // The previous movement may still be running, and its event must not trigger a follow-up
        // that has been superseded.
        animation->setMovementEventCallback(nullptr);
    }
    // Nothing to wait for: what follows the animation happens on the next frame.
    if (then) scheduleOnce([then](float) { then(); }, 0, kAfterAnimationKey);
}

void qam_GameBubble::leaveParent() {
    // The extra reference has to be taken before the removal, since the parent may hold the last
    // one and the calling method is still running on this object.
    retain();
    autorelease();
    removeFromParent();
}

// --- body

void qam_GameBubble::initBody(b2World* world, b2Body* anchor, const RowCol& cell, bool fullSize,
                              int readySlot) {
    // These fields are stored first because createDisplay, bodyStartPosition and createBody read
    // them, as do later calls such as showBody.
    fullSize_ = fullSize;
    world_ = world;
    anchor_ = anchor;
    bodyCell_ = cell;
    readySlot_ = readySlot;
    if (hasDisplayKind()) {
        createDisplay();
        display_->setPosition(bodyStartPosition() -
                              engine::Vec2(0, board_->getBoardGrid().getScrollOffset()));
        createBody();
        // createBody leaves the display at the unscrolled board position, so the scroll offset is
        // taken off again here. Without a body that step never ran, and the position set above
        // still holds.
        if (body_) {
            const b2Vec2 at = body_->GetPosition();
            display_->setPosition(
                at.x * LevelWorld::kPointsPerMetre,
                at.y * LevelWorld::kPointsPerMetre - board_->getBoardGrid().getScrollOffset());
        }
    }
    // "N" marks a cell without a cover. This comes after the display is made because the cover
    // becomes its child.
    if (levelCell_.F != "N") addFunction();
}

void qam_GameBubble::createBody() {
    createBody(true);
}

void qam_GameBubble::createBody(bool joined) {
    // A bubble has at most one body, and the body needs a display to carry as user data.
    if (body_ || !display_) return;
    if (!world_) {
        engine::log("bubble kind '%s': no physics world to make its body in", type_.key.c_str());
        return;
    }
    const engine::Vec2 position = bodyStartPosition();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toMetres(position);
    def.angle = 0;
    def.allowSleep = true;
    def.awake = joined;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = true;
    // A launcher-size round bubble is weightless; full-size bubbles and coloured kinds feel
    // gravity.
    def.gravityScale = (fullSize_ || isColouredKind()) ? 1.f : 0.f;
    engine::setUserData(def, display_);
    body_ = world_->CreateBody(&def);
    addBodyFixtures(body_);
    engine::giveLegacyMass(body_);
    display_->setPosition(position);
    // Joining comes last because addJoint reads the body's centre of mass, which depends on the
    // fixtures and the mass given above.
    if (joined) addJoint(position);
}

void qam_GameBubble::addBodyFixtures(b2Body* body) {
    if (isColouredKind()) {
        engine::PhysicsShapeCache& shapes = engine::PhysicsShapeCache::getInstance();
        if (shapes.hasShape(kGemShape) && shapes.addFixturesToBody(body, kGemShape)) {
            // The picture's anchor point is taken from the outline, so that picture and fixtures
            // turn about the same point.
            display_->setAnchorPoint(shapes.anchorPointForShape(kGemShape));
            return;
        }
        engine::log("bubble kind '%s': no '%s' outline in the shape cache; the bubble gets a round body",
                    type_.key.c_str(), kGemShape);
    }
    b2CircleShape circle;
    // The launcher's circle is smaller, has zero density and bounces fully; the board's has weight
    // and does not bounce.
    circle.m_radius = fullSize_ ? kFullRadius : kReadyRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = fullSize_ ? kBoardDensity : 0.f;
    fixture.friction = 0;
    fixture.restitution = fullSize_ ? 0.f : 1.f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = kBoardCategory;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
}

void qam_GameBubble::addJoint(const engine::Vec2& point) {
    if (!body_) return;
    if (!anchor_) {
        engine::log("bubble kind '%s': no anchor body to join", type_.key.c_str());
        return;
    }
    // Set only once both bodies are known to exist, so isJoined does not report springs that could
    // not be made.
    joined_ = true;
    const b2Vec2 p = toMetres(point);
    const b2Vec2 c = body_->GetWorldCenter();
    // Anchor side 0.2 m and bubble side 0.1 m out along the four diagonals.
    const b2Vec2 diagonals[] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    for (const b2Vec2& d : diagonals) {
        // The offsets count per axis. At 32 points a metre, point (320, 640) is (10, 20); for
        // diagonal (1, 1) the anchor end is (10.2, 20.2), and with the body centred there the
        // bubble end is (10.1, 20.1). Opposite springs pull against each other and bring the
        // bubble back to the middle.
        b2DistanceJointDef def =
            engine::springJointDef(anchor_, body_, p + 0.2f * d, c + 0.1f * d, kSpringHz, 0.f);
        // Box2D normally suppresses collisions between jointed bodies; this keeps them on between
        // bubble and anchor.
        def.collideConnected = true;
        world_->CreateJoint(&def);
    }
}

void qam_GameBubble::removeJoint() {
    joined_ = false;
    if (!body_) return;
    for (b2JointEdge* edge = body_->GetJointList(); edge;) {
        b2Joint* joint = edge->joint;
        // The edge is stored inside the joint, so the next one must be read before the joint is
        // destroyed.
        edge = edge->next;
        world_->DestroyJoint(joint);
    }
}

void qam_GameBubble::removeBody() {
    joined_ = false;
    if (!body_) return;
    // Box2D destroys the attached joints along with the body, so clearing joined_ is enough. The
    // world refuses this during its step; call it between steps. The null pointer makes repeated
    // calls harmless and lets createBody make a new body.
    world_->DestroyBody(body_);
    body_ = nullptr;
}

void qam_GameBubble::concealBody() {
    // The body decides whether a bubble counts as concealed: without one nothing changes here, and
    // showBody likewise does nothing while one exists.
    if (!body_) return;
    removeJoint();
    removeBody();
    isShow_ = false;
    if (display_) display_->setVisible(false);
    if (cloud_) cloud_->setVisible(false);
}

void qam_GameBubble::showBody() {
    if (body_) return;
    isShow_ = true;
    if (display_) display_->setVisible(true);
    if (cloud_) cloud_->setVisible(true);
    // A bubble brought back is given the board size, even if it was first set up at launcher size.
    fullSize_ = true;
    createBody();
}

void qam_GameBubble::showBody2() {
    if (body_) return;
    isShow_ = true;
    fullSize_ = true;
    createBody();
}

void qam_GameBubble::showBody2Unjoined() {
    if (body_) return;
    isShow_ = true;
    fullSize_ = true;
    createBody(false);
}

void qam_GameBubble::setFirstFixtureSensor(bool sensor) {
    // Only the head of the fixture list changes. A round body has just that one fixture.
    if (body_ && body_->GetFixtureList()) body_->GetFixtureList()->SetSensor(sensor);
}

void qam_GameBubble::setFallFixtures(float density, float friction, float restitution) {
    // The mass is left as it was on the board: the kicks of a fall and of a bonus throw are sized
    // for it, and the new density counts only if the mass is worked out again.
    for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // Box2D lets two fixtures collide only if each mask accepts the other's category. A board
        // bubble accepts category 4, but 0xFFFD lacks bit 2, so the pair passes through; two
        // falling bubbles still hit each other.
        b2Filter filter;
        filter.categoryBits = kFallingCategory;
        filter.maskBits = kFallingMask;
        filter.groupIndex = 0;
        fixture->SetFilterData(filter);
        fixture->SetDensity(density);
        fixture->SetFriction(friction);
        fixture->SetRestitution(restitution);
    }
}

// --- leaving the board

void qam_GameBubble::removeBubble() {
    // A bubble pops once: a second request while it waits or after it popped changes nothing.
    if (isWaitRemove_ || isRemoveBack_) return;
    board_->sureRemoveBubble(this);
    if (display_ && hasCell()) display_->setPosition(cellDisplayPosition());
    if (hasCell() && qam_planeData::getInstance()->goalType == 0)
        board_->playBottomPieceHit(RowCol(row_, col_));
    isWaitRemove_ = true;
    // The stagger makes a group pop one after another: index 0 waits for no extra time, index 3
    // for 0.21 seconds.
    scheduleOnce([this](float) { popNow(); }, kPopStagger * static_cast<float>(removeIndex_), kPopKey);
}

void qam_GameBubble::popNow() {
    if (isRemoveBack_) return;
    // The board's reactions below may take this bubble off the board: keep it until the end.
    engine::RefPtr<qam_GameBubble> keep(this);
    if (display_ && hasCell()) display_->setPosition(cellDisplayPosition());
    // Raised before the board reacts, because RoundBallcheck may lead to more removals; a request
    // that comes back to this bubble is then turned away.
    isRemoveBack_ = true;
    board_->RoundBallcheck(this);
    if (display_) {
        // Adds the scroll offset back, since the score is placed by board point: a display at y
        // 380 with offset 120 gives y 500.
        const engine::Vec2 at =
            display_->getPosition() + engine::Vec2(0, board_->getBoardGrid().getScrollOffset());
        using Sound = qam_BubbleBoard::BubbleSound;
        // Plain bubbles score 5, air 20 and black holes 300; lightning and rock only make their
        // sound. A bomb or fireball sound is played on top of the kind's own.
        switch (type_.kindCode) {
            case kPlainKind:
                board_->addScore(5, at, this);
                board_->playBubbleSound(Sound::Pop);
                break;
            case kAirKind:
                board_->addScore(20, at, this);
                board_->playBubbleSound(Sound::Pop);
                break;
            case kLightningKind:
                board_->playBubbleSound(Sound::Lightning);
                break;
            case kRockKind:
                board_->playBubbleSound(Sound::Rock);
                break;
            case kBlackHoleKind:
                board_->addScore(300, at, this);
                board_->playBubbleSound(Sound::BlackHole);
                break;
            default:
                break;
        }
        if (isZhaDan_) board_->playBubbleSound(Sound::Bomb);
        if (isHuoQiu_) board_->playBubbleSound(Sound::Fire);
    }
    if (body_ && row_ != -1)
        body_->SetTransform(toMetres(board_->getBoardGrid().getPosByRowAndCol(row_, col_)), 0);
    isWaitRemove_ = false;
    isRemoving_ = true;
    const bool lightning = type_.kindCode == kLightningKind;
    if (lightning) {
        // A lightning bubble keeps its body through the board checks below and until its pop
        // animation ends; other kinds lose theirs at once.
        isShanDianRemoving_ = true;
    } else {
        removeBody();
    }
    if (!display_) {
        // With no display there is no animation to wait for, so the bubble leaves right away.
        leaveParent();
        return;
    }
    if (lightning) {
        board_->LightningBallcheck(this);
        board_->dropCutOffBubbles();
    }
    if (hasCell()) display_->setPosition(cellDisplayPosition());
    if (armature_) {
        // The board is told at a frame event inside the pop animation, not when the animation
        // starts.
        armature_->getAnimation()->setFrameEventCallback(
            [this](engine::Bone*, const std::string&, int) { board_->showRemoveBubble(this); });
    }
    // If the kind has no such animation, playThen runs the clean-up on the next frame, so the
    // bubble still leaves the board.
    playThen(armatureName() + "_Remove", [this] {
        if (isShanDianRemoving_) removeBody();
        leaveParent();
    });
    if (cloud_) cloud_->getAnimation()->play("qam_yunduo_Remove");
    if (type_.armatureName == kCatArmature) qam_SoundControl::sharedSoundControl()->playEffect("catsave");
    setTag(kPoppingTag);
}

void qam_GameBubble::removeBubble2() {
    // There is no score, sound or RoundBallcheck on this path, unlike popNow.
    engine::RefPtr<qam_GameBubble> keep(this);
    isRemoving_ = true;
    if (type_.kindCode == kLightningKind) isShanDianRemoving_ = true;
    // Every bubble leaving at once takes its body along, a lightning bubble too: a body left
    // behind would carry a display that no longer exists.
    removeBody();
    leaveParent();
}

// The flags are set and the cover is taken off even when there is no body; only the physics part
// is skipped then.
void qam_GameBubble::fallBubble() {
    isFall_ = true;
    isRemoving_ = true;
    removeJoint();
    removeYunduo();
    if (!body_) return;
    setFallFixtures(100.f, 10.8f, 0.6f);
    if (body_->GetType() == b2_dynamicBody) {
        const b2Vec2 centre = body_->GetWorldCenter();
        const float u1 = uniform();
        // The two sideways kicks add up to 20 x (u2 - u1), so small net pushes are likelier than
        // large ones: 0.25 and 0.75 give +10. The downward kick lies between 30 and 50.
        body_->ApplyLinearImpulse(b2Vec2(-20.f * u1, 0), centre, true);
        const float u2 = uniform();
        body_->ApplyLinearImpulse(b2Vec2(20.f * u2, 0), centre, true);
        const float u3 = uniform();
        body_->ApplyLinearImpulse(b2Vec2(0, -30.f - 20.f * u3), centre, true);
    }
    // The kicks act on the centre of mass and cause no rotation, so the spin comes from here: 0 to
    // 5 radians a second, in one direction.
    body_->SetAngularVelocity(5.f * uniform());
}

// Adds no impulse and no spin, so the body keeps whatever velocity it has.
void qam_GameBubble::fallBubble2() {
    isFall_ = true;
    isRemoving_ = true;
    removeJoint();
    removeYunduo();
    if (!body_) return;
    setFallFixtures(1000.f, 5.8f, 0.6f);
}

void qam_GameBubble::burstSkillShot(const char* movement, bool asRemoving) {
    // Bomb and fireball raise isRemoving_, the rainbow isRemove_; the board logic can tell the two
    // apart.
    if (asRemoving) {
        isRemoving_ = true;
    } else {
        isRemove_ = true;
    }
    // The body goes before the animation plays, so the burst picture touches nothing more. The
    // board is told immediately instead of at a frame event.
    removeBody();
    board_->showRemoveBubble(this);
    playThen(movement, [this] { leaveParent(); });
}

void qam_GameBubble::removeZhaDan() {
    burstSkillShot("qam_zhadan_Remove", true);
    board_->playBubbleSound(qam_BubbleBoard::BubbleSound::Bomb);
}

void qam_GameBubble::removeHuoQiu() {
    burstSkillShot("qam_fireball_Remove", true);
    board_->playBubbleSound(qam_BubbleBoard::BubbleSound::Fire);
}

void qam_GameBubble::removeCaiQiu() {
    burstSkillShot("qam_caiqiu_Remove", false);
}

// --- conversions and state

void qam_GameBubble::changeToSkillShot(SkillShot kind, const char* armature) {
    replaceDisplay(armature);
    // playRound and playMoving build their animation names from this field, for example
    // "qam_fireball" + "_Round". The kind code is left alone, so popNow still scores the bubble as
    // its original kind.
    type_.armatureName = armature;
    // Exactly one of the three flags ends up set, so a second conversion replaces the first.
    isHuoQiu_ = kind == SkillShot::HuoQiu;
    isZhaDan_ = kind == SkillShot::ZhaDan;
    isCaiQiu_ = kind == SkillShot::CaiQiu;
    isSkill_ = true;
    playRound();
    // A fireball burns through what it touches; bomb and rainbow stop at it.
    setFirstFixtureSensor(kind == SkillShot::HuoQiu);
    if (kind != SkillShot::CaiQiu) setZOrder(kRaisedZOrder);
}

void qam_GameBubble::changeToHuoQiu() {
    changeToSkillShot(SkillShot::HuoQiu, "qam_fireball");
}

void qam_GameBubble::changeToZhaDan() {
    changeToSkillShot(SkillShot::ZhaDan, "qam_zhadan");
}

void qam_GameBubble::changeToCaiQiu() {
    changeToSkillShot(SkillShot::CaiQiu, "qam_caiqiu");
}

void qam_GameBubble::changeBaoshiColor(int colour) {
    // The colour must change first, because armatureName reads it. The new display takes over
    // position, scale, rotation, visibility and cover from the old one.
    type_.levelC = colour;
    const std::string name = armatureName();
    replaceDisplay(name);
    playThen(name + "_Static", nullptr);
}

bool qam_GameBubble::reduceLife() {
    if (lefe_ == 1) return false;
    // From three lives: the first shot leaves 2 and plays heidong_Hit, the second leaves 1 and
    // plays heidong_Hit01, both returning true. The third finds 1 and returns false without
    // changing anything.
    const int before = lefe_--;
    if (before == kBlackHoleLives) playThen("heidong_Hit", [this] { playThen("heidong_Static01", nullptr); });
    if (lefe_ == 1) playThen("heidong_Hit01", [this] { playThen("heidong_Static02", nullptr); });
    return true;
}

void qam_GameBubble::setRowColIndex(int row, int col) {
    // Changes the logical cell only; neither body nor display moves.
    row_ = row;
    col_ = col;
}

int qam_GameBubble::getBoardRow() const {
    return ReadyBubbleChoice::firstEmptyRow(board_->getBoardGrid().bubbles());
}

void qam_GameBubble::addFunction() {
    const std::string& key = levelCell_.F;
    const Up_Ddata piece = qam_UpData::SharedUpDate()->GetUpDateByKey(key);
    // A lookup that returns a record with another key counts as unknown, as in findKind.
    if (piece.key != key) {
        engine::log("bubble kind '%s': unknown top piece '%s'; the bubble has no cover", type_.key.c_str(),
                    key.c_str());
        return;
    }
    // Set before the display and armature checks, so the bubble counts as covered for the board
    // even when no cover can be shown.
    isFunction_ = true;
    if (!display_) return;
    if (!engine::ArmatureDataCache::getInstance().getArmatureData(piece.armatureName)) {
        engine::log("top piece '%s': no armature named '%s'; the cover is not shown", key.c_str(),
                    piece.armatureName.c_str());
        return;
    }
    cloud_ = engine::Armature::create(piece.armatureName);
    display_->addChild(cloud_, kCloudZOrder, kCloudTag);
}

void qam_GameBubble::removeYunduo() {
    if (!isFunction_) return;
    // Clearing the flag makes the cover's removal play once. The armature itself stays a child of
    // the display and goes with it.
    isFunction_ = false;
    if (cloud_) cloud_->getAnimation()->play("qam_yunduo_Remove");
}

// --- animations

void qam_GameBubble::playRound() {
    // After playMoving, this and playArmature are ignored until setIsHuoQiuMoving(false), so they
    // cannot interrupt the flight animation.
    if (isHuoQiuMoving_) return;
    playThen(armatureName() + "_Round", nullptr);
}

void qam_GameBubble::playMoving() {
    isHuoQiuMoving_ = true;
    isMoving_ = true;
    playThen(armatureName() + "_Moving", nullptr);
}

void qam_GameBubble::playArmature(const std::string& name) {
    if (isHuoQiuMoving_) return;
    // The named animation plays up to its next movement event and then gives way to the resting
    // one; if it does not exist, the resting one starts on the next frame.
    playThen(armatureName() + "_" + name, [this] { playThen(armatureName() + "_Static", nullptr); });
}
