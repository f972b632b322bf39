/*
 * Loads pictures and shares the textures by key. addImage tries the cheap answers first (a cached
 * key, a remembered alias, a remembered failure), then resolves the path and calls load, which
 * checks the size in the header before decoding. textures_ holds the references, while aliases_
 * and failed_ count only for the search paths in aliasSearchPaths_. That is why addImage calls
 * followSearchPaths before it looks at failed_.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <climits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureHeader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

namespace {
// Returns a reference to the pointer, so that getInstance and destroyInstance can assign it.
TextureCache*& instance() {
    static TextureCache* p = nullptr;
    return p;
}

// Asks for an existing director only, so loading a picture never creates one. A limit of 0 means
// none is known and selects the default.
int maxTextureSide() {
    const Director* director = Director::existingInstance();
    const Renderer* renderer = director ? director->getRenderer() : nullptr;
    const int side = renderer ? renderer->maxTextureSide() : 0;
    return side > 0 ? side : TextureCache::kDefaultMaxTextureSide;
}

// The canonical path of an asset, so that "a/./b.png" and "a/b.png" share one texture.
std::string canonicalPath(const std::string& name) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) return path;
    // Given a null buffer, realpath allocates the result, which is freed below. If it fails, the
    // unresolved path serves as the key.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out = real;
    free(real);
    return out;
}
}  // namespace

TextureCache& TextureCache::getInstance() {
    if (!instance()) instance() = new TextureCache();
    return *instance();
}

void TextureCache::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

TextureCache::~TextureCache() = default;

std::string TextureCache::keyFor(const std::string& nameOrKey) const {
    // An exact key wins, so a name used with addSurface is not looked up as a file.
    if (textures_.count(nameOrKey)) return nameOrKey;
    if (const std::string* path = aliasFor(nameOrKey)) return *path;
    return canonicalPath(nameOrKey);
}

const std::string* TextureCache::aliasFor(const std::string& name) const {
    auto it = aliases_.find(name);
    // Being const, this cannot clear aliases made under other search paths, so it ignores them
    // until followSearchPaths does.
    if (it == aliases_.end() || aliasSearchPaths_ != FileUtils::getInstance().getSearchPaths())
        return nullptr;
    return &it->second;
}

void TextureCache::followSearchPaths() {
    const std::vector<std::string>& searchPaths = FileUtils::getInstance().getSearchPaths();
    if (aliasSearchPaths_ == searchPaths) return;
    aliases_.clear();
    // A file missing under the old search paths may exist under the new ones, so failures are
    // dropped too.
    failed_.clear();
    aliasSearchPaths_ = searchPaths;
}

void TextureCache::rememberAlias(const std::string& name, const std::string& path) {
    followSearchPaths();
    // A name that already is the full path is found in textures_ directly and needs no alias.
    if (name != path) aliases_[name] = path;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    followSearchPaths();
    if (const std::string* path = aliasFor(name)) {
        // An alias can outlive its texture, for example after removeTexture. Then the lookup
        // misses and the picture is loaded again below.
        if (auto it = textures_.find(*path); it != textures_.end()) return it->second.get();
    }
    if (failed_.count(name)) return nullptr;
    const std::string path = canonicalPath(name);
    if (path.empty()) {
        log("TextureCache: picture %s not found", name.c_str());
        failed_.insert(name);
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) {
        rememberAlias(name, path);
        return it->second.get();
    }
    // The same file may have failed under another name: once "a/b.png" has failed, "a/./b.png"
    // resolves to the same path and is not decoded again.
    Texture2D* texture = failed_.count(path) ? nullptr : load(name, path);
    if (!texture) {
        // The name spares the next call the path lookup; the path stops other names of the same
        // file.
        failed_.insert(name);
        failed_.insert(path);
        return nullptr;
    }
    // The new texture is auto-released, so it is this entry's reference that keeps it alive once
    // the pool is drained.
    textures_[path] = texture;
    rememberAlias(name, path);
    return texture;
}

Texture2D* TextureCache::load(const std::string& name, const std::string& path) {
    std::string bytes;
    // SDL_RWFromConstMem takes the size as an int, hence the upper limit.
    if (!FileUtils::readWholeFile(path, bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        log("TextureCache: cannot read picture %s", name.c_str());
        return nullptr;
    }
    PictureHeader header;
    switch (PictureHeader::read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), header)) {
        case PictureHeader::Result::Ok:
            break;
        case PictureHeader::Result::NotAPicture:
            log("TextureCache: cannot decode picture %s: not a PNG or JPEG file", name.c_str());
            return nullptr;
        case PictureHeader::Result::Broken:
            log("TextureCache: cannot decode picture %s: its header declares no size", name.c_str());
            return nullptr;
    }
    const int largest = maxTextureSide();
    if (header.width > largest || header.height > largest) {
        log("TextureCache: picture %s declares %d x %d pixels, more than the largest texture (%d pixels "
            "a side); not loaded",
            name.c_str(), header.width, header.height, largest);
        return nullptr;
    }
    // SDL reads straight from `bytes` without copying, so the string must live until decoding
    // ends. The 1 passed to IMG_LoadTyped_RW makes it close `source`, on failure as well.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface =
        source ? IMG_LoadTyped_RW(source, 1, header.format == PictureHeader::Format::Png ? "PNG" : "JPG")
               : nullptr;
    if (!surface) {
        log("TextureCache: cannot decode picture %s: %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    // The limit is applied again to the decoded surface, whose size is the one the texture will
    // have.
    if (surface->w > largest || surface->h > largest) {
        log("TextureCache: picture %s decodes to %d x %d pixels, more than the largest texture; not loaded",
            name.c_str(), surface->w, surface->h);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // Takes the surface even when it fails, so nothing is freed after this call.
    Texture2D* texture = Texture2D::createWithSurface(surface);
    if (!texture) {
        log("TextureCache: picture %s has no usable pixels: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    texture->setSource(path);
    return texture;
}

Texture2D* TextureCache::addSurface(const std::string& key, SDL_Surface* surface) {
    Texture2D* texture = Texture2D::createWithSurface(surface);
    if (!texture) {
        log("TextureCache: generated picture %s has no usable pixels", key.c_str());
        return nullptr;
    }
    texture->setSource(key);
    // addImage looks in textures_ before failed_, so this entry is found even under a name that
    // failed earlier.
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& nameOrKey) const {
    auto it = textures_.find(keyFor(nameOrKey));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        // Each entry is set from a newly made texture, so the first match is the only one.
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& nameOrKey) {
    textures_.erase(keyFor(nameOrKey));
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    // failed_ is kept: names that gave no texture go on answering null until the search paths
    // change.
    aliases_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. erase returns the next entry, so the iterator
        // stays valid.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::prepareAll(Renderer& renderer) {
    for (auto& entry : textures_) renderer.prepare(entry.second.get());
}

void TextureCache::releaseBackendHandles() {
    for (auto& entry : textures_) entry.second->releaseBackendHandle();
}

}  // namespace engine
