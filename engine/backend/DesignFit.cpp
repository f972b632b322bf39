/*
 * Computes which rectangle of the output shows the design area and converts output pixels back to
 * design points. The update step stores the rectangle and scale that the conversion relies on, so
 * it must run after a resize before input is mapped.
 */
#include "engine/backend/DesignFit.h"

#include <cmath>

namespace engine {

PixelRect DesignFit::fit(int outputWidth, int outputHeight, const Size& design, ResolutionPolicy policy) {
    PixelRect full{0, 0, outputWidth, outputHeight};
    if (outputWidth <= 0 || outputHeight <= 0 || !(design.width > 0) || !(design.height > 0)) return full;
    const float w = static_cast<float>(outputWidth);
    const float h = static_cast<float>(outputHeight);
    if (policy == ResolutionPolicy::FixedWidth) {
        // Visible height in points is h / (w / design.width); it must hold the design height.
        if (h * design.width >= design.height * w) return full;
        // For a 720 x 1280 design in a 1920 x 1080 output, 1080 * 720 / 1280 = 607.5 rounds to
        // 608, leaving a bar of 656 pixels on each side.
        int width = static_cast<int>(std::lround(h * design.width / design.height));
        return {(outputWidth - width) / 2, 0, width, outputHeight};
    }
    if (w * design.height >= design.width * h) return full;
    int height = static_cast<int>(std::lround(w * design.height / design.width));
    return {0, (outputHeight - height) / 2, outputWidth, height};
}

bool DesignFit::update(Director& director, int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return false;
    PixelRect next =
        fit(outputWidth, outputHeight, director.getDesignResolutionSize(), director.getResolutionPolicy());
    if (next.isEmpty()) return false;
    const Size frame(static_cast<float>(next.w), static_cast<float>(next.h));
    if (director.getFrameSize() != frame) director.setFrameSize(frame);
    // Read after the frame size is handed over, so the scale belongs to the new frame.
    const float scale = director.getContentScale();
    bool changed = next != viewport_ || scale != scale_;
    viewport_ = next;
    scale_ = scale;
    return changed;
}

Vec2 DesignFit::outputToDesign(Vec2 pixel) const {
    // The viewport's bottom edge maps to y = 0, which turns the y axis upwards.
    return {(pixel.x - static_cast<float>(viewport_.x)) / scale_,
            (static_cast<float>(viewport_.y + viewport_.h) - pixel.y) / scale_};
}

}  // namespace engine
