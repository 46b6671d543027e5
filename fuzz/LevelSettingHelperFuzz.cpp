/*
 * Loads the input as level settings and queries them by the input's own top-level names.
 */
#include "DataFuzzSupport.h"
#include "data/LevelSettingHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = data_fuzz::asText(data, size);
    LevelSettingHelper::Reset();
    LevelSettingHelper::LoadFromString(text);
    for (const auto& id : data_fuzz::topLevelNames(text)) {
        const LevelSetting s = LevelSettingHelper::getLevelSetting(id);
        // The section comes from the setting just fetched, so the file's content steers this
        // lookup too.
        LevelSettingHelper::getPlanetLevel(s.section);
        LevelSettingHelper::getNpcIsShowOnLevelSetting(id);
    }
    return 0;
}
