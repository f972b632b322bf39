#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Widget.h"

namespace engine {

// A box that a tap selects or unselects. The box picture is drawn under the cross, which shows
// only while selected; pressed and disabled looks replace them where given. A tap sends the
// Ended touch event, then flips the state and tells the selection listener; setting the state in
// code tells nobody. Touch is enabled from the start; its size is the box's unless set.
class CheckBox : public Widget {
  public:
    using SelectionListener = std::function<void(CheckBox* sender, bool selected)>;

    static CheckBox* create();
    bool init() override;

    WidgetKind getKind() const override { return WidgetKind::CheckBox; }

    // Empty names leave that look out. False when a named picture cannot be loaded.
    bool loadTextures(const std::string& box, const std::string& boxPressed, const std::string& boxDisabled,
                      const std::string& cross, const std::string& crossDisabled);

    void setSelectedState(bool selected) { selected_ = selected; }
    bool getSelectedState() const { return selected_; }
    void setSelectionListener(SelectionListener listener) { selectionListener_ = std::move(listener); }

    // The pictures drawn now (null where none).
    const Texture2D* boxTexture() const;
    const Texture2D* crossTexture() const;

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    CheckBox() = default;
    void onReleasedInside() override;

  private:
    bool disabledLook() const { return !isEnabled() || !isBright(); }

    RefPtr<Texture2D> box_;
    RefPtr<Texture2D> boxPressed_;
    RefPtr<Texture2D> boxDisabled_;
    RefPtr<Texture2D> cross_;
    RefPtr<Texture2D> crossDisabled_;
    bool selected_ = false;
    SelectionListener selectionListener_;
};

}  // namespace engine
