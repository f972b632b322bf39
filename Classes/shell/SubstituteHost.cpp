/*
 * Registers handlers for the host methods the game calls and pays rewards back through
 * OpJni::coinsReward. Plain questions are answered straight from the settings. Videos and the
 * offer wall queue delayed rewards, which a per-frame update counts down; it is scheduled when a
 * reward or a reload starts and removed when both are done. The pending reward takes another path:
 * it is delivered at once on request and kept until the game confirms with setcoins.
 */
#include "shell/SubstituteHost.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "shell/OpJni.h"

namespace {

constexpr const char* kVoid = "()V";
constexpr const char* kBool = "()Z";

}  // namespace

// pending_ reads from settings_, which works because settings_ is declared first in the class and
// so is filled first. Keep that order.
SubstituteHost::SubstituteHost(SubstituteHostSettings settings)
    : settings_(std::move(settings)), pending_(settings_.pendingRewardCoins) {
    defineHostMethods();
    defineEventMethods();
}

SubstituteHost::~SubstituteHost() {
    // The scheduled update captures this, so it has to be removed before the object goes.
    // existingInstance lets the host be destroyed when there is no director any more.
    if (engine::Director* director = engine::Director::existingInstance()) {
        director->getScheduler().unscheduleUpdate(this);
    }
}

void SubstituteHost::defineHostMethods() {
    const std::string host = OpJni::kHostClass;
    // Holds the local host by reference, so this helper must not be kept beyond the function. The
    // handlers passed to it capture this or nothing.
    auto answer = [this, &host](const char* name, const char* signature, Handler handler) {
        define(host, name, signature, std::move(handler));
    };
    auto nothing = [](const std::vector<engine::HostArg>&) { return 0; };
    for (const char* name : {"showLaunchAd", "callStartRewardAwaken", "showGiftAd", "hiddenNativeAd",
                             "hiddenBanner", "clickIcon", "hiddenIcon", "callViewInMarket", "callShare"}) {
        answer(name, kVoid, nothing);
    }
    answer("gameResultAd", "(Ljava/lang/String;FI)V", nothing);
    answer("showNativeAdByUp", "(II)V", nothing);
    answer("showIcon", "(FFFF)V", nothing);
    answer("setLevel", "(I)V", nothing);
    answer("statisticalWindowEvent", "(Ljava/lang/String;)V", nothing);

    answer("callOnRewardAwaken", kVoid, [this](const std::vector<engine::HostArg>&) {
        deliverPending();
        return 0;
    });
    answer("getcoins", kVoid, [this](const std::vector<engine::HostArg>&) {
        deliverPending();
        return 0;
    });
    answer("setcoins", kVoid, [this](const std::vector<engine::HostArg>&) {
        pending_ = 0;
        return 0;
    });
    answer("callIsVideoReady", kBool, [this](const std::vector<engine::HostArg>&) { return videoReady(); });
    answer("callVideoPlay", kVoid, [this](const std::vector<engine::HostArg>&) {
        if (videoReady()) {
            if (settings_.videoPays == 0) engine::log("substitute host: the video plays but will not pay");
            // The rewards are spaced one delay apart: with videoPays 3 and a delay of 2 seconds
            // they fall due after 2, 4 and 6 seconds.
            for (int n = 1; n <= settings_.videoPays; ++n) payLater(settings_.videoRewardCoins, n);
            // The reload counts from the play call, not from the reward. Until it runs out
            // videoReady() is false and another callVideoPlay plays nothing.
            if (settings_.videoReload > 0) {
                reloading_ = settings_.videoReload;
                keepUpdating();
            }
        } else {
            engine::log("substitute host: no video is ready; nothing played");
        }
        return 0;
    });
    answer("callOferrwallPlay", kVoid, [this](const std::vector<engine::HostArg>&) {
        if (settings_.hasOffer) payLater(settings_.offerRewardCoins);
        return 0;
    });
    answer("hasOffer", kBool, [this](const std::vector<engine::HostArg>&) { return settings_.hasOffer; });
    answer("GiftAdAvailable", kBool,
           [this](const std::vector<engine::HostArg>&) { return settings_.giftAdAvailable; });
    answer("isNativeAdsAvailable", "(Ljava/lang/String;)Z", [this](const std::vector<engine::HostArg>& args) {
        // count on a set gives 0 or 1, which serves as the yes/no answer.
        return static_cast<int>(settings_.nativeAdPages.count(std::get<std::string>(args[0])));
    });
    answer("hasIcon", kBool, [this](const std::vector<engine::HostArg>&) { return settings_.hasIcon; });
    answer("callOnBackPressed", kBool,
           [this](const std::vector<engine::HostArg>&) { return settings_.backPressedHandled; });
}

void SubstituteHost::defineEventMethods() {
    define(OpJni::kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I",
           [](const std::vector<engine::HostArg>&) { return 0; });
}

void SubstituteHost::payLater(int coins, int delays) {
    // Even a delay of 0 goes through the list, so the reward comes with a later update and not
    // inside the game's own call.
    onTheWay_.push_back(DelayedReward{settings_.rewardDelay * static_cast<float>(delays), coins});
    keepUpdating();
}

void SubstituteHost::keepUpdating() {
    engine::Scheduler& scheduler = engine::Director::getInstance().getScheduler();
    if (!scheduler.isUpdateScheduled(this)) {
        scheduler.scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
    }
}

void SubstituteHost::update(float dt) {
    if (reloading_ > 0) reloading_ -= dt;
    // Due rewards are collected first and paid after the loop. A payment can run game code that
    // calls payLater, and a push_back would invalidate the iterator in use.
    std::vector<int> due;
    for (auto it = onTheWay_.begin(); it != onTheWay_.end();) {
        it->remaining -= dt;
        if (it->remaining <= 0) {
            due.push_back(it->coins);
            it = onTheWay_.erase(it);
        } else {
            ++it;
        }
    }
    // Decided before paying: a payment that queues a new reward then finds no update scheduled,
    // and keepUpdating schedules it afresh.
    if (onTheWay_.empty() && reloading_ <= 0) {
        if (engine::Director* director = engine::Director::existingInstance()) {
            director->getScheduler().unscheduleUpdate(this);
        }
    }
    for (int coins : due) {
        engine::log("substitute host: paying a reward of %d coins", coins);
        OpJni::coinsReward(coins);
    }
}

// pending_ is not cleared here; the setcoins handler does that once the game has paid the coins. A
// second request before then delivers the same amount again.
void SubstituteHost::deliverPending() {
    if (pending_ <= 0) return;
    engine::log("substitute host: delivering the pending reward of %d coins", pending_);
    OpJni::coinsReward(pending_);
}
