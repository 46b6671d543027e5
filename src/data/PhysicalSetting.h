#pragma once

#include <string>

// Look and physics of one kind of map object (its kbid); handed out by value, the default for an unknown kind.
struct PhysicalSetting {
    // Sprite-frame name the object shows.
    std::string picture;
    // Body-shape cache entry; used only when `physics_customize` is true.
    std::string physical_name;
    // Frame-name prefix of the looping animation; empty means none.
    std::string animation_name;
    // Number of animation frames, numbered from 1.
    int animation_max_index = 0;
    // Delay between animation frames, in seconds.
    float animation_interval = 0.0f;
    // Collision category and mask of the fixture, used as 16-bit masks.
    int physics_category_bits = 0;
    int physics_mask_bits = 0;
    // True: fixtures come from the body-shape cache; false: one polygon fixture.
    bool physics_customize = false;
};
