/*
 * Checks the bridge from the game to its Java host, using a scripted host that records calls. One
 * table lists each operation with the Java method, signature and arguments it must produce, the
 * host's answer and the fallback. The same table is run twice, once with all methods defined and
 * once with none. The remaining tests cover signature matching, the cached video answer and the
 * level notices that stay inside the game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/HostAccess.h"
#include "engine/host/ScriptedHost.h"
#include "engine/scene/Director.h"
#include "shell/OpJni.h"

using engine::HostArg;
using engine::ScriptedHost;

namespace {

// Stands for "no result" in the table. It differs from 0 and 1, so a void operation cannot be
// mistaken for a bool one.
constexpr int kVoid = -1;

// One row of the table. The label appears in failure messages only; the class, method and
// signature together name the Java method that must be called.
struct Operation {
    const char* label;
    // Runs the operation; returns its result (bool as 0/1) or kVoid.
    std::function<int()> run;
    const char* javaClass;
    const char* javaMethod;
    const char* signature;
    std::vector<HostArg> args;
    int answer;     // what a host with the method answers
    int ifMissing;  // what the game sees without it
};

// Wraps a call without a result so that it fits the run field. The result is the same kVoid
// whether or not a host answered, so for these rows the recorded call is the real check.
template <class F>
std::function<int()> voidOp(F f) {
    return [f] {
        f();
        return kVoid;
    };
}

const char* const kHost = OpJni::kHostClass;
const char* const kEvent = OpJni::kEventClass;

// For each operation with a result, the answer and the fallback differ: hasOffer has 1 against 0,
// GiftAdAvailable 0 against 1, onEvent 7 against 0. A new row should keep this, or the tests
// cannot tell the host's answer from the default.
std::vector<Operation> operations() {
    const std::string pause = "PAGE_PAUSE";
    return {
        {"callBegin", voidOp(OpJni::callBegin), kHost, "showLaunchAd", "()V", {}, kVoid, kVoid},
        {"toaWakenCoin", voidOp(OpJni::toaWakenCoin), kHost, "callOnRewardAwaken", "()V", {}, kVoid, kVoid},
        {"callStartRewardAwaken",
         voidOp(OpJni::callStartRewardAwaken),
         kHost,
         "callStartRewardAwaken",
         "()V",
         {},
         kVoid,
         kVoid},
        {"getcoins", voidOp(OpJni::getcoins), kHost, "getcoins", "()V", {}, kVoid, kVoid},
        {"setcoins", voidOp(OpJni::setcoins), kHost, "setcoins", "()V", {}, kVoid, kVoid},
        {"callIsVideoReady",
         [] { return int(OpJni::callIsVideoReady()); },
         kHost,
         "callIsVideoReady",
         "()Z",
         {},
         1,
         0},
        {"callVideoPlay", voidOp(OpJni::callVideoPlay), kHost, "callVideoPlay", "()V", {}, kVoid, kVoid},
        {"callOfferWall", voidOp(OpJni::callOfferWall), kHost, "callOferrwallPlay", "()V", {}, kVoid, kVoid},
        {"hasOffer", [] { return int(OpJni::hasOffer()); }, kHost, "hasOffer", "()Z", {}, 1, 0},
        {"GiftAdAvailable",
         [] { return int(OpJni::GiftAdAvailable()); },
         kHost,
         "GiftAdAvailable",
         "()Z",
         {},
         0,
         1},
        {"giftAd", voidOp(OpJni::giftAd), kHost, "showGiftAd", "()V", {}, kVoid, kVoid},
        {"isNativeAdsAvailable",
         [] { return int(OpJni::isNativeAdsAvailable("PAGE_PAUSE")); },
         kHost,
         "isNativeAdsAvailable",
         "(Ljava/lang/String;)Z",
         {pause},
         1,
         0},
        {"gameResultAd",
         voidOp([] { OpJni::gameResultAd("PAGE_FAIL", 0.375f, 1); }),
         kHost,
         "gameResultAd",
         "(Ljava/lang/String;FI)V",
         {std::string("PAGE_FAIL"), 0.375f, 1},
         kVoid,
         kVoid},
        {"hiddenNativeAd", voidOp(OpJni::hiddenNativeAd), kHost, "hiddenNativeAd", "()V", {}, kVoid, kVoid},
        // A 1000 x 2001 frame under the fixed-width policy is 720 x 1440.72 design units.
        {"showNativeAdByUp",
         voidOp(OpJni::showNativeAdByUp),
         kHost,
         "showNativeAdByUp",
         "(II)V",
         {720, 1440},
         kVoid,
         kVoid},
        {"hiddenBanner", voidOp(OpJni::hiddenBanner), kHost, "hiddenBanner", "()V", {}, kVoid, kVoid},
        {"hasIcon", [] { return int(OpJni::hasIcon()); }, kHost, "hasIcon", "()Z", {}, 1, 0},
        {"showIcon",
         voidOp([] { OpJni::showIcon(0.1f, 0.1f, 0.75f, 0.66f); }),
         kHost,
         "showIcon",
         "(FFFF)V",
         {0.1f, 0.1f, 0.75f, 0.66f},
         kVoid,
         kVoid},
        {"iconClick", voidOp(OpJni::iconClick), kHost, "clickIcon", "()V", {}, kVoid, kVoid},
        {"hiddenIcon", voidOp(OpJni::hiddenIcon), kHost, "hiddenIcon", "()V", {}, kVoid, kVoid},
        {"callToMarket", voidOp(OpJni::callToMarket), kHost, "callViewInMarket", "()V", {}, kVoid, kVoid},
        {"callShare", voidOp(OpJni::callShare), kHost, "callShare", "()V", {}, kVoid, kVoid},
        {"callOnBackPressed",
         [] { return int(OpJni::callOnBackPressed()); },
         kHost,
         "callOnBackPressed",
         "()Z",
         {},
         1,
         0},
        {"setLevel", voidOp([] { OpJni::setLevel(17); }), kHost, "setLevel", "(I)V", {17}, kVoid, kVoid},
        {"WindowEvent",
         voidOp([] { OpJni::WindowEvent("PRE_CLICK_OFFER"); }),
         kHost,
         "statisticalWindowEvent",
         "(Ljava/lang/String;)V",
         {std::string("PRE_CLICK_OFFER")},
         kVoid,
         kVoid},
        {"onEvent",
         [] { return OpJni::onEvent("win_level", "level_id", 4); },
         kEvent,
         "onEvent",
         "(Ljava/lang/String;Ljava/lang/String;I)I",
         {std::string("win_level"), std::string("level_id"), 4},
         7,
         0},
    };
}

class OpJniOperations : public ::testing::Test {
  protected:
    void SetUp() override {
        // The odd height is deliberate. The scale is 720 / 1000 = 0.72, which leaves a fraction in
        // 2001 * 0.72 = 1440.72; the row for showNativeAdByUp expects 1440, so rounding up to 1441
        // would fail.
        engine::Director::getInstance().setFrameSize(engine::Size(1000, 2001));
        engine::Director::getInstance().setDesignResolutionSize(720, 1280,
                                                                engine::ResolutionPolicy::FixedWidth);
        auto owned = std::make_unique<ScriptedHost>();
        // The raw pointer is taken before ownership moves to HostAccess. It is good only as long
        // as that backend stays installed.
        host = owned.get();
        engine::HostAccess::setBackend(std::move(owned));
    }
    void TearDown() override {
        engine::HostAccess::setBackend(nullptr);
        engine::Director::destroyInstance();
        OpJni::reset();
    }

    ScriptedHost* host = nullptr;
};

TEST_F(OpJniOperations, EachCallsItsJavaMethodWithItsArguments) {
    // All methods are defined before any operation runs, so an operation that calls the wrong one
    // still reaches the host and shows up in the record.
    for (const Operation& op : operations()) {
        // Copied out because the closure stays with the host after this loop's temporary table is
        // gone.
        const int answer = op.answer;
        host->define(op.javaClass, op.javaMethod, op.signature,
                     [answer](const std::vector<HostArg>&) { return answer; });
    }
    for (const Operation& op : operations()) {
        // Clearing before each run means the single record checked below belongs to this operation
        // alone.
        host->clearCalls();
        EXPECT_EQ(op.run(), op.answer) << op.label;
        // Must stop the test on failure, since the next line reads the first record.
        ASSERT_EQ(host->calls().size(), 1u) << op.label;
        const engine::HostCallRecord& call = host->calls()[0];
        EXPECT_EQ(call.method.className, op.javaClass) << op.label;
        EXPECT_EQ(call.method.name, op.javaMethod) << op.label;
        EXPECT_EQ(call.method.signature, op.signature) << op.label;
        EXPECT_EQ(call.args, op.args) << op.label;
    }
}

// Nothing is defined here, so each operation has to find its method missing, return its default
// and leave no call behind.
TEST_F(OpJniOperations, AHostWithoutTheMethodsGivesTheFallbackAnswers) {
    for (const Operation& op : operations()) EXPECT_EQ(op.run(), op.ifMissing) << op.label;
    EXPECT_TRUE(host->calls().empty());
}

TEST_F(OpJniOperations, AMethodWithTheRightNameButAnotherSignatureIsMissing) {
    host->define(kHost, "GiftAdAvailable", "()I", [](const std::vector<HostArg>&) { return 0; });
    host->define(kHost, "setLevel", "(Ljava/lang/String;)V", [](const std::vector<HostArg>&) { return 0; });
    EXPECT_TRUE(OpJni::GiftAdAvailable());
    OpJni::setLevel(3);
    EXPECT_TRUE(host->calls().empty());
}

// The answer is kept in a static flag, so the test follows the flag as well as the result through
// a yes, a no and a missing method.
TEST_F(OpJniOperations, VideoReadyKeepsTheLastAnswerAndFallsBackToFalse) {
    bool ready = true;
    host->define(kHost, "callIsVideoReady", "()Z", [&](const std::vector<HostArg>&) {
        EXPECT_FALSE(OpJni::_isVideoReady);  // cleared before the host is asked
        return ready;
    });
    EXPECT_TRUE(OpJni::callIsVideoReady());
    EXPECT_TRUE(OpJni::_isVideoReady);
    ready = false;
    EXPECT_FALSE(OpJni::callIsVideoReady());
    EXPECT_FALSE(OpJni::_isVideoReady);

    // A stale true is planted so that the check below proves the missing method overwrites the
    // flag and does not just leave it alone.
    OpJni::_isVideoReady = true;
    host->undefine(kHost, "callIsVideoReady", "()Z");
    EXPECT_FALSE(OpJni::callIsVideoReady());
    EXPECT_FALSE(OpJni::_isVideoReady);
}

// The host has no methods here, but ScriptedHost's record would be empty for missing ones too;
// what is fixed is that these notices run without a host method to answer them.
TEST_F(OpJniOperations, LevelNoticesReachNoHost) {
    OpJni::umengStartLevel(3);
    OpJni::umengFinishLevel(3);
    OpJni::umengFialLevel(3);
    EXPECT_TRUE(host->calls().empty());
}

}  // namespace
