#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
TextureCache*& instance() {
    static TextureCache* p = nullptr;
    return p;
}

// The canonical path of an asset, so that "a/./b.png" and "a/b.png" share one texture.
std::string canonicalPath(const std::string& name) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) return path;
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
    if (textures_.count(nameOrKey)) return nameOrKey;
    if (const std::string* path = aliasFor(nameOrKey)) return *path;
    return canonicalPath(nameOrKey);
}

const std::string* TextureCache::aliasFor(const std::string& name) const {
    auto it = aliases_.find(name);
    if (it == aliases_.end() || aliasSearchPaths_ != FileUtils::getInstance().getSearchPaths())
        return nullptr;
    return &it->second;
}

void TextureCache::rememberAlias(const std::string& name, const std::string& path) {
    const std::vector<std::string>& searchPaths = FileUtils::getInstance().getSearchPaths();
    if (aliasSearchPaths_ != searchPaths) {
        aliases_.clear();
        aliasSearchPaths_ = searchPaths;
    }
    if (name != path) aliases_[name] = path;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    if (const std::string* path = aliasFor(name)) {
        if (auto it = textures_.find(*path); it != textures_.end()) return it->second.get();
    }
    const std::string path = canonicalPath(name);
    if (path.empty()) {
        log("TextureCache: picture %s not found", name.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) {
        rememberAlias(name, path);
        return it->second.get();
    }

    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        log("TextureCache: cannot decode picture %s: %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithSurface(surface);
    if (!texture) {
        log("TextureCache: picture %s has no usable pixels: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    texture->setSource(path);
    textures_[path] = texture;
    rememberAlias(name, path);
    return texture;
}

Texture2D* TextureCache::addSurface(const std::string& key, SDL_Surface* surface) {
    Texture2D* texture = Texture2D::createWithSurface(surface);
    if (!texture) {
        log("TextureCache: generated picture %s has no usable pixels", key.c_str());
        return nullptr;
    }
    texture->setSource(key);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& nameOrKey) const {
    auto it = textures_.find(keyFor(nameOrKey));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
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
    aliases_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::releaseBackendHandles() {
    for (auto& entry : textures_) entry.second->releaseBackendHandle();
}

}  // namespace engine
