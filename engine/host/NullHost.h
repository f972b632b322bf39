#pragma once

#include "engine/host/HostBackend.h"

namespace engine {

// The host of a run without one: every method is missing.
class NullHost : public HostBackend {
  public:
    HostResult callStatic(const HostMethod& method, const HostSignature& signature,
                          const std::vector<HostArg>& args) override;
};

}  // namespace engine
