#pragma once

#include <vector>

#include "engine/host/ScriptedHost.h"
#include "shell/SubstituteHostSettings.h"

// The host application as the desktop plays it: answers every method of the host's plug-in class
// and of the analytics event class from its settings, logs and records each call, and pays
// rewards back through the game's reward callback, as the phone's host would. A played video (or
// an opened offer wall with offers) pays after the settings' delay, counted in engine frames; the
// next video is ready again after the settings' reload time.
class SubstituteHost : public engine::ScriptedHost {
  public:
    explicit SubstituteHost(SubstituteHostSettings settings = SubstituteHostSettings());
    ~SubstituteHost() override;
    SubstituteHost(const SubstituteHost&) = delete;
    SubstituteHost& operator=(const SubstituteHost&) = delete;

    const SubstituteHostSettings& settings() const { return settings_; }
    // The reward the host keeps until the game calls setcoins.
    int pendingReward() const { return pending_; }
    // Rewards waiting for their delay to pass.
    size_t rewardsOnTheWay() const { return onTheWay_.size(); }
    // What callIsVideoReady answers now.
    bool videoReady() const { return settings_.videoReady && reloading_ <= 0; }

    // Advances the delayed rewards and the next video's loading; runs on every frame while either
    // is under way.
    void update(float dt);

  private:
    struct DelayedReward {
        float remaining;
        int coins;
    };

    void defineHostMethods();
    void defineEventMethods();
    // Pays the coins after `delays` times the settings' delay.
    void payLater(int coins, int delays = 1);
    void keepUpdating();
    void deliverPending();

    SubstituteHostSettings settings_;
    int pending_;
    std::vector<DelayedReward> onTheWay_;
    float reloading_ = 0;  // seconds until the next video is ready
};
