// Fuzzes the level file reader with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/qam_planeData.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    qam_planeData* level = qam_planeData::getInstance();
    level->InitLevelDataFromString(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    qam_planeData::destroyInstance();
    return 0;
}
