#pragma once

// What a level needs loaded before its board is made: the three kind tables and every armature
// file they and the board's effects name. The loading screen does this before a level; a level
// started on its own does it as it starts. Each table reads its file once, and a registered
// armature file is not read again, so a second call costs little.
class LevelAssets {
  public:
    static void preload();
};
