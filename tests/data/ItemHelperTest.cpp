/*
 * Pins down how ItemHelper turns JSON into item records and named id lists. Most tests pass a
 * small text to LoadFromString and read it back through getItemSetting and getitemList. The tables
 * are static, so the tests rely on DataTest to reset them before and after each one. Two tests
 * construct an ItemHelper instead, which makes it load misc/item.json from a temporary content
 * directory. Several tests also establish that a text which fails to parse leaves the earlier
 * tables as they were.
 */
#include "DataTestSupport.h"
#include "engine/base/Log.h"

#include <gmock/gmock.h>

namespace {

using data_test::DataTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ItemHelperTest : public DataTest {};

TEST_F(ItemHelperTest, ReadsEveryFieldOfAnItem) {
    ASSERT_TRUE(ItemHelper::LoadFromString(R"({"301": {
        "name": "Wool", "type": "item", "picture": "wool.png", "origin_size": 1.5, "display_size": 0.25,
        "value": 40, "region": "tapir", "desc": "Soft.", "material": "I:101:2,M:0:50", "material_mall": "M:0:80",
        "sell_location": "mall", "is_drop_from_level": true, "collection_book": true}})"));
    const ItemSetting s = ItemHelper::getItemSetting("301");
    EXPECT_EQ(s.name, "Wool");
    EXPECT_EQ(s.type, "item");
    // This code is not in the JSON; it is derived from the type word, and "item" maps to 1.
    EXPECT_EQ(s.item_type, 1);
    EXPECT_EQ(s.picture, "wool.png");
    EXPECT_FLOAT_EQ(s.origin_size, 1.5f);
    EXPECT_FLOAT_EQ(s.display_size, 0.25f);
    EXPECT_EQ(s.value, 40);
    EXPECT_EQ(s.region, "tapir");
    EXPECT_EQ(s.desc, "Soft.");
    EXPECT_EQ(s.material, "I:101:2,M:0:50");
    EXPECT_EQ(s.material_mall, "M:0:80");
    EXPECT_EQ(s.sell_location, "mall");
    EXPECT_TRUE(s.is_drop_from_level);
    // The list name is the region and the sales place joined by a hyphen, here "tapir" and "mall".
    EXPECT_THAT(ItemHelper::getitemList("tapir-mall"), ElementsAre(301));
    EXPECT_THAT(ItemHelper::getitemList("collection-item"), ElementsAre(301));
}

// Words are matched whole: neither the trailing space in "item " nor the bare prefix "clothes" is
// accepted, and an unknown word gives 0 instead of an error.
TEST_F(ItemHelperTest, TypeWordsAreExactAndCaseSensitive) {
    const std::pair<const char*, int> cases[] = {
        {"item", 1},         {"furniture", 2},    {"wallpaper", 3}, {"luckybag", 4}, {"quest", 5}, {"clothes-hat", 6},
        {"clothes-foot", 7}, {"clothes-neck", 8}, {"food", 9},      {"design", 10},  {"Food", 0},  {"", 0},
        {"item ", 0},        {"clothes", 0},
    };
    for (const auto& [word, code] : cases) {
        EXPECT_EQ(ItemHelper::GetItemType(word), code) << word;
    }
}

TEST_F(ItemHelperTest, BuildsSalesAndCollectionListsInFileOrder) {
    // The ids are deliberately out of numeric order, so file order can be told from sorted order:
    // tapir-mall must give 5 before 3.
    ASSERT_TRUE(ItemHelper::LoadFromString(R"({
        "20": {"type": "furniture", "region": "prairie", "sell_location": "mall"},
        "5": {"type": "clothes-neck", "region": "tapir", "sell_location": "mall", "collection_book": true},
        "9": {"type": "design", "region": "tapir", "sell_location": "", "collection_book": true},
        "11": {"type": "clothes-hat", "region": "tapir", "sell_location": "craft", "collection_book": "true"},
        "12": {"type": "food", "region": "japandesu", "sell_location": "mall", "collection_book": 1},
        "3": {"type": "item", "region": "tapir", "sell_location": "mall"}})"));
    EXPECT_THAT(ItemHelper::getitemList("tapir-mall"), ElementsAre(5, 3));
    EXPECT_THAT(ItemHelper::getitemList("prairie-mall"), ElementsAre(20));
    EXPECT_THAT(ItemHelper::getitemList("japandesu-mall"), ElementsAre(12));
    EXPECT_THAT(ItemHelper::getitemList("tapir-craft"), ElementsAre(11));
    // Only the literal true puts an item in the collection book.
    EXPECT_THAT(ItemHelper::getitemList("collection-cloth"), ElementsAre(5));
    // Clothes go to the cloth list and other types to the item list, so the design 9 lands here.
    // Items 11 and 12 appear in neither, having "true" and 1 instead of a JSON true.
    EXPECT_THAT(ItemHelper::getitemList("collection-item"), ElementsAre(9));
    // An empty sales place lists the item nowhere, whatever its region.
    EXPECT_THAT(ItemHelper::getitemList("tapir-"), IsEmpty());
    EXPECT_THAT(ItemHelper::getitemList("no-such-list"), IsEmpty());
}

