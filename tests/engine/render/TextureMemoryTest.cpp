/*
 * Measures what textures cost: bytes of pixels kept in memory, bytes uploaded to GL, and decoded
 * images alive during a load. Each memory check compares a MemoryCounters reading with one taken
 * earlier in the same test, or asks the texture or cache for its own size. Without a GL context a
 * file's pixels stay in memory; with one they move to GL and the file serves as the backup. The GL
 * tests call makeContext() first, skip when it fails, and then use drawn() to bind a texture and
 * see what GL really holds.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MemoryCounters.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/engine/render/TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

// Context, design space and the readback index in drawn() all use this one side, so they stay in
// step when it changes.
constexpr int kFrameSide = 32;

// The counters are shared by the whole process, so a reading means something only as a difference
// from an earlier one.
int64_t held(MemoryOwner owner) {
    return MemoryCounters::held(owner);
}

class TextureMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = testing::makeTempDirectory("texture-memory");
        FileUtils::getInstance().setSearchPaths({_dir});
        // At a factor of 1 a texture's size in points equals its size in pixels, which the scaling
        // in drawn() relies on.
        Director::getInstance().setContentScaleFactor(1.0f);
    }
    void TearDown() override {
        Director::getInstance().setRenderer(nullptr);
        _context.reset();
        testing::resetEngine();
    }

    // A headless context with a GL renderer drawing a kFrameSide-unit square design space; false when none can
    // be made here.
    bool makeContext() {
        // A second call replaces the first context, which is how a test loses its uploaded
        // textures. The renderer goes before the context it was made in.
        _renderer.reset();
        _context.reset();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GLContextOptions options;
        options.width = options.height = kFrameSide;
        options.headless = true;
        std::string error;
        _context = GLContext::create(options, &error);
        if (!_context) {
            return false;
        }
        _renderer = std::make_unique<GLRenderer>();
        if (!_renderer->init(&error)) {
            return false;
        }
        Director& director = Director::getInstance();
        // Frame and design space are both 32 by 32, so SHOW_ALL scales by 1 and leaves no bars
        // around the sprite.
        director.setFrameSize(Size{float(kFrameSide), float(kFrameSide)});
        director.setDesignResolutionSize(float(kFrameSide), float(kFrameSide), ResolutionPolicy::SHOW_ALL);
        _renderer->applyScreenMapping(director, _context->getDrawableSize());
        return true;
    }

    // Draws the texture over the whole frame and reads back its middle pixel.
    Color4B drawn(Texture2D* texture) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        // Anchored at its corner and left at the origin, the sprite grows over the frame: a
        // texture 8 pixels wide is scaled by 32 / 8 = 4.
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setScale(float(kFrameSide) / float(texture->getPixelsWide()),
                         float(kFrameSide) / float(texture->getPixelsHigh()));
        _renderer->beginFrame();
        sprite->visit(*_renderer, AffineTransform::IDENTITY, true);
        _renderer->endFrame();
        Image shot;
        EXPECT_TRUE(_context->readPixels(shot));
        // Four bytes per pixel and 32 pixels per row: (16 * 32 + 16) * 4 = byte 2112. The tests
        // draw textures of a single colour, so it makes no difference whether rows run from the
        // top or the bottom.
        const uint8_t* p = &shot.getData()[(static_cast<size_t>(kFrameSide / 2) * kFrameSide + kFrameSide / 2) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    }

    std::string _dir;
    std::unique_ptr<GLRenderer> _renderer;
    std::unique_ptr<GLContext> _context;
};

TEST_F(TextureMemoryTest, ALoadedTextureIsCountedUntilReleasedAndNoDecodedImageStays) {
    testimages::writeFile(_dir + "sheet.png", testimages::solidPNG(40, 30, Color4B{0, 255, 0, 255}));
    const int64_t pixels = held(MemoryOwner::TexturePixels);
    const int64_t images = held(MemoryOwner::Images);
    TextureCache& cache = TextureCache::getInstance();

    Texture2D* texture = cache.addImage("sheet.png");
    ASSERT_NE(texture, nullptr);
    // No context exists in this test, so the pixels stay in memory: 40 * 30 * 4 = 4800 bytes.
    EXPECT_EQ(held(MemoryOwner::TexturePixels), pixels + 40 * 30 * 4);
    EXPECT_EQ(texture->getBytesInMemory(), 40u * 30u * 4u);
    EXPECT_EQ(cache.bytesHeld(), 40u * 30u * 4u);
    // The image decoded on the way is already gone when addImage returns.
    EXPECT_EQ(held(MemoryOwner::Images), images);

    cache.removeTexture(texture);
    // Until the pool is emptied it may still hold a reference, and the bytes stay counted as long
    // as the texture lives.
    AutoreleasePool::getInstance().clear(); // what the end of a frame does
    EXPECT_EQ(held(MemoryOwner::TexturePixels), pixels);
    EXPECT_EQ(cache.bytesHeld(), 0u);
}

TEST_F(TextureMemoryTest, APreloadDecodesTheFilesSideBySideAndCachesThemAsAddImageWould) {
    // Widths run from 4 to 9 and reds from 0 to 200, so a texture stored under the wrong name
    // shows up in both checks below.
    for (int i = 0; i < 6; ++i) {
        testimages::writeFile(_dir + "sheet-" + std::to_string(i) + ".png",
                              testimages::solidPNG(4 + i, 4, Color4B{uint8_t(40 * i), 0, 0, 255}));
    }
    testimages::writeText(_dir + "damaged.png", "not a picture");
    TextureCache& cache = TextureCache::getInstance();
    // Loaded ahead of the preload and held, so the pointer comparison below shows that the preload
    // did not replace it.
    RefPtr<Texture2D> cached(cache.addImage("sheet-0.png"));
    const int64_t images = held(MemoryOwner::Images);

    cache.preloadFiles({{"sheet-0.png"},
                        {"sheet-1.png"},
                        {"sheet-2.png"},
                        {"sheet-3.png"},
                        {"sheet-4.png"},
                        {"sheet-5.png"},
                        {"sheet-5.png"},
                        {"damaged.png"},
                        {"missing.png"}});
    // Six different sheets: the repeated sheet-5 shares one entry, and the damaged and missing
    // files add none.
    EXPECT_EQ(cache.getTextureCount(), 6u);
    // What was cached stays the cached texture.
    EXPECT_EQ(cache.addImage("sheet-0.png"), cached.get());
    for (int i = 1; i < 6; ++i) {
        Texture2D* texture = cache.getTextureForKey("sheet-" + std::to_string(i) + ".png");
        ASSERT_NE(texture, nullptr) << i;
        EXPECT_EQ(texture->getPixelsWide(), 4 + i);
        // The pictures are opaque, so premultiplying leaves the red as written.
        EXPECT_EQ(texture->getPixels()[0], 40 * i);
        EXPECT_EQ(texture->getSourceFile(), _dir + "sheet-" + std::to_string(i) + ".png");
    }
    EXPECT_EQ(cache.getTextureForKey("damaged.png"), nullptr);
    EXPECT_EQ(held(MemoryOwner::Images), images);
}

TEST_F(TextureMemoryTest, APreloadHoldsOnlyAFewDecodedFilesAtOnce) {
    // Decoded all at once, 24 pictures would hold 24 images before the first texture is made; decoding runs only a
    // few files ahead of the textures being made.
    constexpr int kFiles = 24, kSide = 64;
    std::vector<TextureCache::PreloadFile> files;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "many-" + std::to_string(i) + ".png";
        // The reds go up to 23 * 10 = 230, which still fits a byte and gives every file its own
        // value.
        testimages::writeFile(_dir + name, testimages::solidPNG(kSide, kSide, Color4B{uint8_t(i * 10), 0, 0, 255}));
        files.push_back({name});
    }
    const int64_t images = held(MemoryOwner::Images);
    // Peaks are cleared just before the preload, so that earlier decoding in the process does not
    // count against its limit.
    MemoryCounters::resetPeaks();
    TextureCache& cache = TextureCache::getInstance();
    cache.preloadFiles(files);
    ASSERT_EQ(cache.getTextureCount(), size_t(kFiles));
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(cache.getTextureForKey("many-" + std::to_string(i) + ".png")->getPixels()[0], i * 10) << i;
    }
    const int64_t imageBytes = int64_t(kSide) * kSide * 4;
    // Shows that decoded images are counted at all; without this the upper limit below could pass
    // with nothing measured.
    EXPECT_GT(MemoryCounters::peak(MemoryOwner::Images), images);
    // One picture is 64 * 64 * 4 = 16384 bytes, so the limit is 81920, far below the 393216 that
    // all 24 would take together.
    EXPECT_LE(MemoryCounters::peak(MemoryOwner::Images) - images, 5 * imageBytes);
    EXPECT_EQ(held(MemoryOwner::Images), images);
}

TEST_F(TextureMemoryTest, APreloadedSheetKeepsOnlyThePartItsFramesUse) {
    // Green where the frames are, red in the padding to the right and below.
    testimages::writeFile(_dir + "padded.png", testimages::png(8, 8, [](int x, int y) {
                              return x < 5 && y < 3 ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255};
                          }));
    TextureCache& cache = TextureCache::getInstance();
    // A used size of 0, or larger than the picture, keeps that side whole.
    cache.preloadFiles({{"padded.png", 5, 3}, {"whole.png", 0, 20}});
    Texture2D* texture = cache.getTextureForKey("padded.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 5);
    EXPECT_EQ(texture->getPixelsHigh(), 3);
    EXPECT_EQ(texture->getBytesInMemory(), 5u * 3u * 4u);
    const std::vector<uint8_t>& pixels = texture->getPixels();
    // Steps one RGBA pixel at a time, so i / 4 is the pixel's index. A cut that took whole rows of
    // the wrong width would let red padding in.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i], 0) << i / 4;
        ASSERT_EQ(pixels[i + 1], 255) << i / 4;
    }

    // The first preload found no such file. Written now, it loads, so the earlier miss was not
    // remembered. A width of 0 and a height of 20 leave the picture at its full 6 by 4.
    testimages::writeFile(_dir + "whole.png", testimages::solidPNG(6, 4, Color4B{0, 0, 255, 255}));
    cache.preloadFiles({{"whole.png", 0, 20}});
    ASSERT_NE(cache.getTextureForKey("whole.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("whole.png")->getPixelsWide(), 6);
    EXPECT_EQ(cache.getTextureForKey("whole.png")->getPixelsHigh(), 4);
}

TEST_F(TextureMemoryTest, AFileTextureIsUploadedWhenMadeInAContextAndReadsItsFileForANewContext) {
    if (!makeContext()) {
        GTEST_SKIP() << "no GL context can be made here; uploads are untested";
    }
    // A sheet cut to its frames (blue) reads its file again to the same part.
    testimages::writeFile(_dir + "sheet.png", testimages::png(12, 10, [](int x, int y) {
                              return x < 8 && y < 8 ? Color4B{0, 0, 255, 255} : Color4B{255, 0, 0, 255};
                          }));
    testimages::writeFile(_dir + "single.png", testimages::solidPNG(3, 5, Color4B{0, 255, 0, 255}));
    const int64_t pixelsBefore = held(MemoryOwner::TexturePixels);
    const int64_t uploadsBefore = held(MemoryOwner::TextureUploads);
    // Preloaded or loaded one by one, a file's texture goes up at once and keeps no memory copy.
    TextureCache::getInstance().preloadFiles({{"sheet.png", 8, 8}});
    // Returns the texture the preload cached, already cut to 8 by 8 and not the file's 12 by 10.
    RefPtr<Texture2D> file(TextureCache::getInstance().addImage("sheet.png"));
    RefPtr<Texture2D> single(TextureCache::getInstance().addImage("single.png"));
    ASSERT_TRUE(file && single);
    ASSERT_EQ(file->getPixelsWide(), 8);
    for (const Texture2D* texture : {file.get(), single.get()}) {
        EXPECT_TRUE(texture->hasGLName());
        EXPECT_EQ(texture->getBytesInMemory(), 0u);
    }
    EXPECT_EQ(file->getBytesUploaded(), 8u * 8u * 4u);
    EXPECT_EQ(held(MemoryOwner::TexturePixels), pixelsBefore);
    // 8 * 8 * 4 = 256 bytes for the sheet and 3 * 5 * 4 = 60 for the single picture.
    EXPECT_EQ(held(MemoryOwner::TextureUploads), uploadsBefore + 8 * 8 * 4 + 3 * 5 * 4);

    const uint8_t red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    RefPtr<Texture2D> generated(Texture2D::create());
    generated->initWithData(red, 2, 2, true, 1.0f);
    // These readings are taken after the generated texture is filled but before it is drawn, so
    // its 16 bytes are already in the first count and not yet in the second.
    const int64_t pixels = held(MemoryOwner::TexturePixels);
    const int64_t uploads = held(MemoryOwner::TextureUploads);
    EXPECT_EQ(drawn(file.get()), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(drawn(single.get()), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(drawn(generated.get()), (Color4B{255, 0, 0, 255}));
    // Pixels made in memory have nothing else to be restored from: they go up at the first bind and stay.
    EXPECT_EQ(generated->getBytesInMemory(), 16u);
    EXPECT_EQ(held(MemoryOwner::TexturePixels), pixels);
    // Only the generated texture's 2 * 2 * 4 bytes are added; the two file textures were uploaded
    // when made, and drawing them uploads nothing more.
    EXPECT_EQ(held(MemoryOwner::TextureUploads), uploads + 16);
    single = nullptr;

    // The first context's copies are gone with it: the file is read again, the generated pixels go up again.
    ASSERT_TRUE(makeContext());
    // Blue shows that the file was cut to its frames again, since the part outside them is red.
    EXPECT_EQ(drawn(file.get()), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(drawn(generated.get()), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(file->getBytesInMemory(), 0u);

    file = nullptr;
    generated = nullptr;
    TextureCache::getInstance().removeAllTextures();
    // Sprites made by drawn() wait in the pool and may still refer to the textures, so it is
    // emptied before the uploads are counted.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(held(MemoryOwner::TextureUploads), uploadsBefore);
}

TEST_F(TextureMemoryTest, RowsChangedAfterUploadReachTheGLCopyAtTheNextBind) {
    if (!makeContext()) {
        GTEST_SKIP() << "no GL context can be made here; uploads are untested";
    }
    RefPtr<Texture2D> page(Texture2D::create());
    ASSERT_TRUE(page->initEmpty(4, 4, 1.0f));
    // Transparent over the black clear colour.
    EXPECT_EQ(drawn(page.get()).r, 0);

    // Writes through this reference change the copy in memory and nothing else; pixelRowsChanged
    // has to follow for the change to be drawn.
    std::vector<uint8_t>& pixels = page->editPixels();
    // 255 in every byte is opaque white, the opposite of the black drawn so far.
    std::fill(pixels.begin(), pixels.end(), uint8_t{255});
    // Without being told, the GL copy keeps what it had.
    EXPECT_EQ(drawn(page.get()).r, 0);
    // Covers all four rows of the page. The upload itself waits for the next bind, which the
    // following drawn() causes.
    page->pixelRowsChanged(0, 4);
    EXPECT_EQ(drawn(page.get()), (Color4B{255, 255, 255, 255}));
}

} // namespace
} // namespace engine
