#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine {

// Keeps many small pictures in one large SDL texture, so that quads of different pictures can go to
// SDL as one piece of geometry: on a GL renderer each draw call costs far more than its pixels.
// Every picture is stored with its edge texels repeated once around it, so linear filtering at its
// border reads what clamping to its own edge would. Space is handed out in shelves (rows of one
// height); a shelf whose pictures have all been removed is reused.
class SdlTextureAtlas {
  public:
    // Pictures larger than this on either side get a texture of their own.
    static constexpr int kMaxSide = 256;

    struct Slot {
        SDL_Rect pixels{0, 0, 0, 0};  // where the picture's texels lie in the atlas
        int shelf = -1;
    };

    // A square atlas of `side` pixels (at most the renderer's limit), or null when SDL cannot make it.
    static std::unique_ptr<SdlTextureAtlas> create(SDL_Renderer* renderer, int side);
    ~SdlTextureAtlas();
    SdlTextureAtlas(const SdlTextureAtlas&) = delete;
    SdlTextureAtlas& operator=(const SdlTextureAtlas&) = delete;

    SDL_Texture* texture() const { return texture_; }
    int side() const { return side_; }

    // Copies an RGBA32 picture in. False (nothing changed) when it is too large or no room is left.
    bool add(const SDL_Surface* rgba, Slot& slot);
    // Gives the slot's space back once every picture of its shelf has gone.
    void remove(const Slot& slot);

  private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int usedWidth = 0;
        int live = 0;
    };

    SdlTextureAtlas(SDL_Texture* texture, int side) : texture_(texture), side_(side) {}
    int findShelf(int paddedW, int paddedH);

    SDL_Texture* texture_;
    int side_;
    std::vector<Shelf> shelves_;
    std::vector<Uint32> scratch_;  // the padded picture on its way to the atlas
};

}  // namespace engine
