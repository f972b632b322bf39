/*
 * Exercises single bubbles against the recording board: how they are built from a level cell or a
 * launcher choice, and how they pop, fall, hide, turn into skill shots and animate. A bubble's
 * flags, display and Box2D body have to stay in step, so many tests check them together, along
 * with the board's list of calls. A normal pop runs over several frames, which is why such tests
 * hold a RefPtr and step by counted frames. Tests with a launcher bubble list the kinds it may
 * have first, through setChances.
 */
#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "BubbleFixture.h"
#include "board/LevelWorld.h"
#include "data/qam_planeData.h"
#include "engine/armature/Armature.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "support/LogCapture.h"

namespace {

constexpr float kPtm = LevelWorld::kPointsPerMetre;

// Empty for a null display as well as for a plain node, which the test with the missing armature
// depends on.
std::string armatureOf(const engine::Node* display) {
    auto* armature = dynamic_cast<const engine::Armature*>(display);
    return armature ? armature->getArmatureName() : std::string();
}

void setChances(std::vector<std::string> keys) {
    auto& list = qam_planeData::getInstance()->objChanceList;
    list.clear();
    // Equal numbers for all keys, and all marked as used; drawing a ready bubble rewrites that
    // mark.
    for (auto& key : keys) list.push_back(ObjChance{key, 50, true});
}

}  // namespace

TEST_F(BubbleTest, NewBubbleStartsWithTheDocumentedFlags) {
    BUBBLE_DATA type = qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("b_red");
    // Held by the RefPtr, as this bubble never joins a parent. Created from a kind and not from a
    // cell, it has neither display nor body yet.
    engine::RefPtr<qam_GameBubble> b(qam_GameBubble::create(type, &board));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getRowIndex(), -1);
    EXPECT_EQ(b->getColumnIndex(), -1);
    EXPECT_TRUE(b->getIsShow());
    EXPECT_TRUE(b->getIsReadyShow());
    EXPECT_EQ(b->getLefe(), 3);
    EXPECT_EQ(b->getIRemoveIndex(), 0);
    EXPECT_EQ(b->getNum(), 0);
    // Names are paired with getters so that a failure says which flag was set.
    const std::pair<const char*, std::function<bool()>> cleared[] = {
        {"IsMoving", [&] { return b->getIsMoving(); }},
        {"IsCollision", [&] { return b->getIsCollision(); }},
        {"IsRemoving", [&] { return b->getIsRemoving(); }},
        {"IsRemove", [&] { return b->getIsRemove(); }},
        {"IsSleep", [&] { return b->getIsSleep(); }},
        {"Isfall", [&] { return b->getIsfall(); }},
        {"IsFunction", [&] { return b->getIsFunction(); }},
        {"IsReadyMove", [&] { return b->getIsReadyMove(); }},
        {"IsHuoQiu", [&] { return b->getIsHuoQiu(); }},
        {"IsZhaDan", [&] { return b->getIsZhaDan(); }},
        {"IsCaiQiu", [&] { return b->getIsCaiQiu(); }},
        {"IsShanDianRemoving", [&] { return b->getIsShanDianRemoving(); }},
        {"IsWaitRemove", [&] { return b->getIsWaitRemove(); }},
        {"IsHuoQiuMoving", [&] { return b->getIsHuoQiuMoving(); }},
        {"IsSkill", [&] { return b->getIsSkill(); }},
        {"IsSkip", [&] { return b->getIsSkip(); }},
        {"IsRemoveBack", [&] { return b->getIsRemoveBack(); }},
        {"IsShootBubble", [&] { return b->getIsShootBubble(); }},
        {"joined", [&] { return b->isJoined(); }},
    };
    for (const auto& flag : cleared) EXPECT_FALSE(flag.second()) << flag.first;
    EXPECT_EQ(b->getDisplay(), nullptr);
    EXPECT_EQ(b->GetBody(), nullptr);
}

