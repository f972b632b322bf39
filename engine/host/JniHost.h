#pragma once

#if BUBBLES_HAVE_JNI

#include <jni.h>

#include "engine/host/HostBackend.h"

namespace engine {

// Host calls into a Java VM through JNI. Each call takes the calling thread's JNIEnv (attaching
// the thread to the VM the first time; it stays attached), finds the class, looks up the static
// method and calls it. A class or method that cannot be found, or a call that throws, clears the
// Java exception and reports "missing", so no exception is left pending in the VM.
class JniHost : public HostBackend {
  public:
    // The VM is not owned.
    explicit JniHost(JavaVM* vm) : vm_(vm) {}

    HostResult callStatic(const HostMethod& method, const HostSignature& signature,
                          const std::vector<HostArg>& args) override;

    JavaVM* getJavaVM() const { return vm_; }
    // The calling thread's environment, or null (logged) when it cannot be had.
    JNIEnv* environment() const;

  private:
    JavaVM* vm_;
};

}  // namespace engine

#endif
