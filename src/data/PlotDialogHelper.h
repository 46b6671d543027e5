#pragma once

#include "data/PlotDialogSetting.h"

#include <map>
#include <string>
#include <string_view>

// Holds the plot-dialog properties by dialog id. Constructing one loads "story/chapter1_property.json" while the
// table is empty; the lookup is static and never loads.
class PlotDialogHelper {
public:
    PlotDialogHelper();

    static PlotDialogSetting getPlotDialogSetting(const std::string& dialogId);

    // Adds the properties of a text; false (table unchanged) when it does not parse.
    static bool LoadFromString(std::string_view text);
    // Empties the table (tests only).
    static void Reset();

private:
    static std::map<std::string, PlotDialogSetting> plotDialogSettingMap;
};