TEST_F(BubbleTest, LevelCellsGetTheDisplayAndBodyOfTheirKind) {
    struct Case {
        const char* key;
        int I, C;
        const char* armature;  // empty: no display and no body
        bool outline;          // the gem outline instead of a circle
    };
    const Case cases[] = {
        {"b_red", 0, 0, "qam_red", false},
        {"b_gem", 0, 3, "qam_gem3", true},
        {"b_gem", 3, 3, "", false},   // a bodiless part around a gem
        {"b_none", 0, 0, "", false},  // body kind "2"
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " I=" + std::to_string(c.I));
        qam_GameBubble* b = placeCell(c.key, row, 4, c.I, c.C);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getType().levelI, c.I);
        EXPECT_EQ(b->getType().levelC, c.C);
        if (!*c.armature) {
            EXPECT_EQ(b->getDisplay(), nullptr);
            EXPECT_EQ(b->GetBody(), nullptr);
            EXPECT_EQ(board.grid.bubbles().at(row, 4), b);  // it still holds its cell
            row += 2;
            continue;
        }
        engine::Node* display = b->getDisplay();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(armatureOf(display), c.armature);
        EXPECT_EQ(display->getTag(), 8888);
        EXPECT_EQ(display->getZOrder(), 2);
        EXPECT_EQ(playing(b), std::string(c.armature) + "_Static");
        const engine::Vec2 centre = board.grid.getPosByRowAndCol(row, 4);
        EXPECT_EQ(display->getPosition(), centre);

        b2Body* body = b->GetBody();
        ASSERT_NE(body, nullptr);
        // The body points at the display and not at the bubble, so whatever replaces the display
        // has to renew this pointer.
        EXPECT_EQ(engine::userData<engine::Node>(body), display);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_FLOAT_EQ(body->GetGravityScale(), 1.f);
        EXPECT_NEAR(body->GetPosition().x * kPtm, centre.x, 1e-3);
        EXPECT_NEAR(body->GetPosition().y * kPtm, centre.y, 1e-3);
        const b2Fixture* fixture = body->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.2f);
        // Category 2 with a full mask lets level bubbles meet anything that accepts category 2; a
        // falling bubble opts out through its own mask.
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 2);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
        if (c.outline) {
            EXPECT_EQ(fixture->GetType(), b2Shape::e_polygon);
            EXPECT_EQ(display->getAnchorPoint(), engine::Vec2(0.5f, 0.4f));
        } else {
            ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
            EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius * kPtm, 32.f);
            EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.f);
        }

        // Four springs, 0.2 m out from the cell on the anchor side, 0.1 m on the bubble side.
        EXPECT_TRUE(b->isJoined());
        ASSERT_EQ(jointCount(body), 4);
        // Rounded tenths of a metre in a set make the check independent of the order of the
        // joints: 0.2 m becomes 2. Four joints and four different corners together mean that no
        // corner was used twice.
        std::set<std::pair<int, int>> anchorOffsets;
        for (b2JointEdge* e = body->GetJointList(); e; e = e->next) {
            auto* joint = static_cast<b2DistanceJoint*>(e->joint);
            ASSERT_EQ(joint->GetType(), e_distanceJoint);
            EXPECT_EQ(joint->GetBodyA(), anchor);
            EXPECT_TRUE(joint->GetCollideConnected());
            EXPECT_GT(joint->GetStiffness(), 0.f);
            EXPECT_FLOAT_EQ(joint->GetDamping(), 0.f);
            // The rest length equals the present distance, so the springs pull only once the
            // bubble is moved.
            EXPECT_NEAR(joint->GetLength(), (joint->GetAnchorA() - joint->GetAnchorB()).Length(), 1e-5);
            // With equal minimum and maximum Box2D would treat the joint as a rigid rod; the
            // larger maximum leaves room to stretch.
            EXPECT_GT(joint->GetMaxLength(), joint->GetLength());
            const b2Vec2 offset = joint->GetAnchorA() - b2Vec2(centre.x / kPtm, centre.y / kPtm);
            anchorOffsets.insert({std::lround(offset.x * 10), std::lround(offset.y * 10)});
        }
        EXPECT_EQ(anchorOffsets, (std::set<std::pair<int, int>>{{-2, -2}, {2, 2}, {-2, 2}, {2, -2}}));
        row += 2;
    }
}

