#include "menus/MenuPanelFactories.h"

#include "menus/MenuPanels.h"
#include "menus/qam_propsBuy.h"

void installMenuPanels() {
    MenuPanels::setPropsPurchaseFactory([]() -> engine::Node* { return qam_propsBuy::create(); });
}
