/*
 * Builds a screen whose pictures are made in memory and handed to the texture cache under string
 * keys, so a later build can find them there instead of drawing them again. SampleLayer::init
 * places the children from the window size and makes the digit strip before the counter that uses
 * it. From then on taps_ is the state behind the display: a tap or the back key changes it and
 * calls showTaps, which derives both the counter's text and the indicator's colour from it.
 */
#include "SampleLayer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/FontCache.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

namespace {

constexpr int kDigitWidth = 40;
constexpr int kDigitHeight = 56;
constexpr const char* kDigitsKey = "sample/digits";

// RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, which putPixel
// relies on. Null when SDL cannot create the surface.
SDL_Surface* newSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

// Does no bounds check, so x and y must lie inside the surface. Rows are stepped by pitch, which
// counts bytes and may exceed w * 4.
void putPixel(SDL_Surface* s, int x, int y, Color4B c) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    Uint8* p = row + x * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// How much of a pixel lies inside a shape, from its signed distance to the edge (negative inside).
float coverage(float distance) {
    // Gives a soft edge one pixel wide: a distance of -0.5 or less yields 1, 0 yields 0.5, and 0.5
    // or more yields 0.
    return std::clamp(0.5f - distance, 0.f, 1.f);
}

// A shaded ball with a highlight, white so that a tint gives it its colour.
engine::Texture2D* discTexture(int radius) {
    // The radius is part of the key, so discs of different sizes do not share a cache entry.
    const std::string key = "sample/disc" + std::to_string(radius);
    if (engine::Texture2D* cached = engine::TextureCache::getInstance().getTextureForKey(key)) return cached;
    const int size = radius * 2;
    SDL_Surface* s = newSurface(size, size);
    if (!s) return nullptr;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            const float a = coverage(std::sqrt(dx * dx + dy * dy) - radius);
            // The highlight's centre sits 0.35 radii left of and above the middle, and light fades
            // to 0 at 1.6 radii from it. For radius 50 that is the point (32.5, 32.5) and a fade
            // over 80 pixels, with shade running from 255 down to 150.
            const float hx = dx + radius * 0.35f, hy = dy + radius * 0.35f;
            const float light = std::clamp(1.f - std::sqrt(hx * hx + hy * hy) / (radius * 1.6f), 0.f, 1.f);
            const auto shade = static_cast<Uint8>(150 + 105 * light);
            putPixel(s, x, y, Color4B(shade, shade, shade, static_cast<Uint8>(255 * a)));
        }
    }
    return engine::TextureCache::getInstance().addSurface(key, s);
}

// A rounded rectangle of one colour.
engine::Texture2D* panelTexture(const std::string& key, int w, int h, Color4B colour) {
    if (engine::Texture2D* cached = engine::TextureCache::getInstance().getTextureForKey(key)) return cached;
    SDL_Surface* s = newSurface(w, h);
    if (!s) return nullptr;
    const float r = h * 0.3f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Clamping finds the nearest point of the rectangle inset by r, so only the corners
            // measure a diagonal distance. For 300 x 100, r is 30: the corner pixel is about 41.7
            // from (30, 30) and becomes transparent, while the middle of the left edge is 29.5
            // away and stays solid. The width must be at least 2 * r for the clamp's limits to be
            // in order.
            const float cx = std::clamp(x + 0.5f, r, w - r), cy = std::clamp(y + 0.5f, r, h - r);
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            Color4B c = colour;
            c.a = static_cast<Uint8>(colour.a * coverage(std::sqrt(dx * dx + dy * dy) - r));
            putPixel(s, x, y, c);
        }
    }
    return engine::TextureCache::getInstance().addSurface(key, s);
}

// A square with a notch, so that its turning shows.
engine::Texture2D* gemTexture() {
    const std::string key = "sample/gem";
    if (engine::Texture2D* cached = engine::TextureCache::getInstance().getTextureForKey(key)) return cached;
    const int size = 120;
    SDL_Surface* s = newSurface(size, size);
    if (!s) return nullptr;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool notch = x > 80 && y < 40;
            const bool border = x < 8 || y < 8 || x >= size - 8 || y >= size - 8;
            const Uint8 v = border ? 255 : 200;
            // The notch is tested before the border shade is used, so it also cuts through the
            // border at the top right corner.
            putPixel(s, x, y, notch ? Color4B(0, 0, 0, 0) : Color4B(v, v, v, 255));
        }
    }
    return engine::TextureCache::getInstance().addSurface(key, s);
}

// The digits 0-9 in equal cells, one row, drawn with the bold fallback font.
bool makeDigitsMap() {
    if (engine::TextureCache::getInstance().getTextureForKey(kDigitsKey)) return true;
    TTF_Font* font = engine::FontCache::getInstance().getFont("Sans Bold", 44);
    if (!font) return false;
    SDL_Surface* map = newSurface(kDigitWidth * 10, kDigitHeight);
    if (!map) return false;
    SDL_FillRect(map, nullptr, SDL_MapRGBA(map->format, 0, 0, 0, 0));
    for (int digit = 0; digit < 10; ++digit) {
        const char text[2] = {static_cast<char>('0' + digit), '\0'};
        SDL_Surface* glyph = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
        // A digit that cannot be rendered leaves its cell transparent, and the other digits keep
        // their places.
        if (!glyph) continue;
        // Copies the glyph's colour and alpha unchanged; blending onto the transparent black map
        // would darken the soft edges.
        SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
        // Centres the glyph in its cell: a digit 3 that is 26 wide starts at 120 + 7 = 127.
        SDL_Rect to{digit * kDigitWidth + (kDigitWidth - glyph->w) / 2, (kDigitHeight - glyph->h) / 2,
                    glyph->w, glyph->h};
        // A glyph wider than its cell gets a negative offset, and the clip keeps it from spilling
        // into the neighbouring digits.
        SDL_Rect clip{digit * kDigitWidth, 0, kDigitWidth, kDigitHeight};
        SDL_SetClipRect(map, &clip);
        SDL_BlitSurface(glyph, nullptr, map, &to);
        SDL_FreeSurface(glyph);
    }
    SDL_SetClipRect(map, nullptr);
    return engine::TextureCache::getInstance().addSurface(kDigitsKey, map) != nullptr;
}

// Returns null when the label cannot be created, so callers test the result before adding it.
engine::LabelTTF* label(const std::string& text, const char* font, float size, Color3B colour,
                        Vec2 position) {
    engine::LabelTTF* l = engine::LabelTTF::create(text, font, size);
    if (!l) return nullptr;
    l->setColor(colour);
    l->setPosition(position);
    return l;
}

}  // namespace

engine::Scene* SampleLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    SampleLayer* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// init runs while the arguments are evaluated, so createAutoreleased receives its finished result
// along with the layer.
SampleLayer* SampleLayer::create() {
    auto* layer = new SampleLayer();
    return engine::createAutoreleased(layer, layer->init());
}

bool SampleLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    const float cx = win.width / 2;

    addChild(engine::LayerColor::create(Color4B(18, 24, 48, 255), win.width, win.height));
    engine::LayerColor* band = engine::LayerColor::create(Color4B(34, 50, 100, 255), win.width, 260);
    // The band is placed by its lower left corner, so it covers the top 260 units, behind the
    // title and subtitle added after it.
    band->setPosition(0, win.height - 260);
    addChild(band);
    if (auto* title = label("Bubbles", "Sans Bold", 84, Color3B::white(), Vec2(cx, win.height - 110)))
        addChild(title);
    if (auto* sub = label("engine sample", "Sans", 36, Color3B(255, 210, 90), Vec2(cx, win.height - 200)))
        addChild(sub);

    addBubbles(cx, win.height / 2 + 260);

    if (engine::Texture2D* gem = gemTexture()) {
        engine::Sprite* turning = engine::Sprite::createWithTexture(gem);
        turning->setPosition(cx, win.height / 2 + 50);
        turning->setColor(Color3B(120, 220, 255));
        // A full turn ends at the angle where it began, so the repeat shows no jump.
        turning->runAction(engine::RepeatForever::create(engine::RotateBy::create(4, 360)));
        addChild(turning);
    }

    if (!makeDigitsMap()) engine::log("sample: no font for the digits; the counter stays blank");
    // The strip has to be cached first, because the label finds it by key. Its first cell holds
    // '0', so '7' is the cell starting at x = 280.
    counter_ = engine::LabelAtlas::create("000", kDigitsKey, kDigitWidth, kDigitHeight, '0');
    if (counter_) {
        counter_->setAnchorPoint(Vec2(0.5f, 0.5f));
        counter_->setPosition(cx, kIndicatorY + 80);
        counter_->setColor(Color3B(255, 230, 120));
        addChild(counter_);
    }
    indicator_ = engine::LayerColor::create(Color4B(kIdleColour, 255), 120, 40);
    // Half of 120 x 40 is subtracted to bring the indicator's centre to (cx, kIndicatorY).
    indicator_->setPosition(cx - 60, kIndicatorY - 20);
    addChild(indicator_);

    addButton(cx);
    if (auto* help = label("Esc or Backspace: the back key resets the count", "Sans", 24,
                           Color3B(150, 160, 190), Vec2(cx, 120)))
        addChild(help);

    setKeypadEnabled(true);
    return true;
}

void SampleLayer::addBubbles(float centreX, float y) {
    engine::Texture2D* disc = discTexture(50);
    if (!disc) return;
    const Color3B colours[5] = {{235, 70, 70}, {245, 170, 50}, {80, 200, 90}, {70, 130, 240}, {170, 90, 220}};
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* bubble = engine::Sprite::createWithTexture(disc);
        // Offsets run -240, -120, 0, 120, 240 around the centre, and bubbles 1 and 3 sit 60
        // higher. The discs are 100 wide, which leaves gaps between neighbours.
        bubble->setPosition(centreX + (i - 2) * 120.f, y + (i % 2) * 60.f);
        bubble->setColor(colours[i]);
        if (i == 1) bubble->setOpacity(140);
        if (i == 2) {
            // Ends at scale 1, where the next round starts, so the pulse stays continuous.
            bubble->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.6f, 1.25f), engine::ScaleTo::create(0.6f, 1.f))));
        }
        addChild(bubble, i % 2);
    }
}

void SampleLayer::addButton(float centreX) {
    engine::Texture2D* up = panelTexture("sample/button", 300, 100, Color4B(60, 170, 90, 255));
    engine::Texture2D* down = panelTexture("sample/button-down", 300, 100, Color4B(35, 110, 60, 255));
    // Without both panel textures the layer is shown with no button, and init still succeeds.
    if (!up || !down) return;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(
        engine::Sprite::createWithTexture(up), engine::Sprite::createWithTexture(down),
        engine::menuCallback(this, &SampleLayer::onTap));
    if (!item) return;
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(centreX, kButtonY);
    // The position is relative to the item: (150, 50) is the middle of the 300 x 100 panel.
    if (auto* text = label("Tap me", "Sans Bold", 44, Color3B::white(), Vec2(150, 50)))
        item->addChild(text, 1);
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, the item's position reads as layer coordinates.
    menu->setPosition(0, 0);
    menu->addChild(item);
    addChild(menu);
}

void SampleLayer::onTap(engine::Ref* sender) {
    (void)sender;
    ++taps_;
    showTaps();
}

void SampleLayer::keyBackClicked() {
    taps_ = 0;
    showTaps();
}

void SampleLayer::showTaps() {
    char text[16];
    // The remainder keeps the text to three digits: after 1000 taps it shows 000 while taps_ goes
    // on counting.
    std::snprintf(text, sizeof text, "%03d", taps_ % 1000);
    if (counter_) counter_->setString(text);
    // Odd counts show the tapped colour and even ones the idle colour, so a reset to 0 always
    // returns to idle.
    indicator_->setColor(taps_ % 2 ? kTappedColour : kIdleColour);
}
