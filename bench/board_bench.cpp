// Frame costs of the board layer on the tallest board a level may hold: 200 full rows.
//
// The real game scene plays a generated level (every cell of rows 0-199 filled) with the real
// assets. Once the board has scrolled in and the launcher waits, the scene's own update is stopped
// and the bench calls the board layer's update itself, one 1/60 s frame at a time, timing only that
// call; the director's frame (actions, scheduler) runs after it, untimed.
//
// - Steady play: nothing is shot; the board keeps bodies only for the rows near its bottom.
// - The fall: the row above the lowest ten is popped as the match logic pops a group, and the drop
//   that follows a pop cuts 100 bubbles loose at once; every frame is timed until each fallen bubble
//   has been caught or has come to rest. The first frame includes the pop and the drop, as it would
//   inside the match logic.
// - The floor: a bare Box2D world holding a copy of the board world's bodies, fixtures and joints
//   at the end of steady play, stepped as the level steps its world: alone in a tight loop, and
//   again inside the game's frames.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppDelegate.h"
#include "BenchEngine.h"
#include "board/BoardState.h"
#include "board/LevelWorld.h"
#include "board/RowCol.h"
#include "board/qam_GameBubble.h"
#include "board/qam_MoveLayerUtility.h"
#include "board/qam_ShiftLogic.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_shiftLayer.h"
#include "data/UserData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/host/Shutdown.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level/AtlasMapLevelBoard.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
// A level without a tutorial: its file in the temporary folder hides the real one.
constexpr int kLevel = 10;
// Rows 0-199 full; the pop takes row 189 and the first five cells of row 190, which leaves the last
// 100 bubbles (6 of row 190, rows 191-199) hanging from nothing.
constexpr int kCutRow = 189;
constexpr int kCutCellsBelow = 5;
constexpr const char* kCutKind = "hong";
constexpr const char* kOtherKinds[] = {"huang", "lan", "lv"};

constexpr int kScrollInFrameLimit = 60 * 120;
constexpr int kSettleFrames = 120;
constexpr int kSteadyFrames = 3000;
constexpr int kFloorFrames = 3000;
constexpr int kFallRuns = 5;
constexpr int kFallFrameLimit = 60 * 15;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

Figures figuresOf(std::vector<double> samples) {
    Figures f;
    if (samples.empty()) return f;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    f.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    const std::size_t p99 = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n))) - 1;
    f.p99 = samples[std::min(p99, n - 1)];
    f.worst = samples.back();
    return f;
}

void putFigures(benchmark::State& state, const Figures& f) {
    state.counters["median_ms"] = f.median;
    state.counters["p99_ms"] = f.p99;
    state.counters["worst_ms"] = f.worst;
}

// --- the level file

const char* kindAt(int row, int col) {
    if (row == kCutRow || (row == kCutRow + 1 && col < kCutCellsBelow)) return kCutKind;
    return kOtherKinds[(row + 2 * col) % 3];
}

std::string fullLevel() {
    std::string text = R"({"ObjChance": [{"Key": "hong", "P": 25}, {"Key": "huang", "P": 25},)"
                       R"( {"Key": "lan", "P": 25}, {"Key": "lv", "P": 25}], "bubble": [)";
    bool first = true;
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (!first) text += ",";
            first = false;
            text += R"({"key": ")" + std::string(kindAt(row, col)) + R"(", "x": )" + std::to_string(row) +
                    R"(, "y": )" + std::to_string(col) + R"(, "T": 0, "I": 0, "C": 0, "F": "N"})";
        }
    }
    text += R"(], "sub": [], "tile": [], "Star": {"star1": 1000, "star2": 2000, "star3": 3000},)"
            R"( "LevelType": {"Type": 1, "Number": 50, "Key": "hong"}, "BallNumber": 99})";
    return text;
}

// --- the engine, headless, over a temporary folder

