/*
 * Checks the table of physics and animation settings, which is keyed by kbid and read from the
 * "info" list of a JSON text. Fields of the wrong type fall back to an empty, zero or false value,
 * and only text that does not parse is refused. The table is static: the constructor reads
 * misc/physical.json as long as the table is empty, while ReloadFromString replaces whatever is
 * there.
 */
#include "DataTestSupport.h"

namespace {

using data_test::DataTest;

class PhysicalHelperTest : public DataTest {};

TEST_F(PhysicalHelperTest, ReadsEveryFieldOfAnEntry) {
    // Members the table does not use, here "version" and "extra", do not disturb the load.
    ASSERT_TRUE(PhysicalHelper::LoadFromString(R"({"version": 3, "info": [{"kbid": 12, "picture": "coin.png",
        "physical_name": "coin", "physics_category_bits": 4, "physics_mask_bits": 65535, "physics_customize": true,
        "animation_name": "coin_", "animation_max_index": 6, "animation_interval": 0.1, "extra": "ignored"}]})"));
    const PhysicalSetting s = PhysicalHelper::getPhysicalSetting(12);
    EXPECT_EQ(s.picture, "coin.png");
    EXPECT_EQ(s.physical_name, "coin");
    EXPECT_EQ(s.physics_category_bits, 4);
    // 65535 does not fit a signed 16-bit number, so the field must stay wide enough to hold it.
    EXPECT_EQ(s.physics_mask_bits, 65535);
    EXPECT_TRUE(s.physics_customize);
    EXPECT_EQ(s.animation_name, "coin_");
    EXPECT_EQ(s.animation_max_index, 6);
    EXPECT_FLOAT_EQ(s.animation_interval, 0.1f);
}

TEST_F(PhysicalHelperTest, OnlyTheLiteralTrueCustomizesAndLaterEntriesWin) {
    ASSERT_TRUE(PhysicalHelper::LoadFromString(R"({"info": [
        {"kbid": 1, "physics_customize": "true"}, {"kbid": 2, "physics_customize": 1},
        {"kbid": 3, "physics_customize": false}, {"kbid": 4},
        {"kbid": 5, "picture": "old.png", "physics_customize": true}, {"kbid": 5, "picture": "new.png"}]})"));
    // Entry 5 is false as well: its second entry replaces the first as a whole, so the omitted
    // physics_customize goes back to false instead of keeping the earlier true.
    for (int kbid : {1, 2, 3, 4, 5}) {
        EXPECT_FALSE(PhysicalHelper::getPhysicalSetting(kbid).physics_customize) << kbid;
    }
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(5).picture, "new.png");
}

TEST_F(PhysicalHelperTest, BadEntriesNeverAbort) {
    // The last four elements are not objects and must be skipped. Read as entries with default
    // fields, they would land on kbid 0 and overwrite "string-kbid.png", since later entries win.
    ASSERT_TRUE(PhysicalHelper::LoadFromString(R"({"info": [
        {"kbid": 7, "picture": 3, "physics_mask_bits": "15", "animation_max_index": 2.9, "animation_interval": "x"},
        {"kbid": "8", "picture": "string-kbid.png"},
        {"kbid": 9.7, "picture": "fraction.png"},
        42, "text", null, [1]]})"));
    const PhysicalSetting s = PhysicalHelper::getPhysicalSetting(7);
    EXPECT_EQ(s.picture, "");
    EXPECT_EQ(s.physics_mask_bits, 0);
    EXPECT_EQ(s.animation_max_index, 2);
    EXPECT_FLOAT_EQ(s.animation_interval, 0.0f);
    // A kbid that is not a number reads as 0; a fraction is truncated.
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(0).picture, "string-kbid.png");
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(9).picture, "fraction.png");
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(8).picture, "");
}

TEST_F(PhysicalHelperTest, ConstructorLoadsOnceAndRetriesWhileEmpty) {
    data_test::ContentDirectory content;
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(1).picture, "");
    // This parses but yields no entries, so the next construction reads the file again.
    content.write("misc/physical.json", R"({"info": "not a list"})");
    PhysicalHelper();
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(1).picture, "");

    content.write("misc/physical.json", R"({"info": [{"kbid": 1, "picture": "a.png"}]})");
    PhysicalHelper();
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(1).picture, "a.png");

    content.write("misc/physical.json", R"({"info": [{"kbid": 1, "picture": "b.png"}]})");
    // One entry is enough to stop further reading, so the changed file has no effect.
    PhysicalHelper();
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(1).picture, "a.png");
}

TEST_F(PhysicalHelperTest, ReloadReplacesTheTableAndABrokenTextKeepsIt) {
    ASSERT_TRUE(PhysicalHelper::LoadFromString(R"({"info": [{"kbid": 1, "picture": "a.png"}, {"kbid": 2,
        "picture": "b.png"}]})"));
    ASSERT_TRUE(PhysicalHelper::ReloadFromString(R"({"info": [{"kbid": 1, "picture": "c.png"}]})"));
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(1).picture, "c.png");
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(2).picture, "");

    EXPECT_FALSE(PhysicalHelper::ReloadFromString(R"({"info": [{"kbid": 1, "pic)"));
    // Empty text is not valid JSON, so it is refused rather than taken as an empty table.
    EXPECT_FALSE(PhysicalHelper::ReloadFromString(""));
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(1).picture, "c.png");
}

} // namespace
