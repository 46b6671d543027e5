/*
 * Checks that animation clips give the right bone and slot values, first by applying a clip
 * straight to a bare Skeleton at a chosen time, then through a SkeletonNode in a running scene.
 * The first route has no clock: the clip writes local bone values and the test reads them back.
 * The node route starts a clip with setAnimation, lets whole frames pass and then reads the pose,
 * so the results depend on how much frame time has been advanced. The last tests cover picture
 * swaps, failed lookups and loading from files, where the node must stay usable after bad input.
 */
#include "SkeletonFixture.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <functional>
#include <vector>

namespace engine::skeletontest {
namespace {

// A missing slot and a slot showing nothing both give "(none)", so a test that must tell them
// apart has to check the slot pointer first.
std::string attachmentName(const Slot* slot) {
    return slot && slot->getAttachment() ? slot->getAttachment()->getName() : std::string("(none)");
}

// The pose of one clip at exact times; the tail's Bézier rises as smoothstep: 15 s² (3 − 2s), s = t / 0.3.
TEST(SkeletonAnimationTest, KeysInterpolateLinearlySteppedOrOnTheirCurve) {
    using Getter = std::function<float(Skeleton&)>;
    const Getter tailRotation = [](Skeleton& s) { return s.findBone("tail")->rotation; };
    const Getter bodyX = [](Skeleton& s) { return s.findBone("body")->x; };
    const Getter bodyY = [](Skeleton& s) { return s.findBone("body")->y; };
    const Getter bodyScale = [](Skeleton& s) { return s.findBone("body")->scaleX; };
    // Keys are offsets on the set-up pose, so the expected values include it. For "wag" at 0.075,
    // s is 0.25 and 15 × 0.0625 × 2.5 = 2.34375, added to the tail's 160. "walk" at 0.25 gives y =
    // 40 + 20 × 0.25 = 45. The two scale rows stand on either side of the stepped key at 0.5, and
    // the row at 5.0 shows that a time past the last key holds its value.
    const struct {
        const char* animation;
        float time;
        const Getter* value;
        float expected;
    } rows[] = {
        {"wag", 0.0f, &tailRotation, 160.0f},
        {"wag", 0.075f, &tailRotation, 162.34375f},
        {"wag", 0.15f, &tailRotation, 167.5f},
        {"wag", 0.3f, &tailRotation, 175.0f},
        {"wag", 0.45f, &tailRotation, 167.5f},
        {"wag", 0.6f, &tailRotation, 160.0f},
        {"walk", 0.25f, &bodyX, 2.5f},
        {"walk", 0.25f, &bodyY, 45.0f},
        {"walk", 0.49f, &bodyScale, 1.0f},
        {"walk", 0.5f, &bodyScale, 2.0f},
        {"walk", 5.0f, &bodyX, 10.0f},
        {"jump", 0.25f, &bodyY, 55.0f},
        {"spin", 0.5f, &tailRotation, 160.0f + 180.0f},
    };
    const auto data = fixtureData();
    for (const auto& row : rows) {
        // A new skeleton for each row keeps values set by one clip from leaking into the next,
        // since apply leaves bones it does not key as they were.
        Skeleton skeleton(data);
        data->findAnimation(row.animation)->apply(skeleton, row.time);
        EXPECT_NEAR((*row.value)(skeleton), row.expected, 1e-3f) << row.animation << " at " << row.time;
    }
}

TEST(SkeletonAnimationTest, OlderFormsPoseAlikeAndTurnTheShortWay) {
    // The curves are written differently but describe the same shape. The current form holds
    // absolute time and value, [0.1, 0, 0.2, 15], over a key span of 0.3 s and 15 degrees; divided
    // by that span it becomes [1/3, 0, 2/3, 1], which is the normalised 3.7 array.
    const auto current = fixtureData(kSkeleton4);
    for (const std::string_view json : {kSkeleton38, kSkeleton37}) {
        const auto older = fixtureData(json);
        // The times cover the eased part, the picture key exactly at 0.2, the bone key exactly at
        // 0.3, the linear way back, and 0.7, which lies past the end of the clip.
        for (const float time : {0.0f, 0.05f, 0.075f, 0.2f, 0.3f, 0.5f, 0.7f}) {
            Skeleton a(current), b(older);
            current->findAnimation("wag")->apply(a, time);
            older->findAnimation("wag")->apply(b, time);
            EXPECT_NEAR(a.findBone("tail")->rotation, b.findBone("tail")->rotation, 1e-3f)
                << older->version << " at " << time;
            EXPECT_EQ(attachmentName(a.findSlot("body")), attachmentName(b.findSlot("body"))) << time;
        }
    }
    // From 350 to 10: the older form goes through 0, the current one back through 180.
    const auto older = fixtureData(kSkeleton38);
    Skeleton skeleton(older);
    older->findAnimation("spin")->apply(skeleton, 0.5f);
    // The remainder folds whole turns away, so 160 and 520 both pass. Halfway along the short way
    // the offset is 360, which folds to 0; the long way would give 180 and fail.
    EXPECT_NEAR(std::remainder(skeleton.findBone("tail")->rotation - 160.0f, 360.0f), 0.0f, 1e-3f);
}

using SkeletonNodeTest = SkeletonSceneTest;

TEST_F(SkeletonNodeTest, LoopingWrapsAndAOneShotHoldsItsLastPose) {
    for (const bool loop : {true, false}) {
        SkeletonNode* node = addSkeleton();
        EXPECT_EQ(node->getCurrentAnimationName(), "");
        ASSERT_TRUE(node->setAnimation(0, "walk", loop));
        EXPECT_EQ(node->getCurrentAnimationName(), "walk");
        EXPECT_TRUE(node->isLooping() == loop);
        // The clip lasts 1 s, so 1.25 s is a quarter into the second round: x is 2.5 when looping
        // and stays at 10 when not. The track time itself is not wrapped, and a looping track does
        // not count as complete even after a full round.
        testing::advanceSeconds(1.25f);
        EXPECT_NEAR(node->getTrackTime(), 1.25f, 1e-4f);
        EXPECT_NEAR(node->findBone("body")->x, loop ? 2.5f : 10.0f, 1e-3f) << loop;
        EXPECT_EQ(node->isAnimationComplete(), !loop);
        // Starting again goes back to the beginning.
        node->setAnimation(0, "walk", loop);
        // No frame passes between the restart and this check, so setAnimation has to pose the
        // skeleton itself rather than wait for the next update.
        EXPECT_NEAR(node->findBone("body")->x, 0.0f, 1e-5f);
        node->removeFromParent();
    }
}

TEST_F(SkeletonNodeTest, TimeScaleSpeedsSlowsAndFreezes) {
    const struct {
        float timeScale;
        float bodyX;
    } rows[] = {{1.0f, 2.5f}, {2.0f, 5.0f}, {0.5f, 1.25f}, {0.0f, 0.0f}};
    for (const auto& row : rows) {
        SkeletonNode* node = addSkeleton();
        node->setAnimation(0, "walk", true);
        node->setTimeScale(row.timeScale);
        // NAN must be refused and leave the earlier value in place; if it were stored, the track
        // time would turn into NaN and spoil the pose. The checks below therefore expect the scale
        // from the row.
        node->setTimeScale(NAN);
        EXPECT_EQ(node->getTimeScale(), row.timeScale);
        testing::advanceSeconds(0.25f);
        EXPECT_NEAR(node->findBone("body")->x, row.bodyX, 1e-3f) << row.timeScale;
        node->removeFromParent();
    }
}

TEST_F(SkeletonNodeTest, AttachmentKeysSwapAndHidePicturesAndWrapWithTheLoop) {
    SkeletonNode* node = addSkeleton();
    node->setAnimation(0, "wag", true);
    Slot* body = node->findSlot("body");
    // Frame counts add up from row to row at 60 frames a second: 6, 15, 30, 39 and 51 frames are
    // 0.1, 0.25, 0.5, 0.65 and 0.85 s. The clip lasts 0.6 s, so the last two wrap to 0.05 and 0.25
    // s, before and after the "body-hit" key at 0.2.
    const struct {
        int frames;
        const char* expected;
    } rows[] = {{6, "body"}, {9, "body-hit"}, {15, "body"}, {9, "body"}, {12, "body-hit"}};
    int total = 0;
    for (const auto& row : rows) {
        testing::advanceFrames(row.frames);
        total += row.frames;
        EXPECT_EQ(attachmentName(body), row.expected) << total << " frames";
    }
    node->setAnimation(0, "blink", false);
    // Three frames are 0.05 s, before the key at 0.1; six more reach 0.15 s, where the key's null
    // name has emptied the slot.
    testing::advanceFrames(3);
    EXPECT_EQ(attachmentName(node->findSlot("hat")), "hat-a");
    testing::advanceFrames(6);
    EXPECT_EQ(attachmentName(node->findSlot("hat")), "(none)");
}

TEST_F(SkeletonNodeTest, AttachmentsOfTheDefaultSkinGoOnSlotsAndNoneClearsThem) {
    SkeletonNode* node = addSkeleton();
    // The way the dresser does it: slot by name, skin attachment by slot index and name.
    Slot* hat = node->findSlot("hat");
    ASSERT_NE(hat, nullptr);
    const int index = node->findSlotIndex("hat");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(hat->getIndex(), index);
    const Skin* skin = node->getSkeletonData().findSkin("default");
    ASSERT_NE(skin, nullptr);
    hat->setAttachment(skin->getAttachment(index, "hat-b"));
    EXPECT_EQ(attachmentName(hat), "hat-b");
    // The skin returns null for a name it does not hold, and setting null empties the slot. The
    // node's own setAttachment differs: an unknown name returns false and leaves the present
    // picture alone.
    hat->setAttachment(skin->getAttachment(index, "not-in-skin"));
    EXPECT_EQ(attachmentName(hat), "(none)");

    EXPECT_TRUE(node->setAttachment("hat", "hat-a"));
    // "body" exists in the skin but under another slot, so the lookup for the hat fails.
    EXPECT_FALSE(node->setAttachment("hat", "body"));
    EXPECT_FALSE(node->setAttachment("no-slot", "hat-a"));
    EXPECT_EQ(attachmentName(hat), "hat-a");
    EXPECT_TRUE(node->setAttachment("tail", ""));
    EXPECT_EQ(attachmentName(node->findSlot("tail")), "(none)");
    EXPECT_EQ(node->getAttachment("hat", "hat-b"), skin->getAttachment(index, "hat-b"));
    EXPECT_EQ(node->getAttachment("no-slot", "hat-b"), nullptr);

    // A worn picture stays through animation changes on slots the animations do not key...
    node->setAttachment("hat", "hat-b");
    node->setAnimation(0, "wag", true);
    testing::advanceSeconds(0.3f);
    node->setAnimation(0, "walk", true);
    testing::advanceFrames(2);
    EXPECT_EQ(attachmentName(hat), "hat-b");
    EXPECT_EQ(attachmentName(node->findSlot("tail")), "(none)");
    // ...and what the previous animation keyed goes back to the set-up pose.
    EXPECT_NEAR(node->findBone("tail")->rotation, 160.0f, 1e-4f);
    node->setAnimation(0, "blink", false);
    testing::advanceSeconds(0.2f);
    EXPECT_EQ(attachmentName(hat), "(none)");
    // The hat returns to "hat-a" from the set-up pose and not to the "hat-b" worn earlier, because
    // "blink" keyed that slot. It happens inside setAnimation, before another frame runs.
    node->setAnimation(0, "walk", true);
    EXPECT_EQ(attachmentName(hat), "hat-a");

    node->setToSetupPose();
    EXPECT_EQ(attachmentName(node->findSlot("tail")), "tail");
    EXPECT_EQ(attachmentName(node->findSlot("other-neck")), "(none)");
}

TEST_F(SkeletonNodeTest, UnknownNamesChangeNothing) {
    SkeletonNode* node = addSkeleton();
    node->setAnimation(0, "walk", true);
    testing::advanceSeconds(0.25f);
    EXPECT_FALSE(node->setAnimation(0, "idel", true));
    // "wag" exists, so the refusal comes from the track number. Neither failed call may disturb
    // the "walk" already playing on track 0.
    EXPECT_FALSE(node->setAnimation(1, "wag", true));
    EXPECT_EQ(node->getCurrentAnimationName(), "walk");
    EXPECT_NEAR(node->findBone("body")->x, 2.5f, 1e-3f);
    EXPECT_EQ(node->findSlot("other-hat"), nullptr);
    EXPECT_EQ(node->findSlotIndex("other-hat"), -1);
    EXPECT_EQ(node->findBone("paw"), nullptr);
    // Clearing the tracks stops the motion but keeps the last pose, so x is still 2.5 after
    // another quarter second.
    node->clearTracks();
    EXPECT_EQ(node->getCurrentAnimationName(), "");
    testing::advanceSeconds(0.25f);
    EXPECT_NEAR(node->findBone("body")->x, 2.5f, 1e-3f);
}

TEST_F(SkeletonNodeTest, MissingFilesGiveAnEmptySkeleton) {
    NullRenderer& renderer = testing::useNullRenderer();
    const std::string dir = testing::makeTempDirectory("skeleton");
    FileUtils::getInstance().writeStringToFile(kAtlas, dir + "cat.atlas");
    FileUtils::getInstance().writeStringToFile("{ not json", dir + "broken.json");
    // The cases are a missing skeleton file, malformed JSON beside a good atlas, and both inputs
    // unusable. In each the node itself still exists and can be added, updated and visited without
    // drawing anything.
    const std::pair<std::string, std::string> files[] = {
        {dir + "missing.json", dir + "cat.atlas"},
        {dir + "broken.json", dir + "cat.atlas"},
        {dir + "broken.json", dir + "missing.atlas"},
    };
    for (const auto& [json, atlas] : files) {
        SkeletonNode* node = SkeletonNode::createWithJsonFile(json, atlas, 0.5f);
        scene->addChild(node);
        EXPECT_TRUE(node->getSkeletonData().isEmpty()) << json;
        EXPECT_TRUE(node->getSkeleton().getSlots().empty());
        EXPECT_FALSE(node->setAnimation(0, "walk", true));
        EXPECT_FALSE(node->setAttachment("hat", "hat-a"));
        EXPECT_EQ(node->findSlot("hat"), nullptr);
        node->setToSetupPose();
        testing::advanceFrames(1);
        EXPECT_EQ(renderer.getFrameQuadCount(), 0u);
        node->removeFromParent();
    }
}

TEST_F(SkeletonNodeTest, FilesLoadWithTheirScaleAndPageTexturesBesideTheAtlas) {
    const std::string dir = testing::makeTempDirectory("skeleton");
    FileUtils::getInstance().writeStringToFile(kAtlas, dir + "cat.atlas");
    FileUtils::getInstance().writeStringToFile(kSkeleton4, dir + "cat.json");
    Image page;
    // Four bytes a pixel for a page of 256 × 128, the size the atlas declares.
    const std::vector<uint8_t> pixels(256 * 128 * 4, 200);
    page.initWithRawData(pixels.data(), 256, 128);
    ASSERT_TRUE(page.saveToFile(dir + "fixture.png"));

    SkeletonNode* node = SkeletonNode::createWithJsonFile(dir + "cat.json", dir + "cat.atlas", 0.5f);
    scene->addChild(node);
    ASSERT_EQ(node->getSkeleton().getBones().size(), 3u);
    // The tail sits at 40 − 5 = 35 in the set-up pose, halved by the load scale of 0.5.
    EXPECT_NEAR(node->findBone("tail")->worldY, 17.5f, 1e-4f);
    const Texture2D* texture = node->getPageTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, TextureCache::getInstance().getTextureForKey(dir + "fixture.png"));
    EXPECT_EQ(texture->getPixelsWide(), 256);
    EXPECT_EQ(node->getPageTexture(1), nullptr);
    // The node holds its pages even when the cache lets go of them.
    TextureCache::getInstance().removeUnusedTextures();
    TextureCache::getInstance().removeAllTextures();
    testing::advanceFrames(1);
    EXPECT_EQ(testing::useNullRenderer().getLastCommand().texture, texture);
    EXPECT_EQ(texture->getPixelsHigh(), 128);

    std::vector<std::string> asked;
    // The loader captures a local by reference and stays installed after the test body ends.
    // TearDown replaces it, and no skeleton may be created between those two points.
    SkeletonNode::setTextureLoader([&](const std::string& path) -> Texture2D* {
        asked.push_back(path);
        return nullptr;
    });
    // Creating a node asks the loader for its pages at once, before it joins a scene. The first
    // node's textures are not reused although both nodes share one SkeletonData.
    SkeletonNode* other = SkeletonNode::createWithData(node->getSkeletonDataPointer());
    EXPECT_EQ(asked, std::vector<std::string>{dir + "fixture.png"});
    EXPECT_EQ(other->getPageTexture(0), nullptr);
    EXPECT_EQ(&other->getSkeletonData(), &node->getSkeletonData());
}

} // namespace
} // namespace engine::skeletontest
