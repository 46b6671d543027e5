/*
 * Checks what SkeletonJson makes of skeleton text and how a Skeleton built on that data places its
 * bones. Text and atlas go through the reader into a shared SkeletonData; a Skeleton then takes
 * its starting pose from it, and the tests compare world transforms, lookups and counts with
 * values worked out by hand. Older forms of the text must lead to the same structure, and broken
 * text must still give data that can be posed.
 */
#include "SkeletonFixture.h"

#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::skeletontest {
namespace {

TEST(SkeletonDataTest, SetupPoseWorldTransformsFollowTheBoneChain) {
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        // The world values below are read without calling updateWorldTransform, so a new Skeleton
        // must already have them computed.
        Skeleton skeleton(fixtureData(kSkeleton4, scale));
        const Bone* body = skeleton.findBone("body");
        const Bone* tail = skeleton.findBone("tail");
        ASSERT_NE(body, nullptr);
        ASSERT_NE(tail, nullptr);
        EXPECT_NEAR(body->worldX, 0.0f, 1e-4f);
        EXPECT_NEAR(body->worldY, 40.0f * scale, 1e-4f);
        EXPECT_NEAR(body->getWorldRotationX(), 90.0f, 1e-3f);
        // Five units back along the body, which points up.
        EXPECT_NEAR(tail->worldX, 0.0f, 1e-4f);
        EXPECT_NEAR(tail->worldY, 35.0f * scale, 1e-4f);
        // The body's 90 plus the tail's 160 make 250 degrees, which is reported as −110 because
        // the angle comes back from the matrix in the range −180 to 180.
        EXPECT_NEAR(tail->getWorldRotationX(), 250.0f - 360.0f, 1e-3f);
        EXPECT_NEAR(tail->getWorldScaleX(), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(skeleton.getData().bones[2].length, 30.0f * scale);
        EXPECT_FLOAT_EQ(skeleton.getData().width, 80.0f * scale);
        // The upright body picture, 60 × 80 centred at (0, 65) before scaling.
        const Slot* slot = skeleton.findSlot("body");
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->getAttachment(), nullptr);
        // Corner 0 is the bottom left and corner 3 the top right in the picture's own frame. The
        // picture is turned −90 on a bone turned 90, so the two cancel, and its centre lies 25
        // along the bone at 40 + 25 = 65. Half of 60 × 80 around (0, 65) gives (−30, 25) and (30,
        // 105).
        const Vec2 bottomLeft = body->localToWorld(slot->getAttachment()->getCorners()[0]);
        const Vec2 topRight = body->localToWorld(slot->getAttachment()->getCorners()[3]);
        EXPECT_NEAR(bottomLeft.x, -30.0f * scale, 1e-3f);
        EXPECT_NEAR(bottomLeft.y, 25.0f * scale, 1e-3f);
        EXPECT_NEAR(topRight.x, 30.0f * scale, 1e-3f);
        EXPECT_NEAR(topRight.y, 105.0f * scale, 1e-3f);
    }
}

TEST(SkeletonDataTest, InheritModesTakeOnPartsOfTheParent) {
    // A parent turned 90° and stretched 2 × 3; each child sits 1 unit along the parent's x with no turn of its own.
    const auto childOf = [](const char* mode) {
        const std::string json = std::string(R"({"bones":[{"name":"p","rotation":90,"scaleX":2,"scaleY":3},)") +
                                 R"({"name":"c","parent":"p","x":1,"inherit":")" + mode + R"("}]})";
        Skeleton skeleton(SkeletonJson::read(json, Atlas(), 1.0f));
        // The bone is returned by value because the skeleton it belongs to is destroyed when the
        // lambda ends.
        return *skeleton.findBone("c");
    };
    // The parent's matrix is a = 2 cos 90 = 0, b = −3 sin 90 = −3, c = 2 sin 90 = 2, d = 3 cos 90
    // = 0, which "normal" passes on whole. Without rotation 2 and 3 remain on the diagonal;
    // without scale the quarter turn remains. The last two rows agree because this parent is not
    // mirrored, so they do not tell those modes apart.
    const struct {
        const char* mode;
        float a, b, c, d;
    } rows[] = {
        {"normal", 0, -3, 2, 0},  {"onlyTranslation", 1, 0, 0, 1},      {"noRotationOrReflection", 2, 0, 0, 3},
        {"noScale", 0, -1, 1, 0}, {"noScaleOrReflection", 0, -1, 1, 0},
    };
    for (const auto& row : rows) {
        const Bone c = childOf(row.mode);
        EXPECT_NEAR(c.a, row.a, 1e-5f) << row.mode;
        EXPECT_NEAR(c.b, row.b, 1e-5f) << row.mode;
        EXPECT_NEAR(c.c, row.c, 1e-5f) << row.mode;
        EXPECT_NEAR(c.d, row.d, 1e-5f) << row.mode;
        // Position always follows the whole parent transform.
        EXPECT_NEAR(c.worldX, 0.0f, 1e-5f) << row.mode;
        // One unit along the parent's x axis, whose column is (0, 2), lands at (0, 2) in every
        // mode.
        EXPECT_NEAR(c.worldY, 2.0f, 1e-5f) << row.mode;
    }
}

