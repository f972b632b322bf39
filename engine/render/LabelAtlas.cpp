/*
 * Draws text by cutting equal cells out of one character map texture. initWithString() checks the
 * cell size and works out the grid, layOut() turns the text into source rectangles with x offsets,
 * and draw() issues one drawTexture() call per stored glyph. Colour and opacity are read while
 * drawing, so changing them needs no new layout.
 */
#include "engine/render/LabelAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, char startChar) {
    auto* label = new LabelAtlas();
    return createAutoreleased(label,
                              label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar));
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, char startChar) {
    if (!Node::init()) return false;
    Texture2D* texture = TextureCache::getInstance().addImage(charMapFile);
    if (!texture) return false;
    // Passing these checks guarantees at least one column and one row, which layOut() relies on
    // when it divides by columns_.
    if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > texture->getPixelsWide() ||
        itemHeight > texture->getPixelsHigh()) {
        log("LabelAtlas: glyph size %d x %d does not fit the character map %s (%d x %d)", itemWidth,
            itemHeight, charMapFile.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
        return false;
    }
    texture_ = texture;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    // Kept unsigned, like the text bytes in layOut(), so codes above 127 stay in order even where
    // char is signed.
    startChar_ = static_cast<unsigned char>(startChar);
    columns_ = texture->getPixelsWide() / itemWidth;
    // Partial cells at the right and bottom edges do not count: a 100 x 50 picture with 16 x 16
    // cells has 6 columns and 18 cells.
    cells_ = columns_ * (texture->getPixelsHigh() / itemHeight);
    text_ = text;
    layOut();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layOut();
}

void LabelAtlas::layOut() {
    glyphs_.clear();
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // With that grid and startChar '0', the byte ':' is cell 10: column 4, row 1, so its
        // source starts at (64, 16).
        const int cell = static_cast<unsigned char>(text_[i]) - startChar_;
        if (cell < 0 || cell >= cells_) continue;
        const float x = static_cast<float>((cell % columns_) * itemWidth_);
        const float y = static_cast<float>((cell / columns_) * itemHeight_);
        // The offset comes from the byte index, not from glyphs_.size(), so a skipped byte still
        // leaves its gap.
        glyphs_.push_back({Rect(x, y, static_cast<float>(itemWidth_), static_cast<float>(itemHeight_)),
                           static_cast<float>(i) * itemWidth_});
    }
    setContentSize(Size(static_cast<float>(text_.size()) * itemWidth_, static_cast<float>(itemHeight_)));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& world) {
    if (glyphs_.empty()) return;
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    const Size cell(static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
    for (const Glyph& glyph : glyphs_) {
        renderer.drawTexture(texture_.get(), glyph.source, cell,
                             world.concat(AffineTransform::translation(glyph.offset, 0)), tint, false, false);
    }
}

}  // namespace engine
