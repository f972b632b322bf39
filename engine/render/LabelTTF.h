#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A text drawn with a TrueType font (see FontCache for font names). The text is measured at once
// on every change, so the content size is always current; it is drawn into a texture of its own
// the first time it is needed after a change, never once per frame. The glyphs are white and the
// node's displayed colour tints them, so a colour change costs nothing.
//
// Content size: the text's own size, or the dimensions when given (a dimension of 0 follows the
// text). With a dimension width the text wraps to it; lines are aligned inside the content box.
// Anchor point (0.5, 0.5).
class LabelTTF : public Node {
  public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::Top);
    // Opens the font at the size and lays out and draws the text once, keeping nothing, so that a
    // label made later with the same text, font and size opens no font and loads no glyph.
    static void prepare(const std::string& text, const std::string& fontName, float fontSize);
    virtual bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The rendered text, drawn now if it changed; null for an empty text.
    Texture2D* getTexture();

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    LabelTTF();

  private:
    int pointSize() const;
    // The font of the text; null for an empty text, which needs none.
    TTF_Font* font() const;
    // Measures the text and sets the content size; the texture is redrawn when next needed.
    void layOut();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    int boxWidth_ = 0;  // pixels of the rendered text
    int boxHeight_ = 0;
    RefPtr<Texture2D> texture_;
    bool textureDirty_ = true;
};

}  // namespace engine
