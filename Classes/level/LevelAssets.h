#pragma once

// What a level needs loaded before its board is made: the three kind tables and every armature
// file they and the board's effects name. The loading screen does this before a level; a level
// started on its own does it as it starts. Each table reads its file once, and a registered
// armature file is not read again, so a second call costs little.
//
// What a level would otherwise decode during play (the pictures of its effects, its catch zone,
// its aim line and its score labels, and the pictures and fonts of the dialogs it ends or pauses
// with) is decoded while it loads, by preloadForPlay once its level file is read, so that no
// frame of play reads a picture or opens a font. Once the level is built, uploadPictures hands
// every decoded picture to the renderer, so that no frame of play, the first one included, uploads
// a picture either.
class LevelAssets {
  public:
    static void preload();
    static void preloadForPlay();
    static void uploadPictures();
};
