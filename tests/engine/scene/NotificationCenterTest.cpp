/*
 * Checks how the notification centre delivers posts by name and by object, and how it copes with
 * changes to its list. Observers are identified by address, so plain local integers can stand in
 * for them. Callbacks write to a list, whose order and content show who was called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/NotificationCenter.h"
#include "support/EngineTest.h"

using engine::NotificationCenter;

namespace {

class NotificationCenterTest : public EngineTest {
  protected:
    NotificationCenter& centre() { return NotificationCenter::getInstance(); }
};

TEST_F(NotificationCenterTest, PostsToObserversOfTheNameWithTheObject) {
    int a = 0, b = 0;
    std::vector<std::string> heard;
    engine::Node* payload = engine::Node::create();
    centre().addObserver(
        &a, [&](engine::Ref* o) { heard.push_back(o == payload ? "a:payload" : "a:other"); }, "msg");
    // The same observer and name are already registered, so this second callback is ignored and
    // never heard.
    centre().addObserver(
        &a, [&](engine::Ref*) { heard.push_back("a:duplicate"); }, "msg");
    // The last argument limits this observer to posts that carry that object, so the second post
    // below, which has none, passes it by.
    centre().addObserver(
        &b, [&](engine::Ref*) { heard.push_back("b:filtered"); }, "msg", payload);
    centre().addObserver(
        &b, [&](engine::Ref*) { heard.push_back("b:other-name"); }, "other");
    centre().postNotification("msg", payload);
    centre().postNotification("msg");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:payload", "b:filtered", "a:other"}));
    // Both of b's registrations go, "msg" and "other"; the second call finds nothing left and
    // returns 0.
    EXPECT_EQ(centre().removeAllObservers(&b), 2);
    EXPECT_EQ(centre().removeAllObservers(&b), 0);
}

TEST_F(NotificationCenterTest, ObserversRemovedOrAddedWhilePostingAreHandledSafely) {
    int first = 0, second = 0, late = 0;
    std::vector<std::string> heard;
    centre().addObserver(
        &first,
        [&](engine::Ref*) {
            heard.push_back("first");
            centre().removeObserver(&first, "msg");   // itself, while running
            centre().removeObserver(&second, "msg");  // one not yet called
            centre().addObserver(
                &late, [&](engine::Ref*) { heard.push_back("late"); }, "msg");
        },
        "msg");
    centre().addObserver(
        &second, [&](engine::Ref*) { heard.push_back("second"); }, "msg");
    // The observer removed during the post is skipped, and the one added during it waits for the
    // next post, so only "first" is heard.
    centre().postNotification("msg");
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    centre().postNotification("msg");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

TEST_F(NotificationCenterTest, DestroyedNodeStopsObserving) {
    int calls = 0;
    engine::Node* node = engine::Node::create();
    // The callback uses the node, so a call after its death would touch freed memory. Destroying
    // the node must remove the registration.
    centre().addObserver(
        node, [&, node](engine::Ref*) { ++calls, node->setTag(1); }, "msg");
    runFrames(1);  // the pool drains and the node dies
    centre().postNotification("msg");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(centre().hasObserver(node, "msg"));
}

}  // namespace