TEST_F(BubbleTest, ReadyBubbleHangsAtItsSlotOnASmallWeightlessBouncyBody) {
    setChances({"b_red"});
    qam_GameBubble* b = placeReady(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getType().key, "b_red");
    EXPECT_EQ(b->getRowIndex(), -1);
    EXPECT_FALSE(b->isFullSize());
    b2Body* body = b->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 0.f);
    EXPECT_NEAR(body->GetPosition().x * kPtm, 365, 1e-3);
    EXPECT_NEAR(body->GetPosition().y * kPtm, 344, 1e-3);
    const b2Fixture* fixture = body->GetFixtureList();
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius * kPtm, 18.f);
    // A density of 0 gives the circle no mass of its own, so the kilogram checked below belongs to
    // the body.
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.f);
    EXPECT_FLOAT_EQ(body->GetMass(), 1.f) << "without its kilogram the walls could not turn the shot";
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 1.f);
    EXPECT_EQ(jointCount(body), 4);
    // No gravity and springs at rest: it stays at its slot.
    frames(30);
    EXPECT_NEAR(body->GetPosition().y * kPtm, 344, 0.5);
}

TEST_F(BubbleTest, ReadyChoiceOffersOnlyKindsJustAboveTheFirstEmptyRow) {
    const BUBBLE_DATA red = qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("b_red");
    const BUBBLE_DATA blue = qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("b_blue");
    const BUBBLE_DATA air = qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("b_air");
    // Column 3 gets bubbles without bodies; being entered in the grid is enough for the choice to
    // see them.
    auto fill = [&](const BUBBLE_DATA& type, int fromRow, int toRow) {
        for (int row = fromRow; row <= toRow; ++row) {
            qam_GameBubble* b = qam_GameBubble::create(type, &board);
            layer->addChild(b);
            board.grid.bubbles().set(row, 3, b);
        }
    };
    auto draws = [&] {
        std::set<std::string> keys;
        // With two kinds of equal chance, 40 draws would miss one of them about twice in 2^40
        // rounds, so the set is practically complete.
        for (int i = 0; i < 40; ++i) {
            engine::RefPtr<qam_GameBubble> b(qam_GameBubble::createReadyBubble(&board));
            keys.insert(b->getType().key);
        }
        return keys;
    };
    // Rows 0-9 hold bubbles, row 10 is the first empty one: rows 2-9 are looked at.
    fill(red, 0, 1);
    // Eight rows count, from 10 - 8 = 2 up to 9. Red hangs only in rows 0 and 1, so it is listed
    // but must not be drawn.
    fill(blue, 2, 9);
    setChances({"b_red", "b_blue"});
    EXPECT_EQ(draws(), (std::set<std::string>{"b_blue"}));
    EXPECT_EQ(qam_GameBubble::create(red, &board)->getBoardRow(), 10);
    const auto& list = qam_planeData::getInstance()->objChanceList;
    // The choice leaves its result in the shared list, in the order given to setChances: red is
    // marked out, blue stays in.
    EXPECT_FALSE(list[0].used);
    EXPECT_TRUE(list[1].used);

    // Nothing listed hangs there: every listed kind may come.
    board.grid.clear();
    // Air hangs on the board but is not in the list. The marks from the draws above must be
    // renewed as well, or red could not come back.
    fill(air, 0, 9);
    EXPECT_EQ(draws(), (std::set<std::string>{"b_red", "b_blue"}));
}

TEST_F(BubbleTest, ReadyChoiceWithoutAUsableKindFallsBackToAPlainOne) {
    struct Case {
        std::vector<std::string> chances;
        const char* logged;
    };
    const Case cases[] = {{{}, "no ready-bubble choices"}, {{"b_nope"}, "'b_nope' is no bubble kind"}};
    // On the empty grid nothing is filtered out, so the second case draws b_nope and then fails to
    // find its kind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        setChances(c.chances);
        testing_support::LogCapture log;
        engine::RefPtr<qam_GameBubble> b(qam_GameBubble::createReadyBubble(&board));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->getType().key, "b_red");
        EXPECT_EQ(log.count(c.logged), 1);
    }
}

TEST_F(BubbleTest, UnknownKindOfALevelCellMakesNoBubble) {
    testing_support::LogCapture log;
    // placeCell gives up before it touches the grid or the layer.
    EXPECT_EQ(placeCell("b_nope", 0, 0), nullptr);
    EXPECT_EQ(log.count("unknown kind 'b_nope'"), 1);
}

