#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostBackend.h"

namespace engine {

// The door to the host application's static methods. One backend is installed at a time (a
// NullHost until one is set); calls are made on the engine's thread.
//
// Each call names the method by class, name and JNI signature and passes its arguments in
// signature order. A result of nullopt (or false for callVoid) means "missing": the backend could
// not find the method, or the call did not match its own signature (logged, never sent).
class HostAccess {
  public:
    // Installs a backend (null installs a NullHost) and returns the previous one.
    static std::unique_ptr<HostBackend> setBackend(std::unique_ptr<HostBackend> backend);
    static HostBackend& get();

    // True when the method was found and called.
    static bool callVoid(const std::string& className, const std::string& name, const std::string& signature,
                         const std::vector<HostArg>& args = {});
    static std::optional<bool> callBool(const std::string& className, const std::string& name,
                                        const std::string& signature, const std::vector<HostArg>& args = {});
    static std::optional<int> callInt(const std::string& className, const std::string& name,
                                      const std::string& signature, const std::vector<HostArg>& args = {});

  private:
    static HostResult call(const HostMethod& method, HostType result, const std::vector<HostArg>& args);
};

}  // namespace engine