// Records are keyed by id, so the later entry overwrites the earlier one, while the lists are
// appended to for each entry read. Both lists therefore hold 7 twice, and both places lead to the
// second record.
TEST_F(ItemHelperTest, RepeatedIdReplacesTheRecordButIsListedTwice) {
    ASSERT_TRUE(ItemHelper::LoadFromString(R"({
        "7": {"name": "first", "type": "item", "region": "tapir", "sell_location": "mall", "collection_book": true},
        "7": {"name": "second", "type": "food", "region": "tapir", "sell_location": "mall", "collection_book": true}
    })"));
    EXPECT_EQ(ItemHelper::getItemSetting("7").name, "second");
    EXPECT_EQ(ItemHelper::getItemSetting("7").item_type, 9);
    EXPECT_THAT(ItemHelper::getitemList("tapir-mall"), ElementsAre(7, 7));
    EXPECT_THAT(ItemHelper::getitemList("collection-item"), ElementsAre(7, 7));
}

TEST_F(ItemHelperTest, LookupIsByExactIdText) {
    // Both ids have the numeric value 7 but stay separate records, because the key is the text
    // itself.
    ASSERT_TRUE(ItemHelper::LoadFromString(R"({"7": {"name": "seven"}, "007": {"name": "padded"}})"));
    EXPECT_EQ(ItemHelper::getItemSetting("7").name, "seven");
    EXPECT_EQ(ItemHelper::getItemSetting("007").name, "padded");
    EXPECT_EQ(ItemHelper::getItemSetting(" 7").name, "");
    const ItemSetting unknown = ItemHelper::getItemSetting("8");
    EXPECT_EQ(unknown.name, "");
    EXPECT_EQ(unknown.picture, "");
    EXPECT_EQ(unknown.item_type, 0);
    EXPECT_EQ(unknown.value, 0);
    EXPECT_FALSE(unknown.is_drop_from_level);
}

TEST_F(ItemHelperTest, MembersOfAnotherTypeReadAsDefaults) {
    // Item 1 gives nearly every field a value of the wrong JSON type. Such a field must fall back
    // to its default without spoiling the load or the entries after it.
    ASSERT_TRUE(ItemHelper::LoadFromString(R"({
        "1": {"name": 5, "type": ["item"], "value": "40", "origin_size": "big", "is_drop_from_level": "true",
              "region": null, "sell_location": 3},
        "2": {"value": 39.9, "display_size": 2},
        "3": 17,
        "4": {},
        "5": {"name": "first", "name": "second", "value": "x", "value": 9}})"));
    const ItemSetting a = ItemHelper::getItemSetting("1");
    EXPECT_EQ(a.name, "");
    EXPECT_EQ(a.type, "");
    EXPECT_EQ(a.item_type, 0);
    EXPECT_EQ(a.value, 0);
    EXPECT_FLOAT_EQ(a.origin_size, 0.0f);
    EXPECT_FALSE(a.is_drop_from_level);
    // Region and sales place both read as empty here, so joining them without a check would have
    // made a list called "-".
    EXPECT_THAT(ItemHelper::getitemList("-"), IsEmpty());
    // Non-integer numbers are truncated toward zero; an integer is a number.
    EXPECT_EQ(ItemHelper::getItemSetting("2").value, 39);
    EXPECT_FLOAT_EQ(ItemHelper::getItemSetting("2").display_size, 2.0f);
    // An entry that is not an object, or is empty, is still an item with the default record.
    EXPECT_EQ(ItemHelper::getItemSetting("3").value, 0);
    EXPECT_EQ(ItemHelper::getItemSetting("4").name, "");
    // Within an item, the first member of a name is the one read.
    EXPECT_EQ(ItemHelper::getItemSetting("5").name, "first");
    // The first "value" is the string "x", which reads as 0; the search does not go on to the
    // usable 9 after it.
    EXPECT_EQ(ItemHelper::getItemSetting("5").value, 0);
}

TEST_F(ItemHelperTest, TopLevelThatIsNotAnObjectGivesNoItems) {
    for (const char* text : {"[1, 2]", "42", "\"item\"", "null"}) {
        // These texts are valid JSON, so loading reports success even though there is nothing to
        // list. Only a parse error gives false.
        EXPECT_TRUE(ItemHelper::LoadFromString(text)) << text;
        EXPECT_THAT(ItemHelper::getitemList("collection-item"), IsEmpty()) << text;
    }
}

