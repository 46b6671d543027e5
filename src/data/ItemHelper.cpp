/*
 * Parses the item catalogue into two process-wide tables, records by id text and id lists by key,
 * and answers lookups from them by copy. Constructing an ItemHelper fills them through
 * LoadFromString when no record is held; a lookup made before that gets a default record or an
 * empty list. For each catalogue entry, readFields collects pointers into the parsed document, and
 * small converters turn these into values while that document is still alive.
 */
#include "data/ItemHelper.h"

#include "data/Util.h"
#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"

#include <array>
#include <utility>

namespace {

constexpr const char* kCollectionItem = "collection-item";
constexpr const char* kCollectionCloth = "collection-cloth";

constexpr std::array<std::pair<std::string_view, int>, 10> kTypeWords{{
    {"item", item_type::kItem},
    {"furniture", item_type::kFurniture},
    {"wallpaper", item_type::kWallpaper},
    {"luckybag", item_type::kLuckyBag},
    {"quest", item_type::kQuest},
    {"clothes-hat", item_type::kClothesHat},
    {"clothes-foot", item_type::kClothesFoot},
    {"clothes-neck", item_type::kClothesNeck},
    {"food", item_type::kFood},
    {"design", item_type::kDesign},
}};

// Members of an item, read in one pass over the item's object: the catalogue is the largest table the game loads
// at start-up.
enum Field {
    kName,
    kType,
    kPicture,
    kOriginSize,
    kDisplaySize,
    kValue,
    kRegion,
    kDesc,
    kMaterial,
    kMaterialMall,
    kSellLocation,
    kIsDropFromLevel,
    kCollectionBook,
    kFieldCount
};

// The order must match the Field enum, because readFields stores a member under the index its name
// has here. Moving an entry in only one of the two lists would put values into the wrong fields.
constexpr std::array<std::string_view, kFieldCount> kFieldNames{
    "name", "type",     "picture",       "origin_size",   "display_size",       "value",          "region",
    "desc", "material", "material_mall", "sell_location", "is_drop_from_level", "collection_book"};

using Fields = std::array<const rapidjson::Value*, kFieldCount>;

// The first member of each name wins, as a member lookup would find it.
Fields readFields(const rapidjson::Value& item) {
    // The braces set every pointer to null. Null stands for an absent member, which the converters
    // below turn into an empty text, zero or false.
    Fields fields{};
    if (!item.IsObject()) {
        return fields;
    }
    for (const auto& m : item.GetObject()) {
        const std::string_view name(m.name.GetString(), m.name.GetStringLength());
        for (size_t i = 0; i < kFieldCount; ++i) {
            if (fields[i] == nullptr && kFieldNames[i] == name) {
                fields[i] = &m.value;
                break;
            }
        }
    }
    return fields;
}

std::string textOf(const rapidjson::Value* v) {
    return v ? engine::json::asString(*v) : std::string{};
}
int integer(const rapidjson::Value* v) {
    return v ? engine::json::asInt(*v) : 0;
}
float number(const rapidjson::Value* v) {
    return v ? static_cast<float>(engine::json::asDouble(*v)) : 0.0f;
}
// Only the JSON literal true counts; "true" or 1 do not.
bool literalTrue(const rapidjson::Value* v) {
    return v && v->IsTrue();
}

} // namespace

std::map<std::string, ItemSetting> ItemHelper::itemSettingMap;
std::map<std::string, std::vector<int>> ItemHelper::itemListMap;

ItemHelper::ItemHelper() {
    // A catalogue that yields no items leaves the map empty, so the next construction reads the
    // file again.
    if (!itemSettingMap.empty()) {
        return;
    }
    LoadFromString(engine::FileUtils::getInstance().getStringFromFile(kCatalogueFile));
}

ItemSetting ItemHelper::getItemSetting(const std::string& id) {
    const auto it = itemSettingMap.find(id);
    return it == itemSettingMap.end() ? ItemSetting{} : it->second;
}

std::vector<int> ItemHelper::getitemList(const std::string& key) {
    const auto it = itemListMap.find(key);
    return it == itemListMap.end() ? std::vector<int>{} : it->second;
}

int ItemHelper::GetItemType(const std::string& word) {
    for (const auto& [typeWord, code] : kTypeWords) {
        if (word == typeWord) {
            return code;
        }
    }
    return 0;
}

bool ItemHelper::LoadFromString(std::string_view text) {
    rapidjson::Document document;
    if (!engine::json::parse(document, text, kCatalogueFile)) {
        return false;
    }
    // Valid JSON of another kind, such as an array, counts as a successful load that adds nothing.
    if (!document.IsObject()) {
        return true;
    }
    for (const auto& entry : std::as_const(document).GetObject()) {
        const std::string id(entry.name.GetString(), entry.name.GetStringLength());
        const Fields f = readFields(entry.value);
        ItemSetting s;
        s.type = textOf(f[kType]);
        s.name = textOf(f[kName]);
        s.picture = textOf(f[kPicture]);
        s.origin_size = number(f[kOriginSize]);
        s.display_size = number(f[kDisplaySize]);
        s.item_type = GetItemType(s.type);
        s.value = integer(f[kValue]);
        s.region = textOf(f[kRegion]);
        s.desc = textOf(f[kDesc]);
        s.material = textOf(f[kMaterial]);
        s.material_mall = textOf(f[kMaterialMall]);
        s.sell_location = textOf(f[kSellLocation]);
        s.is_drop_from_level = literalTrue(f[kIsDropFromLevel]);

        const int numericId = Util::ReadInt(id);
        if (!s.sell_location.empty()) {
            // Region "tapir" with sales place "mall" files the id under "tapir-mall".
            itemListMap[s.region + "-" + s.sell_location].push_back(numericId);
        }
        if (literalTrue(f[kCollectionBook])) {
            // Codes 6 to 8 go to the cloth list. Every other code goes to the item list, including
            // 0 for an unknown type word.
            itemListMap[item_type::isClothes(s.item_type) ? kCollectionCloth : kCollectionItem].push_back(numericId);
        }
        // Moved last, because the list keys above still read s. A repeated id replaces the earlier
        // record.
        itemSettingMap[id] = std::move(s);
    }
    return true;
}

bool ItemHelper::ReloadFromString(std::string_view text) {
    rapidjson::Document document;
    if (!engine::json::parse(document, text, kCatalogueFile)) {
        return false;
    }
    // LoadFromString only adds, so without this the lists would hold repeated ids and removed
    // items would stay. It comes after the trial parse so that a malformed text leaves the old
    // tables in place.
    Reset();
    return LoadFromString(text);
}

void ItemHelper::Reset() {
    itemSettingMap.clear();
    itemListMap.clear();
}