TEST(SkeletonDataTest, SkinsSlotsAndAnimationsAreFoundByName) {
    const auto data = fixtureData();
    EXPECT_EQ(data->version, "4.1.24");
    EXPECT_EQ(data->atlasDirectory, "images/");
    // Slot indices follow the order of the list in the text, and the skin lookups below use them
    // as keys.
    EXPECT_EQ(data->findSlotIndex("tail"), 0);
    EXPECT_EQ(data->findSlotIndex("hat"), 2);
    EXPECT_EQ(data->findSlotIndex("other-neck"), 3);
    EXPECT_EQ(data->findSlotIndex("nope"), -1);
    EXPECT_EQ(data->slots[2].blend, SlotBlend::Additive);
    EXPECT_EQ(data->slots[2].color, (Color4B{255, 255, 255, 128}));
    const Skin* skin = data->getDefaultSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(data->findSkin("winter"), nullptr);
    // The mesh and the attachment whose region is missing are dropped.
    EXPECT_EQ(skin->getAttachmentCount(), 5u);
    // An attachment is found by slot index and name together. Its name may differ from its region
    // path, and the same name under another slot, or an index outside the list, gives null.
    const auto hit = skin->getAttachment(1, "body-hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getPath(), "body_red");
    EXPECT_EQ(skin->getAttachment(0, "body-hit"), nullptr);
    EXPECT_EQ(skin->getAttachment(2, "hat-mesh"), nullptr);
    EXPECT_EQ(skin->getAttachment(3, "scarf"), nullptr);
    EXPECT_EQ(skin->getAttachment(99, "body"), nullptr);
    EXPECT_EQ(skin->getAttachment(-1, "body"), nullptr);
    EXPECT_EQ(skin->getAttachment(2, "hat-b")->color, (Color4B{255, 0, 0, 128}));

    // A clip lasts until its latest key of any kind. "jump" moves its bone only to 0.5 s but has
    // an event at 1.5 s, so it lasts 1.5; "wag" swaps pictures until 0.4 s but turns the tail
    // until 0.6 s.
    const struct {
        const char* name;
        float duration;
    } animations[] = {{"wag", 0.6f}, {"walk", 1.0f}, {"blink", 0.1f}, {"jump", 1.5f}, {"spin", 1.0f}};
    for (const auto& row : animations) {
        const AnimationClip* clip = data->findAnimation(row.name);
        ASSERT_NE(clip, nullptr) << row.name;
        EXPECT_FLOAT_EQ(clip->getDuration(), row.duration) << row.name;
    }
    EXPECT_EQ(data->findAnimation("idel"), nullptr);
    // "walk" keys translate and scale of the body: two timelines each.
    EXPECT_EQ(data->findAnimation("walk")->getBoneTimelines().size(), 4u);
}

TEST(SkeletonDataTest, OlderFormsReadTheSameSkinsAndSlots) {
    // One form lists skins in an array and the other keys them by name, yet both must give the
    // same default skin with its three attachments.
    for (const std::string_view json : {kSkeleton38, kSkeleton37}) {
        const auto data = fixtureData(json);
        ASSERT_EQ(data->bones.size(), 3u);
        ASSERT_EQ(data->slots.size(), 2u);
        const Skin* skin = data->getDefaultSkin();
        ASSERT_NE(skin, nullptr) << data->version;
        EXPECT_EQ(skin->getAttachmentCount(), 3u) << data->version;
        ASSERT_NE(data->findAnimation("wag"), nullptr);
        EXPECT_FLOAT_EQ(data->findAnimation("wag")->getDuration(), 0.6f);
    }
}

// Whatever the text, reading gives data that can be posed: the worst is an empty skeleton.
TEST(SkeletonDataTest, MalformedTextGivesEmptyOrPartialData) {
    // Bad entries are dropped one by one instead of failing the whole text. In the fifth row the
    // number 7 is skipped, "root" is kept despite its unreadable x, and the slot on an unknown
    // bone goes. In the seventh, animation "a" is dropped, while "b" survives without its unknown
    // bone and slot.
    const struct {
        const char* json;
        size_t bones, slots, animations;
    } rows[] = {
        {"", 0, 0, 0},
        {"{", 0, 0, 0},
        {"[1, 2]", 0, 0, 0},
        {R"({"bones": 5, "slots": {}})", 0, 0, 0},
        {R"({"bones": [7, {"name": "root", "x": "far"}], "slots": [{"name": "s", "bone": "nope"}, 3]})", 1, 0, 0},
        // A parent listed later is not a parent.
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", 2, 0, 0},
        {R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "color": "zz", "attachment": 5}],
             "skins": "default", "animations": {"a": 5, "b": {"bones": {"r": {"rotate": [1, {"time": "x"},
             {"curve": [1]}, {"curve": {}}]}, "ghost": {}}, "slots": {"s": {"attachment": [{"name": 3}]},
             "nope": 1}}}})",
         1, 1, 1},
        {R"({"bones": [{"name": "r"}], "skins": [{"name": "default", "attachments": {"none": {"x": {}}}}, 4]})", 1, 0,
         0},
    };
    for (const auto& row : rows) {
        const auto data = fixtureData(row.json);
        EXPECT_EQ(data->bones.size(), row.bones) << row.json;
        EXPECT_EQ(data->slots.size(), row.slots) << row.json;
        EXPECT_EQ(data->animations.size(), row.animations) << row.json;
        Skeleton skeleton(data);
        for (const AnimationClip& clip : data->animations) {
            clip.apply(skeleton, 0.5f);
        }
        // Applying clips changes local values, so the world transforms have to be computed again
        // before the check; a NaN from a bad key would show up here.
        skeleton.updateWorldTransform();
        for (const Bone& bone : skeleton.getBones()) {
            EXPECT_TRUE(std::isfinite(bone.worldX) && std::isfinite(bone.a)) << row.json;
        }
    }
    // Index 6 is the row with the unreadable colour and the numeric attachment, so adding rows
    // before it means changing this index. The colour falls back to white.
    const auto colours = fixtureData(rows[6].json);
    EXPECT_EQ(colours->slots[0].color, Color4B::WHITE);
    EXPECT_TRUE(colours->slots[0].attachment.empty());
}

} // namespace
} // namespace engine::skeletontest
