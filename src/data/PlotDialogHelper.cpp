/*
 * Turns a JSON object keyed by dialog id into a table shared by the whole process, and answers
 * lookups with copies from it. The constructor fills the table through LoadFromString, so callers
 * create an instance before using the static lookup, which would otherwise return defaults.
 */
#include "data/PlotDialogHelper.h"

#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"

#include <utility>

namespace {
constexpr const char* kPropertyFile = "story/chapter1_property.json";
} // namespace

std::map<std::string, PlotDialogSetting> PlotDialogHelper::plotDialogSettingMap;

PlotDialogHelper::PlotDialogHelper() {
    // Emptiness doubles as the "not loaded yet" mark: after a file that fails to parse or has no
    // entries, the next construction reads it again.
    if (!plotDialogSettingMap.empty()) {
        return;
    }
    LoadFromString(engine::FileUtils::getInstance().getStringFromFile(kPropertyFile));
}

PlotDialogSetting PlotDialogHelper::getPlotDialogSetting(const std::string& dialogId) {
    const auto it = plotDialogSettingMap.find(dialogId);
    return it == plotDialogSettingMap.end() ? PlotDialogSetting{} : it->second;
}

bool PlotDialogHelper::LoadFromString(std::string_view text) {
    using namespace engine::json;
    rapidjson::Document document;
    if (!parse(document, text, kPropertyFile)) {
        return false;
    }
    // Valid JSON that is not an object counts as success and adds nothing.
    if (!document.IsObject()) {
        return true;
    }
    for (const auto& entry : std::as_const(document).GetObject()) {
        const rapidjson::Value& v = entry.value;
        PlotDialogSetting s;
        s.repeat_max = getInt(v, "repeat_max");
        s.tmx_layer = getString(v, "tmx_layer");
        s.bubble_type = getString(v, "bubble_type");
        // A repeated id overwrites the earlier entry, so the last one wins.
        plotDialogSettingMap[std::string(entry.name.GetString(), entry.name.GetStringLength())] = std::move(s);
    }
    return true;
}

void PlotDialogHelper::Reset() {
    plotDialogSettingMap.clear();
}
