#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs actions one after the other. Each part is started, finished (its progress reaches 1) and
// stopped exactly once, in order, even when one frame spans several parts.
class Sequence : public ActionInterval {
  public:
    // Null parts are skipped.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Accepts a trailing nullptr, as in Sequence::create(a, b, nullptr).
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    Sequence() = default;

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<float> ends_;  // cumulative end time of each part
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
