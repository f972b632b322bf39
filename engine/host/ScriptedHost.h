#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/host/HostBackend.h"

namespace engine {

// One call a scripted host answered.
struct HostCallRecord {
    HostMethod method;
    std::vector<HostArg> args;
};

// A host made of a table of methods, each answered by a handler: the base of the desktop's
// substitute host and the recording host of tests. Methods not in the table are missing. Every
// answered call is logged and recorded, before its handler runs.
class ScriptedHost : public HostBackend {
  public:
    // Receives the arguments (already checked against the signature); returns the int result, or
    // non-zero for true. Ignored for void methods.
    using Handler = std::function<int(const std::vector<HostArg>& args)>;

    // Adds or replaces a method.
    void define(const std::string& className, const std::string& name, const std::string& signature,
                Handler handler);
    // Removes a method, which is then missing.
    void undefine(const std::string& className, const std::string& name, const std::string& signature);

    HostResult callStatic(const HostMethod& method, const HostSignature& signature,
                          const std::vector<HostArg>& args) override;

    const std::vector<HostCallRecord>& calls() const { return calls_; }
    // How many recorded calls went to methods of that name.
    int callCount(const std::string& name) const;
    void clearCalls() { calls_.clear(); }

    // The arguments as text for log lines: strings quoted, numbers as decimals.
    static std::string describe(const std::vector<HostArg>& args);

  private:
    using Key = std::tuple<std::string, std::string, std::string>;

    std::map<Key, Handler> methods_;
    std::vector<HostCallRecord> calls_;
};

}  // namespace engine
