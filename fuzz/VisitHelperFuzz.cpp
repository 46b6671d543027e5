/*
 * Clears VisitHelper's shared state, loads the input into it as text, then looks up the setting of
 * every id it lists.
 */
#include "DataFuzzSupport.h"
#include "data/VisitHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VisitHelper::Reset();
    VisitHelper::LoadFromString(data_fuzz::asText(data, size));
    for (const auto& id : VisitHelper::getVisitList()) {
        VisitHelper::getVisitSetting(id);
    }
    return 0;
}
