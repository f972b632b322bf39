// Fuzzes the UI configuration reader and its lookups with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/UiConfig.h"
#include "engine/base/Log.h"

// Loads the input as the UI configuration, runs the lookups on it and destroys the instance before
// the next input. The load's result is ignored, so lookups also run after a refused text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    UiConfig* config = UiConfig::getInstance();
    config->InitUiConfigFromString(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    // Includes a negative number and one far beyond a short list.
    for (int n : {-1, 0, 1, 2, 3, 1000}) {
        config->scoreParamFor(n);
        config->bigScoreParamFor(n);
        config->laveBubbleColorFor(n);
        config->skillItemFor(n);
        config->selectedNoticeFor(n);
        config->buyNoticeFor(n);
        config->getHaveGuid(n);
        config->getGuidPicArray(n);
    }
    config->goalMapFor("b_red");
    UiConfig::destroyInstance();
    return 0;
}
