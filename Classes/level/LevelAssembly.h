#pragma once

class b2World;
class qam_BubbleGameScene;
class qam_GameBubbleLayer;

// The one place where a level is put together: the pictures and tables it uses, its board (through
// BoardAssembly), the level controller over it, and what connects the two: the reactions to the
// match logic and the catch zone, the HUD's height for the aim line and the scrolling, the furball
// tool once the board has scrolled in.
class LevelAssembly {
  public:
    // The board takes the world over, whatever happens. Null (logged) when the board or the
    // controller cannot be made.
    static qam_GameBubbleLayer* build(int level, qam_BubbleGameScene* scene, b2World* world);
};
