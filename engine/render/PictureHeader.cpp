#include "engine/render/PictureHeader.h"

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

unsigned bigEndian16(const unsigned char* p) {
    return (unsigned{p[0]} << 8) | p[1];
}

// A PNG starts with its signature and the IHDR chunk: length, "IHDR", width, height (big-endian).
PictureHeader::Result readPng(const unsigned char* data, std::size_t size, PictureHeader& out) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return PictureHeader::Result::Broken;
    const std::uint32_t width = bigEndian32(data + 16);
    const std::uint32_t height = bigEndian32(data + 20);
    // PNG allows up to 2^31 - 1 each way.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return PictureHeader::Result::Broken;
    out.format = PictureHeader::Format::Png;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return PictureHeader::Result::Ok;
}

bool isStartOfFrame(unsigned char marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// A JPEG is a run of marked segments; the first start-of-frame segment holds the size. Segments
// before it are skipped by their lengths (an EXIF thumbnail inside one is never mistaken for it).
PictureHeader::Result readJpeg(const unsigned char* data, std::size_t size, PictureHeader& out) {
    std::size_t at = 2;
    while (at < size) {
        if (data[at] != 0xff) return PictureHeader::Result::Broken;
        while (at < size && data[at] == 0xff) ++at;  // fill bytes
        if (at >= size) break;
        const unsigned char marker = data[at++];
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length follows
        if (marker == 0xd9 || marker == 0xda) break;  // end of image, or the data begins: no size seen
        if (size - at < 2) break;
        const unsigned length = bigEndian16(data + at);
        if (length < 2 || size - at < length) break;
        if (isStartOfFrame(marker)) {
            // length, precision, height, width
            if (length < 7) break;
            const unsigned height = bigEndian16(data + at + 3);
            const unsigned width = bigEndian16(data + at + 5);
            if (width == 0 || height == 0) break;
            out.format = PictureHeader::Format::Jpeg;
            out.width = static_cast<int>(width);
            out.height = static_cast<int>(height);
            return PictureHeader::Result::Ok;
        }
        at += length;
    }
    return PictureHeader::Result::Broken;
}

}  // namespace

PictureHeader::Result PictureHeader::read(const unsigned char* data, std::size_t size, PictureHeader& out) {
    if (!data) return Result::NotAPicture;
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return readPng(data, size, out);
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return readJpeg(data, size, out);
    return Result::NotAPicture;
}

}  // namespace engine
