/*
 * Follows a photo of the room from the tap on the camera, through the file on disk and the
 * shrinking picture, to the book with its share button. The first fixture checks nodes, files and
 * the social double without looking at pixels. The second adds an offscreen GL context and
 * renderer and compares colours in the saved file, which is how it can tell that the UI was left
 * out. In both, the file is written during the tap, while the shrinking picture appears a frame
 * later and the book about a second after that.
 */
#include "screens/Room.h"

#include "RoomTestSupport.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/ManualSocial.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "services/FBHandler.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using engine::Vec2;
namespace photo = Koboru::room_photo;

// The room with the social double; the camera is reached by scrolling the icon list.
class RoomPhotoTest : public room_test::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        social = engine::services::ManualSocial::install();
    }
    void TearDown() override {
        Koboru::FBHandler::destroyInstance();
        RoomTest::TearDown();
    }

    void tapCamera() const {
        // The camera is the last icon and starts below the visible part of the list, where a tap
        // would miss it.
        room->getIconList()->jumpToBottom();
        tapOn(room->getIcons().back());
    }
    static std::string photoPath() { return engine::FileUtils::getInstance().getWritablePath() + photo::kFile; }
    engine::Sprite* shrinking() const { return room->getChildByTag<engine::Sprite*>(photo::kShrinkingPhotoTag); }
    engine::Node* book() const { return room->getChildByTag(photo::kBookTag); }
    // Sprites of the room drawn from the photo frame's file.
    int framesShown() const {
        engine::Texture2D* frame = engine::TextureCache::getInstance().getTextureForKey(photo::kFrameFile);
        int n = 0;
        for (auto* sprite : childrenOf<engine::Sprite>(room)) {
            // The null check keeps sprites without a texture from being counted when the frame's
            // file was never cached.
            n += frame && sprite->getTexture() == frame ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<engine::services::ManualSocial> social;
};

TEST_F(RoomPhotoTest, ThePhotoIsSavedShrinksAndOpensTheBookWithItsShareButton) {
    openRoom();
    tapCamera();
    EXPECT_TRUE(room->getUINode()->isVisible());
    EXPECT_EQ(framesShown(), 0) << "the frame is only in the picture";
    EXPECT_TRUE(std::filesystem::is_regular_file(photoPath()));

    // The file is checked before this frame and the sprite after it, because the picture is shown
    // only once its file has been written.
    engine::testing::advanceFrames(1);
    engine::Sprite* photoSprite = shrinking();
    ASSERT_NE(photoSprite, nullptr);
    EXPECT_EQ(photoSprite->getPosition(), (Vec2{320, 180}));
    EXPECT_EQ(photoSprite->getLocalZOrder(), 4);
    EXPECT_EQ(photoSprite->getContentSize(), (engine::Size{640, 360}));
    engine::testing::advanceSeconds(0.5f);
    // The tolerance of 0.02 leaves room for the frame on which the shrinking starts.
    EXPECT_NEAR(photoSprite->getScale(), 0.75f, 0.02f);
    EXPECT_EQ(book(), nullptr);
    // Together with the half second above this makes 1.05 s, just past the moment when the
    // shrinking picture gives way to the book.
    engine::testing::advanceSeconds(0.55f);
    EXPECT_EQ(shrinking(), nullptr);

    engine::Node* opened = book();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getLocalZOrder(), 4);
    engine::Sprite* page = nullptr;
    engine::Sprite* picture = nullptr;
    engine::Sprite* mask = nullptr;
    // Sorts the book's sprites by z order: -1 is the mask, 1 the page, and whatever remains is the
    // picture. The conditional yields a variable to assign to, so a missing sprite leaves its
    // pointer null for the assertions below.
    for (auto* sprite : childrenOf<engine::Sprite>(opened)) {
        (sprite->getLocalZOrder() == -1 ? mask : sprite->getLocalZOrder() == 1 ? page : picture) = sprite;
    }
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(page->getPosition(), (Vec2{320, 180}));
    EXPECT_EQ(page->getContentSize(), (engine::Size{420, 300}));
    EXPECT_EQ(picture->getPosition(), (Vec2{157, 110}));
    EXPECT_EQ(picture->getAnchorPoint(), Vec2::ZERO);
    // At this scale 640 x 360 becomes 360 x 202.5. From (157, 110) the picture reaches (517,
    // 312.5), which stays inside the page's span of 110 to 530 by 30 to 330.
    EXPECT_FLOAT_EQ(picture->getScale(), 0.5625f);
    EXPECT_EQ(picture->getTexture(), engine::TextureCache::getInstance().getTextureForKey(photoPath()));

    const auto buttons = childrenOf<engine::ui::Button>(opened);
    ASSERT_EQ(buttons.size(), 1u);
    engine::ui::Button* share = buttons.front();
    EXPECT_EQ(share->getPosition(), (Vec2{275, 48.5f}));
    EXPECT_EQ(share->getLocalZOrder(), 1);
    EXPECT_EQ(share->getTitleText(), "Share!");
    EXPECT_FLOAT_EQ(share->getTitleFontSize(), 17.5f);
    EXPECT_EQ(share->getTitleLabel()->getPosition(), (Vec2{56.5f, 20}));

    // Logged out, the first tap only logs in; the second shares the file and counts the share.
    tapOn(share);
    EXPECT_EQ(social->getLoginRequests().size(), 1u);
    // No share may be presented by the tap that logs in, which is why the same button is tapped
    // again after the login.
    EXPECT_TRUE(social->getPresentedShares().empty());
    social->setLoggedIn(true);
    tapOn(share);
    ASSERT_EQ(social->getPresentedShares().size(), 1u);
    EXPECT_EQ(social->getPresentedShares().front().imagePath, photoPath());
    ASSERT_FALSE(analytics->events().empty());
    EXPECT_EQ(analytics->events().back().name, "share_fb");

    // A tap on the book keeps it; one beside it closes it.
    tap(200, 300);
    // A frame runs before each check, so a removal that is carried out a frame late would also be
    // seen. The point (200, 300) lies on the page, while (50, 340) is left of it and above it.
    engine::testing::advanceFrames(1);
    EXPECT_NE(book(), nullptr);
    tap(50, 340);
    engine::testing::advanceFrames(1);
    EXPECT_EQ(book(), nullptr);
}