// The bench's engine, counting what the game logs, with the generated level searched first.
class BoardBenchEngine : public BenchEngine {
  public:
    BoardBenchEngine()
        : BenchEngine("bubbles-board-bench", [this](const std::string& line) {
              ++logged_[line];
              ++logLines_;
          }) {
        const fs::path level =
            fs::path(root()) / "level" / "qam_Level" / ("Level_" + std::to_string(kLevel) + ".json");
        fs::create_directories(level.parent_path());
        std::ofstream(level, std::ios::binary) << fullLevel();
        engine::FileUtils::getInstance().setSearchPaths({root() + "/level/", assetRoot()});
        srand48(1);
    }

    long logLines() const { return logLines_; }
    // Each distinct line the game logged, with how often.
    const std::map<std::string, long>& logged() const { return logged_; }

  private:
    long logLines_ = 0;
    std::map<std::string, long> logged_;
};

// --- the level, played until the launcher waits

class PlayedLevel {
  public:
    // Runs the game scene of the generated level until the board has scrolled in and the launcher
    // has settled; then the bench drives the board. False (with `why`) when the level cannot be played.
    bool start(std::string& why) {
        UserData::sharedUserData()->currentLevel = kLevel;
        engine::Scene* scene = qam_BubbleGameScene::scene();
        game_ = scene ? dynamic_cast<qam_BubbleGameScene*>(scene->getChildByTag(qam_BubbleGameScene::kTag))
                      : nullptr;
        if (!game_) {
            why = "the game scene could not be made";
            return false;
        }
        engine::Director& director = engine::Director::getInstance();
        director.replaceScene(scene);
        director.step(kFrame);
        auto* controller = dynamic_cast<qam_GameBubbleLayer*>(game_->getLevelController());
        auto* atlas = controller ? dynamic_cast<AtlasMapLevelBoard*>(controller->getBoard()) : nullptr;
        if (atlas) parts_ = atlas->getParts();
        board_ = parts_.layer.get();
        if (!board_) {
            why = "the level has no board layer";
            return false;
        }
        placed_ = static_cast<int>(board_->getState().bubbleList.size());
        const auto started = Clock::now();
        int frame = 0;
        for (; frame < kScrollInFrameLimit && !(board_->getAimingAllowed() && board_->getCurrentBubble());
             ++frame)
            director.step(kFrame);
        if (frame == kScrollInFrameLimit) {
            why = "the board never scrolled in";
            return false;
        }
        scrollInFrames_ = frame;
        scrollInMs_ = ms(Clock::now() - started);
        for (int i = 0; i < kSettleFrames; ++i) director.step(kFrame);
        // From here on the bench calls the board's update, as the level controller would.
        game_->unscheduleUpdate();
        return true;
    }

    // One frame: the board layer's update (timed), then the director's frame.
    double frame() {
        const auto t0 = Clock::now();
        board_->update(kFrame);
        const auto t1 = Clock::now();
        engine::Director::getInstance().step(kFrame);
        return ms(t1 - t0);
    }

    qam_atlasMapLayer* board() const { return board_; }
    const BoardParts& parts() const { return parts_; }
    int placed() const { return placed_; }
    int scrollInFrames() const { return scrollInFrames_; }
    double scrollInMs() const { return scrollInMs_; }

  private:
    qam_BubbleGameScene* game_ = nullptr;
    BoardParts parts_;
    qam_atlasMapLayer* board_ = nullptr;
    int placed_ = 0;
    int scrollInFrames_ = 0;
    double scrollInMs_ = 0;
};

// --- what the world holds

struct WorldCounts {
    int bodies = 0;
    int awake = 0;
    int joints = 0;
    int contacts = 0;
    int kinematicContacts = 0;  // of the anchor bodies' screen-sized sensor boxes
};

WorldCounts countsOf(b2World& world) {
    WorldCounts c;
    c.bodies = world.GetBodyCount();
    c.joints = world.GetJointCount();
    c.contacts = world.GetContactCount();
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) c.awake += body->IsAwake() ? 1 : 0;
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        const bool kinematic = contact->GetFixtureA()->GetBody()->GetType() == b2_kinematicBody ||
                               contact->GetFixtureB()->GetBody()->GetType() == b2_kinematicBody;
        c.kinematicContacts += kinematic ? 1 : 0;
    }
    return c;
}

