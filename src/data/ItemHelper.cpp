#include "data/ItemHelper.h"

#include "data/Util.h"
#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"

#include <array>
#include <utility>

namespace {

constexpr const char* kItemFile = "misc/item.json";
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

// Only the JSON literal true counts; "true" or 1 do not.
bool isLiteralTrue(const rapidjson::Value& object, const char* name) {
    const auto* v = engine::json::member(object, name);
    return v && v->IsTrue();
}

} // namespace

std::map<std::string, ItemSetting> ItemHelper::itemSettingMap;
std::map<std::string, std::vector<int>> ItemHelper::itemListMap;

ItemHelper::ItemHelper() {
    if (!itemSettingMap.empty()) {
        return;
    }
    LoadFromString(engine::FileUtils::getInstance().getStringFromFile(kItemFile));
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
    using namespace engine::json;
    rapidjson::Document document;
    if (!parse(document, text, kItemFile)) {
        return false;
    }
    if (!document.IsObject()) {
        return true;
    }
    for (const auto& entry : document.GetObject()) {
        const std::string id(entry.name.GetString(), entry.name.GetStringLength());
        const rapidjson::Value& v = entry.value;
        ItemSetting s;
        s.type = getString(v, "type");
        s.name = getString(v, "name");
        s.picture = getString(v, "picture");
        s.origin_size = getFloat(v, "origin_size");
        s.display_size = getFloat(v, "display_size");
        s.item_type = GetItemType(s.type);
        s.value = getInt(v, "value");
        s.region = getString(v, "region");
        s.desc = getString(v, "desc");
        s.material = getString(v, "material");
        s.material_mall = getString(v, "material_mall");
        s.sell_location = getString(v, "sell_location");
        s.is_drop_from_level = isLiteralTrue(v, "is_drop_from_level");

        const int numericId = Util::ReadInt(id);
        if (!s.sell_location.empty()) {
            itemListMap[s.region + "-" + s.sell_location].push_back(numericId);
        }
        if (isLiteralTrue(v, "collection_book")) {
            itemListMap[item_type::isClothes(s.item_type) ? kCollectionCloth : kCollectionItem].push_back(numericId);
        }
        itemSettingMap[id] = std::move(s);
    }
    return true;
}

void ItemHelper::Reset() {
    itemSettingMap.clear();
    itemListMap.clear();
}