TEST_F(RoomPhotoTest, AnUnwritablePhotoIsSkippedWithALogLineAndNothingElseIsLost) {
    record().money = 4321;
    openRoom();
    // A folder where the file goes: no write can replace it, whoever runs the test.
    std::filesystem::create_directories(photoPath());
    tapCamera();
    // Longer than the 1.05 s in which a successful photo reaches the book, so a late picture or
    // book would be caught too.
    engine::testing::advanceSeconds(1.5f);
    EXPECT_TRUE(logged("the photo could not be written"));
    EXPECT_EQ(shrinking(), nullptr);
    EXPECT_EQ(book(), nullptr);
    EXPECT_EQ(framesShown(), 0);
    EXPECT_TRUE(room->getUINode()->isVisible());
    EXPECT_TRUE(std::filesystem::is_directory(photoPath()));

    // The room and its record go on.
    record().SaveMiscRecord();
    // Dropping the record makes the next `record()` read from storage, so the money found there
    // shows that saving still works after the failed photo.
    Koboru::GameRecord::destroyInstance();
    EXPECT_EQ(record().money, 4321);
}

// The room drawn by the GL renderer: the photo file holds the room without its UI, and a second photo is shown
// from its new file, not from the texture cache's copy of the first.
class RoomPhotoGLTest : public RoomPhotoTest {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // One context is made for the whole suite. A failure leaves it null with its reason in
        // `contextError()`, and each test then skips itself.
        engine::GLContextOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = true;
        context() = engine::GLContext::create(options, &contextError());
    }
    static void TearDownTestSuite() { context().reset(); }

    void SetUp() override {
        // The skip comes before the base set-up and returns from this method, so nothing below
        // runs without a context.
        if (!context()) {
            GTEST_SKIP() << "no offscreen GL context can be made here (" << contextError() << ")";
        }
        RoomPhotoTest::SetUp();
        // The toolbar in a colour of its own, over a backdrop of one colour.
        paintFrame("ui-area.png", 112, 215, kToolbarRed);
        std::string error;
        ASSERT_TRUE(_renderer.init(&error)) << error;
        engine::Director& director = engine::Director::getInstance();
        director.setFrameSize(engine::Size{float(kWidth), float(kHeight)});
        // The design size equals the frame size, so one scene unit is one pixel and the tests can
        // use scene positions as pixel positions.
        director.setDesignResolutionSize(640.0f, 360.0f, engine::ResolutionPolicy::SHOW_ALL);
        director.setContentScaleFactor(1.0f);
        director.setRenderer(&_renderer);
        _renderer.applyScreenMapping(director, context()->getDrawableSize());
    }
    void TearDown() override {
        // GoogleTest runs the teardown after a skip as well, so there may be no director to ask.
        // If there is one, it must let go of `_renderer`, which dies with this fixture.
        if (engine::Director* director = engine::Director::peekInstance()) {
            director->setRenderer(nullptr);
        }
        RoomPhotoTest::TearDown();
    }

    // Registers a frame of a single colour under a name, so a room opened afterwards draws that
    // colour where it uses the name. For the toolbar this fills 112 * 215 * 4 = 96320 bytes.
    static void paintFrame(const std::string& name, int w, int h, engine::Color4B colour) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = colour.r;
            rgba[i + 1] = colour.g;
            rgba[i + 2] = colour.b;
            rgba[i + 3] = colour.a;
        }
        engine::Texture2D* texture = engine::Texture2D::create();
        texture->initWithData(rgba.data(), w, h, false, 1.0f);
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture, engine::Rect{0, 0, float(w), float(h)}), name);
    }
    static engine::Color4B pixel(const engine::Image& image, int x, int y) {
        // Image rows run from the top while `y` counts from the bottom, so the row is flipped. For
        // (530, 80) the row is 279 and the offset is (279 * 640 + 530) * 4 = 716360.
        const uint8_t* p = &image.getData()[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
        return engine::Color4B{p[0], p[1], p[2], p[3]};
    }
    static void expectNear(const engine::Color4B& actual, const engine::Color4B& expected) {
        EXPECT_NEAR(actual.r, expected.r, 2);
        EXPECT_NEAR(actual.g, expected.g, 2);
        EXPECT_NEAR(actual.b, expected.b, 2);
        EXPECT_NEAR(actual.a, expected.a, 2);
    }
    // The image is handed back through a parameter because the ASSERT macros need a void function.
    // A failure here returns only from this helper, and the calling test goes on.
    static void readPhoto(engine::Image& image) {
        ASSERT_TRUE(image.initWithImageFile(photoPath()));
        ASSERT_EQ(image.getWidth(), kWidth);
        ASSERT_EQ(image.getHeight(), kHeight);
    }
    // A backdrop over the whole room, behind the cat and the UI.
    engine::LayerColor* paintRoom(engine::Color4B colour) const {
        engine::LayerColor* backdrop = engine::LayerColor::create(colour);
        // The wall layer owns the backdrop from here on, so the returned pointer is valid as long
        // as the layer keeps it.
        room->getWallLayer()->addChild(backdrop, -100);
        return backdrop;
    }

    // Held in a function so that the static suite methods and the tests share one context without
    // a separate definition of a static member.
    static std::unique_ptr<engine::GLContext>& context() {
        static std::unique_ptr<engine::GLContext> instance;
        return instance;
    }
    static std::string& contextError() {
        static std::string error;
        return error;
    }

    static constexpr engine::Color4B kToolbarRed{220, 30, 30, 255};
    static constexpr engine::Color4B kBlue{30, 60, 200, 255};
    static constexpr engine::Color4B kGreen{40, 190, 70, 255};
    engine::GLRenderer _renderer;
};

