/*
 * Keeps reference counts by hand, with the last release deleting the object, and a pool that pays
 * back autoreleased references in one batch.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<std::size_t> live{0};
}  // namespace

Ref::Ref() {
    ++live;
}

Ref::~Ref() {
    --live;
}

std::size_t Ref::liveCount() {
    return live;
}

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

// Takes no reference: the entry stands for one the caller gives up, so an object added twice is
// released twice.
void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> pending;
    // Emptying objects_ first keeps the loop valid when a destructor autoreleases something.
    pending.swap(objects_);
    for (Ref* object : pending) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
