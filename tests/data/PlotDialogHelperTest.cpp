/*
 * Checks the properties kept for each dialog id and the defaults for missing ones. The table is
 * static and is filled either from text or, by the constructor, from story/chapter1_property.json
 * until one load succeeds.
 */
#include "DataTestSupport.h"

namespace {

using data_test::DataTest;

class PlotDialogHelperTest : public DataTest {};

TEST_F(PlotDialogHelperTest, ReadsPropertiesAndDefaults) {
    ASSERT_TRUE(PlotDialogHelper::LoadFromString(R"({
        "prairie1": {"repeat_max": 3, "tmx_layer": "tent", "bubble_type": "item"},
        "prairie2": {"repeat_max": "3", "tmx_layer": 1, "bubble_type": "Item"},
        "prairie3": {"repeat_max": 1},
        "prairie3": {"repeat_max": 2}})"));
    const PlotDialogSetting a = PlotDialogHelper::getPlotDialogSetting("prairie1");
    EXPECT_EQ(a.repeat_max, 3);
    EXPECT_EQ(a.tmx_layer, "tent");
    EXPECT_EQ(a.bubble_type, "item");
    // Values of the wrong type become 0 or "", while bubble_type is kept as written, capital
    // letter included.
    const PlotDialogSetting b = PlotDialogHelper::getPlotDialogSetting("prairie2");
    EXPECT_EQ(b.repeat_max, 0);
    EXPECT_EQ(b.tmx_layer, "");
    EXPECT_EQ(b.bubble_type, "Item");
    // For a repeated id the later entry counts.
    EXPECT_EQ(PlotDialogHelper::getPlotDialogSetting("prairie3").repeat_max, 2);
    const PlotDialogSetting none = PlotDialogHelper::getPlotDialogSetting("nobody");
    EXPECT_EQ(none.repeat_max, 0);
    EXPECT_EQ(none.tmx_layer, "");
    EXPECT_EQ(none.bubble_type, "");
}

TEST_F(PlotDialogHelperTest, ConstructorLoadsOnceAndRetriesAfterAFailure) {
    data_test::ContentDirectory content;
    // The file does not exist yet; the failed attempt must not count as a load, or the next
    // construction would skip the file.
    PlotDialogHelper();
    EXPECT_EQ(PlotDialogHelper::getPlotDialogSetting("a").repeat_max, 0);
    content.write("story/chapter1_property.json", R"({"a": {"repeat_max": 2}})");
    PlotDialogHelper();
    EXPECT_EQ(PlotDialogHelper::getPlotDialogSetting("a").repeat_max, 2);
    content.write("story/chapter1_property.json", R"({"a": {"repeat_max": 5}})");
    PlotDialogHelper();
    EXPECT_EQ(PlotDialogHelper::getPlotDialogSetting("a").repeat_max, 2);
}

} // namespace