TEST_F(ItemHelperTest, ConstructorLoadsTheContentFileOnceAndRetriesAfterAFailure) {
    // Has to outlive every load in this test, since its destructor clears the search paths.
    data_test::ContentDirectory content;
    // A temporary object is enough, because the constructor fills static tables. No file exists
    // yet, so this first attempt finds nothing.
    ItemHelper();
    EXPECT_EQ(ItemHelper::getItemSetting("1").name, "");

    // The text breaks off inside the item. The failed attempt must not mark the catalogue as
    // loaded, or the complete file written next would be ignored.
    content.write("misc/item.json", R"({"1": {"name": "one",)");
    ItemHelper();
    EXPECT_EQ(ItemHelper::getItemSetting("1").name, "");

    content.write("misc/item.json", R"({"1": {"name": "one"}})");
    ItemHelper();
    EXPECT_EQ(ItemHelper::getItemSetting("1").name, "one");

    // A loaded catalogue is never read again.
    content.write("misc/item.json", R"({"1": {"name": "changed"}, "2": {"name": "two"}})");
    ItemHelper();
    EXPECT_EQ(ItemHelper::getItemSetting("1").name, "one");
    EXPECT_EQ(ItemHelper::getItemSetting("2").name, "");
}

TEST_F(ItemHelperTest, ParseErrorLeavesTheTablesUnchanged) {
    ASSERT_TRUE(ItemHelper::LoadFromString(R"({"1": {"name": "kept"}})"));
    // Default flags: no comments, no trailing commas, nothing after the root.
    const char* broken[] = {"",
                            "{",
                            R"({"2": {"name": "b"},})",
                            R"({"2": {} /* c */})",
                            R"({"2": {"name": "b"}} x)",
                            R"({"2": {"name": "b", "sell_location": "mall", "region": "tapir"})"};
    for (const char* text : broken) {
        EXPECT_FALSE(ItemHelper::LoadFromString(text)) << text;
        EXPECT_EQ(ItemHelper::getItemSetting("1").name, "kept") << text;
        EXPECT_EQ(ItemHelper::getItemSetting("2").name, "") << text;
        // The last text contains a complete item 2 with a sales place and lacks only the outer
        // closing brace. The list staying empty shows that nothing is entered before the whole
        // text has parsed.
        EXPECT_THAT(ItemHelper::getitemList("tapir-mall"), IsEmpty()) << text;
    }
}

TEST_F(ItemHelperTest, CatalogueNestedTooDeepLeavesTheTableEmptyWithALogLine) {
    // 200,000 nested arrays under one member overflowed the stack while the catalogue loaded.
    data_test::ContentDirectory content;
    // Each bracket is closed again, so the text is well formed and its depth is the only reason to
    // refuse it.
    content.write("misc/item.json", R"({"1": {"name": "one"}, "2": {"desc": )" + std::string(200000, '[') +
                                        std::string(200000, ']') + "}}");
    std::vector<std::string> warnings;
    // The sink captures the local vector by reference and keeps only lines of level Warning or
    // higher.
    engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning) {
            warnings.push_back(line);
        }
    });
    ItemHelper();
    // Removed before the checks, because a failing ASSERT leaves the function early and the sink
    // would then refer to a vector that no longer exists.
    engine::setLogSink({});
    // Item 1 comes before the deep member and is valid by itself, yet it must be missing too: the
    // file is taken whole or not at all.
    EXPECT_EQ(ItemHelper::getItemSetting("1").name, "");
    EXPECT_THAT(ItemHelper::getitemList("collection-item"), IsEmpty());
    // An ASSERT, since the next lines read warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], ::testing::HasSubstr("misc/item.json"));
    EXPECT_THAT(warnings[0], ::testing::HasSubstr("nested deeper than"));
}

TEST_F(ItemHelperTest, ReloadReplacesRecordsAndListsAndABrokenTextKeepsThem) {
    ASSERT_TRUE(ItemHelper::LoadFromString(R"({"3": {"name": "old", "region": "tapir", "sell_location": "mall"},
        "4": {"name": "gone", "region": "tapir", "sell_location": "mall"}})"));
    ASSERT_TRUE(ItemHelper::ReloadFromString(R"({"3": {"name": "new", "region": "tapir", "sell_location": "mall"}})"));
    EXPECT_EQ(ItemHelper::getItemSetting("3").name, "new");
    EXPECT_EQ(ItemHelper::getItemSetting("4").name, ItemSetting{}.name);
    // Reloading clears the lists as well as the records. Were the new entries merely appended,
    // this list would read 3, 4, 3.
    EXPECT_THAT(ItemHelper::getitemList("tapir-mall"), ElementsAre(3));

    // The text ends where a value should start, so parsing fails and both the record and the list
    // from the previous reload must survive.
    EXPECT_FALSE(ItemHelper::ReloadFromString("{\"3\": "));
    EXPECT_EQ(ItemHelper::getItemSetting("3").name, "new");
    EXPECT_THAT(ItemHelper::getitemList("tapir-mall"), ElementsAre(3));
}

} // namespace
