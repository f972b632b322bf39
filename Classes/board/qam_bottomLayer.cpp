/*
 * Builds the static bodies, pictures and tubes of the catch zone once, then serves the board's
 * calls on them by tag. Init follows a fixed order: shape files, base height, buckets, rims.
 * Afterwards the calls share two things: the furball slots, which fill, level up and empty through
 * random picks, and the score receiver, which may be null and is tested before it is called. Each
 * bucket and rim picture hangs on the board layer and is also the user data of its body.
 */
#include "board/qam_bottomLayer.h"

#include <cstdlib>
#include <vector>

#include "board/BoardState.h"
#include "board/BoardTags.h"
#include "board/CatchZoneScores.h"
#include "board/LevelWorld.h"
#include "board/qam_ContactListener.h"
#include "board/qam_GameBubbleDown.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "shell/GlobalData.h"

namespace {

constexpr float kPtm = LevelWorld::kPointsPerMetre;
constexpr float kBaseLift = 250;
constexpr const char* kBaseHeightPicture = "qam_box2d/3-01.png";

// Shape files of the buckets and rims, loaded once per run by the shape cache.
const char* const kShapeFiles[] = {"qam_box2d/1-01.plist", "qam_box2d/1-02.plist", "qam_box2d/2-01.plist",
                                   "qam_box2d/2-02.plist", "qam_box2d/3-01.plist", "qam_box2d/3-02.plist"};

// By bucket tag order (50001 centre, 50002 outer left, 50003 inner left, 50004 inner right, 50005
// outer right): shape, z-order, and the points of a catch.
struct BucketInfo {
    const char* shape;
    int zOrder;
    int points;
};
// Indexed by tag minus 50001: tag 50003 gives index 2, so shape 2-01 and 500 points. Reordering
// the entries would give buckets other points.
const BucketInfo kBuckets[qam_bottomLayer::kBucketCount] = {
    {"3-01", 5, 1000}, {"1-01", 3, 200}, {"2-01", 4, 500}, {"2-01", 4, 500}, {"1-01", 3, 200},
};
// Rims by tag order (50011 outer left to 50015 outer right): shape, z-order, and the bucket (by
// index in bucket tag order) whose place they take.
struct RimInfo {
    const char* shape;
    int zOrder;
    int bucketIndex;
};
// Rims are tagged from left to right while positions() puts the centre first, and bucketIndex
// translates between the two: tag 50013 is entry 2 here and stands at position 0, the centre.
const RimInfo kRims[qam_bottomLayer::kBucketCount] = {
    {"1-02", 5003, 1}, {"2-02", 5004, 2}, {"3-02", 5005, 0}, {"2-02", 5004, 3}, {"1-02", 5003, 4},
};

std::string pictureOf(const char* shape) {
    return std::string("qam_box2d/") + shape + ".png";
}

}  // namespace

void qam_bottomLayer::loadPictures() {
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    textures.addImage(kBaseHeightPicture);
    for (const BucketInfo& bucket : kBuckets) textures.addImage(pictureOf(bucket.shape));
    for (const RimInfo& rim : kRims) textures.addImage(pictureOf(rim.shape));
}

namespace {

// A picture that failed to load counts as 0 wide, so the layout closes up instead of reading
// through null.
float widthOf(const engine::Sprite* sprite) {
    return sprite ? sprite->getContentSize().width : 0;
}

}  // namespace

qam_bottomLayer* qam_bottomLayer::create(BoardState& state) {
    auto* zone = new qam_bottomLayer();
    // On failure release gives up the only reference; on success autorelease passes it on, so the
    // caller has to add the node to the scene or retain it.
    if (!zone->Init(state)) {
        zone->release();
        return nullptr;
    }
    zone->autorelease();
    return zone;
}

