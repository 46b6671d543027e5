/*
 * Writes small PNG files to a temporary directory, loads them through the shared TextureCache, and
 * checks which texture comes back and when it is let go. The cache goes on answering with the
 * texture it has until a reload or a removal, while a RefPtr keeps its own texture alive through
 * both. Files are rewritten in place, so that a cached answer can be told from a fresh load.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/engine/render/TestImages.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // File names are appended straight to this path, so it has to end in a separator.
        _dir = testing::makeTempDirectory("textures");
        FileUtils::getInstance().setSearchPaths({_dir});
    }
    void TearDown() override { testing::resetEngine(); }
    std::string _dir;
};

TEST_F(TextureCacheTest, LoadsOnceAndSizesByTheContentScaleFactor) {
    Director::getInstance().setContentScaleFactor(2.0f);
    testimages::writeFile(_dir + "box.png", testimages::solidPNG(40, 30, Color4B{0, 255, 0, 128}));

    TextureCache& cache = TextureCache::getInstance();
    Texture2D* texture = cache.addImage("box.png");
    ASSERT_NE(texture, nullptr);
    // The full path and the search-path name are one entry.
    EXPECT_EQ(cache.addImage(_dir + "box.png"), texture);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(texture->getPixelsWide(), 40);
    // 40 by 30 pixels, divided by the scale factor of 2.
    EXPECT_EQ(texture->getContentSize(), (Size{20.0f, 15.0f}));
    // Pixels are kept premultiplied: green 255 at alpha 128.
    EXPECT_EQ(texture->getPixels()[1], 128);
    EXPECT_EQ(texture->getPixels()[3], 128);

    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, ReloadReplacesATextureWhoseFileChanged) {
    testimages::writeFile(_dir + "photo.png", testimages::solidPNG(2, 2, Color4B{255, 0, 0, 255}));
    TextureCache& cache = TextureCache::getInstance();
    // Held because a reload makes the cache let go of this texture. While it lives its address
    // cannot be reused, so the pointer comparisons below do tell old from new.
    RefPtr<Texture2D> before = cache.addImage("photo.png");
    ASSERT_TRUE(before);

    testimages::writeFile(_dir + "photo.png", testimages::solidPNG(3, 1, Color4B{0, 0, 255, 255}));
    // Without a reload the cache keeps answering with the old picture.
    EXPECT_EQ(cache.addImage("photo.png"), before.get());

    Texture2D* after = cache.reloadTexture("photo.png");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before.get());
    EXPECT_EQ(cache.addImage("photo.png"), after);
    EXPECT_EQ(after->getPixelsWide(), 3);
    EXPECT_EQ(after->getPixels()[2], 255);
    // Whoever held the old texture still has its pixels.
    EXPECT_EQ(before->getPixelsWide(), 2);
    EXPECT_EQ(before->getPixels()[0], 255);
    EXPECT_EQ(cache.getTextureCount(), 1u);

    // A failed reload keeps what was cached.
    testimages::writeText(_dir + "photo.png", "garbage");
    EXPECT_EQ(cache.reloadTexture("photo.png"), nullptr);
    EXPECT_EQ(cache.addImage("photo.png"), after);
}

TEST_F(TextureCacheTest, RemoveUnusedAndRemoveAll) {
    testimages::writeFile(_dir + "a.png", testimages::solidPNG(1, 1, Color4B::WHITE));
    testimages::writeFile(_dir + "b.png", testimages::solidPNG(1, 1, Color4B::BLACK));
    TextureCache& cache = TextureCache::getInstance();
    RefPtr<Texture2D> held = cache.addImage("a.png");
    cache.addImage("b.png");
    // A reference still waiting in the pool would count as a use, so the pool is emptied before
    // the unused textures are looked for.
    AutoreleasePool::getInstance().clear(); // what the end of a frame does
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.getTextureForKey("a.png"), held.get());
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
    // With the pool emptied and the cache's reference gone, the RefPtr is the last holder.
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

} // namespace
} // namespace engine
