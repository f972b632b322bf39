#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

struct SDL_Surface;

namespace engine {

class Renderer;

// Decoded pictures shared by every node that shows them. Pictures loaded from files are cached by
// their full path, so two asset names that resolve to the same file share one texture. The path
// each name resolved to, and each name that failed, is remembered until the search paths change
// (asset files do not change while the game runs). The cache holds one reference to each texture;
// nodes retain the ones they show.
class TextureCache {
  public:
    // Longest side accepted when no renderer is installed or the renderer sets no limit: what
    // phones' graphics chips commonly hold.
    static constexpr int kDefaultMaxTextureSide = 8192;

    static TextureCache& getInstance();
    // Drops every cached texture and the singleton; the next getInstance() starts empty.
    static void destroyInstance();

    // The texture of an asset picture (PNG or JPEG), loaded on first use. Null when the picture is
    // missing, is no PNG or JPEG, declares a side longer than the renderer's largest texture (checked
    // in its header, before decoding) or cannot be decoded: one log line names it the first time,
    // later calls answer null at once. The pointer stays valid while the texture is cached or retained.
    Texture2D* addImage(const std::string& name);
    // Caches a texture made from pixels under a key of the caller's choice (e.g. a generated
    // picture); takes ownership of the surface. A texture already under the key is replaced.
    // Null when the surface is unusable (it is freed).
    Texture2D* addSurface(const std::string& key, SDL_Surface* surface);
    // The cached texture for an asset name or key, without loading; null when not cached.
    Texture2D* getTextureForKey(const std::string& nameOrKey) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& nameOrKey);
    void removeAllTextures();
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    // The graphics context that held the uploads is gone: every texture forgets its backend
    // handle and is uploaded again, from the pixels it keeps, when it is next drawn.
    void releaseBackendHandles();
    // Has the renderer make every cached texture ready to draw (see Renderer::prepare).
    void prepareAll(Renderer& renderer);
    std::size_t size() const { return textures_.size(); }

  private:
    TextureCache() = default;
    ~TextureCache();
    // Cache key of a name: an addSurface key as it is, a picture file by its full path.
    std::string keyFor(const std::string& nameOrKey) const;
    // The full path a picture name resolved to before, while the search paths are the ones it was
    // resolved under; null otherwise. Spares the file system lookups of a name asked for again.
    const std::string* aliasFor(const std::string& name) const;
    void rememberAlias(const std::string& name, const std::string& path);
    // Forgets the aliases and failures when the search paths are no longer those they were made under.
    void followSearchPaths();
    // Reads, checks and decodes the picture file; null after one log line.
    Texture2D* load(const std::string& name, const std::string& path);

    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::map<std::string, std::string> aliases_;  // picture name -> full path
    std::set<std::string> failed_;                // names and full paths that gave no texture
    std::vector<std::string> aliasSearchPaths_;   // the search paths the aliases were made under
};

}  // namespace engine