bool qam_bottomLayer::Init(BoardState& state) {
    if (!engine::Node::init()) return false;
    if (!state.getWorld() || !state.boardNode) {
        engine::log("catch zone: no board or no physics world; no catch zone made");
        return false;
    }
    // Box2D forbids creating bodies while a step runs, so the whole zone is refused up front
    // rather than left half built.
    if (state.getWorld()->IsLocked()) {
        engine::log("catch zone: cannot make its bodies during the world step; no catch zone made");
        return false;
    }
    state_ = &state;
    world_ = state.getWorld();
    engine::PhysicsShapeCache& shapes = engine::PhysicsShapeCache::getInstance();
    // Has to come before the pieces are built: makeStaticPiece asks this cache for anchors and
    // fixtures by shape name.
    for (const char* file : kShapeFiles) shapes.addShapesWithFile(file);

    engine::Sprite* base = engine::Sprite::create(kBaseHeightPicture);
    if (!base) engine::log("catch zone: picture %s is missing; base height 250 used", kBaseHeightPicture);
    // A picture 200 points high gives 100 + 250 = 350. positions() reads this value, so it is set
    // before the two calls below.
    baseHeight_ = (base ? base->getContentSize().height / 2 : 0) + kBaseLift;

    GatherBodyinit();
    CollideBodyinit();
    for (auto& slot : furballs_) slot.reset();
    return true;
}

float qam_bottomLayer::columnMiddle() {
    GlobalData* global = GlobalData::sharedGlobalData();
    return global->getHasSideBars() ? global->getPlayAreaWidth() / 2
                                    : engine::Director::getInstance().getVisibleSize().width / 2;
}

// Returned in bucket tag order, centre first. With c = 320 and widths 200, 100 and 80 the x values
// are 320, 115, 210, 455 and 530. The offsets of the two sides are written out separately, so
// changing one side does not move the other.
std::array<engine::Vec2, qam_bottomLayer::kBucketCount> qam_bottomLayer::positions(float wide, float middle,
                                                                                   float narrow) const {
    const float c = columnMiddle();
    const float y0 = baseHeight_;
    return {
        engine::Vec2(c, y0 - 95),
        engine::Vec2(c - 0.5f * wide - 0.5f * middle - 0.5f * narrow - 15, y0 - 60),
        engine::Vec2(c - 0.25f * wide - 0.5f * middle - 10, y0 - 80),
        engine::Vec2(c + 0.5f * wide + 0.25f * middle + 10, y0 - 80),
        engine::Vec2(c + 0.5f * wide + 0.5f * middle + 0.5f * narrow + 20, y0 - 55),
    };
}

// Places picture and body at the same spot, the picture in points and the body in metres. A
// missing picture returns null before the body is made, so no invisible obstacle is left behind.
engine::Sprite* qam_bottomLayer::makeStaticPiece(const Piece& piece, const engine::Vec2& at,
                                                 bool shapeAnchor) {
    const std::string file = pictureOf(piece.shape);
    engine::Sprite* picture = engine::Sprite::create(file);
    if (!picture) {
        engine::log("catch zone: picture %s is missing; piece %d left out", file.c_str(), piece.tag);
        return nullptr;
    }
    const engine::PhysicsShapeCache& shapes = engine::PhysicsShapeCache::getInstance();
    // Buckets take the anchor stored with their shape; rims keep the sprite's default one.
    if (shapeAnchor) picture->setAnchorPoint(shapes.anchorPointForShape(piece.shape));
    picture->setTag(piece.tag);
    picture->setPosition(at);
    state_->boardNode->addChild(picture, piece.zOrder);

    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(at.x / kPtm, at.y / kPtm);
    // Lets contact code get from a fixture to the node and its tag, as removeMaoQiuCheck does.
    engine::setUserData(def, picture);
    b2Body* body = world_->CreateBody(&def);
    shapes.addFixturesToBody(body, piece.shape);
    return picture;
}

