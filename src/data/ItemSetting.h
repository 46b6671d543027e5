#pragma once

#include <string>

// What one item is, as the item catalogue describes it; handed out by value. A lookup of an unknown id gives the
// default record (empty texts, zeros, false).
struct ItemSetting {
    std::string type;
    std::string name;
    std::string picture;
    float origin_size = 0.0f;
    float display_size = 0.0f;
    // `type` converted by ItemHelper::GetItemType; 6, 7 and 8 are the clothes.
    int item_type = 0;
    // Price in coins.
    int value = 0;
    std::string region;
    std::string desc;
    // Crafting cost, a cost string.
    std::string material;
    // Buying cost in the region's mall, a cost string.
    std::string material_mall;
    // Sales place word; empty when the item is offered nowhere.
    std::string sell_location;
    bool is_drop_from_level = false;
};
