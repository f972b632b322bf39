// Fuzzes the reader of the desktop runner's --host settings (the substitute host's answers).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "shell/SubstituteHostSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});  // rejections are expected; keep the output quiet
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SubstituteHostSettings settings =
        SubstituteHostSettings::parse(std::string(reinterpret_cast<const char*>(data), size), "--host");
    if (settings.videoRewardCoins < 0 || settings.offerRewardCoins < 0 || settings.pendingRewardCoins < 0)
        __builtin_trap();
    if (settings.videoPays < 0 || settings.videoPays > SubstituteHostSettings::kMaxPays) __builtin_trap();
    if (!std::isfinite(settings.rewardDelay) || settings.rewardDelay < 0) __builtin_trap();
    for (const std::string& page : settings.nativeAdPages) {
        if (page.empty()) __builtin_trap();
    }
    return 0;
}
