#pragma once

// Puts the loading screen, the main scene and the props purchase dialog behind the level's seam to
// the menus (LevelScreens), so a level can leave for them and sell skills. The application does it
// at launch.
void installMenusInLevelScreens();
