#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A text drawn from a character map: a picture of equal glyph cells, left to right and top to
// bottom, the first cell showing `startChar` and each next cell the next character code. Every
// byte of the text takes one cell of width; bytes the map has no cell for leave their cell blank.
// Content size: (number of bytes x glyph width, glyph height). Anchor point (0, 0).
class LabelAtlas : public Node {
  public:
    // Null, with a log line, when the picture is missing or the glyph size is not positive or
    // larger than the picture.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, char startChar);
    virtual bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, char startChar);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture2D* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    LabelAtlas() = default;

  private:
    struct Glyph {
        Rect source;   // pixels of the picture
        float offset;  // x of the cell in the label
    };

    // Glyph cells and content size for the current text; reuses the glyph storage.
    void layOut();

    RefPtr<Texture2D> texture_;
    std::string text_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    unsigned char startChar_ = 0;
    int columns_ = 0;
    int cells_ = 0;
    std::vector<Glyph> glyphs_;
};

}  // namespace engine
