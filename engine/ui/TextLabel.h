/*
 * Declares a text widget that keeps its string, font name and size in an inner label instead of
 * copying them. The setters and getters use that label unchecked, so init() must have succeeded
 * first.
 */
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/LabelTTF.h"
#include "engine/ui/Widget.h"

namespace engine {

// A TrueType text (see LabelTTF) in the widget's colour. Its size follows the text.
class TextLabel : public Widget {
  public:
    static constexpr float kDefaultFontSize = 20;

    static TextLabel* create();
    bool init() override;

    WidgetKind getKind() const override { return WidgetKind::TextLabel; }

    void setText(const std::string& text);
    const std::string& getText() const;
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setFontSize(float fontSize);
    float getFontSize() const;

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    TextLabel() = default;

  private:
    // Call after each change that can alter the text's extent.
    void follow();

    RefPtr<LabelTTF> label_;
};

}  // namespace engine
