/*
 * Turns textured and plain rectangles into SDL draw calls, gathering neighbours that share a
 * texture into one batch. A frame runs from beginFrame to endFrame; in between, each draw places
 * its quad in the shared quad_ buffer, is culled against the top of the clip stack, finds or makes
 * its texture upload, and is queued. Whatever would alter how queued quads are drawn, such as
 * another texture, clip or blend mode, flushes the batch first, which keeps the painting order.
 * Small pictures may share one atlas texture, while the software renderer copies upright quads
 * directly.
 */
#include "engine/backend/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Two triangles over the quad's corners: bottom left, bottom right, top right, top left.
const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Right and bottom edges are exclusive, so rectangles that merely touch have an empty overlap. {0,
// 0, 100, 100} and {50, 50, 100, 100} give {50, 50, 50, 50}.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x);
    int y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w);
    int y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool everyTexelOpaque(const SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        // Steps by pitch rather than by width * 4, because surface rows may be padded at the end.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 255) return false;
        }
    }
    return true;
}

int roundToInt(float value) {
    return static_cast<int>(std::lround(value));
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
    software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (known && info.max_texture_width > 0 && info.max_texture_height > 0)
        maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height);
    // In software, upright pictures are copied one at a time, so sharing a texture would save no
    // batches there.
    atlasEnabled_ = !software_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    viewport_ = {0, 0, w, h};
}

// The release hooks capture this renderer and may use its atlas, so they have to run while both
// still exist.
SdlRenderer::~SdlRenderer() {
    releaseTextures();
}

void SdlRenderer::setViewport(const PixelRect& viewport, float pixelsPerPoint) {
    viewport_ = viewport;
    // Zero, negative, infinite and NaN scales fall back to 1, so they cannot spoil the coordinates
    // toOutput computes.
    scale_ = pixelsPerPoint > 0 && std::isfinite(pixelsPerPoint) ? pixelsPerPoint : 1.f;
}

void SdlRenderer::releaseTextures() {
    // Each hook erases its texture from the set.
    std::vector<Texture2D*> textures(uploaded_.begin(), uploaded_.end());
    for (Texture2D* texture : textures) texture->releaseBackendHandle();
    uploaded_.clear();
}

