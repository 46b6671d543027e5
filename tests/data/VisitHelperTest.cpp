/*
 * Loads small JSON texts into VisitHelper, from a string or through its constructor, and reads
 * them back by list and by id. The loaded visits are static state, which is why a temporary
 * VisitHelper is enough to fill them.
 */
#include "DataTestSupport.h"

#include <gmock/gmock.h>

namespace {

using data_test::DataTest;
using ::testing::ElementsAre;

class VisitHelperTest : public DataTest {};

// A repeated id stays twice in the list, but lookup gives the last entry whole: the first owl's
// picture is not carried over. A field that is not a string, such as the 7, and an unknown id both
// read as empty.
TEST_F(VisitHelperTest, ReadsVisitsInFileOrderAndRepeatsListedIds) {
    ASSERT_TRUE(VisitHelper::LoadFromString(R"({
        "owl": {"name": "Owl", "picture": "owl.png", "desc": "Wise.", "visit_1": "S:a:1", "visit_2": "I:3:1",
                "visit_3": "", "collection_condition": "S:met-owl:1"},
        "fox": {"name": "Fox", "desc": 7},
        "owl": {"name": "Owl again"}})"));
    EXPECT_THAT(VisitHelper::getVisitList(), ElementsAre("owl", "fox", "owl"));
    const VisitSetting owl = VisitHelper::getVisitSetting("owl");
    EXPECT_EQ(owl.name, "Owl again");
    EXPECT_EQ(owl.picture, "");
    EXPECT_EQ(VisitHelper::getVisitSetting("fox").desc, "");
    EXPECT_EQ(VisitHelper::getVisitSetting("bear").name, "");
}

TEST_F(VisitHelperTest, ReadsEveryField) {
    ASSERT_TRUE(VisitHelper::LoadFromString(R"({"owl": {"name": "Owl", "picture": "owl.png", "desc": "Wise.",
        "visit_1": "S:a:1", "visit_2": "I:3:1", "visit_3": "M:0:5", "collection_condition": "S:met-owl:1"}})"));
    const VisitSetting s = VisitHelper::getVisitSetting("owl");
    EXPECT_EQ(s.name, "Owl");
    EXPECT_EQ(s.picture, "owl.png");
    EXPECT_EQ(s.desc, "Wise.");
    EXPECT_EQ(s.visit_1, "S:a:1");
    EXPECT_EQ(s.visit_2, "I:3:1");
    EXPECT_EQ(s.visit_3, "M:0:5");
    EXPECT_EQ(s.collection_condition, "S:met-owl:1");
}

// Broken JSON does not count as loaded, so the second construction reads the file again. If the
// third one loaded and appended, "owl" would be listed twice.
TEST_F(VisitHelperTest, ConstructorLoadsOnceAndRetriesAfterAFailure) {
    data_test::ContentDirectory content;
    content.write("misc/visit.json", R"({"owl": )");
    VisitHelper();
    EXPECT_TRUE(VisitHelper::getVisitList().empty());
    content.write("misc/visit.json", R"({"owl": {"name": "Owl"}})");
    VisitHelper();
    VisitHelper();
    EXPECT_THAT(VisitHelper::getVisitList(), ElementsAre("owl"));
}

} // namespace
