// Layout files: whatever the reader accepts must build a widget tree and play its animations.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/ui/LayoutAnimationAction.h"
#include "engine/ui/LayoutBuilder.h"
#include "engine/ui/LayoutFileReader.h"

namespace {

// Reads the input as a layout file and, if it is accepted, checks the data before using it: first
// the widget count and depth, then the key order of the animation channels. Only then is the
// widget tree built and each animation played on it to its end. A refused input ends the run at
// once.
template <class T>
bool ordered(const engine::AnimationChannel<T>& channel, float duration) {
    for (std::size_t i = 0; i < channel.keys.size(); ++i) {
        if (channel.keys[i].time > duration) return false;
        // The negated comparison rejects equal times as well as falling ones, and also a NaN next
        // to another key.
        if (i > 0 && !(channel.keys[i - 1].time < channel.keys[i].time)) return false;
    }
    return true;
}

int countWidgets(const engine::WidgetData& widget, int depth) {
    // The root counts as depth 0, so kMaxDepth itself still passes. Testing before descending also
    // bounds this recursion.
    if (depth > engine::LayoutFileReader::kMaxDepth) __builtin_trap();
    int count = 1;
    for (const auto& child : widget.children) count += countWidgets(child, depth + 1);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Rejections are expected by the thousand; formatting still runs, printing does not.
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto layout =
        engine::LayoutFileReader::read(reinterpret_cast<const char*>(data), size, "UI/fuzz.ExportJson");
    if (!layout) return 0;
    if (countWidgets(layout->root, 0) > engine::LayoutFileReader::kMaxWidgets) __builtin_trap();
    for (const auto& animation : layout->animations) {
        for (const auto& track : animation.tracks) {
            if (!ordered(track.position, animation.duration) || !ordered(track.scale, animation.duration) ||
                !ordered(track.rotation, animation.duration) || !ordered(track.opacity, animation.duration) ||
                !ordered(track.visible, animation.duration)) {
                __builtin_trap();
            }
        }
    }
    {
        // The enclosing block drops these references before the pool is drained below, so the
        // objects made for one input need not outlive it.
        engine::RefPtr<engine::Widget> root(engine::LayoutBuilder::build(layout->root));
        if (!root) __builtin_trap();
        for (const auto& animation : layout->animations) {
            int calls = 0;
            engine::RefPtr<engine::LayoutAnimationAction> action(
                engine::LayoutAnimationAction::create(layout, animation, root.get(), [&calls] { ++calls; }));
            action->startWithTarget(root.get());
            // As the action manager does: step, then look whether it is done.
            for (int frame = 0; frame < 8; ++frame) {
                action->step(animation.duration / 4);
                if (action->isDone()) break;
            }
            // Eight quarter steps cover twice the duration; an action still not done gets one step
            // longer than the whole animation.
            if (!action->isDone()) action->step(animation.duration + 1);
            action->stop();
            // Counted after stop, so a callback that never came and one that came again on
            // stopping both trap.
            if (calls != 1) __builtin_trap();
        }
    }
    engine::AutoreleasePool::shared().drain();
    return 0;
}
