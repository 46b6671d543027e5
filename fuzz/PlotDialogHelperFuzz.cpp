/*
 * Loads the input as plot dialog settings and looks up each top-level name; text that is not a
 * JSON object leads to no lookups.
 */
#include "DataFuzzSupport.h"
#include "data/PlotDialogHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = data_fuzz::asText(data, size);
    PlotDialogHelper::Reset();
    PlotDialogHelper::LoadFromString(text);
    for (const auto& id : data_fuzz::topLevelNames(text)) {
        PlotDialogHelper::getPlotDialogSetting(id);
    }
    return 0;
}
