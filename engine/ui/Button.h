#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Widget.h"

namespace engine {

// A push button with normal, pressed and disabled pictures and an optional title. It shows the
// pressed picture while a finger holds it (the normal one darkened when it has none) and the
// disabled picture when disabled or not bright (the normal one greyed when it has none). Touch is
// enabled from the start. Its size is the normal picture's unless set.
class Button : public Widget {
  public:
    static Button* create();
    bool init() override;

    WidgetKind getKind() const override { return WidgetKind::Button; }

    // Empty names leave that look out. False when a named picture cannot be loaded.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    Texture2D* getNormalTexture() const { return normal_.get(); }
    Texture2D* getPressedTexture() const { return pressed_.get(); }
    Texture2D* getDisabledTexture() const { return disabled_.get(); }

    // The title is drawn centred, in the button's colour multiplied by the title colour.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFont(const std::string& fontName, float fontSize);
    void setTitleColor(const Color3B& color) { titleColor_ = color; }

    // Which picture the button shows now.
    enum class Look { Normal, Pressed, Disabled };
    Look getLook() const;

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    Button() = default;

  private:
    RefPtr<Texture2D> normal_;
    RefPtr<Texture2D> pressed_;
    RefPtr<Texture2D> disabled_;
    RefPtr<LabelTTF> title_;
    Color3B titleColor_ = Color3B::white();
};

}  // namespace engine