void putCounts(benchmark::State& state, const WorldCounts& c) {
    state.counters["bodies"] = c.bodies;
    state.counters["awake"] = c.awake;
    state.counters["joints"] = c.joints;
    state.counters["contacts"] = c.contacts;
    state.counters["anchor_contacts"] = c.kinematicContacts;
}

// Fallen bubbles that still have a body, and how many of them still move.
struct Falling {
    int bodies = 0;
    int awake = 0;
};

Falling fallingIn(b2World& world) {
    Falling f;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        qam_GameBubble* bubble = BoardState::bubbleOf(body);
        if (!bubble || !bubble->getIsfall()) continue;
        ++f.bodies;
        f.awake += body->IsAwake() ? 1 : 0;
    }
    return f;
}

// --- the floor: the same bodies, fixtures and joints in a bare world

void copyFixture(const b2Fixture* from, b2Body* to) {
    b2FixtureDef def;
    def.density = from->GetDensity();
    def.friction = from->GetFriction();
    def.restitution = from->GetRestitution();
    def.restitutionThreshold = from->GetRestitutionThreshold();
    def.isSensor = from->IsSensor();
    def.filter = from->GetFilterData();
    const b2Shape* shape = from->GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            b2CircleShape copy = *static_cast<const b2CircleShape*>(shape);
            def.shape = &copy;
            to->CreateFixture(&def);
            return;
        }
        case b2Shape::e_edge: {
            b2EdgeShape copy = *static_cast<const b2EdgeShape*>(shape);
            def.shape = &copy;
            to->CreateFixture(&def);
            return;
        }
        case b2Shape::e_polygon: {
            b2PolygonShape copy = *static_cast<const b2PolygonShape*>(shape);
            def.shape = &copy;
            to->CreateFixture(&def);
            return;
        }
        case b2Shape::e_chain: {
            const auto* chain = static_cast<const b2ChainShape*>(shape);
            b2ChainShape copy;
            copy.CreateChain(chain->m_vertices, chain->m_count, chain->m_prevVertex, chain->m_nextVertex);
            def.shape = &copy;
            to->CreateFixture(&def);
            return;
        }
        default:
            return;
    }
}

b2Body* copyBody(b2Body* from, b2World& into) {
    b2BodyDef def;
    def.type = from->GetType();
    def.position = from->GetPosition();
    def.angle = from->GetAngle();
    def.linearVelocity = from->GetLinearVelocity();
    def.angularVelocity = from->GetAngularVelocity();
    def.linearDamping = from->GetLinearDamping();
    def.angularDamping = from->GetAngularDamping();
    def.allowSleep = from->IsSleepingAllowed();
    def.awake = from->IsAwake();
    def.fixedRotation = from->IsFixedRotation();
    def.bullet = from->IsBullet();
    def.enabled = from->IsEnabled();
    def.gravityScale = from->GetGravityScale();
    b2Body* body = into.CreateBody(&def);
    for (const b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) copyFixture(f, body);
    if (from->GetType() == b2_dynamicBody) {
        b2MassData mass;
        from->GetMassData(&mass);
        body->SetMassData(&mass);
    }
    body->SetAwake(from->IsAwake());
    return body;
}

