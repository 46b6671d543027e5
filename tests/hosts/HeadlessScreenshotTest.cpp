#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/testing/TestEnvironment.h"
#include "headless/HeadlessHost.h"
#include "sample/EngineSample.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(const engine::Image& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    const auto& d = image.getData();
    return {d[i], d[i + 1], d[i + 2]};
}

bool near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

class HeadlessScreenshotTest : public ::testing::Test {
protected:
    // Drains the autorelease pool the image was handed to.
    void TearDown() override { engine::testing::resetEngine(); }
};

// Both when every frame is drawn and when only the frames of the shots are.
TEST_F(HeadlessScreenshotTest, TheSampleSceneIsDrawnIntoAFullSizeScreenshot) {
    for (const bool drawOnlyShots : {false, true}) {
        SCOPED_TRACE(drawOnlyShots ? "drawing only the shots" : "drawing every frame");
        const std::string dir = engine::testing::makeTempDirectory("shots");
        const std::string shot = dir + "sample.png";
        const std::string script = dir + "script.txt";
        std::ofstream(script) << "wait 30\nshot " << shot << "\nquit\n";

        HeadlessOptions options;
        options.scriptPath = script;
        options.dataDir = dir + "data/";
        options.drawOnlyShots = drawOnlyShots;
        sample::SampleApplication app;
        const int code = runHeadless(app, options);
        if (code != 0 && !std::ifstream(shot)) {
            // CI installs Mesa's offscreen EGL, so there a missing context is a failure, not a skip.
            if (std::getenv("CI")) {
                FAIL() << "no offscreen GL context in CI";
            }
            GTEST_SKIP() << "no offscreen GL context could be made here, so no screenshot";
        }
        ASSERT_EQ(code, 0);

        engine::RefPtr<engine::Image> image(engine::Image::create());
        ASSERT_TRUE(image->initWithImageFile(shot));
        ASSERT_EQ(image->getWidth(), 1280);
        ASSERT_EQ(image->getHeight(), 720);
        // The background layer fills the frame; each box is a column of its own colour (boxes bob vertically).
        EXPECT_TRUE(near(pixelAt(*image, 4, 4), Rgb{40, 44, 64}));
        EXPECT_TRUE(near(pixelAt(*image, 1275, 715), Rgb{40, 44, 64}));
        for (int box = 0; box < 5; ++box) {
            const int x = (80 + 110 * box + 20) * 2;
            const Rgb colour{80 + 35 * box, 160, 200};
            int rows = 0;
            for (int y = 0; y < 720; ++y) {
                rows += near(pixelAt(*image, x, y), colour) ? 1 : 0;
            }
            EXPECT_EQ(rows, 80) << "box " << box << " is 40 design units, 80 pixels, tall";
        }
        engine::testing::resetEngine();
    }
}

} // namespace
