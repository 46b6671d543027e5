#include "engine/render/RenderTexture.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// On the null renderer nothing is drawn, but sizes, the sprite, saving and the callback behave as with GL.
class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().setContentScaleFactor(2.0f);
        testing::useNullRenderer();
    }
    void TearDown() override { testing::resetEngine(); }
    testing::ScopedWritableDirectory _writable;
};

TEST_F(RenderTextureTest, SizesAreDesignUnitsAtTheContentScale) {
    RenderTexture* target = RenderTexture::create(640, 360);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getTexture()->getPixelsWide(), 1280);
    EXPECT_EQ(target->getTexture()->getPixelsHigh(), 720);
    EXPECT_EQ(target->getSprite()->getContentSize(), (Size{640, 360}));
    EXPECT_TRUE(target->getSprite()->isFlippedY());
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

TEST_F(RenderTextureTest, SavesAPngAndCallsBackAtTheNextFrame) {
    RefPtr<RenderTexture> target = RenderTexture::create(8, 4);
    target->clear(1.0f, 0.0f, 0.0f, 0.5f);
    target->render(Sprite::create()); // drawing on the null renderer leaves the picture as it was

    int calls = 0;
    std::string written;
    ASSERT_TRUE(target->saveToFile("Image_Save.png", true, [&](RenderTexture* rt, const std::string& path) {
        EXPECT_EQ(rt, target.get());
        written = path;
        ++calls;
    }));
    EXPECT_EQ(calls, 0);
    testing::advanceFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(written, FileUtils::getInstance().getWritablePath() + "Image_Save.png");

    Image image;
    ASSERT_TRUE(image.initWithImageFile(written));
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 8);
    EXPECT_EQ(image.getData()[0], 255); // straight alpha in the file
    EXPECT_EQ(image.getData()[3], 128);

    testing::advanceFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(target->saveToFile("photo.jpg"));
}

// A host stepping frames on a renderer that draws nothing can still have render textures drawn: they go to the
// render-texture renderer when one is set, and to the frame renderer otherwise.
TEST_F(RenderTextureTest, DrawsWithTheRenderTextureRendererWhenOneIsSet) {
    struct Counting : NullRenderer {
        void beginRenderTexture(RenderTexture&, const Color4F*) override { ++begun; }
        int begun = 0;
    };
    Counting frames;
    Counting snapshots;
    Director& director = Director::getInstance();
    director.setRenderer(&frames);
    RefPtr<RenderTexture> target = RenderTexture::create(8, 4);
    RefPtr<Sprite> node = Sprite::create();
    target->render(node.get());
    EXPECT_EQ(frames.begun, 1);
    director.setRenderTextureRenderer(&snapshots);
    target->render(node.get());
    target->clear(0, 0, 0, 0);
    EXPECT_EQ(frames.begun, 1);
    EXPECT_EQ(snapshots.begun, 2);
    director.setRenderTextureRenderer(nullptr);
    director.setRenderer(nullptr);
}

} // namespace
} // namespace engine
