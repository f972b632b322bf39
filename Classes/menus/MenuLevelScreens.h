#pragma once

// Puts the loading screen and the main scene behind the level's seam to the menus (LevelScreens),
// so a level can leave for them. The application does it at launch.
void installMenusInLevelScreens();
