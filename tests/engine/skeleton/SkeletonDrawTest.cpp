#include "SkeletonFixture.h"

#include "engine/actions/FadeTo.h"
#include "engine/render/NullRenderer.h"
#include "engine/skeleton/RegionAttachment.h"

#include <cmath>
#include <vector>

namespace engine::skeletontest {
namespace {

// Keeps every quad of a visit.
class RecordingRenderer : public Renderer {
public:
    void submit(const QuadCommand& command) override { commands.push_back(command); }
    std::vector<QuadCommand> commands;
};

std::vector<QuadCommand> drawn(SkeletonNode* node) {
    RecordingRenderer renderer;
    node->visit(renderer, AffineTransform::IDENTITY, false);
    return renderer.commands;
}

void expectCorner(const QuadVertex& v, float x, float y, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-3f) << what;
    EXPECT_NEAR(v.y, y, 1e-3f) << what;
}

using SkeletonDrawTest = SkeletonSceneTest;

TEST_F(SkeletonDrawTest, OneQuadPerPictureInSlotOrderThroughTheNodeTransform) {
    SkeletonNode* node = addSkeleton();
    node->setPosition(100, 50);
    node->setScale(-2, 2);
    // The anchor moves nothing: the skeleton's origin is the node's position.
    node->setAnchorPoint({0.5f, 0.5f});
    const std::vector<QuadCommand> quads = drawn(node);
    // tail, body, hat; "other-neck" shows nothing.
    ASSERT_EQ(quads.size(), 3u);
    // The body stands upright, 60 × 80 centred at (0, 65): mirrored and doubled about (100, 50).
    expectCorner(quads[1].quad[0], 160, 100, "body bottom-left");
    expectCorner(quads[1].quad[3], 40, 260, "body top-right");
    EXPECT_FLOAT_EQ(quads[1].quad[0].u, 2 / 256.0f);
    EXPECT_FLOAT_EQ(quads[1].quad[0].v, 82 / 128.0f);
    // The hat sits on the body bone 60 along it: x in [-5, 5], y in [90, 110].
    expectCorner(quads[2].quad[0], 90, 230, "hat");
    // The tail bone points at 250 degrees from (0, 35); its picture starts 1 unit out.
    const float rad = 250.0f * 3.14159265f / 180.0f;
    const float tx = std::cos(rad) * 1 - std::sin(rad) * -5, ty = std::sin(rad) * 1 + std::cos(rad) * -5 + 35;
    expectCorner(quads[0].quad[0], 100 - 2 * tx, 50 + 2 * ty, "tail");
    EXPECT_EQ(quads[0].blend, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(quads[2].blend, (BlendFunc{1, 1}));
    for (const QuadCommand& q : quads) {
        EXPECT_EQ(q.texture, nullptr);
    }

    node->setAttachment("tail", "");
    node->findSlot("hat")->setAttachment(nullptr);
    ASSERT_EQ(drawn(node).size(), 1u);
    expectCorner(drawn(node)[0].quad[0], 160, 100, "body alone");
    node->setVisible(false);
    EXPECT_TRUE(drawn(node).empty());
}

TEST_F(SkeletonDrawTest, ColourAndOpacityTintPremultipliedQuads) {
    SkeletonNode* node = addSkeleton();
    node->setColor(Color3B{255, 0, 128});
    node->setOpacity(128);
    std::vector<QuadCommand> quads = drawn(node);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].quad[0].color, (Color4B{128, 0, 64, 128}));
    // The hat slot's own alpha (0x80) multiplies the node's.
    EXPECT_EQ(quads[2].quad[3].color, (Color4B{64, 0, 32, 64}));

    node->setOpacity(255);
    node->setColor(Color3B::WHITE);
    node->setAttachment("hat", "hat-b");
    quads = drawn(node);
    // hat-b is tinted red at half alpha, on a half-alpha slot.
    EXPECT_EQ(quads[2].quad[0].color, (Color4B{64, 0, 0, 64}));
}

TEST_F(SkeletonDrawTest, FadeActionsReachTheQuadsAndFullyFadedDrawsNothing) {
    NullRenderer& renderer = testing::useNullRenderer();
    SkeletonNode* node = addSkeleton();
    testing::advanceFrames(1);
    EXPECT_EQ(renderer.getFrameQuadCount(), 3u);
    node->runAction(FadeTo::create(0.5f, 0));
    testing::advanceSeconds(0.25f);
    EXPECT_GT(node->getOpacity(), 100);
    EXPECT_LT(node->getOpacity(), 160);
    EXPECT_EQ(renderer.getFrameQuadCount(), 3u);
    EXPECT_NEAR(renderer.getLastCommand().quad[0].color.a, node->getOpacity() / 2, 1);
    testing::advanceSeconds(0.3f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(renderer.getFrameQuadCount(), 0u);
}

TEST_F(SkeletonDrawTest, AnimatedPoseIsWhatIsDrawn) {
    NullRenderer& renderer = testing::useNullRenderer();
    SkeletonNode* node = addSkeleton();
    node->setAnimation(0, "walk", false);
    testing::advanceSeconds(2.0f);
    // Body moved by (10, 20) and doubled: its picture is 120 × 160 about (10, 60 + 50).
    const std::vector<QuadCommand> quads = drawn(node);
    ASSERT_EQ(quads.size(), 3u);
    expectCorner(quads[1].quad[0], -50, 30, "body bottom-left");
    expectCorner(quads[1].quad[3], 70, 190, "body top-right");
    EXPECT_EQ(renderer.getFrameQuadCount(), 3u);
}

} // namespace
} // namespace engine::skeletontest
