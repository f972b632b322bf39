#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

using NotificationCallback = std::function<void(Ref* object)>;

// Named notifications to observers. An observer is (target, name); the target is any address,
// used only to identify it. Observers are called in the order they were added. Adding or
// removing observers while a notification is being posted is safe: a removed observer is not
// called any more, one added during the post hears the next notification. Nodes remove their
// observers when they are destroyed.
class NotificationCenter {
  public:
    static NotificationCenter& getInstance();
    static NotificationCenter* existingInstance();
    static void destroyInstance();

    // A second observer with the same target and name is ignored. With `sender` set, only
    // notifications posted with that object are delivered.
    void addObserver(const void* target, NotificationCallback callback, const std::string& name,
                     const Ref* sender = nullptr);
    void removeObserver(const void* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(const void* target);
    bool hasObserver(const void* target, const std::string& name) const;

    void postNotification(const std::string& name, Ref* object = nullptr);

    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

  private:
    NotificationCenter();
    struct Observer;

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