// A fresh world with the level's settings and a copy of everything in `from`; `skipped` counts the
// joints of a kind the board does not make (none are expected).
std::unique_ptr<b2World> copyWorld(b2World& from, int& skipped) {
    std::unique_ptr<b2World> world = LevelWorld::create();
    world->SetAllowSleeping(from.GetAllowSleeping());
    world->SetContinuousPhysics(from.GetContinuousPhysics());
    world->SetGravity(from.GetGravity());
    std::unordered_map<const b2Body*, b2Body*> copies;
    for (b2Body* body = from.GetBodyList(); body; body = body->GetNext())
        copies[body] = copyBody(body, *world);
    skipped = 0;
    for (b2Joint* joint = from.GetJointList(); joint; joint = joint->GetNext()) {
        b2Body* a = copies[joint->GetBodyA()];
        b2Body* b = copies[joint->GetBodyB()];
        if (joint->GetType() == e_distanceJoint) {
            const auto* j = static_cast<const b2DistanceJoint*>(joint);
            b2DistanceJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.localAnchorA = j->GetLocalAnchorA();
            def.localAnchorB = j->GetLocalAnchorB();
            def.length = j->GetLength();
            def.minLength = j->GetMinLength();
            def.maxLength = j->GetMaxLength();
            def.stiffness = j->GetStiffness();
            def.damping = j->GetDamping();
            def.collideConnected = j->GetCollideConnected();
            world->CreateJoint(&def);
        } else if (joint->GetType() == e_weldJoint) {
            const auto* j = static_cast<const b2WeldJoint*>(joint);
            b2WeldJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.localAnchorA = j->GetLocalAnchorA();
            def.localAnchorB = j->GetLocalAnchorB();
            def.referenceAngle = j->GetReferenceAngle();
            def.stiffness = j->GetStiffness();
            def.damping = j->GetDamping();
            def.collideConnected = j->GetCollideConnected();
            world->CreateJoint(&def);
        } else {
            ++skipped;
        }
    }
    return world;
}

// --- the session shared by the benchmarks

struct Session {
    BoardBenchEngine engine;
    PlayedLevel level;
    bool ok = false;
    std::string why;
    Figures steady;
    Figures floor;
    Figures steadyInPlay;
    Figures floorInPlay;
    Figures ownWorld;
    Figures lowestPass;
    Figures visiblePass;
    Figures fall;
    int fell = 0;
    double popWorst = 0;   // the match logic's pop of the cut row, in the first frame
    double dropWorst = 0;  // the drop that follows it
};

Session* session = nullptr;

bool haveLevel(benchmark::State& state) {
    if (session && session->ok) return true;
    state.SkipWithError(session ? session->why.c_str() : "no session");
    return false;
}

