#pragma once

#include <string>

// Per-dialog properties of the story; handed out by value, repeat_max 0 and empty texts for an unknown dialog.
struct PlotDialogSetting {
    // Number of repeatable talks "r1" ... "r" + repeat_max.
    int repeat_max = 0;
    // Extra tile-map layer a level shows for this dialog; empty for none.
    std::string tmx_layer;
    // "item" makes the NPC wear the item bubble; other words are not distinguished.
    std::string bubble_type;
};
