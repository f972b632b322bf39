#pragma once

#include <SDL.h>

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/backend/DesignFit.h"
#include "engine/backend/SdlTextureAtlas.h"
#include "engine/scene/Renderer.h"

namespace engine {

// Draws the node tree through an SDL_Renderer (not owned; it must outlive this object). Quads go
// through SDL_RenderGeometry, so any affine transform draws correctly, with the tint as the vertex
// colour; consecutive quads of one texture go as one batch. SDL's software renderer samples geometry
// textures a texel short and mishandles quarter turns, so there quads whose edges stay axis-aligned
// take its exact copy path instead. Textures are uploaded on first use and kept in the texture's
// backend slot until the texture dies or this renderer does. Quads that miss the visible area (the
// viewport, narrowed by the clip stack) and fully transparent ones are skipped before they reach SDL.
class SdlRenderer : public Renderer {
  public:
    struct Stats {
        unsigned drawn = 0;    // quads drawn this frame
        unsigned culled = 0;   // quads skipped this frame (invisible or outside)
        unsigned uploads = 0;  // textures uploaded since creation
        unsigned batches = 0;  // pieces of geometry and copies handed to SDL this frame
    };

    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Where the design area lies in the output and how many pixels a point spans (see DesignFit).
    void setViewport(const PixelRect& viewport, float pixelsPerPoint);
    const PixelRect& viewport() const { return viewport_; }
    // Fills the design area at the start of a frame; the bars around it are always black.
    void setClearColor(Color4B colour) { clearColour_ = colour; }

    void beginFrame() override;
    void endFrame() override;
    int maxTextureSide() const override { return maxTextureSide_; }
    void drawTexture(const Texture2D* texture, const Rect& sourcePixels, const Size& size,
                     const AffineTransform& world, Color4B tint, bool flipX, bool flipY) override;
    void fillRect(const Rect& local, const AffineTransform& world, Color4B colour) override;
    bool canShow(const Rect& local, const AffineTransform& world) const override;
    void prepare(Texture2D* texture) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    const Stats& stats() const { return stats_; }
    // Drops every uploaded copy; textures are uploaded again when next drawn.
    void releaseTextures();
    // Whether small pictures share an atlas. On by default except on the software renderer, whose
    // exact copy path gains nothing from it. Changing it drops every uploaded copy.
    void setAtlasEnabled(bool enabled);
    bool atlasEnabled() const { return atlasEnabled_; }

  private:
    // A texture's uploaded copy: a texture of its own, or a slot of the atlas.
    struct Upload {
        SDL_Texture* texture = nullptr;
        int originX = 0, originY = 0;  // where the picture's first texel lies in `texture`
        float texelU = 0, texelV = 0;  // one texel of `texture` in texture coordinates
        bool inAtlas = false;
        SdlTextureAtlas::Slot slot;
        // Every texel fully opaque: an untinted copy needs no blending. On GL renderers that is much
        // faster, and an opaque quad covering a whole tile lets llvmpipe drop what lay beneath.
        bool opaque = false;
        bool blending = true;  // the texture's current blend mode (own textures only)
    };

    Upload* textureFor(Texture2D* texture);
    bool uploadToAtlas(Texture2D* texture, Upload& upload);
    // Moves pictures first drawn last frame into the atlas, before anything of this frame uses it.
    void migrateToAtlas();
    // Blends an own texture only when what is drawn of it can be translucent.
    void chooseBlending(Upload& upload, Color4B tint);
    // Places the local rectangle in output pixels; false when nothing of it would show.
    bool placeQuad(const Rect& local, const AffineTransform& world, Color4B colour);
    SDL_FPoint toOutput(Vec2 point) const;
    // About the quad placed last.
    bool isAxisAligned() const;
    SDL_FRect boundsOfQuad() const;
    // Copies the placed quad without geometry when it is axis-aligned; false when it is not.
    bool copyAxisAligned(const Upload& upload, const Rect& sourcePixels, Color4B tint, bool flipX,
                         bool flipY);
    void applyClip();
    // Consecutive quads of one texture go to SDL as one piece of geometry.
    void queueQuad(SDL_Texture* texture);
    void flushBatch();

    SDL_Renderer* renderer_;
    bool software_ = false;
    int maxTextureSide_ = 0;  // 0: the renderer sets no limit
    PixelRect viewport_;
    float scale_ = 1;
    Color4B clearColour_{0, 0, 0, 255};
    std::vector<PixelRect> clips_;    // the base (viewport) first
    bool reportedImbalance_ = false;  // a clip mismatch is logged once
    std::unordered_set<Texture2D*> uploaded_;
    bool atlasEnabled_ = true;
    bool atlasFailed_ = false;  // SDL could not make one: every texture goes on its own
    std::unique_ptr<SdlTextureAtlas> atlas_;
    // Writing into the atlas while queued quads read it makes a GL driver finish them first (on
    // llvmpipe, a stall of the whole frame so far), so a picture new in mid-frame gets a texture of
    // its own and joins the atlas at the start of the next frame.
    bool atlasReadThisFrame_ = false;
    std::vector<Texture2D*> toMigrate_;
    SDL_Vertex quad_[4];
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    Stats stats_;
};

}  // namespace engine