void qam_bottomLayer::GatherBodyinit() {
    if (bucketsBuilt_) return;
    bucketsBuilt_ = true;
    // These three sprites are only measured and never join the scene; the visible ones are made
    // piece by piece below.
    engine::Sprite* wide = engine::Sprite::create(pictureOf("3-01"));
    engine::Sprite* middle = engine::Sprite::create(pictureOf("2-01"));
    engine::Sprite* narrow = engine::Sprite::create(pictureOf("1-01"));
    const auto at = positions(widthOf(wide), widthOf(middle), widthOf(narrow));
    for (int i = 0; i < kBucketCount; ++i) {
        const BucketInfo& info = kBuckets[i];
        buckets_[i] = makeStaticPiece({kBucketFirstTag + i, info.shape, info.zOrder}, at[i], true);
        engine::Armature* tube = engine::Armature::create(kTubeArmature);
        // The bucket's picture and body stay even when its tube cannot be made; playTubeBall copes
        // with the null slot.
        if (!tube) continue;
        tube->setPosition(at[i]);
        state_->boardNode->addChild(tube, info.zOrder);
        tubes_[i] = tube;
    }
}

void qam_bottomLayer::CollideBodyinit() {
    if (rimsBuilt_) return;
    rimsBuilt_ = true;
    // The spacing comes from the rim pictures, so a rim gets the same point as its bucket only
    // when both picture sets have matching widths.
    engine::Sprite* wide = engine::Sprite::create(pictureOf("3-02"));
    engine::Sprite* middle = engine::Sprite::create(pictureOf("2-02"));
    engine::Sprite* narrow = engine::Sprite::create(pictureOf("1-02"));
    const auto at = positions(widthOf(wide), widthOf(middle), widthOf(narrow));
    for (int i = 0; i < kBucketCount; ++i) {
        const RimInfo& info = kRims[i];
        rims_[i] =
            makeStaticPiece({kBucketRimFirstTag + i, info.shape, info.zOrder}, at[info.bucketIndex], false);
    }
}

int qam_bottomLayer::bucketPoints(int tag) {
    if (tag < kBucketFirstTag || tag > kBucketLastTag) return 0;
    return kBuckets[tag - kBucketFirstTag].points;
}

// The sound comes first and needs no tube. A puff already playing is not restarted, yet the points
// are still awarded. The award's place is derived from the tube, so without one the call ends
// early.
void qam_bottomLayer::playTubeBall(int tag) {
    if (scores_) scores_->musicBubbleDownToBucket();
    engine::Armature* tube = getTube(tag);
    if (!tube) return;
    if (!tube->getAnimation()->isPlaying()) tube->getAnimation()->play(kTubeEmit);
    if (scores_) scores_->addBigScore(bucketPoints(tag), tube->getPosition() - engine::Vec2(0, kTubeOffsetY));
}

int qam_bottomLayer::pickAtRandom(int count) {
    // lrand48 yields 0 to 2³¹ − 1, so the quotient stays below 1: a draw of 2³⁰ with count 6 gives
    // 0.5 × 6 = 3. Callers make sure their list is not empty, since a count of 0 also returns
    // index 0.
    const int index = static_cast<int>(static_cast<double>(lrand48()) / 2147483648.0 * count);
    return index >= count ? 0 : index;
}

int qam_bottomLayer::percent() {
    // Gives 0 to 99, so a test such as roll <= 10 holds for eleven values out of a hundred.
    return static_cast<int>(static_cast<double>(lrand48()) / 2147483648.0 * 100);
}

// Fills a random empty slot first. Only when all slots are taken does it turn to the furballs
// already there, level 1 before level 2, and it touches at most one per call.
void qam_bottomLayer::tianjiaMaoQiu() {
    std::vector<int> slots;
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) {
        if (!furballs_[i]) slots.push_back(i);
    }
    if (!slots.empty()) {
        const int slot = slots[pickAtRandom(static_cast<int>(slots.size()))];
        qam_ScroeMaoqiu* furball = qam_ScroeMaoqiu::create(slot, *state_);
        if (!furball) return;
        furball->setScores(scores_);
        addChild(furball);
        furballs_[slot] = furball;
        return;
    }
    // All slots are filled from here on, so the entries need no null test, and the list is empty
    // again for collecting.
    for (int level = 1; level <= 2; ++level) {
        for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) {
            if (furballs_[i]->getlevel() == level) slots.push_back(i);
        }
        if (slots.empty()) continue;
        qam_ScroeMaoqiu* furball = furballs_[slots[pickAtRandom(static_cast<int>(slots.size()))]].get();
        const int roll = percent();
        if (level == 1) {
            // At level 1 a roll of 11 to 99 raises the level and 0 to 10 changes the colour. At
            // level 2 only 0 to 10 raises it; other rolls change nothing.
            if (roll > 10) {
                furball->LevelUp();
            } else {
                furball->changeColor();
            }
        } else if (roll <= 10) {
            furball->LevelUp();
        }
        return;
    }
}

