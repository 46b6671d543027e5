#pragma once

#include "data/ItemSetting.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Holds the item catalogue for the whole process: every item's record by its decimal id, and the ready-made id
// lists of each region's sales place and of the two collection-book pages. Constructing one loads
// "misc/item.json" while the catalogue is empty; lookups are static and never load.
class ItemHelper {
public:
    static constexpr const char* kCatalogueFile = "misc/item.json";

    ItemHelper();

    // Copy of the record stored under the decimal id text, or the default record.
    static ItemSetting getItemSetting(const std::string& id);
    // Copy of the id list stored under the key ("tapir-mall", "collection-item", ...), or an empty list.
    static std::vector<int> getitemList(const std::string& key);
    // Type word to type code; exact and case-sensitive, 0 for any other word.
    static int GetItemType(const std::string& word);

    // Adds the items of a catalogue text to the tables, in file order; false (tables unchanged) when it does
    // not parse. The constructor feeds it the content file.
    static bool LoadFromString(std::string_view text);
    // Replaces the tables with a catalogue text (what a reload of the file changed on disk needs); false (tables
    // unchanged) when it does not parse.
    static bool ReloadFromString(std::string_view text);
    // Empties both tables (tests only).
    static void Reset();

private:
    static std::map<std::string, ItemSetting> itemSettingMap;
    static std::map<std::string, std::vector<int>> itemListMap;
};

namespace item_type {
constexpr int kItem = 1;
constexpr int kFurniture = 2;
constexpr int kWallpaper = 3;
constexpr int kLuckyBag = 4;
constexpr int kQuest = 5;
constexpr int kClothesHat = 6;
constexpr int kClothesFoot = 7;
constexpr int kClothesNeck = 8;
constexpr int kFood = 9;
constexpr int kDesign = 10;

constexpr bool isClothes(int code) {
    return code >= kClothesHat && code <= kClothesNeck;
}
} // namespace item_type
