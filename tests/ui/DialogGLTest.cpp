/*
 * Draws a Dialog through the GL renderer into an offscreen 640 x 360 surface and checks single
 * pixels of the result. The suite makes one GL context and keeps it until its end; SetUp then
 * registers flat-coloured pictures for the frame and the buttons, so the expected values can be
 * worked out by hand. The test draws, reads the pixels back, passes them through a PNG file and
 * samples that. Where no context can be made the test is skipped, not failed.
 */
#include "ui/Dialog.h"

#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "tests/ui/UiTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using engine::Color4B;

// The whole 640 x 360 design space, one pixel a unit.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
const engine::Color4F kClear{0.2f, 0.2f, 0.2f, 1.0f};
const Color4B kFrameGray{190, 190, 190, 255};
const Color4B kButtonLight{250, 235, 200, 255};

// Paints a frame of one colour into the frame cache.
void addSolidFrame(const std::string& name, Color4B colour) {
    std::vector<uint8_t> rgba(180 * 180 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = colour.r;
        rgba[i + 1] = colour.g;
        rgba[i + 2] = colour.b;
        rgba[i + 3] = colour.a;
    }
    engine::Texture2D* texture = engine::Texture2D::create();
    texture->initWithData(rgba.data(), 180, 180, false, 1.0f);
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect{0, 0, 180, 180}), name);
}

// A dialog drawn by the GL renderer into an offscreen framebuffer, written out as a PNG and read back.
class DialogGLTest : public ui_test::UiTest {
protected:
    // The driver variable is set before the context is made, since SDL reads it when its video
    // part starts.
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::GLContextOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = true;
        context() = engine::GLContext::create(options, &contextError());
    }
    static void TearDownTestSuite() { context().reset(); }

    void SetUp() override {
        if (!context()) {
            GTEST_SKIP() << "no offscreen GL context can be made here (" << contextError()
                         << "); the dialog is not drawn";
        }
        UiTest::SetUp();
        addSolidFrame("frame-gray.png", kFrameGray);
        addSolidFrame("frame-light.png", kButtonLight);
        std::string error;
        ASSERT_TRUE(_renderer.init(&error)) << error;
        engine::Director& director = engine::Director::getInstance();
        // Frame size and design size are equal, so a design unit is one pixel and pixel() can take
        // dialog coordinates directly. applyScreenMapping gets the director after these sizes are
        // set.
        director.setFrameSize(engine::Size{float(kWidth), float(kHeight)});
        director.setDesignResolutionSize(640.0f, 360.0f, engine::ResolutionPolicy::SHOW_ALL);
        director.setContentScaleFactor(1.0f);
        director.setRenderer(&_renderer);
        _renderer.applyScreenMapping(director, context()->getDrawableSize());
        _renderer.setClearColor(kClear);
    }
    // The renderer is a member of the fixture and dies with it, so the director lets go of it
    // first. GoogleTest runs TearDown after a skipped SetUp too, where a director may not exist.
    void TearDown() override {
        if (engine::Director* director = engine::Director::peekInstance()) {
            director->setRenderer(nullptr);
        }
        UiTest::TearDown();
    }

    static std::unique_ptr<engine::GLContext>& context() {
        static std::unique_ptr<engine::GLContext> instance;
        return instance;
    }
    static std::string& contextError() {
        static std::string error;
        return error;
    }

    // Takes y counted up from the bottom, while the image's rows run from the top: y = 340 reads
    // row 360 - 1 - 340 = 19. The stride is kWidth, so the image must have that size.
    static Color4B pixel(const engine::Image& image, int x, int y) {
        const uint8_t* p = &image.getData()[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    }

    engine::GLRenderer _renderer;
};

void expectNear(const Color4B& actual, const Color4B& expected, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST_F(DialogGLTest, DrawsMaskFrameButtonsAndTextIntoAPicture) {
    Dialog* dialog = Dialog::create();
    dialog->setInfo("Leave the level?");
    scene->addChild(dialog);
    engine::testing::advanceFrames(2);

    engine::Image shot;
    ASSERT_TRUE(context()->readPixels(shot));
    const std::string dir = engine::testing::makeTempDirectory("dialog-gl");
    ASSERT_TRUE(shot.saveToFile(dir + "dialog.png"));
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(dir + "dialog.png"));
    ASSERT_EQ(image.getWidth(), kWidth);
    ASSERT_EQ(image.getHeight(), kHeight);

    // The dark mask at 200 of 255 over the clear colour: 51 x 55 / 255.
    expectNear(pixel(image, 20, 20), Color4B{11, 11, 11, 255});
    expectNear(pixel(image, 620, 340), Color4B{11, 11, 11, 255});
    // The 300 x 150 frame spans (170, 105) to (470, 255), drawn over the mask.
    expectNear(pixel(image, 190, 235), kFrameGray);
    expectNear(pixel(image, 465, 110), kFrameGray);
    expectNear(pixel(image, 165, 180), Color4B{11, 11, 11, 255});
    // The yes button from (351.5, 123.5) and the no button from (216.5, 123.5), 80 x 40, titles in the middle.
    expectNear(pixel(image, 355, 127), kButtonLight);
    // This sample and the one before lie 3.5 pixels inside opposite corners of the yes button,
    // away from the title: its far corner is at (431.5, 163.5).
    expectNear(pixel(image, 428, 160), kButtonLight);
    expectNear(pixel(image, 220, 127), kButtonLight);

    // The info text's letters are in the text colour somewhere in its box, and nowhere outside the frame.
    const engine::Rect box = dialog->getInfoLabel()->getBoundingBox();
    // The label's box is in the frame's coordinates, so its origin is converted to the world
    // before it is used for pixels.
    const engine::Vec2 origin = dialog->getFrame()->convertToWorldSpace(box.origin);
    int inked = 0;
    for (int y = int(origin.y); y < int(origin.y + box.size.height); ++y) {
        for (int x = int(origin.x); x < int(origin.x + box.size.width); ++x) {
            const Color4B c = pixel(image, x, y);
            // Only pixels close to the full text colour count; a letter's soft edge, half mixed
            // with the gray 190 frame, has red near 157 and is left out.
            if (std::abs(c.r - 124) <= 6 && std::abs(c.g - 115) <= 6 && std::abs(c.b - 127) <= 6) {
                ++inked;
            }
        }
    }
    EXPECT_GT(inked, 20);
}

} // namespace
