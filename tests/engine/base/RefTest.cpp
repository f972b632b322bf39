/*
 * Counts destructor runs through an int owned by the test to show when reference-counted objects
 * die: by release, by pool drain or by handle. The pool is one shared instance, so a test that
 * left objects in it would upset the size check in another.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace {

struct Counted : engine::Ref {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    auto* dropped = new Counted(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // Takes the count from 1 to 2, so the drain's release leaves 1.
    kept->retain();
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, ObjectsAutoreleasedDuringDrainWaitForTheNextOne) {
    int deaths = 0;
    struct Chain : Counted {
        using Counted::Counted;
        // Runs inside the drain, so the new object enters the pool while it is being emptied.
        ~Chain() override { (new Counted(deaths_))->autorelease(); }
    };
    (new Chain(&deaths))->autorelease();
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(engine::AutoreleasePool::shared().size(), 1u);
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, RefPtrHoldsAndReleases) {
    int deaths = 0;
    {
        engine::RefPtr<Counted> a(new Counted(&deaths));
        a->release();  // drop the creator's reference; the handle keeps it alive
        engine::RefPtr<Counted> b = a;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        a.reset();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace
