/*
 * Checks how pictures are loaded, shared, refused and purged, and when a texture's backend handle
 * is released. The fixture writes small real pictures and a broken one into a temporary folder and
 * makes it the only search path. Names are resolved through that path, and the cache keeps
 * textures by the file found, so changing the paths can change what a name means. Several tests
 * also drain the autorelease pool, because a texture dies only when its last reference goes.
 * Hand-built PNG and JPEG bytes exercise the header check that runs before decoding.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "RecordingRenderer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "support/LogCapture.h"

namespace {

using engine::Texture2D;
using engine::TextureCache;

// The pixels are 24-bit RGB without alpha, so files saved from this surface have to be converted
// to reach the cache's RGBA32 format. The caller owns the surface and either frees it or hands it
// on.
SDL_Surface* solidSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 20, 30));
    return s;
}

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/render-texXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        engine::FileUtils::getInstance().setSearchPaths({root_});
        SDL_Surface* s = solidSurface(7, 5);
        ASSERT_EQ(IMG_SavePNG(s, (root_ + "/pic.png").c_str()), 0);
        ASSERT_EQ(IMG_SaveJPG(s, (root_ + "/pic.jpg").c_str(), 90), 0);
        SDL_FreeSurface(s);
        // The first four bytes match the PNG signature but the rest does not, so the file is found
        // and then fails to decode.
        std::ofstream(root_ + "/broken.png") << "\x89PNG not really";
    }
    // The cache goes first and the pool is drained after it, so that textures held by either are
    // freed before the files and paths are cleared away.
    void TearDown() override {
        TextureCache::destroyInstance();
        engine::AutoreleasePool::shared().drain();
        engine::FileUtils::destroyInstance();
        std::system(("rm -rf '" + root_ + "'").c_str());
    }
    std::string root_;
};

TEST_F(TextureCacheTest, LoadsOnceAndSharesByFullPath) {
    Texture2D* a = TextureCache::getInstance().addImage("pic.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 7);
    EXPECT_EQ(a->getPixelsHigh(), 5);
    EXPECT_EQ(SDL_PIXELFORMAT_RGBA32, a->getSurface()->format->format);
    // Another spelling of the same path must reach the same texture and add no second entry.
    EXPECT_EQ(TextureCache::getInstance().addImage("./pic.png"), a);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("pic.png"), a);
    EXPECT_EQ(TextureCache::getInstance().size(), 1u);

    Texture2D* jpeg = TextureCache::getInstance().addImage("pic.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->getPixelsWide(), 7);
    EXPECT_EQ(SDL_PIXELFORMAT_RGBA32, jpeg->getSurface()->format->format);
}

TEST_F(TextureCacheTest, MissingOrUndecodablePictureLogsOneLineAndGivesNull) {
    struct Case {
        const char* name;
        const char* logged;
    } cases[] = {{"nothere.png", "not found"}, {"broken.png", "cannot decode"}, {"../pic.png", "not found"}};
    for (const Case& c : cases) {
        // A new capture for each case keeps the count of one line from including earlier cases.
        testing_support::LogCapture log;
        EXPECT_EQ(TextureCache::getInstance().addImage(c.name), nullptr) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_EQ(log.count(c.name), 1) << c.name;
        EXPECT_EQ(log.count(c.logged), 1) << c.name;
    }
    // Failed pictures do not take up an entry in the cache.
    EXPECT_EQ(TextureCache::getInstance().size(), 0u);
}

// A failed picture is asked for again on every frame that shows it: it is reported once and not
// read again, until the search paths change.
TEST_F(TextureCacheTest, AFailedPictureIsReportedOnceAndNotTriedAgain) {
    TextureCache& cache = TextureCache::getInstance();
    testing_support::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache.addImage("nothere.png"), nullptr);
        EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    }
    // Six failed requests for two names give two lines, one per name.
    EXPECT_EQ(log.lines().size(), 2u);

    const std::string other = root_ + "/other";
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    SDL_Surface* s = solidSurface(3, 2);
    ASSERT_EQ(IMG_SavePNG(s, (other + "/nothere.png").c_str()), 0);
    SDL_FreeSurface(s);
    // Changing the paths clears the remembered failures. The first name is now found in the new
    // folder, while the broken file is tried again and logs once more, which makes three lines.
    engine::FileUtils::getInstance().setSearchPaths({other, root_});
    EXPECT_NE(cache.addImage("nothere.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 3u);
}

// Computes the CRC-32 that PNG chunks carry, bit by bit with the reflected polynomial. The term 0
// - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is applied
// only when a one is shifted out.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first: 300 becomes 00 00 01 2c.
std::string bigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length.
std::string pngChunk(const std::string& type, const std::string& data) {
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A well-formed PNG of a few dozen bytes whose header claims `side` x `side` pixels of RGBA.
std::string pngClaiming(std::uint32_t side) {
    // Width and height are followed by bit depth 8, colour type 6 (RGBA) and three zero bytes. The
    // explicit length is needed because a plain C string would end at the first zero.
    const std::string ihdr = bigEndian(side) + bigEndian(side) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", "") +
           pngChunk("IEND", "");
}

// The size is checked in the header, before anything is decoded: a tiny file claiming 30000 x 30000
// pixels would otherwise take gigabytes and a minute. The limit is the renderer's when it sets one.
TEST_F(TextureCacheTest, APictureLargerThanTheRendererHoldsIsRefusedBeforeDecoding) {
    std::ofstream(root_ + "/huge.png", std::ios::binary) << pngClaiming(30000);
    struct SmallRenderer : RecordingRenderer {
        // A side of 0 stands for a renderer that sets no limit, and the limit of 8192 then
        // applies.
        int side = 0;
        int maxTextureSide() const override { return side; }
    } renderer;
    engine::Director::getInstance().setRenderer(&renderer);
    // One side over the limit is enough to refuse a picture: 7 x 5 is refused at 6, although its
    // height would fit.
    struct Case {
        const char* name;
        int rendererSide;
        const char* logged;
    } cases[] = {
        {"huge.png", 0, "declares 30000 x 30000 pixels, more than the largest texture (8192 pixels"},
        {"pic.png", 4, "declares 7 x 5 pixels, more than the largest texture (4 pixels"},
        {"pic.jpg", 6, "declares 7 x 5 pixels, more than the largest texture (6 pixels"},
    };
    for (const Case& c : cases) {
        renderer.side = c.rendererSide;
        testing_support::LogCapture log;
        EXPECT_EQ(TextureCache::getInstance().addImage(c.name), nullptr) << c.name;
        EXPECT_EQ(log.count(c.logged), 1) << c.name << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
    // Within the limit a picture loads.
    TextureCache::destroyInstance();
    // The cache was rebuilt above, so the earlier refusal of this picture is no longer remembered.
    // A limit of 7 accepts a width of 7, so the limit itself is allowed.
    renderer.side = 7;
    EXPECT_NE(TextureCache::getInstance().addImage("pic.png"), nullptr);
    // The director holds a pointer to a local object, so it has to be cleared before the renderer
    // goes out of scope.
    engine::Director::getInstance().setRenderer(nullptr);
    engine::Director::destroyInstance();
}

TEST(PictureHeader, ReadsTheDeclaredSizeOfPngAndJpegOnly) {
    using engine::PictureHeader;
    // In the frame segment the height comes before the width: 01 2c is 300 and 02 58 is 600. The
    // lengths are given explicitly because the data contains zero bytes.
    const std::string jfif = std::string("\xff\xd8", 2) +
                             // APP0 of 16 bytes, then a second fill byte before the frame marker
                             std::string("\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18) +
                             std::string("\xff\xff\xc0\x00\x0b\x08\x01\x2c\x02\x58\x01\x01\x11\x00", 14);
    // The cuts fall inside the size fields. Twenty bytes of PNG are the signature (8), the chunk
    // length and type (8) and the width (4), so the height is missing. Twenty-six bytes of JPEG
    // end just before the height. The overlong segment claims 65535 bytes in a file of 8.
    struct Case {
        const char* label;
        std::string bytes;
        PictureHeader::Result result;
        int width, height;
    } cases[] = {
        {"png", pngClaiming(300), PictureHeader::Result::Ok, 300, 300},
        {"png cut in its header", pngClaiming(300).substr(0, 20), PictureHeader::Result::Broken, 0, 0},
        {"png of zero width", pngClaiming(0), PictureHeader::Result::Broken, 0, 0},
        {"jpeg after an app segment", jfif, PictureHeader::Result::Ok, 600, 300},
        {"jpeg cut in its frame segment", jfif.substr(0, 26), PictureHeader::Result::Broken, 0, 0},
        {"jpeg with a segment longer than the file", std::string("\xff\xd8\xff\xe1\xff\xff\xff\xc0", 8),
         PictureHeader::Result::Broken, 0, 0},
        {"jpeg whose data starts before a frame", std::string("\xff\xd8\xff\xda\x00\x02", 6),
         PictureHeader::Result::Broken, 0, 0},
        {"gif", "GIF89a\x01\x00\x01\x00", PictureHeader::Result::NotAPicture, 0, 0},
        {"empty", "", PictureHeader::Result::NotAPicture, 0, 0},
    };
    for (const Case& c : cases) {
        PictureHeader header;
        EXPECT_EQ(PictureHeader::read(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                                      header),
                  c.result)
            << c.label;
        // The size is compared only when the header was read successfully.
        if (c.result != PictureHeader::Result::Ok) continue;
        EXPECT_EQ(header.width, c.width) << c.label;
        EXPECT_EQ(header.height, c.height) << c.label;
    }
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsOnlyTexturesHeldElsewhere) {
    TextureCache& cache = TextureCache::getInstance();
    engine::RefPtr<Texture2D> held = cache.addImage("pic.png");
    cache.addSurface("generated", solidSurface(2, 2));
    // Draining drops the pool's references. Until then the generated texture would have an owner
    // besides the cache and would not count as unused.
    engine::AutoreleasePool::shared().drain();
    ASSERT_EQ(cache.size(), 2u);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTextureForKey("generated"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("pic.png"), held.get());
    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
    // Once the cache has let go, the test's own reference is the last one.
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, BackendHandleIsReleasedOnceWhenTheTextureDies) {
    int released = 0;
    void* seen = nullptr;
    int token = 0;
    {
        engine::RefPtr<Texture2D> t = Texture2D::createWithSurface(solidSurface(3, 3));
        // After the drain, t is the only owner, so leaving the block destroys the texture and runs
        // the callback with its handle.
        engine::AutoreleasePool::shared().drain();
        t->setBackendHandle(&token, [&](void* h) {
            ++released;
            seen = h;
        });
        EXPECT_EQ(t->getBackendHandle(), &token);
    }
    EXPECT_EQ(released, 1);
    EXPECT_EQ(seen, &token);

    engine::RefPtr<Texture2D> t = Texture2D::createWithSurface(solidSurface(3, 3));
    t->setBackendHandle(&token, [&](void*) { ++released; });
    // An explicit release runs the callback at once and clears the handle, so destroying the
    // texture afterwards does not run it again. The total is 2, one for each texture.
    t->releaseBackendHandle();
    EXPECT_EQ(t->getBackendHandle(), nullptr);
    t.reset();
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(released, 2);
}

TEST_F(TextureCacheTest, ALostContextDropsEveryUploadButKeepsThePixels) {
    auto& cache = engine::TextureCache::getInstance();
    Texture2D* a = cache.addSurface("a", solidSurface(2, 2));
    Texture2D* b = cache.addSurface("b", solidSurface(2, 2));
    int token = 0, released = 0;
    a->setBackendHandle(&token, [&](void*) { ++released; });
    b->setBackendHandle(&token, [&](void*) { ++released; });
    // The callbacks refer to local variables, while the cache lives on until TearDown. Releasing
    // here means none of them is left to run after the test returns.
    cache.releaseBackendHandles();
    EXPECT_EQ(released, 2);
    EXPECT_EQ(a->getBackendHandle(), nullptr);
    EXPECT_EQ(b->getBackendHandle(), nullptr);
    // Only the handles go. The entry, its address and its pixels stay as they were.
    EXPECT_EQ(cache.getTextureForKey("a"), a);
    EXPECT_EQ(a->getPixelsWide(), 2);
}

TEST_F(TextureCacheTest, ANameFollowsTheSearchPathsAndThePurgesAfterItWasResolved) {
    // A second folder holds another picture under the same name.
    const std::string other = root_ + "/other";
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    SDL_Surface* s = solidSurface(3, 2);
    ASSERT_EQ(IMG_SavePNG(s, (other + "/pic.png").c_str()), 0);
    SDL_FreeSurface(s);
    TextureCache& cache = TextureCache::getInstance();
    engine::FileUtils& files = engine::FileUtils::getInstance();

    Texture2D* first = cache.addImage("pic.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage("pic.png"), first);

    // The same name now resolves to the 3 x 2 picture, so a result remembered from the old paths
    // would be wrong.
    files.setSearchPaths({other, root_});
    Texture2D* moved = cache.addImage("pic.png");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getPixelsWide(), 3);
    EXPECT_EQ(cache.getTextureForKey("pic.png"), moved);

    files.setSearchPaths({root_});
    // The first texture was still cached under its full path, so going back to the old paths
    // returns the same object without a reload.
    EXPECT_EQ(cache.addImage("pic.png"), first);

    // A purged texture is loaded again, not served from the name it was known by.
    const engine::RefPtr<Texture2D> held(first);
    cache.removeTexture(first);
    EXPECT_EQ(cache.getTextureForKey("pic.png"), nullptr);
    Texture2D* reloaded = cache.addImage("pic.png");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, first);
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureForKey("pic.png"), nullptr);
    EXPECT_NE(cache.addImage("pic.png"), nullptr);
    // Purging everything forgets the names too, and the next request loads the picture into a
    // single new entry.
    EXPECT_EQ(cache.size(), 1u);

    // A new FileUtils with other search paths counts as a change too.
    engine::FileUtils::destroyInstance();
    // The cache outlives the file utilities here, so it must notice the change even though the
    // paths belong to a new instance.
    engine::FileUtils::getInstance().setSearchPaths({other});
    Texture2D* again = cache.addImage("pic.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelsWide(), 3);
}

// A null surface and one of 0 x 0 pixels both give null instead of a texture without pixels.
TEST(Texture2D, RefusesMissingOrEmptyPixels) {
    EXPECT_EQ(Texture2D::createWithSurface(nullptr), nullptr);
    EXPECT_EQ(
        Texture2D::createWithSurface(SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_RGBA32)),
        nullptr);
}

}  // namespace