TEST_F(BubbleTest, UnknownArmatureShowsAnEmptyDisplayThatStillPops) {
    testing_support::LogCapture log;
    // The kind b_ghost exists, only its armature does not. The display becomes a plain node with
    // the usual tag, so code that looks for it by tag or through the body still finds one.
    engine::RefPtr<qam_GameBubble> b(placeCell("b_ghost", 0, 0));
    ASSERT_TRUE(b);
    EXPECT_EQ(log.count("no armature named 'qam_missing'"), 1);
    ASSERT_NE(b->getDisplay(), nullptr);
    EXPECT_EQ(armatureOf(b->getDisplay()), "");
    EXPECT_EQ(b->getDisplay()->getTag(), 8888);
    ASSERT_NE(b->GetBody(), nullptr);
    EXPECT_EQ(engine::userData<engine::Node>(b->GetBody()), b->getDisplay());

    b->removeBubble();
    // Without an animation there is nothing to wait for: three frames are enough, where the normal
    // pop below is given 14.
    frames(3);
    EXPECT_EQ(board.count("score 5"), 1);
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(BubbleTest, PopWaitsForItsTurnScoresAndLeavesWhenItsAnimationEnds) {
    engine::RefPtr<qam_GameBubble> b(placeCell("b_red", 0, 0));
    // An index of 2 delays the pop by 2 x 0.07 = 0.14 s. 8 frames are 0.133 s and 9 are 0.15 s, so
    // it happens in the ninth.
    b->setIRemoveIndex(2);
    b->removeBubble();
    // A second call during the wait must not add a second pair of lines.
    b->removeBubble();
    EXPECT_EQ(board.calls, (std::vector<std::string>{"sure remove", "piece hit 0,0"}));
    EXPECT_TRUE(b->getIsWaitRemove());

    frames(8);  // 0.133 s: not yet 2 x 0.07 s
    EXPECT_EQ(board.count("round check"), 0);
    frames(1);
    EXPECT_EQ(board.calls, (std::vector<std::string>{"sure remove", "piece hit 0,0", "round check",
                                                     "score 5 at 35,1248", "sound Pop"}));
    EXPECT_FALSE(b->getIsWaitRemove());
    EXPECT_TRUE(b->getIsRemoving());
    EXPECT_EQ(b->GetBody(), nullptr);
    EXPECT_EQ(b->getTag(), 75687);
    EXPECT_EQ(playing(b.get()), "qam_red_Remove");

    b->removeBubble();  // popped already: nothing more is counted
    EXPECT_EQ(board.count("sure remove"), 1);
    frames(6);
    EXPECT_EQ(board.count("show remove"), 1);  // the animation's frame event
    EXPECT_NE(b->getParent(), nullptr);
    frames(8);
    EXPECT_EQ(b->getParent(), nullptr);
    // The one body left is the anchor.
    EXPECT_EQ(world->GetBodyCount(), 1);
}

TEST_F(BubbleTest, EachKindPopsWithItsScoreAndSound) {
    struct Case {
        const char* key;
        std::vector<std::string> calls;  // after "sure remove", "piece hit", "round check"
    };
    const Case cases[] = {
        {"b_red", {"score 5 at 35,1248", "sound Pop"}},
        {"b_air", {"score 20 at 35,1248", "sound Pop"}},
        {"b_shandian", {"sound Lightning", "lightning check", "drop"}},
        {"b_rock", {"sound Rock"}},
        {"b_heidong", {"score 300 at 35,1248", "sound BlackHole"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        board.calls.clear();
        // The remove index stays 0, so a single frame brings the pop.
        engine::RefPtr<qam_GameBubble> b(placeCell(c.key, 0, 0));
        b->removeBubble();
        frames(1);
        std::vector<std::string> expected{"sure remove", "piece hit 0,0", "round check"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(board.calls, expected);
        // A lightning bubble keeps its body until its animation has been shown.
        const bool lightning = c.key == std::string("b_shandian");
        EXPECT_EQ(b->GetBody() != nullptr, lightning);
        EXPECT_EQ(b->getIsShanDianRemoving(), lightning);
        frames(20);
        EXPECT_EQ(b->GetBody(), nullptr);
        EXPECT_EQ(b->getParent(), nullptr);
        // The fake board does not empty cells, and the next case uses (0, 0) again.
        board.grid.clear();
    }
}

TEST_F(BubbleTest, BottomPiecesAreHitOnlyInTileLevels) {
    // SetUp chose 0, under which a pop logs the piece hit; with 1 that line must be missing.
    qam_planeData::getInstance()->goalType = 1;
    placeCell("b_red", 1, 2)->removeBubble();
    EXPECT_EQ(board.count("piece hit"), 0);
    EXPECT_EQ(board.count("sure remove"), 1);
}

TEST_F(BubbleTest, FallingBubbleIsKickedDownAndPassesThroughTheBoard) {
    qam_GameBubble* upper = placeCell("b_red", 0, 0, 0, 0, "u_cloud");
    qam_GameBubble* lower = placeCell("b_red", 2, 0);
    ASSERT_TRUE(upper->getIsFunction());
    ASSERT_NE(upper->getCloud(), nullptr);
    EXPECT_EQ(upper->getCloud()->getParent(), upper->getDisplay());
    EXPECT_EQ(upper->getCloud()->getTag(), 1);
    EXPECT_EQ(upper->getCloud()->getZOrder(), 6000);
    const b2Vec2 lowerStart = lower->GetBody()->GetPosition();

    upper->fallBubble();
    b2Body* body = upper->GetBody();
    EXPECT_TRUE(upper->getIsfall());
    EXPECT_TRUE(upper->getIsRemoving());
    EXPECT_FALSE(upper->isJoined());
    EXPECT_EQ(jointCount(body), 0);
    EXPECT_FALSE(upper->getIsFunction());
    EXPECT_EQ(upper->getCloud()->getAnimation()->getCurrentMovementID(), "qam_yunduo_Remove");
    const b2Fixture* fixture = body->GetFixtureList();
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 4);
    // 0xFFFD is every bit except 2, the category of level bubbles. Box2D needs both masks to
    // agree, so the falling bubble passes through although the others still accept category 4.
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFD);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 10.8f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.6f);
    // The kick is an impulse, so velocity times mass gives it back whatever the bubble weighs. u
    // runs from 0 to 1, which makes it -30 to -50, and -29.9 leaves room for rounding.
    EXPECT_LT(body->GetLinearVelocity().y * body->GetMass(), -29.9f);  // (0, -30 - 20u) at least
    EXPECT_GE(body->GetAngularVelocity(), 0.f);
    EXPECT_LT(body->GetAngularVelocity(), 5.f);

    frames(40);
    // 3 metres are 96 points. The second bubble hangs in the way, so a collision would show as a
    // halted fall or as a push beyond the 3 points allowed for its springs.
    EXPECT_LT(body->GetPosition().y, lowerStart.y - 3);  // well below the bubble under it
    EXPECT_LT((lower->GetBody()->GetPosition() - lowerStart).Length() * kPtm, 3.f);
}

TEST_F(BubbleTest, BonusThrowFallIsHeavierAndNotKicked) {
    qam_GameBubble* b = placeCell("b_red", 0, 0);
    b->fallBubble2();
    // No frame has passed, so a kick would show here as a velocity. The greater weight comes from
    // the density, 1000 against the 1.2 of a hanging bubble.
    EXPECT_EQ(b->GetBody()->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_FLOAT_EQ(b->GetBody()->GetFixtureList()->GetFriction(), 5.8f);
    EXPECT_FLOAT_EQ(b->GetBody()->GetFixtureList()->GetDensity(), 1000.f);
    EXPECT_EQ(jointCount(b->GetBody()), 0);
}

TEST_F(BubbleTest, QuickRemovalTakesEveryBodyAlong) {
    for (const char* key : {"b_red", "b_shandian"}) {
        SCOPED_TRACE(key);
        engine::RefPtr<qam_GameBubble> b(placeCell(key, 0, 0));
        // No frame is stepped: body and parent are gone when the call returns. The lightning
        // bubble does not keep its body for the animation either, as it does in removeBubble.
        b->removeBubble2();
        EXPECT_TRUE(b->getIsRemoving());
        EXPECT_EQ(b->getIsShanDianRemoving(), key == std::string("b_shandian"));
        EXPECT_EQ(b->GetBody(), nullptr);
        EXPECT_EQ(b->getParent(), nullptr);
        EXPECT_EQ(world->GetBodyCount(), 1);
        board.grid.clear();
    }
}

TEST_F(BubbleTest, ConcealedBubbleHasNoBodyUntilShownAgain) {
    qam_GameBubble* b = placeCell("b_red", 0, 0);
    b->concealBody();
    EXPECT_EQ(b->GetBody(), nullptr);
    EXPECT_FALSE(b->getIsShow());
    EXPECT_FALSE(b->getDisplay()->isVisible());
    EXPECT_EQ(world->GetBodyCount(), 1);

    // The old body was destroyed, so this is a new one; size, springs and the pointer to the
    // display all have to be set up again.
    b->showBody();
    ASSERT_NE(b->GetBody(), nullptr);
    EXPECT_TRUE(b->getIsShow());
    EXPECT_TRUE(b->getDisplay()->isVisible());
    EXPECT_FLOAT_EQ(b->GetBody()->GetFixtureList()->GetShape()->m_radius * kPtm, 32.f);
    EXPECT_EQ(jointCount(b->GetBody()), 4);
    EXPECT_EQ(engine::userData<engine::Node>(b->GetBody()), b->getDisplay());
}

TEST_F(BubbleTest, SkillConversionsSwapTheDisplayAndKeepTheBody) {
    struct Case {
        void (qam_GameBubble::*convert)();
        const char* armature;
        bool huoqiu, zhadan, caiqiu;
        int zOrder;
    };
    const Case cases[] = {
        {&qam_GameBubble::changeToHuoQiu, "qam_fireball", true, false, false, 5001},
        {&qam_GameBubble::changeToZhaDan, "qam_zhadan", false, true, false, 5001},
        {&qam_GameBubble::changeToCaiQiu, "qam_caiqiu", false, false, true, 4999},
    };
    setChances({"b_red"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.armature);
        qam_GameBubble* b = placeReady(1);
        // Kept to show that the same body lives through the change, and with it the springs that
        // hold it in the launcher.
        b2Body* body = b->GetBody();
        (b->*c.convert)();
        EXPECT_EQ(b->GetBody(), body);
        EXPECT_EQ(armatureOf(b->getDisplay()), c.armature);
        EXPECT_EQ(b->getDisplay()->getTag(), 8888);
        EXPECT_EQ(b->getDisplay()->getZOrder(), 2);
        // One child means that the old display was taken off and not just covered.
        EXPECT_EQ(b->getChildrenCount(), 1u);
        EXPECT_EQ(engine::userData<engine::Node>(body), b->getDisplay());
        EXPECT_EQ(b->getType().armatureName, c.armature);
        EXPECT_EQ(b->getIsHuoQiu(), c.huoqiu);
        EXPECT_EQ(b->getIsZhaDan(), c.zhadan);
        EXPECT_EQ(b->getIsCaiQiu(), c.caiqiu);
        EXPECT_TRUE(b->getIsSkill());
        // Only the fireball is a sensor: it reports contacts without being turned or stopped by
        // them.
        EXPECT_EQ(body->GetFixtureList()->IsSensor(), c.huoqiu);
        EXPECT_EQ(b->getZOrder(), c.zOrder);
        EXPECT_EQ(playing(b), std::string(c.armature) + "_Round");
    }
    // From one skill shot to another: only the last one's flag stays, and the sensor goes.
    qam_GameBubble* b = placeReady(1);
    b->changeToHuoQiu();
    b->changeToCaiQiu();
    EXPECT_FALSE(b->getIsHuoQiu());
    EXPECT_TRUE(b->getIsCaiQiu());
    EXPECT_FALSE(b->GetBody()->GetFixtureList()->IsSensor());
}

TEST_F(BubbleTest, GemTakesANewColourAndKeepsItsCover) {
    qam_GameBubble* gem = placeCell("b_gem", 0, 4, 0, 3, "u_cloud");
    engine::Armature* cloud = gem->getCloud();
    ASSERT_NE(cloud, nullptr);
    gem->changeBaoshiColor(5);
    EXPECT_EQ(gem->getType().levelC, 5);
    EXPECT_EQ(armatureOf(gem->getDisplay()), "qam_gem5");
    EXPECT_EQ(playing(gem), "qam_gem5_Static");
    EXPECT_EQ(engine::userData<engine::Node>(gem->GetBody()), gem->getDisplay());
    // The cloud is a child of the display, so dropping the old display would take it along unless
    // it is moved across. The same pointer under a new parent shows that it was.
    EXPECT_EQ(gem->getCloud(), cloud);
    EXPECT_EQ(cloud->getParent(), gem->getDisplay());
    EXPECT_EQ(gem->getDisplay()->getPosition(), board.grid.getPosByRowAndCol(0, 4));
}

TEST_F(BubbleTest, BlackHoleSwallowsTwoShotsAndRefusesTheThird) {
    qam_GameBubble* hole = placeCell("b_heidong", 0, 0);
    // Life starts at 3. Two hits take it to 2 and 1 and return true; the third returns false and
    // leaves it at 1, so life never reaches 0 this way.
    EXPECT_TRUE(hole->reduceLife());
    EXPECT_EQ(hole->getLefe(), 2);
    EXPECT_EQ(playing(hole), "heidong_Hit");
    // After the hit animation the rest movement depends on the life left: Static01 at 2, Static02
    // at 1.
    frames(8);
    EXPECT_EQ(playing(hole), "heidong_Static01");
    EXPECT_TRUE(hole->reduceLife());
    EXPECT_EQ(hole->getLefe(), 1);
    EXPECT_EQ(playing(hole), "heidong_Hit01");
    frames(8);
    EXPECT_EQ(playing(hole), "heidong_Static02");
    EXPECT_FALSE(hole->reduceLife());
    EXPECT_EQ(hole->getLefe(), 1);
}

TEST_F(BubbleTest, SkillShotsBurstAndLeave) {
    struct Case {
        void (qam_GameBubble::*convert)();
        void (qam_GameBubble::*burst)();
        const char* movement;
        const char* sound;  // empty: none
        bool removing;      // else IsRemove
    };
    const Case cases[] = {
        {&qam_GameBubble::changeToZhaDan, &qam_GameBubble::removeZhaDan, "qam_zhadan_Remove", "sound Bomb",
         true},
        {&qam_GameBubble::changeToHuoQiu, &qam_GameBubble::removeHuoQiu, "qam_fireball_Remove", "sound Fire",
         true},
        {&qam_GameBubble::changeToCaiQiu, &qam_GameBubble::removeCaiQiu, "qam_caiqiu_Remove", "", false},
    };
    setChances({"b_red"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement);
        board.calls.clear();
        engine::RefPtr<qam_GameBubble> b(placeReady(1));
        (b.get()->*c.convert)();
        (b.get()->*c.burst)();
        EXPECT_EQ(b->GetBody(), nullptr);
        EXPECT_EQ(b->getIsRemoving(), c.removing);
        EXPECT_EQ(b->getIsRemove(), !c.removing);
        EXPECT_EQ(playing(b.get()), c.movement);
        // The whole list is compared, so a score or a round check, as a normal pop logs them,
        // would fail here.
        std::vector<std::string> expected{"show remove"};
        if (*c.sound) expected.push_back(c.sound);
        EXPECT_EQ(board.calls, expected);
        frames(14);
        EXPECT_EQ(b->getParent(), nullptr);
    }
}

TEST_F(BubbleTest, AnimationsReturnToRestUnlessTheShotHasStartedMoving) {
    setChances({"b_red"});
    qam_GameBubble* b = placeReady(2);
    b->playArmature("Add");
    EXPECT_EQ(playing(b), "qam_red_Add");
    // The short movement ends within 8 frames and the rest movement follows by itself.
    frames(8);
    EXPECT_EQ(playing(b), "qam_red_Static");

    // Once the shot moves, requests for another movement are ignored, so a late Add cannot put a
    // flying bubble back to rest.
    b->playMoving();
    EXPECT_TRUE(b->getIsHuoQiuMoving());
    EXPECT_TRUE(b->getIsMoving());
    EXPECT_EQ(playing(b), "qam_red_Moving");
    b->playRound();
    b->playArmature("Add");
    EXPECT_EQ(playing(b), "qam_red_Moving");
}

TEST_F(BubbleTest, GemWithoutItsOutlineGetsARoundBody) {
    // SetUp has loaded the outline, so it is thrown away here; the next SetUp loads it again. The
    // gem must still get a body, or there would be nothing to hang the springs on.
    engine::PhysicsShapeCache::getInstance().reset();
    testing_support::LogCapture log;
    qam_GameBubble* gem = placeCell("b_gem", 0, 4, 0, 3);
    EXPECT_EQ(log.count("no 'gem' outline"), 1);
    ASSERT_NE(gem->GetBody(), nullptr);
    EXPECT_EQ(gem->GetBody()->GetFixtureList()->GetType(), b2Shape::e_circle);
    EXPECT_EQ(jointCount(gem->GetBody()), 4);
}
