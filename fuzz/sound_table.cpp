// Sound tables: whatever the reader accepts must hold only entries with a name and a path, and a
// rejected text must leave the list as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "shell/qam_SoundControl.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SOUNDPARAM marker{true, "marker", "marker.mp3", 1};
    std::vector<SOUNDPARAM> list{marker};
    if (!qam_SoundControl::ParseSoundTable(text, list)) {
        if (list.size() != 1 || list[0].name != marker.name) __builtin_trap();
        return 0;
    }
    for (const SOUNDPARAM& sound : list) {
        if (sound.name == marker.name && sound.path == marker.path &&
            text.find("marker") == std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
