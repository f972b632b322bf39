#pragma once

// Puts the panels of the main scene and the level map behind MenuPanels: the gift box offer, the
// free-coins video panel, the video loading and failure panels and the props purchase dialog. The
// application does it at launch.
void installMenuPanels();
