/*
 * Feeds the input to the item table's loader, then queries the table with the names found in that
 * same input.
 */
#include "DataFuzzSupport.h"
#include "data/ItemHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = data_fuzz::asText(data, size);
    ItemHelper::Reset();
    ItemHelper::LoadFromString(text);
    for (const auto& id : data_fuzz::topLevelNames(text)) {
        const ItemSetting s = ItemHelper::getItemSetting(id);
        ItemHelper::getitemList(s.region + "-" + s.sell_location);
    }
    // These fixed names are asked for even when the input yields no ids.
    ItemHelper::getitemList("collection-item");
    ItemHelper::getitemList("collection-cloth");
    return 0;
}
