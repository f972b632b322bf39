#pragma once

#include <cstddef>

namespace engine {

// The pixel size a picture file declares in its header, read without decoding anything, so that a
// picture too large for the renderer is refused before its pixels are allocated.
struct PictureHeader {
    enum class Format { Png, Jpeg };
    enum class Result {
        Ok,
        NotAPicture,  // neither a PNG nor a JPEG file
        Broken,       // a PNG or JPEG whose header ends early or declares no size
    };

    Format format = Format::Png;
    int width = 0;
    int height = 0;

    // Reads the first `size` bytes of a file; on Ok, width and height are positive.
    static Result read(const unsigned char* data, std::size_t size, PictureHeader& out);
};

}  // namespace engine