// Clears the whole output to black and then fills just the viewport with the clear colour, which
// leaves black bars around it. The clip is lifted first so that a previous one cannot limit the
// fill.
void SdlRenderer::beginFrame() {
    stats_.drawn = 0;
    stats_.culled = 0;
    stats_.batches = 0;
    atlasReadThisFrame_ = false;
    // Done before the first draw, while nothing in this frame has read the atlas yet.
    migrateToAtlas();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The background must replace what was there, even when the clear colour is translucent;
    // blending is turned on again below for the rectangles of the frame.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!(clearColour_ == Color4B(0, 0, 0, 255))) {
        SDL_SetRenderDrawColor(renderer_, clearColour_.r, clearColour_.g, clearColour_.b, clearColour_.a);
        SDL_Rect area{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
        SDL_RenderFillRect(renderer_, &area);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The viewport is the bottom of the stack. popClip never removes it, so drawing stays inside
    // it for the whole frame.
    clips_.push_back(viewport_);
    applyClip();
}

void SdlRenderer::endFrame() {
    flushBatch();
    // More than one entry means a pushClip was not undone. It is logged once per renderer, since
    // the same mistake would tend to recur every frame.
    if (clips_.size() > 1 && !reportedImbalance_) {
        log("SdlRenderer: %u clip(s) still pushed at the end of a frame",
            static_cast<unsigned>(clips_.size() - 1));
        reportedImbalance_ = true;
    }
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Design points grow upwards and output pixels downwards, so y is measured back from the
// viewport's bottom edge. With viewport {0, 100, 640, 960} and scale 2, the point (10, 20) lands
// at (20, 1060 - 40) = (20, 1020).
SDL_FPoint SdlRenderer::toOutput(Vec2 point) const {
    return {static_cast<float>(viewport_.x) + point.x * scale_,
            static_cast<float>(viewport_.y + viewport_.h) - point.y * scale_};
}

// Leaves the four transformed corners and the colour in quad_ for the caller to finish. After
// false, quad_ may be half written and the quad is already counted as culled, so the caller must
// draw nothing.
bool SdlRenderer::placeQuad(const Rect& local, const AffineTransform& world, Color4B colour) {
    // The stack is empty outside a frame, so drawing there is culled too.
    if (colour.a == 0 || clips_.empty() || clips_.back().isEmpty()) {
        ++stats_.culled;
        return false;
    }
    const Vec2 corners[4] = {{local.getMinX(), local.getMinY()},
                             {local.getMaxX(), local.getMinY()},
                             {local.getMaxX(), local.getMaxY()},
                             {local.getMinX(), local.getMaxY()}};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        SDL_FPoint p = toOutput(world.apply(corners[i]));
        // One infinite or NaN corner would make the bounds comparisons below meaningless.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            ++stats_.culled;
            return false;
        }
        quad_[i].position = p;
        quad_[i].color = SDL_Color{colour.r, colour.g, colour.b, colour.a};
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const PixelRect& clip = clips_.back();
    // Tests the bounding box, so a rotated quad whose box overlaps the clip is kept even if its
    // own area misses it. Boxes without width or height are dropped as well.
    if (maxX <= static_cast<float>(clip.x) || minX >= static_cast<float>(clip.x + clip.w) ||
        maxY <= static_cast<float>(clip.y) || minY >= static_cast<float>(clip.y + clip.h) ||
        maxX - minX <= 0 || maxY - minY <= 0) {
        ++stats_.culled;
        return false;
    }
    return true;
}

void SdlRenderer::prepare(Texture2D* texture) {
    if (texture) textureFor(texture);
}

// Makes the same bounding box test as placeQuad but leaves quad_ and the counters alone, so it can
// be asked ahead of drawing. Doubtful cases, such as no clip yet or corners that are not finite,
// answer true.
bool SdlRenderer::canShow(const Rect& local, const AffineTransform& world) const {
    if (clips_.empty()) return true;
    const PixelRect& clip = clips_.back();
    if (clip.isEmpty()) return false;
    const Vec2 corners[4] = {{local.getMinX(), local.getMinY()},
                             {local.getMaxX(), local.getMinY()},
                             {local.getMaxX(), local.getMaxY()},
                             {local.getMinX(), local.getMaxY()}};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Vec2& corner : corners) {
        const SDL_FPoint p = toOutput(world.apply(corner));
        // Let the quads themselves decide.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return maxX > static_cast<float>(clip.x) && minX < static_cast<float>(clip.x + clip.w) &&
           maxY > static_cast<float>(clip.y) && minY < static_cast<float>(clip.y + clip.h);
}

void SdlRenderer::setAtlasEnabled(bool enabled) {
    if (enabled == atlasEnabled_) return;
    // The order matters: queued quads still need their textures, and the release hooks call into
    // the atlas, so it is dropped only after both steps. Pictures are uploaded afresh when next
    // drawn.
    flushBatch();
    releaseTextures();
    atlas_.reset();
    atlasEnabled_ = enabled;
}

// Fills in the texture, origin and texel size only after the atlas has accepted the picture. On
// false the upload's texture is untouched, which migrateToAtlas relies on.
bool SdlRenderer::uploadToAtlas(Texture2D* texture, Upload& upload) {
    if (!atlasEnabled_ || atlasFailed_) return false;
    if (texture->getPixelsWide() > SdlTextureAtlas::kMaxSide ||
        texture->getPixelsHigh() > SdlTextureAtlas::kMaxSide)
        return false;
    if (!atlas_) {
        // Room for a few hundred bubbles and labels.
        atlas_ = SdlTextureAtlas::create(renderer_, 2048);
        if (!atlas_) {
            log("SdlRenderer: no texture atlas (%s); every picture gets a texture of its own",
                SDL_GetError());
            // Remembered so that creation is not tried and logged again for each further picture.
            atlasFailed_ = true;
            return false;
        }
    }
    if (!atlas_->add(texture->getSurface(), upload.slot)) return false;
    upload.texture = atlas_->texture();
    upload.originX = upload.slot.pixels.x;
    upload.originY = upload.slot.pixels.y;
    // One texel as a fraction of the atlas, not of the picture: with a side of 2048, atlas column
    // 512 becomes u = 0.25.
    upload.texelU = upload.texelV = 1.f / static_cast<float>(atlas_->side());
    upload.inAtlas = true;
    return true;
}

// Returns the texture's upload, creating it on first use. Membership in uploaded_ is what proves
// that the handle was made by this renderer; a handle by itself could be another's. Null means
// there is no surface or the upload failed.
SdlRenderer::Upload* SdlRenderer::textureFor(Texture2D* texture) {
    if (uploaded_.count(texture)) return static_cast<Upload*>(texture->getBackendHandle());
    SDL_Surface* surface = texture->getSurface();
    if (!surface) return nullptr;
    auto upload = std::make_unique<Upload>();
    // Once a draw of this frame has read the atlas, adding a picture would change a texture
    // already in use. Such a picture gets its own texture for now and moves over at the next
    // beginFrame.
    const bool deferred = atlasReadThisFrame_ && atlasEnabled_ && !atlasFailed_ &&
                          texture->getPixelsWide() <= SdlTextureAtlas::kMaxSide &&
                          texture->getPixelsHigh() <= SdlTextureAtlas::kMaxSide;
    if (deferred || !uploadToAtlas(texture, *upload)) {
        upload->texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (!upload->texture) {
            log("SdlRenderer: cannot upload the texture of '%s': %s", texture->getSource().c_str(),
                SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(upload->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(upload->texture, SDL_ScaleModeLinear);
        upload->texelU = 1.f / static_cast<float>(texture->getPixelsWide());
        upload->texelV = 1.f / static_cast<float>(texture->getPixelsHigh());
        // Scanned once here and needed just for separate textures, since atlas pictures skip
        // chooseBlending.
        upload->opaque = everyTexelOpaque(surface);
        if (deferred) toMigrate_.push_back(texture);
    }
    // Replaces (and releases) a copy another renderer may have left in the slot.
    texture->setBackendHandle(upload.get(), [this, texture](void* handle) {
        // Takes the upload back from the texture's slot, so it is deleted when the hook returns.
        std::unique_ptr<Upload> gone(static_cast<Upload*>(handle));
        // Queued quads still refer to this texture and must be drawn before it is destroyed or its
        // place in the atlas is given up.
        if (gone->texture == batchTexture_) flushBatch();
        if (gone->inAtlas) {
            atlas_->remove(gone->slot);
        } else {
            SDL_DestroyTexture(gone->texture);
        }
        uploaded_.erase(texture);
        // Dropped from the waiting list too, or migrateToAtlas would later follow a pointer to a
        // texture that may be gone.
        toMigrate_.erase(std::remove(toMigrate_.begin(), toMigrate_.end(), texture), toMigrate_.end());
    });
    uploaded_.insert(texture);
    ++stats_.uploads;
    // The texture's slot holds the upload from now on, and the hook above is what frees it.
    return upload.release();
}

void SdlRenderer::migrateToAtlas() {
    for (Texture2D* texture : toMigrate_) {
        auto* upload = static_cast<Upload*>(texture->getBackendHandle());
        // Kept aside because a successful uploadToAtlas overwrites upload->texture, and the old
        // one could then no longer be destroyed.
        SDL_Texture* own = upload->texture;
        if (!uploadToAtlas(texture, *upload)) continue;  // full: it keeps its own texture
        SDL_DestroyTexture(own);
    }
    toMigrate_.clear();
}

void SdlRenderer::drawTexture(const Texture2D* constTexture, const Rect& sourcePixels, const Size& size,
                              const AffineTransform& world, Color4B tint, bool flipX, bool flipY) {
    // Culling comes before the upload, so a picture that is never visible in a frame costs no
    // texture memory through drawing.
    if (!constTexture || !placeQuad(Rect(Vec2(), size), world, tint)) return;
    // The upload slot belongs to the backend; the texture's pixels are not changed.
    auto* texture = const_cast<Texture2D*>(constTexture);
    Upload* upload = textureFor(texture);
    if (!upload) {
        ++stats_.culled;
        return;
    }
    // The blend mode belongs to the whole SDL texture, so it cannot be switched for a single
    // picture in the atlas.
    if (!upload->inAtlas) chooseBlending(*upload, tint);
    if (software_ && copyAxisAligned(*upload, sourcePixels, tint, flipX, flipY)) return;
    const float x0 = static_cast<float>(upload->originX), y0 = static_cast<float>(upload->originY);
    // Source pixels are shifted by the picture's place in its texture and then scaled. A source
    // from x = 10 to 42 in a picture placed at column 100 of a 2048 atlas gives u from 110/2048 to
    // 142/2048. For a separate texture the origin counts as 0.
    float u0 = (x0 + sourcePixels.getMinX()) * upload->texelU;
    float u1 = (x0 + sourcePixels.getMaxX()) * upload->texelU;
    // Rows run top to bottom in the picture: the local bottom edge samples its last row.
    float vTop = (y0 + sourcePixels.getMinY()) * upload->texelV;
    float vBottom = (y0 + sourcePixels.getMaxY()) * upload->texelV;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    quad_[0].tex_coord = {u0, vBottom};
    quad_[1].tex_coord = {u1, vBottom};
    quad_[2].tex_coord = {u1, vTop};
    quad_[3].tex_coord = {u0, vTop};
    queueQuad(upload->texture);
}

void SdlRenderer::chooseBlending(Upload& upload, Color4B tint) {
    // An opaque picture at full alpha covers what is below it, so blending can be left out; a tint
    // alpha of 254 already needs it.
    const bool blending = !upload.opaque || tint.a != 255;
    if (blending == upload.blending) return;
    // The pending batch was queued for the old mode.
    if (batchTexture_ == upload.texture) flushBatch();
    SDL_SetTextureBlendMode(upload.texture, blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    upload.blending = blending;
}

void SdlRenderer::fillRect(const Rect& local, const AffineTransform& world, Color4B colour) {
    if (!placeQuad(local, world, colour)) return;
    if (software_ && isAxisAligned()) {
        // This fill bypasses the batch, so quads queued earlier have to be drawn first or they
        // would end up on top of it.
        flushBatch();
        const SDL_FRect area = boundsOfQuad();
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(renderer_, &area);
        ++stats_.drawn;
        ++stats_.batches;
        return;
    }
    // Without a texture the vertex colour alone fills the quad, so the coordinates are set to a
    // fixed value.
    for (SDL_Vertex& vertex : quad_) vertex.tex_coord = {0, 0};
    queueQuad(nullptr);
}

void SdlRenderer::queueQuad(SDL_Texture* texture) {
    if (texture != batchTexture_) flushBatch();
    // From here until the next beginFrame, textureFor keeps new pictures out of the atlas.
    if (atlas_ && texture == atlas_->texture()) atlasReadThisFrame_ = true;
    batchTexture_ = texture;
    // Indices count from the start of the batch: the second quad has base 4 and adds 4, 5, 6, 4,
    // 6, 7.
    const int base = static_cast<int>(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), quad_, quad_ + 4);
    for (int index : kQuadIndices) batchIndices_.push_back(base + index);
    ++stats_.drawn;
}

void SdlRenderer::flushBatch() {
    if (batchVertices_.empty()) return;
    SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(),
                       static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                       static_cast<int>(batchIndices_.size()));
    ++stats_.batches;
    // Capacity stays: no allocation once the busiest frame has been drawn.
    batchVertices_.clear();
    batchIndices_.clear();
}

// Compares the bottom and left edges, so quarter turns and mirrored quads count as aligned too.
// The tolerance is a thousandth of an output pixel across the whole edge, which absorbs rounding
// in the transform.
bool SdlRenderer::isAxisAligned() const {
    const float eps = 1e-3f;
    const SDL_FPoint ex{quad_[1].position.x - quad_[0].position.x, quad_[1].position.y - quad_[0].position.y};
    const SDL_FPoint ey{quad_[3].position.x - quad_[0].position.x, quad_[3].position.y - quad_[0].position.y};
    return (std::fabs(ex.y) <= eps && std::fabs(ey.x) <= eps) ||
           (std::fabs(ex.x) <= eps && std::fabs(ey.y) <= eps);
}

// Two opposite corners are enough because callers have checked isAxisAligned; for a slanted quad
// this would not be the bounding box.
SDL_FRect SdlRenderer::boundsOfQuad() const {
    const float x0 = std::min(quad_[0].position.x, quad_[2].position.x);
    const float y0 = std::min(quad_[0].position.y, quad_[2].position.y);
    return {x0, y0, std::fabs(quad_[2].position.x - quad_[0].position.x),
            std::fabs(quad_[2].position.y - quad_[0].position.y)};
}

// Draws the placed quad with one SDL copy by splitting its orientation into a quarter turn and an
// optional vertical mirror. Returns false, with nothing drawn, when the quad is slanted, and
// drawTexture then queues it as triangles.
bool SdlRenderer::copyAxisAligned(const Upload& upload, const Rect& sourcePixels, Color4B tint, bool flipX,
                                  bool flipY) {
    if (!isAxisAligned()) return false;
    const SDL_FPoint& p0 = quad_[0].position;
    const SDL_FPoint ex{quad_[1].position.x - p0.x, quad_[1].position.y - p0.y};
    const SDL_FPoint ey{quad_[3].position.x - p0.x, quad_[3].position.y - p0.y};
    const float width = std::hypot(ex.x, ex.y), height = std::hypot(ey.x, ey.y);
    // On screen, the picture's rows run along u and its columns down along v.
    SDL_FPoint u{ex.x / width, ex.y / width};
    SDL_FPoint v{-ey.x / height, -ey.y / height};
    if (flipX) u = {-u.x, -u.y};
    if (flipY) v = {-v.x, -v.y};
    // SDL turns the picture clockwise (y down) by the angle that takes its rows onto u, and then
    // mirrors it vertically when its columns would run against v.
    // Quarter turns 0 to 3, with the cosine and sine of each.
    const int quarter = std::fabs(u.x) > std::fabs(u.y) ? (u.x > 0 ? 0 : 2) : (u.y > 0 ? 1 : 3);
    const float cosA[4] = {1, 0, -1, 0}, sinA[4] = {0, 1, 0, -1};
    // Upright, u = (1, 0) and v = (0, 1) give quarter 0 and 1 > 0, so no mirror. With flipX, u =
    // (-1, 0) gives quarter 2 and -1 < 0: half a turn plus a vertical mirror, which equals a
    // horizontal flip.
    const bool mirror = (-sinA[quarter] * v.x + cosA[quarter] * v.y) < 0;
    const double angle = 90.0 * quarter;
    const float cx = (quad_[0].position.x + quad_[2].position.x) / 2;
    const float cy = (quad_[0].position.y + quad_[2].position.y) / 2;
    // SDL turns the copy about the centre of this rectangle, so it has the size before turning. A
    // 100 x 40 picture on its side covers 40 x 100 on screen, yet the target stays 100 x 40 around
    // the same centre.
    const SDL_FRect target{cx - width / 2, cy - height / 2, width, height};
    const SDL_Rect source{upload.originX + static_cast<int>(std::lround(sourcePixels.getMinX())),
                          upload.originY + static_cast<int>(std::lround(sourcePixels.getMinY())),
                          static_cast<int>(std::lround(sourcePixels.size.width)),
                          static_cast<int>(std::lround(sourcePixels.size.height))};
    flushBatch();
    SDL_Texture* texture = upload.texture;
    if (upload.inAtlas) atlasReadThisFrame_ = true;
    // Colour and alpha modulation stay on the texture between copies, so they are set each time,
    // even for a plain white tint.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // The plain copy is much faster in software than the turning one, even for no turn at all.
    if (quarter == 0 && !mirror) {
        SDL_RenderCopyF(renderer_, texture, &source, &target);
    } else {
        SDL_RenderCopyExF(renderer_, texture, &source, &target, angle, nullptr,
                          mirror ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    ++stats_.drawn;
    ++stats_.batches;
    return true;
}

// Narrows the clip to the part of the rectangle inside the current one, so nested clips can only
// shrink. The corners pair the smallest x with the largest y, because output y runs downwards.
void SdlRenderer::pushClip(const Rect& worldRect) {
    const PixelRect& current = clips_.empty() ? viewport_ : clips_.back();
    SDL_FPoint topLeft = toOutput(Vec2(worldRect.getMinX(), worldRect.getMaxY()));
    SDL_FPoint bottomRight = toOutput(Vec2(worldRect.getMaxX(), worldRect.getMinY()));
    // Stays empty for rectangles that are not finite or round to nothing. It is pushed all the
    // same, so that the matching popClip removes this entry and not an outer one.
    PixelRect pushed{0, 0, 0, 0};
    if (std::isfinite(topLeft.x) && std::isfinite(topLeft.y) && std::isfinite(bottomRight.x) &&
        std::isfinite(bottomRight.y)) {
        int x0 = roundToInt(topLeft.x), y0 = roundToInt(topLeft.y);
        int x1 = roundToInt(bottomRight.x), y1 = roundToInt(bottomRight.y);
        if (x1 > x0 && y1 > y0) pushed = intersect(current, {x0, y0, x1 - x0, y1 - y0});
    }
    clips_.push_back(pushed);
    applyClip();
}

void SdlRenderer::popClip() {
    // The last entry is the frame's viewport and must stay, since applyClip reads the top of the
    // stack. An extra call changes nothing apart from a single log line.
    if (clips_.size() <= 1) {
        if (!reportedImbalance_) log("SdlRenderer: popClip without a matching pushClip");
        reportedImbalance_ = true;
        return;
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    // Quads already queued belong to the previous clip and must be drawn before SDL's clip
    // changes.
    flushBatch();
    const PixelRect& clip = clips_.back();
    // An empty clip culls every quad instead: SDL reads an empty rectangle as "no clipping".
    if (clip.isEmpty()) return;
    SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(renderer_, &rect);
}

}  // namespace engine
