#pragma once

#include <string>
#include <vector>

#include "engine/host/HostSignature.h"

namespace engine {

// A static method of the host: class name with slashes ("com/example/Main"), method name, JNI
// signature.
struct HostMethod {
    std::string className;
    std::string name;
    std::string signature;
};

// The outcome of a host call. `found` is false when the class or method could not be found (or
// the call failed inside the host); `value` is the int result, or 1 / 0 for a boolean one.
struct HostResult {
    bool found = false;
    int value = 0;
};

// Where host calls go: the Java VM on the phone, a substitute on the desktop, a recording in
// tests. HostAccess checks the arguments against the signature before calling a backend.
class HostBackend {
  public:
    virtual ~HostBackend() = default;
    virtual HostResult callStatic(const HostMethod& method, const HostSignature& signature,
                                  const std::vector<HostArg>& args) = 0;
};

}  // namespace engine
