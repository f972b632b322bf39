/*
 * Advances one armature through its current animation, poses the bones and reports frame events
 * and completed passes. play resets the bones and shows frame 0; each update then moves the frame
 * on, splits the step at the end of every pass, and poses before it reports. Poses may be owed in
 * owedFrame_ until catchUp applies them. Callbacks can change playback in the middle of an update,
 * so epoch_ is compared after each call and a difference ends that update.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Frame times add up in floating point: a frame within this distance counts as reached.
constexpr double kFrameTolerance = 1e-4;
// A looping animation reports at most this many passes in one update (a huge dt or speed).
constexpr double kMaxPassesPerUpdate = 64;

unsigned long currentDirectorFrame() {
    const Director* director = Director::existingInstance();
    return director ? director->getTotalFrames() : 0;
}

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature& armature) : armature_(armature) {}

void ArmatureAnimation::play(const std::string& movementName) {
    // Bumped before the lookup, so that an unknown name also ends an update whose callback made
    // this call.
    ++epoch_;
    const AnimationData* animation = armature_.getArmatureData().findAnimation(movementName);
    if (!animation) {
        log("ArmatureAnimation::play: armature '%s' has no animation '%s'",
            armature_.getArmatureName().c_str(), movementName.c_str());
        // animation_ and frame_ keep their values, so getCurrentMovementID still gives the earlier
        // animation.
        playing_ = false;
        return;
    }
    animation_ = animation;
    // An owed frame belongs to the previous animation and must not be applied to this one.
    owedFrame_ = -1;
    frame_ = 0;
    playing_ = true;
    fresh_ = true;
    startFrame_ = currentDirectorFrame();
    const auto& bones = armature_.getBones();
    const auto& data = armature_.getArmatureData().bones;
    // Setup poses go first and the tracks overwrite them at frame 0; the other order would wipe
    // out the animation's first pose.
    for (std::size_t i = 0; i < bones.size(); ++i) bones[i]->applyPose(data[i].setup);
    applyPose(0);
}

void ArmatureAnimation::holdFirstFrame() {
    // An animation already under way keeps its start frame, so entering the scene again does not
    // hold it back.
    if (fresh_) startFrame_ = currentDirectorFrame();
}

void ArmatureAnimation::stop() {
    ++epoch_;
    playing_ = false;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string kNone;
    return animation_ ? animation_->name : kNone;
}

bool ArmatureAnimation::hasMovement(const std::string& movementName) const {
    return armature_.getArmatureData().findAnimation(movementName) != nullptr;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // Zero is accepted and keeps the animation on its frame; a refused value leaves the old speed
    // in force.
    if (!std::isfinite(scale) || scale < 0) {
        log("ArmatureAnimation::setSpeedScale: armature '%s': speed %g refused (must be 0 or more)",
            armature_.getArmatureName().c_str(), static_cast<double>(scale));
        return;
    }
    speed_ = scale;
}

void ArmatureAnimation::applyPose(double frame) {
    const auto& bones = armature_.getBones();
    const float at = static_cast<float>(frame);
    for (const BoneTrack& track : animation_->tracks) {
        Bone* bone = bones[static_cast<std::size_t>(track.bone)].get();
        bone->applyPose(track.poseAt(at));
        const int display = track.displayAt(at);
        if (display != KeyFrame::kKeepDisplay && display != bone->getDisplayIndex()) {
            bone->changeDisplayWithIndex(display);
        }
    }
}

void ArmatureAnimation::pose(double frame) {
    if (!posesLater_) {
        owedFrame_ = -1;
        applyPose(frame);
        return;
    }
    // Poses are the same whatever came before; which display a bone shows may not be (a track
    // without display keys keeps the last one shown), so displays change as they would have.
    owedFrame_ = frame;
    // A newer owed frame replaces an older one, so a long time off screen costs a single pose in
    // catchUp.
    applyDisplays(frame);
}

void ArmatureAnimation::applyDisplays(double frame) {
    const auto& bones = armature_.getBones();
    const float at = static_cast<float>(frame);
    for (const BoneTrack& track : animation_->tracks) {
        if (track.keys.empty() || track.keys.back().display == KeyFrame::kKeepDisplay) continue;
        Bone* bone = bones[static_cast<std::size_t>(track.bone)].get();
        const int display = track.displayAt(at);
        if (display != KeyFrame::kKeepDisplay && display != bone->getDisplayIndex()) {
            bone->changeDisplayWithIndex(display);
        }
    }
}

void ArmatureAnimation::catchUp() {
    if (owedFrame_ < 0 || !animation_) return;
    const double frame = owedFrame_;
    // Marked as settled, so another catchUp before the next update does nothing.
    owedFrame_ = -1;
    applyPose(frame);
}

bool ArmatureAnimation::reportFrameEvents(double from, double to, bool withFrom) {
    const AnimationData* animation = animation_;
    const uint64_t epoch = epoch_;
    for (const FrameEvent& event : animation->events) {
        const double at = event.frame;
        // Stopping here relies on the events being sorted by frame.
        if (at > to + kFrameTolerance) break;
        // A step from 10 to 12 reports events at 11 and 12; the one at 10 belonged to the step
        // before.
        if (!withFrom && at <= from + kFrameTolerance) continue;
        // A copy: the callback may replace itself.
        FrameEventCallback callback = frameCallback_;
        if (!callback) continue;
        // A listener may look at the bones.
        catchUp();
        callback(armature_.getBones()[static_cast<std::size_t>(event.bone)].get(), event.name, event.frame);
        if (epoch_ != epoch) return false;
    }
    return true;
}

bool ArmatureAnimation::reportMovement(MovementEventType type) {
    const uint64_t epoch = epoch_;
    MovementEventCallback callback = movementCallback_;
    if (callback) {
        catchUp();
        const std::string name = animation_->name;
        callback(&armature_, type, name);
    }
    return epoch_ == epoch;
}

void ArmatureAnimation::update(float dt, bool posesLater) {
    if (!playing_ || !animation_) return;
    posesLater_ = posesLater;
    const double length = animation_->frames;
    double from = frame_;
    double to = frame_;
    // In the frame play was called the position stays put, but the pose and the events of frame 0
    // are still handled below. Later, 0.05 seconds at speed 2 adds 6 frames.
    if (currentDirectorFrame() != startFrame_ && std::isfinite(dt) && dt > 0) {
        to += static_cast<double>(dt) * kArmatureFramesPerSecond * speed_;
    }
    // With 30 frames the limit is 1920: a position of 2000 becomes 20 + 30 = 50, which reports one
    // pass and ends at frame 20.
    if (animation_->loop && to > kMaxPassesPerUpdate * length) to = std::fmod(to, length) + length;
    // Whole frames stay whole, so that poses at keys are exact however dt was rounded.
    if (std::fabs(to - std::round(to)) < kFrameTolerance) to = std::round(to);
    bool withFrom = fresh_;
    // Cleared before any callback runs, so that a play() made by one can set it again for its own
    // first update.
    fresh_ = false;
    for (;;) {
        if (to + kFrameTolerance < length) {
            frame_ = to;
            pose(to);
            reportFrameEvents(from, to, withFrom);
            return;
        }
        if (!animation_->loop) {
            frame_ = length;
            // Set before the callbacks: a listener sees playback as ended, and a play() it makes
            // is not undone afterwards.
            playing_ = false;
            pose(length);
            if (reportFrameEvents(from, length, withFrom)) reportMovement(MovementEventType::Complete);
            return;
        }
        // With 30 frames, a step from 28 to 33 ends the pass at 30 and leaves 3 for the next. The
        // tolerance lets a pass end just short of its length, hence the floor at 0.
        to = std::max(0.0, to - length);
        frame_ = to;
        // Holds while the callbacks run: if one of them ends this update, the next update still
        // reports the new pass's events at frame 0.
        fresh_ = true;
        pose(length);
        if (!reportFrameEvents(from, length, withFrom)) return;
        if (!reportMovement(MovementEventType::LoopComplete)) return;
        from = 0;
        withFrom = true;
        fresh_ = false;
    }
}

}  // namespace engine
