/*
 * Answers each call with a default HostResult, whatever its arguments.
 */
#include "engine/host/NullHost.h"

namespace engine {

HostResult NullHost::callStatic(const HostMethod&, const HostSignature&, const std::vector<HostArg>&) {
    return HostResult{};
}

}  // namespace engine