void BM_BoardSteadyFrame(benchmark::State& state) {
    if (!haveLevel(state)) return;
    PlayedLevel& level = session->level;
    std::vector<double> samples;
    samples.reserve(kSteadyFrames);
    for (auto _ : state) {
        const double t = level.frame();
        samples.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    session->steady = figuresOf(samples);
    putFigures(state, session->steady);
    putCounts(state, countsOf(*level.board()->getState().getWorld()));
    state.counters["placed"] = level.placed();
    state.counters["scroll_in_frames"] = level.scrollInFrames();
}
BENCHMARK(BM_BoardSteadyFrame)->Iterations(kSteadyFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BareWorldStep(benchmark::State& state) {
    if (!haveLevel(state)) return;
    int skipped = 0;
    std::unique_ptr<b2World> world = copyWorld(*session->level.board()->getState().getWorld(), skipped);
    std::vector<double> samples;
    samples.reserve(kFloorFrames);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        LevelWorld::step(*world, kFrame);
        const double t = ms(Clock::now() - t0);
        samples.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    session->floor = figuresOf(samples);
    putFigures(state, session->floor);
    putCounts(state, countsOf(*world));
    state.counters["joints_not_copied"] = skipped;
    if (session->floor.median > 0)
        state.counters["board_over_bare"] = session->steady.median / session->floor.median;
}
BENCHMARK(BM_BareWorldStep)->Iterations(kFloorFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor again, stepped inside the game's frames: each frame steps the bare copy, then runs the
// board's update, then the director's frame, so that both steps find the caches as play leaves them.
void BM_BareWorldStepInPlay(benchmark::State& state) {
    if (!haveLevel(state)) return;
    PlayedLevel& level = session->level;
    int skipped = 0;
    std::unique_ptr<b2World> world = copyWorld(*level.board()->getState().getWorld(), skipped);
    std::vector<double> bare;
    std::vector<double> board;
    bare.reserve(kFloorFrames);
    board.reserve(kFloorFrames);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        LevelWorld::step(*world, kFrame);
        const double t = ms(Clock::now() - t0);
        bare.push_back(t);
        board.push_back(level.frame());
        state.SetIterationTime(t / 1000);
    }
    session->floorInPlay = figuresOf(bare);
    session->steadyInPlay = figuresOf(board);
    putFigures(state, session->floorInPlay);
    state.counters["board_median_ms"] = session->steadyInPlay.median;
    if (session->floorInPlay.median > 0)
        state.counters["board_over_bare"] = session->steadyInPlay.median / session->floorInPlay.median;
}
BENCHMARK(BM_BareWorldStepInPlay)->Iterations(kFloorFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The board's own world stepped in place of the board's update, frame after frame (the director's
// frame still runs): what the step costs in the world the game has built up, without the rest of
// the board's frame. Nothing moves in steady play, so leaving the board's update out for these
// frames changes nothing it would see.
void BM_BoardWorldStepInPlay(benchmark::State& state) {
    if (!haveLevel(state)) return;
    b2World& world = *session->level.board()->getState().getWorld();
    std::vector<double> samples;
    samples.reserve(kFloorFrames);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        LevelWorld::step(world, kFrame);
        const double t = ms(Clock::now() - t0);
        samples.push_back(t);
        engine::Director::getInstance().step(kFrame);
        state.SetIterationTime(t / 1000);
    }
    session->ownWorld = figuresOf(samples);
    putFigures(state, session->ownWorld);
    putCounts(state, countsOf(world));
}
BENCHMARK(BM_BoardWorldStepInPlay)->Iterations(kFloorFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The two whole-grid passes of the scrolling layer's frame, timed on their own before each frame:
// the measurement of the lowest bubble and the pass that keeps bodies near the bottom. In steady
// play both are idempotent (the same lowest row, no body to add or take), so calling them once
// more changes nothing.
void BM_ScrollingGridPassesInPlay(benchmark::State& state) {
    if (!haveLevel(state)) return;
    PlayedLevel& level = session->level;
    qam_MoveLayerUtility* mover = level.parts().scrolling->getMover();
    std::vector<double> lowest;
    std::vector<double> visible;
    lowest.reserve(kFloorFrames);
    visible.reserve(kFloorFrames);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(mover->getLowestY());
        const auto t1 = Clock::now();
        mover->showVisibleBubble();
        const auto t2 = Clock::now();
        lowest.push_back(ms(t1 - t0));
        visible.push_back(ms(t2 - t1));
        level.frame();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    session->lowestPass = figuresOf(lowest);
    session->visiblePass = figuresOf(visible);
    state.counters["lowest_median_ms"] = session->lowestPass.median;
    state.counters["visible_median_ms"] = session->visiblePass.median;
}
BENCHMARK(BM_ScrollingGridPassesInPlay)
    ->Iterations(kFloorFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Each iteration plays the level afresh and times one whole fall: from the frame of the pop until
// every fallen bubble has been caught by the catch zone or has come to rest.
void BM_BoardFallOf100(benchmark::State& state) {
    if (!haveLevel(state)) return;
    std::vector<double> samples;
    int frames = 0;
    Falling atCut;
    Falling atEnd;
    WorldCounts counts;
    int worstFrame = 0;
    double worst = 0;
    for (auto _ : state) {
        PlayedLevel level;
        std::string why;
        if (!level.start(why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        qam_atlasMapLayer* board = level.board();
        qam_ShiftLogic* logic = level.parts().logic;
        qam_GameBubble* first = board->getState().grid.bubbles().at(kCutRow, 0);
        if (!logic || !first) {
            state.SkipWithError("no match logic, or no bubble where the cut begins");
            return;
        }
        const engine::RefPtr<qam_GameBubble> keep(first);
        b2World& world = *board->getState().getWorld();
        // The first frame: the pop and the drop that follows it, as the match logic runs them after
        // a landing, then the board's update.
        const auto t0 = Clock::now();
        logic->execClearBubble(first);
        const auto t1 = Clock::now();
        logic->dropCutOffBubbles();
        const auto t2 = Clock::now();
        const double cut = ms(t2 - t0);
        session->popWorst = std::max(session->popWorst, ms(t1 - t0));
        session->dropWorst = std::max(session->dropWorst, ms(t2 - t1));
        atCut = fallingIn(world);
        counts = countsOf(world);
        double total = 0;
        int frame = 0;
        for (Falling now = atCut; frame < kFallFrameLimit && now.awake > 0; ++frame) {
            const double t = (frame == 0 ? cut : 0) + level.frame();
            samples.push_back(t);
            total += t;
            if (t > worst) {
                worst = t;
                worstFrame = frame;
            }
            now = fallingIn(world);
            atEnd = now;
        }
        frames = frame;
        state.SetIterationTime(total / 1000);
    }
    session->fall = figuresOf(samples);
    putFigures(state, session->fall);
    state.counters["frames"] = frames;
    session->fell = atCut.bodies;
    state.counters["fell"] = atCut.bodies;
    state.counters["caught"] = atCut.bodies - atEnd.bodies;
    state.counters["at_rest"] = atEnd.bodies - atEnd.awake;
    state.counters["worst_frame"] = worstFrame;
    state.counters["pop_ms"] = session->popWorst;
    state.counters["drop_ms"] = session->dropWorst;
    putCounts(state, counts);
}
BENCHMARK(BM_BoardFallOf100)->Iterations(kFallRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

void printSummary(const Session& s) {
    const double overhead = s.floor.median > 0 ? s.steady.median / s.floor.median : 0;
    const double inPlay = s.floorInPlay.median > 0 ? s.steadyInPlay.median / s.floorInPlay.median : 0;
    std::printf(
        "\nboard_bench summary: %d bubbles in 200 full rows (level %d), scrolled in after %d frames"
        " (%.0f ms of game frames)\n",
        s.level.placed(), kLevel, s.level.scrollInFrames(), s.level.scrollInMs());
    std::printf(
        "  steady board update  : median %.3f ms, p99 %.3f ms, worst %.3f ms (target median < 1 ms: %s)\n",
        s.steady.median, s.steady.p99, s.steady.worst, verdict(s.steady.median < 1.0));
    std::printf(
        "  fall of %3d bubbles  : median %.3f ms, p99 %.3f ms, worst %.3f ms (target worst < 4 ms: %s);"
        " pop %.3f ms, drop %.3f ms\n",
        s.fell, s.fall.median, s.fall.p99, s.fall.worst, verdict(s.fall.worst < 4.0), s.popWorst,
        s.dropWorst);
    std::printf("  bare world step      : median %.3f ms, p99 %.3f ms, worst %.3f ms\n", s.floor.median,
                s.floor.p99, s.floor.worst);
    std::printf("  board / bare         : %.2f x (target < 1.5 x: %s)\n", overhead, verdict(overhead < 1.5));
    std::printf("  stepped inside play  : board median %.3f ms, bare median %.3f ms, board / bare %.2f x\n",
                s.steadyInPlay.median, s.floorInPlay.median, inPlay);
    std::printf(
        "  board world alone    : median %.3f ms (its step in play, without the rest of the board's frame)\n",
        s.ownWorld.median);
    std::printf(
        "  grid passes in play  : lowest bubble %.3f ms, kept band %.3f ms (medians; each runs once a "
        "frame)\n",
        s.lowestPass.median, s.visiblePass.median);
    std::printf("  log lines            : %ld\n", s.engine.logLines());
    for (const auto& [line, count] : s.engine.logged()) std::printf("    %6ld x %s\n", count, line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    auto owned = std::make_unique<Session>();
    session = owned.get();
    if (!session->engine.ready()) {
        session->why = "no asset folder at " + BenchEngine::assetRoot();
    } else {
        session->ok = session->level.start(session->why);
    }
    benchmark::RunSpecifiedBenchmarks();
    printSummary(*session);
    const bool ok = session->ok;
    session = nullptr;
    owned.reset();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