TEST_F(RoomPhotoGLTest, ThePhotoFileHoldsTheRoomWithoutItsUiAndIsReloadedEachTime) {
    openRoom();
    engine::LayerColor* backdrop = paintRoom(kBlue);
    engine::testing::advanceFrames(1);
    engine::Image screen;
    ASSERT_TRUE(context()->readPixels(screen));
    // On screen the toolbar covers the room's right side.
    const uint8_t* shown = &screen.getData()[(static_cast<size_t>(kHeight - 1 - 80) * kWidth + 530) * 4];
    // Shows that the toolbar really covers this point on screen; otherwise finding the backdrop
    // there in the photo would prove nothing.
    EXPECT_NEAR(shown[0], kToolbarRed.r, 2);
    EXPECT_NEAR(shown[1], kToolbarRed.g, 2);

    tapCamera();
    engine::Image first;
    readPhoto(first);
    expectNear(pixel(first, 530, 80), kBlue);  // where the toolbar is on screen
    expectNear(pixel(first, 560, 200), kBlue); // and an icon
    expectNear(pixel(first, 20, 20), kBlue);
    expectNear(pixel(first, 320, 180), engine::Color4B{255, 255, 255, 255}); // the frame picture's file
    engine::testing::advanceFrames(1);
    ASSERT_NE(shrinking(), nullptr);
    // Keeps the first texture alive. Were it freed, the second could be allocated at the same
    // address and the comparison of pointers below would fail by chance.
    engine::RefPtr<engine::Texture2D> firstTexture(shrinking()->getTexture());
    engine::testing::advanceSeconds(1.1f);
    ASSERT_NE(book(), nullptr);
    tap(50, 340); // closes the book
    engine::testing::advanceFrames(2);

    // Changing the backdrop between the photos makes a stale file recognisable, since it would
    // still be blue.
    backdrop->setColor(engine::Color3B{kGreen.r, kGreen.g, kGreen.b});
    tapCamera();
    engine::Image second;
    readPhoto(second);
    expectNear(pixel(second, 560, 200), kGreen);
    engine::testing::advanceFrames(1);
    ASSERT_NE(shrinking(), nullptr);
    EXPECT_NE(shrinking()->getTexture(), firstTexture.get()) << "the second photo is read from its file";
    // The cache must now hold the new texture under the same path, so later users of the path get
    // the second photo as well.
    EXPECT_EQ(shrinking()->getTexture(), engine::TextureCache::getInstance().getTextureForKey(photoPath()));
}

} // namespace
