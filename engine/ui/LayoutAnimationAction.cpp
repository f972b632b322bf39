/*
 * Plays the tracks of one layout animation by writing sampled values into widgets. create() pairs
 * each track with its widget once, so later steps need no search by name. update() turns progress
 * into seconds and passes it to apply(), which samples the channels that have keys. The track
 * pointers point into the layout's data, which stays alive through layout_.
 */
#include "engine/ui/LayoutAnimationAction.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

Vec2 mix(Vec2 a, Vec2 b, float t) {
    return Vec2::lerp(a, b, t);
}
float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// The channel's value at `time`; stepped channels hold each key's value until the next key.
template <class T>
T sample(const AnimationChannel<T>& channel, float time, bool stepped) {
    // The channel must have at least one key. The loop finds the first key later than `time`, so
    // the key before it is at or before `time` and the divisor is above zero. With linear keys 0
    // at 0 s and 10 at 2 s, time 0.5 gives t = 0.25 and the value 2.5.
    const auto& keys = channel.keys;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time >= keys[i].time) continue;
        const auto& from = keys[i - 1];
        if (stepped) return from.value;
        const float t = (time - from.time) / (keys[i].time - from.time);
        return mix(from.value, keys[i].value, ease(from.easing, t));
    }
    return keys.back().value;
}

}  // namespace

LayoutAnimationAction* LayoutAnimationAction::create(std::shared_ptr<const LayoutData> layout,
                                                     const LayoutAnimationData& animation, Widget* root,
                                                     std::function<void()> onFinished) {
    auto* action = new LayoutAnimationAction();
    action->initWithDuration(animation.duration);
    for (const AnimationTrack& track : animation.tracks) {
        Widget* widget = root ? root->findByName(track.widget) : nullptr;
        if (!widget) {
            log("layout animation %s of %s: no widget '%s' in the tree; track skipped",
                animation.name.c_str(), layout->fileName.c_str(), track.widget.c_str());
            continue;
        }
        action->targets_.emplace_back(&track, widget);
    }
    // Moved only after the loop, whose log line still reads the layout's file name.
    action->layout_ = std::move(layout);
    action->onFinished_ = std::move(onFinished);
    action->autorelease();
    return action;
}

void LayoutAnimationAction::apply(const AnimationTrack& track, float time, Widget& widget) {
    if (!track.position.empty()) widget.setPosition(sample(track.position, time, false));
    if (!track.scale.empty()) {
        const Vec2 scale = sample(track.scale, time, false);
        widget.setScale(scale.x, scale.y);
    }
    if (!track.rotation.empty()) widget.setRotation(sample(track.rotation, time, false));
    if (!track.opacity.empty()) {
        // Rounded and clamped before the cast, because converting a float outside 0..255 to
        // uint8_t is undefined: 127.6 becomes 128, and an overshoot to 262 becomes 255.
        const float opacity = std::round(sample(track.opacity, time, false));
        widget.setOpacity(static_cast<uint8_t>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity));
    }
    if (!track.visible.empty()) widget.setVisible(sample(track.visible, time, true));
}

void LayoutAnimationAction::update(float t) {
    const float time = t * duration_;
    for (auto& target : targets_) apply(*target.first, time, *target.second);
    if (t < 1 || finished_) return;
    // Set before the callback runs, so another update at t = 1 cannot call it again.
    finished_ = true;
    if (!onFinished_) return;
    // The callback may stop this action or remove the tree.
    RefPtr<LayoutAnimationAction> keep(this);
    // Moved to a local so that the function outlives any change the callback makes to this action.
    std::function<void()> callback = std::move(onFinished_);
    callback();
}

void LayoutAnimationAction::stop() {
    // Lets go of the retained widgets at once instead of when the action is destroyed.
    targets_.clear();
    ActionInterval::stop();
}

}  // namespace engine
