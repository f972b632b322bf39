/*
 * Maps layout files to the live tree built from them and starts, stops and queries animations
 * there. bind() records the tree, and find() turns a file and animation name into a binding and an
 * index. The index added to kActionTagBase gives the action tag, and the root's own action list
 * then tells what is playing, so no play state is kept here.
 */
#include "engine/ui/LayoutAnimationManager.h"

#include "engine/base/Log.h"
#include "engine/ui/LayoutAnimationAction.h"

namespace engine {

namespace {
LayoutAnimationManager* instance = nullptr;
}  // namespace

LayoutAnimationManager& LayoutAnimationManager::getInstance() {
    if (!instance) instance = new LayoutAnimationManager();
    return *instance;
}

LayoutAnimationManager* LayoutAnimationManager::existingInstance() {
    return instance;
}

// Drops the bindings only. Running actions share ownership of their layout data and do not depend
// on this object; the next getInstance starts with no bindings.
void LayoutAnimationManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

// Folders do not tell files apart: "a/Menu.json" and "b/Menu.json" both give "Menu.json", and the
// later bind replaces the earlier one.
std::string LayoutAnimationManager::keyFor(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

void LayoutAnimationManager::bind(const std::string& fileName, std::shared_ptr<const LayoutData> layout,
                                  Widget* root) {
    if (!layout || !root) return;
    bindings_[keyFor(fileName)] = Binding{std::move(layout), root};
}

// Compares roots, not file names, so when an older tree dies after the file was bound to a newer
// one, the newer binding stays.
void LayoutAnimationManager::forgetRoot(const Widget* root) {
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        if (it->second.root == root) {
            it = bindings_.erase(it);
        } else {
            ++it;
        }
    }
}

Widget* LayoutAnimationManager::boundRoot(const std::string& fileName) const {
    auto it = bindings_.find(keyFor(fileName));
    return it == bindings_.end() ? nullptr : it->second.root;
}

// `index` is written only on success. The returned pointer leads into bindings_ and holds only
// until that entry is erased.
const LayoutAnimationManager::Binding* LayoutAnimationManager::find(const std::string& fileName,
                                                                    const std::string& animation, int& index,
                                                                    const char* why) const {
    auto it = bindings_.find(keyFor(fileName));
    if (it == bindings_.end()) {
        if (why)
            log("layout animation %s of %s: %s: no live layout of that file", animation.c_str(),
                fileName.c_str(), why);
        return nullptr;
    }
    const auto& animations = it->second.layout->animations;
    for (std::size_t i = 0; i < animations.size(); ++i) {
        if (animations[i].name == animation) {
            index = static_cast<int>(i);
            return &it->second;
        }
    }
    if (why)
        log("layout animation %s of %s: %s: the file has no such animation", animation.c_str(),
            fileName.c_str(), why);
    return nullptr;
}

bool LayoutAnimationManager::play(const std::string& fileName, const std::string& animation,
                                  std::function<void()> onFinished) {
    int index = 0;
    const Binding* binding = find(fileName, animation, index, "not played");
    if (!binding) return false;
    Widget* root = binding->root;
    // Done after find(), so an unknown name disturbs nothing. Stopping the old run first leaves
    // one action per tag; the animation at index 2 uses kActionTagBase + 2.
    root->stopActionByTag(kActionTagBase + index);
    LayoutAnimationAction* action = LayoutAnimationAction::create(
        binding->layout, binding->layout->animations[index], root, std::move(onFinished));
    action->setTag(kActionTagBase + index);
    root->runAction(action);
    return true;
}

void LayoutAnimationManager::stop(const std::string& fileName, const std::string& animation) {
    int index = 0;
    // A null `why` keeps the lookup silent: stopping an unknown animation does nothing and is not
    // logged.
    if (const Binding* binding = find(fileName, animation, index, nullptr))
        binding->root->stopActionByTag(kActionTagBase + index);
}

bool LayoutAnimationManager::isPlaying(const std::string& fileName, const std::string& animation) const {
    int index = 0;
    const Binding* binding = find(fileName, animation, index, nullptr);
    return binding && binding->root->getActionByTag(kActionTagBase + index);
}

}  // namespace engine
