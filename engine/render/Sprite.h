#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A node that shows a picture, or a part of one. Its content size is the size of the shown part
// (one point per pixel) and its anchor point starts at the centre. A sprite without a texture
// draws nothing but its children.
class Sprite : public Node {
  public:
    // An empty sprite: no texture, zero size.
    static Sprite* create();
    // The picture of an asset, through the texture cache; null when it is missing or broken.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    // `rect` in pixels of the picture, origin top left; clamped to the picture.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Shows the whole of the new picture (null: shows nothing).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // Shows part of the picture: the rectangle is clamped to it and becomes the content size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    // Its own picture, while it has no children.
    bool getVisitBounds(Rect& local) const override;
    Sprite();

  private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
