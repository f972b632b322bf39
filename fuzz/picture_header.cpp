// Fuzzes the reader of the size a PNG or JPEG file declares, which decides whether a picture is
// decoded at all.
#include <cstddef>
#include <cstdint>

#include "engine/render/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PictureHeader header;
    if (engine::PictureHeader::read(data, size, header) == engine::PictureHeader::Result::Ok &&
        (header.width <= 0 || header.height <= 0))
        __builtin_trap();
    return 0;
}
