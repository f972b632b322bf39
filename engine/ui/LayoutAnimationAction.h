#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/ui/LayoutData.h"
#include "engine/ui/Widget.h"

namespace engine {

// One run of a layout animation on a widget tree, as an action of the tree's root. At every step
// each track sets its widget's animated values for the current time (before a channel's first
// key its first value, after its last key its last value); at the end `onFinished` runs once.
class LayoutAnimationAction : public ActionInterval {
  public:
    // The layout keeps `animation` alive. Tracks whose widget is not in the tree are skipped, with
    // one log line each.
    static LayoutAnimationAction* create(std::shared_ptr<const LayoutData> layout,
                                         const LayoutAnimationData& animation, Widget* root,
                                         std::function<void()> onFinished);

    void update(float t) override;
    void stop() override;

  protected:
    LayoutAnimationAction() = default;

  private:
    static void apply(const AnimationTrack& track, float time, Widget& widget);

    std::shared_ptr<const LayoutData> layout_;
    std::vector<std::pair<const AnimationTrack*, RefPtr<Widget>>> targets_;
    std::function<void()> onFinished_;
    bool finished_ = false;
};

}  // namespace engine
