#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/LabelAtlas.h"
#include "engine/ui/Widget.h"

namespace engine {

// A text drawn from a character map (see LabelAtlas). Its size follows the text.
class AtlasLabel : public Widget {
  public:
    static AtlasLabel* create();

    WidgetKind getKind() const override { return WidgetKind::AtlasLabel; }

    // False, with the label left empty, when the map cannot be used (LabelAtlas logs why).
    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     char startChar);
    // The text is kept even while no character map is set.
    void setStringValue(const std::string& text);
    const std::string& getStringValue() const { return text_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    AtlasLabel() = default;

  private:
    RefPtr<LabelAtlas> label_;
    std::string text_;
};

}  // namespace engine
