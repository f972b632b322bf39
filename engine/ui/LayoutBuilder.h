#pragma once

#include "engine/ui/LayoutData.h"
#include "engine/ui/Widget.h"

namespace engine {

// Turns checked widget data into a widget tree. Pictures that cannot be loaded are reported by
// the texture cache and leave that look empty; the widget is still built.
class LayoutBuilder {
  public:
    // An auto-released tree; null only when a widget cannot be created at all.
    static Widget* build(const WidgetData& data);

  private:
    static Widget* create(const WidgetData& data);
    static void applyCommon(const WidgetData& data, Widget& widget);
};

}  // namespace engine
