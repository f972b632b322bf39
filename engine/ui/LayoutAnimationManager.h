#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/LayoutData.h"
#include "engine/ui/Widget.h"

namespace engine {

// Plays the layout animations of layout files by (file name, animation name). A file is named by
// its last path part, so "UI/Win_UI.ExportJson" and "Win_UI.ExportJson" are the same file. The
// animations play on the tree most recently built from the file (LayoutReader binds it) for as
// long as that tree lives; it forgets the tree when the tree's root is destroyed.
//
// An animation runs as an action on the tree's root, so it advances with the frames while the
// tree is in the running scene, retains the tree while it plays, and stops when the root is
// cleaned up. Widgets are found by name when the animation starts; a track whose widget is gone
// is skipped with a log line.
class LayoutAnimationManager {
  public:
    static LayoutAnimationManager& getInstance();
    // The manager if one exists, without creating it.
    static LayoutAnimationManager* existingInstance();
    static void destroyInstance();

    void bind(const std::string& fileName, std::shared_ptr<const LayoutData> layout, Widget* root);
    void forgetRoot(const Widget* root);

    // Starts the animation from its beginning (restarting it if it plays; the interrupted run's
    // callback is dropped). `onFinished` runs once when it reaches its end, not when stopped.
    // False, with a log line, when no live tree of the file is known or it has no such animation.
    bool play(const std::string& fileName, const std::string& animation,
              std::function<void()> onFinished = {});
    // Stops the animation where it is, without its callback.
    void stop(const std::string& fileName, const std::string& animation);
    bool isPlaying(const std::string& fileName, const std::string& animation) const;
    // The root an animation of the file plays on, or null.
    Widget* boundRoot(const std::string& fileName) const;

  private:
    // Action tags of the animations: the base plus the animation's index in its file.
    static constexpr int kActionTagBase = 0x4C590000;

    struct Binding {
        std::shared_ptr<const LayoutData> layout;
        Widget* root;  // not retained: the root forgets itself here when destroyed
    };

    LayoutAnimationManager() = default;
    static std::string keyFor(const std::string& fileName);
    // The binding and the animation's index; null when unknown (logged when `why` is given).
    const Binding* find(const std::string& fileName, const std::string& animation, int& index,
                        const char* why) const;

    std::map<std::string, Binding> bindings_;
};

}  // namespace engine
