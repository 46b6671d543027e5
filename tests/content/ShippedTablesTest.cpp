/*
 * Checks the content tables the game ships with against the loaders that read them, against each
 * other and against the ids, text keys and screen areas written out here. The tests mostly walk
 * the raw JSON documents held by the fixture and ask the static helper classes for the same entry,
 * so a misread row shows up as well as a bad one. Findings are collected as strings in a Problems
 * list that must end up empty, which lets one run report many bad entries at once. The language
 * test also swaps the table loaded in LanguageHelper while it runs, so the order of its loads
 * matters.
 */
#include "ShippedContent.h"

#include <algorithm>
#include <regex>

namespace {

using namespace content_test;
using engine::json::getBool;
using engine::json::getInt;
using engine::json::getString;
using ::testing::IsEmpty;

// Adds the set of known counter names to the shared fixture; the raw documents and the walking
// helpers come from the base class.
class ShippedTablesTest : public ShippedContent {
protected:
    // Counter names something in the game raises, so a system-item term on any other name can never hold.
    std::set<std::string> knownCounters() const {
        // The one name written out by hand. The others are derived from the tables below, so a new
        // quest, level or item widens the set without an edit here.
        std::set<std::string> names{"player-ghost-size"};
        forEachMember(_story, [&](const std::string& id, const rapidjson::Value&) { names.insert(id); });
        // A quest counts under two names, its bare id and the id with a prefix: a quest "5" would
        // add "5" and "quest-5".
        for (const std::string& id : questIds()) {
            names.insert(id);
            names.insert("quest-" + id);
        }
        for (const std::string& npc : npcIds()) {
            names.insert(npc);
        }
        // Each level is combined with each item, so level "prairie-1" and item "2001" give
        // "level-prairie-1" and "prairie-1-Item2001". The set grows with the product of the two
        // tables.
        forEachMember(_levels, [&](const std::string& level, const rapidjson::Value&) {
            names.insert("level-" + level);
            forEachMember(_items, [&](const std::string& item, const rapidjson::Value&) {
                names.insert(level + "-Item" + item);
            });
        });
        forEachMember(_items, [&](const std::string& item, const rapidjson::Value&) { names.insert("Item" + item); });
        // Script 8 lines carry a counter name as the first comma-separated field of their text, so
        // a text of "abc,3" adds "abc". The story thus supplies names that no table key holds.
        forEachLine([&](const std::string&, const rapidjson::Value& line, bool) {
            if (getInt(line, "script") == 8) {
                names.insert(Util::Split(getString(line, "text"), ',').front());
            }
        });
        return names;
    }
};

// Looks up each raw entry through its loader. An entry the loader lost comes back as a default
// record, which then differs from the raw value it is compared with.
TEST_F(ShippedTablesTest, LoadersHoldEveryEntryOfTheFiles) {
    Problems problems;
    forEachMember(_items, [&](const std::string& id, const rapidjson::Value& v) {
        const ItemSetting item = ItemHelper::getItemSetting(id);
        // The id must survive the trip to an integer and back. Sales lists hold ids as integers
        // and the tests below turn them into text with std::to_string, while lookup goes by exact
        // text: an item stored as "007" would be asked for as "7" and not be found.
        if (std::to_string(Util::ReadInt(id)) != id) {
            problems.push_back("item id " + id + " is not plain decimal");
        }
        // GetItemType answers 0 for a word it does not know, so a type that was read correctly but
        // misspelt in the table is caught here too.
        if (item.type != getString(v, "type") || ItemHelper::GetItemType(item.type) == 0) {
            problems.push_back("item " + id + " has no known type");
        }
        if (!endsWith(item.picture, ".png") || item.name.empty()) {
            problems.push_back("item " + id + " lacks a name or a .png picture");
        }
    });
    forEachMember(_levels, [&](const std::string& id, const rapidjson::Value&) {
        const LevelSetting level = LevelSettingHelper::getLevelSetting(id);
        const auto planet = LevelSettingHelper::getPlanetLevel(level.section);
        // The count must be exactly one: zero means the level is absent from its section's list,
        // two means a random trip could see it twice.
        if (level.id != id || std::count(planet.begin(), planet.end(), id) != 1) {
            problems.push_back("level " + id + " is not listed once under its section");
        }
    });
    // Physical kinds sit in an array and carry their id inside, so JSON keys do not keep them
    // apart. Two entries with the same kbid and different pictures cannot both match the single
    // record the lookup returns.
    for (const auto& entry : engine::json::getArray(_physical, "info").GetArray()) {
        const int kbid = getInt(entry, "kbid");
        if (PhysicalHelper::getPhysicalSetting(kbid).picture != getString(entry, "picture")) {
            problems.push_back("kind " + std::to_string(kbid) + " is repeated or unread");
        }
    }
    std::vector<std::string> visits;
    forEachMember(_visits, [&](const std::string& id, const rapidjson::Value&) { visits.push_back(id); });
    // Compares whole vectors, so the helper must keep the order of the file as well as its ids.
    EXPECT_EQ(VisitHelper::getVisitList(), visits);
    forEachMember(_properties, [&](const std::string& id, const rapidjson::Value& v) {
        if (PlotDialogHelper::getPlotDialogSetting(id).repeat_max != getInt(v, "repeat_max")) {
            problems.push_back("dialog property " + id + " unread");
        }
    });
    forEachMember(_story, [&](const std::string& id, const rapidjson::Value& lines) {
        if (!lines.IsArray() || !StoryHelper::hasTalkSetting(id)) {
            problems.push_back("talk " + id + " is not a list of lines");
        }
    });
    EXPECT_THAT(problems, IsEmpty());
}

TEST_F(ShippedTablesTest, ItemsTheScreensNameExistWithTheirTypes) {
    using namespace item_type;
    // Pairs of item id and required type code. A code of 0 accepts any known type, for items whose
    // mere existence matters.
    const std::pair<int, int> required[] = {
        // starting clothes and the outfit that keeps ghosts away
        {30000, kClothesHat},
        {30001, kClothesFoot},
        {30002, kClothesNeck},
        {30222, kClothesHat},
        {30221, kClothesNeck},
        {30220, kClothesFoot},
        {10001, kWallpaper}, // the wallpaper that selects the furnished room
        {2001, 0},
        {21000, 0},
        {22000, 0},
        {22001, 0},
        {22002, 0}, // daily, check-in and timed rewards
    };
    Problems problems;
    for (const auto& [id, type] : required) {
        const ItemSetting item = ItemHelper::getItemSetting(std::to_string(id));
        // An unknown id yields an empty type word and so code 0, which fails the first half
        // whatever the pair demands. For {2001, 0} only that first half applies; for {30000,
        // kClothesHat} the code must match as well.
        if (ItemHelper::GetItemType(item.type) == 0 || (type != 0 && ItemHelper::GetItemType(item.type) != type)) {
            problems.push_back("item " + std::to_string(id) + " missing or of the wrong type");
        }
    }
    // The clothes mall's featured tab: clothes that can be bought.
    for (const int id : {30122, 30140, 30146, 30120, 30121, 30143, 30162, 30521, 30160, 30180}) {
        const ItemSetting item = ItemHelper::getItemSetting(std::to_string(id));
        if (!isClothes(ItemHelper::GetItemType(item.type)) || item.material_mall.empty()) {
            problems.push_back("featured clothes " + std::to_string(id) + " missing or without a mall price");
        }
    }
    std::set<int> types;
    forEachMember(_items, [&](const std::string& id, const rapidjson::Value&) {
        types.insert(ItemHelper::GetItemType(ItemHelper::getItemSetting(id).type));
    });
    // Walks the type codes as one unbroken range from kItem to kDesign. A code added inside the
    // range needs at least one item in the catalogue, and one added after kDesign is not covered
    // until the bound moves.
    for (int type = kItem; type <= kDesign; ++type) {
        if (types.count(type) == 0) {
            problems.push_back("no item of type code " + std::to_string(type));
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

TEST_F(ShippedTablesTest, SalesListsFillEveryShopAndWorkshop) {
    Problems problems;
    // The loop variable is a std::string built from each planet's C string, because the list names
    // below are formed with +, as in "tapir" + "-mall".
    for (const std::string planet : kPlanets) {
        const auto mall = ItemHelper::getitemList(planet + "-mall");
        const auto craft = ItemHelper::getitemList(planet + "-craft");
        // Shops draw ten offers and stay empty below ten; workshops offer up to ten items not owned yet.
        if (mall.size() < 10 || craft.size() < 10) {
            problems.push_back(planet + " sells " + std::to_string(mall.size()) + " and crafts " +
                               std::to_string(craft.size()));
        }
        // Both the plain value and the material_mall condition must be filled for goods on sale.
        // The workshop loop below looks at the separate material field instead.
        for (const int id : mall) {
            const ItemSetting item = ItemHelper::getItemSetting(std::to_string(id));
            if (item.value <= 0 || item.material_mall.empty()) {
                problems.push_back(planet + "-mall item " + std::to_string(id) + " has no price");
            }
        }
        for (const int id : craft) {
            if (ItemHelper::getItemSetting(std::to_string(id)).material.empty()) {
                problems.push_back(planet + "-craft item " + std::to_string(id) + " has no material");
            }
        }
    }
    EXPECT_FALSE(ItemHelper::getitemList("collection-item").empty());
    EXPECT_FALSE(ItemHelper::getitemList("collection-cloth").empty());
    EXPECT_THAT(problems, IsEmpty());
}

// Checks each condition string gathered from the content, term by term, first for its form and
// then for the item or counter it refers to. The label in "where" tells which entry the condition
// came from.
TEST_F(ShippedTablesTest, ConditionsAreWellFormedAndNameWhatExists) {
    const std::set<std::string> counters = knownCounters();
    Problems problems;
    for (const auto& [where, condition] : conditions()) {
        // An empty condition asks for nothing, so it is skipped instead of being reported as a
        // malformed term.
        if (condition.empty()) {
            continue;
        }
        // Terms are joined by commas, so "I:101:2,M:0:50" is checked as two separate terms and
        // each can be reported on its own.
        for (const std::string& termText : Util::Split(condition, ',')) {
            const auto term = ConditionTerm::Read(termText);
            // This test has to come first in the chain: the branches after it dereference term,
            // which holds a value only when Read succeeded. Kind M needs no further check, since
            // it passes all three branches once it is well formed.
            if (!term || std::string("IMRS").find(term->kind) == std::string::npos || term->kind == '\0') {
                problems.push_back(where + ": malformed term '" + termText + "'");
            } else if ((term->kind == 'I' || term->kind == 'R') &&
                       ItemHelper::getItemSetting(std::to_string(term->itemId)).type.empty()) {
                problems.push_back(where + ": unknown item " + term->key);
            } else if (term->kind == 'S' && counters.count(term->key) == 0) {
                problems.push_back(where + ": counter '" + term->key + "' is never raised");
            }
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

TEST_F(ShippedTablesTest, LevelsFitThePlanetMapAndNameWhatExists) {
    Problems problems;
    for (const char* id : {"level0", "prairie-1", "prairie-2", "prairie-3", "prairie-4", "prairie-5", "prairie-6",
                           "japandesu-17", "japandesu-20"}) {
        // An unknown id gives a record whose id is not the one asked for, so comparing the two is
        // enough to show that the level exists.
        if (LevelSettingHelper::getLevelSetting(id).id != id) {
            problems.push_back(std::string("missing level ") + id);
        }
    }
    // Random trips list every level of a planet, so the tutorial level must not belong to one.
    const std::string tutorialSection = LevelSettingHelper::getLevelSetting("level0").section;
    EXPECT_TRUE(std::none_of(std::begin(kPlanets), std::end(kPlanets),
                             [&](const char* planet) { return tutorialSection == planet; }));
    for (const std::string planet : kPlanets) {
        std::map<std::string, int> types;
        for (const std::string& id : LevelSettingHelper::getPlanetLevel(planet)) {
            types[LevelSettingHelper::getLevelSetting(id).type] += 1;
        }
        // Indexing the map with an absent type creates a count of 0, so a planet without any shop
        // compares as 0 < 1 and is reported.
        if (types["normal"] < 3 || types["shop"] < 1 || types["craft"] < 1) {
            problems.push_back(planet + " lacks three levels, a shop or a workshop");
        }
    }
    forEachMember(_levels, [&](const std::string& id, const rapidjson::Value&) {
        const LevelSetting l = LevelSettingHelper::getLevelSetting(id);
        if (l.type != "normal" && l.type != "shop" && l.type != "craft") {
            problems.push_back(id + ": unknown type " + l.type);
        }
        // A 25 x 30 point bobbing by 3 with its padlock 6 to the left; clear of the screen edge, the landed rocket
        // and its label in the middle, the bag and food buttons at the top right and the quest board tab.
        const float x = l.positionX, y = l.positionY;
        // The point's right edge is x + 25 and its highest reach y + 33, that is 30 of height plus
        // 3 of bobbing. This leaves x from 30 to 585 and y from 20 to 312.
        const bool inside = x >= 30 && x + 25 <= 610 && y >= 20 && y + 33 <= 345;
        // A plain rectangle overlap test with strict comparisons, so touching edges are allowed:
        // at x = 225 the right edge is 250 and the point is clear, at x = 226 it overlaps if y
        // lies between 67 and 270 as well.
        const bool onRocket = x + 25 > 250 && x < 390 && y + 33 > 100 && y < 270;
        const bool onButtons = x + 25 > 540 && y + 33 > 305;
        if (!inside || onRocket || onButtons) {
            problems.push_back(id + ": point does not fit the planet map");
        }
        // All three reward slots must name an item. An empty slot fails like a misspelt id,
        // because looking up an unknown id gives an empty type.
        for (const std::string& item : {l.item1, l.item2, l.item3}) {
            if (ItemHelper::getItemSetting(item).type.empty()) {
                problems.push_back(id + ": unknown reward '" + item + "'");
            }
        }
        if (l.fixed && l.npcid.empty()) {
            problems.push_back(id + ": fixed without an NPC");
        }
        // The first threshold above the draw wins, so a candidate whose threshold is not above every earlier one
        // is never met.
        int reached = 0;
        // The first pair is spelled out so that the list's element type can be deduced from it.
        // With thresholds 30, 30 and 100 the second candidate is reported if it has a name, since
        // a draw below 30 has already gone to the first. An unnamed slot may repeat a threshold.
        for (const auto& [npc, threshold] : {std::pair{l.npc1, l.prob1}, {l.npc2, l.prob2}, {l.npc3, l.prob3}}) {
            if (!l.fixed && (threshold > 100 || (threshold <= reached && !npc.empty()))) {
                problems.push_back(id + ": candidate " + npc + " can never be drawn");
            }
            // Keeps the highest threshold so far, not the last one. With 50, an unnamed 20 and
            // then 40, the third candidate is still measured against 50 and reported.
            reached = std::max(reached, threshold);
        }
    });
    EXPECT_THAT(problems, IsEmpty());
}

// Checks that the kinds needed by id exist, that each kind's fields agree with one another, and
// that enough kinds fill each role.
TEST_F(ShippedTablesTest, PhysicalKindsCoverEveryRoleOfTheLevels) {
    // One bit per category, so the values can be combined in a collision mask and tested with &.
    // They have to match the bits written in the physical table.
    constexpr int kSolid = 0x0001, kFoot = 0x0002, kTreasure = 0x0004, kTrap = 0x0008, kBounce = 0x0010,
                  kOneWay = 0x0040;
    Problems problems;
    for (const int kbid :
         {315, 316, 317, 404, 534, 535, 536, 166, 169, 170, 171, 173, 174, 175, 537, 553, 600, 604, 605}) {
        if (PhysicalHelper::getPhysicalSetting(kbid).picture.empty()) {
            problems.push_back("missing kind " + std::to_string(kbid));
        }
    }
    std::map<int, int> roles;
    int customised = 0;
    for (const auto& entry : engine::json::getArray(_physical, "info").GetArray()) {
        const int kbid = getInt(entry, "kbid");
        const PhysicalSetting s = PhysicalHelper::getPhysicalSetting(kbid);
        const std::string kind = "kind " + std::to_string(kbid);
        // Counts the exact category value. A kind that combined two bits would get an entry of its
        // own and count toward neither role.
        roles[s.physics_category_bits] += 1;
        // The range 300 to 399 is tied to the coin sound by id alone, so a new kind that is not a
        // treasure must take a number outside it.
        if (kbid >= 300 && kbid <= 399 && s.physics_category_bits != kTreasure) {
            problems.push_back(kind + " plays the coin sound but is no treasure");
        }
        if (!endsWith(s.picture, ".png")) {
            problems.push_back(kind + " has no .png picture");
        }
        // The animation fields matter only when a name is given; then there must be at least one
        // frame and a positive interval.
        if (!s.animation_name.empty() && (s.animation_max_index < 1 || s.animation_interval <= 0)) {
            problems.push_back(kind + " has an animation without frames or interval");
        }
        if (s.physics_customize) {
            customised += 1;
            if (s.physical_name.empty()) {
                problems.push_back(kind + " takes a custom shape without naming it");
            }
        }
    }
    for (const int kbid : {315, 316, 317}) {
        EXPECT_EQ(PhysicalHelper::getPhysicalSetting(kbid).physics_category_bits, kTreasure) << kbid;
    }
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(404).physics_category_bits, kTrap);
    // A bubble that FORCE_ONCE turns into a trigger must collide with the cat's fixtures.
    EXPECT_NE(PhysicalHelper::getPhysicalSetting(600).physics_mask_bits & (kSolid | kFoot), 0);
    // Requires two or more kinds per category. A category that no kind uses reads as 0 from the
    // map and fails with its number in the message. The foot bit is left out of this list.
    for (const int role : {kSolid, kTreasure, kTrap, kBounce, kOneWay}) {
        EXPECT_GE(roles[role], 2) << "category " << role;
    }
    EXPECT_GE(customised, 4);
    EXPECT_THAT(problems, IsEmpty());
}

// Builds the set of keys the texts must offer, partly by hand and partly from the tables, then
// holds both language files against it and against each other.
TEST_F(ShippedTablesTest, TextTablesHoldEveryKeyInBothLanguages) {
    std::set<std::string> keys = {"yes",
                                  "no",
                                  "buy",
                                  "cancel",
                                  "craft_info",
                                  "try_dress",
                                  "level_info_go",
                                  "level_info_go_next",
                                  "level_info_cancel",
                                  "story",
                                  "normal_dialog",
                                  "cancel_dialog",
                                  "enter_name",
                                  "default_name",
                                  "enter_text",
                                  "unlimited_jump_info",
                                  "leave_level_info",
                                  "energy_empty",
                                  "energy_plus",
                                  "money_plus",
                                  "money_plus_no_video",
                                  "loading_video",
                                  "share",
                                  "finish_trip_dialog",
                                  "food_kitty_info",
                                  "level_info_regular_reward",
                                  "watch_video",
                                  "sell",
                                  "sellout",
                                  "can_not_buy_item",
                                  "refresh_shop_info",
                                  "craft",
                                  "use",
                                  "wear",
                                  "add_into_room",
                                  "feed",
                                  "owned",
                                  "import_from_1",
                                  "import_from_2",
                                  "item",
                                  "cloth",
                                  "visit",
                                  "item_value",
                                  "item_get_info",
                                  "item_get_from_level",
                                  "item_planet_info",
                                  "item_planet_from_mall",
                                  "visit_condition",
                                  "daily_quest",
                                  "daily_bonus",
                                  "time_bonus",
                                  "time_bonus_receive_button",
                                  "time_bonus_receive_fail",
                                  "time_bonus_receive_speed",
                                  "explore"};
    // The upper bound is inclusive: six keys, from daily_quest_info_0 to daily_quest_info_5.
    for (int i = 0; i <= 5; ++i) {
        keys.insert("daily_quest_info_" + std::to_string(i));
    }
    for (const std::string planet : kPlanets) {
        keys.insert({planet, planet + "-info", "trip-" + planet});
    }
    // Names the tables introduce, and the words the collection book derives from the catalogue.
    std::map<std::string, std::string> own;
    // The map keeps the expected text beside each key, so the last loop can compare wording and
    // not just presence.
    forEachMember(_items, [&](const std::string& id, const rapidjson::Value& v) {
        own["item_name_" + id] = getString(v, "name");
        own["item_desc_" + id] = getString(v, "desc");
        // These keys follow from field values, so a new region or sales place in the catalogue
        // demands its words in both languages. A sell_location of "mall" asks for
        // "item_get_from_mall".
        keys.insert({getString(v, "region"), "item_get_from_" + getString(v, "sell_location")});
    });
    forEachMember(_levels, [&](const std::string& id, const rapidjson::Value& v) {
        own["level_name_" + id] = getString(v, "name");
    });
    forEachMember(_visits, [&](const std::string& id, const rapidjson::Value& v) {
        own["visit_name_" + id] = getString(v, "name");
        own["visit_desc_" + id] = getString(v, "desc");
    });
    // Only the key is recorded for an NPC, as its id supplies no name to compare the text with.
    for (const std::string& npc : npcIds()) {
        keys.insert("npc_name_" + npc);
    }
    for (const auto& [key, value] : own) {
        keys.insert(key);
    }

    std::map<std::string, std::set<std::string>> members;
    for (const char* table : {"lang/cht.json", "lang/en.json"}) {
        rapidjson::Document document;
        parse(table, document);
        forEachMember(document, [&](const std::string& key, const rapidjson::Value& v) {
            EXPECT_TRUE(v.IsString()) << table << " " << key;
            members[table].insert(key);
        });
        // Stops the test on failure, because the lookups that follow would not be answered from
        // this table.
        ASSERT_TRUE(LanguageHelper::LoadFromString(read(table))) << table;
        Problems missing;
        for (const std::string& key : keys) {
            const std::string value = LanguageHelper::getString(key);
            // The text "no value" counts as a missing key, and so does an entry that is present
            // but empty.
            if (value == "no value" || value.empty()) {
                missing.push_back(key);
            }
        }
        EXPECT_THAT(missing, IsEmpty()) << table;
        // Exactly one integer placeholder and no other conversion: the coin offer formats it with its amount.
        EXPECT_TRUE(std::regex_match(LanguageHelper::getString("money_plus"), std::regex("[^%]*%d[^%]*"))) << table;
    }
    // Comparing the full key sets also finds a key present in one language only that the list
    // above does not mention.
    EXPECT_EQ(members["lang/cht.json"], members["lang/en.json"]);
    // The Chinese table carries the very names the game shows from the content tables.
    ASSERT_TRUE(LanguageHelper::LoadFromString(read("lang/cht.json")));
    // The English table was the last one loaded in the loop, so the Chinese one had to be loaded
    // again before this comparison.
    for (const auto& [key, value] : own) {
        EXPECT_EQ(LanguageHelper::getString(key), value) << key;
    }
}

// Collects the picture names used by the tables and compares them with the manifest in both
// directions.
TEST_F(ShippedTablesTest, EveryPictureTheTablesNameIsInTheManifest) {
    std::set<std::string> named;
    forEachMember(_items, [&](const std::string&, const rapidjson::Value& v) {
        const std::string picture = getString(v, "picture");
        named.insert(picture);
        // Cuts the four characters of ".png", so "hat.png" becomes "hat". This relies on the
        // ending that the first test demands of each item picture.
        const std::string base = picture.substr(0, picture.size() - 4);
        // Clothes need worn pictures besides the one in the table: shoes one for each foot, hats
        // and neckwear a single one. These names are listed without an extension.
        switch (ItemHelper::GetItemType(getString(v, "type"))) {
        case item_type::kClothesFoot:
            named.insert({base + "-left", base + "-right"});
            break;
        case item_type::kClothesHat:
        case item_type::kClothesNeck:
            named.insert(base);
            break;
        default:
            break;
        }
    });
    for (const auto& entry : engine::json::getArray(_physical, "info").GetArray()) {
        named.insert(getString(entry, "picture"));
        const std::string animation = getString(entry, "animation_name");
        // Frames are numbered from 1 up to and including the maximum: "spark" with a maximum of 3
        // needs spark1.png, spark2.png and spark3.png. An empty name ends the loop before its
        // first pass.
        for (int i = 1; !animation.empty() && i <= getInt(entry, "animation_max_index"); ++i) {
            named.insert(animation + std::to_string(i) + ".png");
        }
    }
    for (int i = 1; i <= 13; ++i) { // the ride set piece animates the carriage itself
        // Numbers below 10 get a leading zero, so the names run from dinosaur-carriage_01.png to
        // dinosaur-carriage_13.png.
        named.insert((i < 10 ? "dinosaur-carriage_0" : "dinosaur-carriage_") + std::to_string(i) + ".png");
    }
    forEachMember(_visits,
                  [&](const std::string&, const rapidjson::Value& v) { named.insert(getString(v, "picture")); });
    forEachLine([&](const std::string&, const rapidjson::Value& line, bool) {
        for (const char* portrait : {"tachie1", "tachie2"}) {
            if (!getString(line, portrait).empty()) {
                named.insert(getString(line, portrait));
            }
        }
        // In a script 4 line the text field holds a picture name instead of words to show.
        if (getInt(line, "script") == 4) {
            named.insert(getString(line, "text"));
        }
    });
    forEachMember(questSection("quest_info"), [&](const std::string&, const rapidjson::Value& q) {
        if (!getString(q, "npc_picture").empty()) {
            named.insert(getString(q, "npc_picture"));
        }
    });

    std::set<std::string> listed;
    std::istringstream in(read("manifest/table-pictures.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto fields = Util::Split(line, '\t');
        // A manifest line needs at least three tab-separated fields, the second a size such as
        // 120x80 without leading zeros. The count is tested first so that fields[1] is read only
        // when it exists.
        EXPECT_TRUE(fields.size() >= 3 && std::regex_match(fields[1], std::regex("[1-9][0-9]*x[1-9][0-9]*")))
            << "manifest line: " << line;
        // The name is entered even when its line failed the check above, so a malformed line is
        // not reported a second time as an unlisted picture.
        listed.insert(fields.front());
    }
    Problems unlisted, stale;
    // set_difference needs sorted input, which std::set provides. The first call finds pictures in
    // use but not listed, the second those listed but no longer used.
    std::set_difference(named.begin(), named.end(), listed.begin(), listed.end(), std::back_inserter(unlisted));
    std::set_difference(listed.begin(), listed.end(), named.begin(), named.end(), std::back_inserter(stale));
    EXPECT_THAT(unlisted, IsEmpty());
    EXPECT_THAT(stale, IsEmpty());
}

} // namespace
