/*
 * Packs pictures into one SDL texture in rows stacked from y 0. A picture is padded by one texel
 * on each side, findShelf picks or opens a row for the padded size, and add uploads the padded
 * copy at the row's used width and reports the inner area through the slot. Shelves are never
 * erased or resized, so the index kept in a slot stays valid as long as the atlas lives.
 */
#include "engine/backend/SdlTextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::unique_ptr<SdlTextureAtlas> SdlTextureAtlas::create(SDL_Renderer* renderer, int side) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
        if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
    }
    // The largest picture, 256, takes 258 with its border. Refusing anything smaller means an
    // empty shelf is wide enough for every picture that add lets through.
    if (side < kMaxSide + 2) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::unique_ptr<SdlTextureAtlas>(new SdlTextureAtlas(texture, side));
}

SdlTextureAtlas::~SdlTextureAtlas() {
    SDL_DestroyTexture(texture_);
}

int SdlTextureAtlas::findShelf(int paddedW, int paddedH) {
    // The lowest shelf that holds the picture without wasting more than half of its height.
    int best = -1;
    for (int i = 0; i < static_cast<int>(shelves_.size()); ++i) {
        const Shelf& shelf = shelves_[i];
        // With paddedH 20, shelves of height 20 to 30 qualify.
        if (shelf.height < paddedH || shelf.height > paddedH + paddedH / 2) continue;
        if (side_ - shelf.usedWidth < paddedW) continue;
        if (best < 0 || shelf.height < shelves_[best].height) best = i;
    }
    if (best >= 0) return best;
    // An emptied shelf of any larger height, before opening a new one.
    for (int i = 0; i < static_cast<int>(shelves_.size()); ++i) {
        // The width needs no test here: a shelf with no live pictures has usedWidth 0.
        if (shelves_[i].live == 0 && shelves_[i].height >= paddedH) return i;
    }
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (side_ - top < paddedH) return -1;
    shelves_.push_back(Shelf{top, paddedH, 0, 0});
    return static_cast<int>(shelves_.size()) - 1;
}

bool SdlTextureAtlas::add(const SDL_Surface* rgba, Slot& slot) {
    if (!rgba || !rgba->pixels || rgba->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    const int w = rgba->w, h = rgba->h;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    const int paddedW = w + 2, paddedH = h + 2;
    const int index = findShelf(paddedW, paddedH);
    if (index < 0) return false;
    // Taken only after findShelf, which may grow the vector and move its elements.
    Shelf& shelf = shelves_[index];

    scratch_.resize(static_cast<size_t>(paddedW) * paddedH);
    for (int y = 0; y < paddedH; ++y) {
        // For h = 3 the source rows are 0, 0, 1, 2, 2. Together with the repeated end texels
        // below, this fills the corners too.
        const int sourceY = std::clamp(y - 1, 0, h - 1);
        const auto* row =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(sourceY) * rgba->pitch;
        Uint32* out = scratch_.data() + static_cast<size_t>(y) * paddedW;
        std::memcpy(out + 1, row, static_cast<size_t>(w) * 4);
        out[0] = out[1];
        out[paddedW - 1] = out[paddedW - 2];
    }
    const SDL_Rect area{shelf.usedWidth, shelf.y, paddedW, paddedH};
    if (SDL_UpdateTexture(texture_, &area, scratch_.data(), paddedW * 4) != 0) return false;
    slot.pixels = {area.x + 1, area.y + 1, w, h};
    slot.shelf = index;
    // The shelf is charged only once the upload has succeeded.
    shelf.usedWidth += paddedW;
    ++shelf.live;
    return true;
}

void SdlTextureAtlas::remove(const Slot& slot) {
    if (slot.shelf < 0 || slot.shelf >= static_cast<int>(shelves_.size())) return;
    Shelf& shelf = shelves_[slot.shelf];
    if (shelf.live > 0 && --shelf.live == 0) shelf.usedWidth = 0;
}

}  // namespace engine
