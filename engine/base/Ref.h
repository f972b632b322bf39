#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Intrusive reference count. A new object starts with one reference held by its creator;
// create() functions hand that reference to the autorelease pool, so a caller that keeps the
// object past the current frame must retain() it (adding a node to a parent does that).
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Gives one reference to the autorelease pool, which releases it when it is next drained.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }
    // Engine objects alive in the process: what a teardown left behind shows up here.
    static std::size_t liveCount();

  protected:
    Ref();
    virtual ~Ref();

  private:
    unsigned refCount_ = 1;
};

// Objects waiting for their deferred release. The director drains it at the end of every frame.
class AutoreleasePool {
  public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    // Releases everything added so far. Objects added while draining wait for the next drain.
    void drain();
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

  private:
    std::vector<Ref*> objects_;
};

// Owning handle for C++ code that holds a Ref beyond a frame: retains on copy, releases on reset.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor): used like a plain pointer
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

// The usual body of a create() function: the object is auto-released, or null when init fails.
template <class T>
T* createAutoreleased(T* object, bool ok) {
    if (!object) return nullptr;
    if (!ok) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
