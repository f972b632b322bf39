#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

class Armature;
class Bone;

// What a movement event reports. There is no start event: a listener's first event always comes
// after the animation has been drawn at least once.
enum class MovementEventType {
    Complete,      // a non-looping animation reached its last frame and stopped
    LoopComplete,  // a looping animation finished one pass and starts the next
};

using MovementEventCallback =
    std::function<void(Armature* armature, MovementEventType type, const std::string& movementName)>;
// `frame` is the frame the event sits on in the animation.
using FrameEventCallback = std::function<void(Bone* bone, const std::string& eventName, int frame)>;

// The playback state of one armature: which animation plays, where it is, how fast. The animation
// data is shared and never changed here.
//
// Timing: the frame in which play() is called (or, when the armature is not in the running scene then,
// the frame in which it enters) shows the animation's frame 0; from the next frame on every update
// advances dt x 60 x speed frames. A frame event at frame f is reported in the update
// that reaches f (frame 0: the first update after play), before that frame is drawn; completion of
// a non-looping animation and each pass of a looping one are reported when its length is reached,
// after the frame events of that frame.
//
// Callbacks may replace or clear the callbacks. They may also play another animation, stop, or remove
// the armature from its parent: the update that called them then ends at once and reports nothing
// more of the animation it was playing.
class ArmatureAnimation {
  public:
    explicit ArmatureAnimation(Armature& armature);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Starts the named animation from frame 0 with the loop flag of its data; bones it has no track
    // for go back to their setup pose. An unknown name stops what was playing, with one log line.
    void play(const std::string& movementName);
    // Stops where it is, without an event.
    void stop();
    bool isPlaying() const { return playing_; }
    // The animation last started (empty before the first play).
    const std::string& getCurrentMovementID() const;
    // The current frame of that animation (fractional while it plays).
    float getCurrentFrame() const { return static_cast<float>(frame_); }
    bool hasMovement(const std::string& movementName) const;

    // Multiplies the playback speed (1: 60 frames per second). A negative or non-finite value is
    // refused with one log line.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speed_; }

    void setMovementEventCallback(MovementEventCallback callback) { movementCallback_ = std::move(callback); }
    void setFrameEventCallback(FrameEventCallback callback) { frameCallback_ = std::move(callback); }

    // Advances playback; the armature calls it once per frame while it runs. With `posesLater` (the
    // armature was not drawn in the last frame) the bones' poses are owed until catchUp(); the shown
    // displays, the events and their timing are those of a full update.
    void update(float dt, bool posesLater = false);
    // Applies the pose owed since the last update that left it for later, if any.
    void catchUp();

  private:
    friend class Armature;
    // The armature left the scene: an update in progress reports nothing more.
    void interrupt() { ++epoch_; }
    // The armature entered the scene: an animation not yet shown starts counting from the next frame.
    void holdFirstFrame();
    void applyPose(double frame);
    // The pose of a frame now, or (while poses are left for later) only its displays.
    void pose(double frame);
    void applyDisplays(double frame);
    // Reports the events with from < frame <= to (from <= frame <= to when `withFrom`); false when a
    // callback changed the playback.
    bool reportFrameEvents(double from, double to, bool withFrom);
    bool reportMovement(MovementEventType type);

    Armature& armature_;
    const AnimationData* animation_ = nullptr;
    double frame_ = 0;
    float speed_ = 1;
    bool playing_ = false;
    bool fresh_ = false;  // no update has reported frame 0 of this pass yet
    bool posesLater_ = false;
    double owedFrame_ = -1;  // the frame whose pose is owed; below 0 for none
    unsigned long startFrame_ = 0;
    // Bumped by everything that changes playback from outside an update, so that an update can tell
    // whether a callback did.
    uint64_t epoch_ = 0;
    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
};

}  // namespace engine