// Removes one furball, picked at random among those of the highest level present. After the
// search, level still holds the value it stopped at, which decides whether the sound plays.
void qam_bottomLayer::shanchuMaoQiu() {
    std::vector<int> slots;
    int level = 3;
    for (; level >= 1; --level) {
        for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) {
            if (furballs_[i] && furballs_[i]->getlevel() == level) slots.push_back(i);
        }
        if (!slots.empty()) break;
    }
    if (slots.empty()) return;
    const int slot = slots[pickAtRandom(static_cast<int>(slots.size()))];
    // A second reference keeps the furball alive through the calls below and the reset of its
    // slot.
    engine::RefPtr<qam_ScroeMaoqiu> furball = furballs_[slot];
    if (level == 3 && scores_) scores_->musicMaoRemove();
    removeMaoQiuCheck(furball.get());
    furball->removeMaoQiu();
    furballs_[slot].reset();
}

void qam_bottomLayer::removeMaoQiuCheck(qam_ScroeMaoqiu* furball) {
    ContactList& hits = state_->getContacts().maoqiuList;
    if (!furball || hits.empty()) return;
    // Only the front entry is tested, with the two tags in either order; a match empties the whole
    // list, not just this entry.
    const Contact& first = hits.front();
    auto tagOf = [](b2Fixture* fixture) {
        engine::Node* node = fixture ? engine::userData<engine::Node>(fixture->GetBody()) : nullptr;
        return node ? node->getTag() : 0;
    };
    const int a = tagOf(first.fixtureA);
    const int b = tagOf(first.fixtureB);
    if ((a == kBubbleDisplayTag && b == kFurballTag) || (a == kFurballTag && b == kBubbleDisplayTag)) {
        hits.clear();
    }
}

bool qam_bottomLayer::scoreFurballHit(engine::Node* picture, qam_GameBubble* bubble) {
    for (const auto& furball : furballs_) {
        // Compares pointers. The test of picture keeps a null argument from matching a furball
        // that has no picture.
        if (furball && picture && furball->getPicture() == picture) {
            furball->addScore(bubble);
            return true;
        }
    }
    return false;
}

// Stored as well as handed on, because furballs made later get the receiver from scores_ in
// tianjiaMaoQiu.
void qam_bottomLayer::setScores(CatchZoneScores* scores) {
    scores_ = scores;
    for (const auto& furball : furballs_) {
        if (furball) furball->setScores(scores);
    }
}

qam_ScroeMaoqiu* qam_bottomLayer::getFurball(int slot) const {
    return slot >= 0 && slot < qam_ScroeMaoqiu::kSlotCount ? furballs_[slot].get() : nullptr;
}

engine::Armature* qam_bottomLayer::getTube(int tag) const {
    return tag >= kBucketFirstTag && tag <= kBucketLastTag ? tubes_[tag - kBucketFirstTag].get() : nullptr;
}

engine::Sprite* qam_bottomLayer::getPicture(int tag) const {
    if (tag >= kBucketFirstTag && tag <= kBucketLastTag) return buckets_[tag - kBucketFirstTag].get();
    if (tag >= kBucketRimFirstTag && tag <= kBucketRimLastTag) return rims_[tag - kBucketRimFirstTag].get();
    return nullptr;
}

void qam_bottomLayer::playBottomPieceHit(const RowCol& cell) {
    if (qam_GameBubbleDown* piece = state_->grid.bottomPieces().at(cell)) piece->playHit();
}
