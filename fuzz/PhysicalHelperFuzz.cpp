/*
 * Loads the input as physical settings, then looks up a fixed range of ids.
 */
#include "DataFuzzSupport.h"
#include "data/PhysicalHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PhysicalHelper::Reset();
    PhysicalHelper::LoadFromString(data_fuzz::asText(data, size));
    // Negative ids are tried too, whatever was loaded.
    for (int kbid = -2; kbid < 64; ++kbid) {
        PhysicalHelper::getPhysicalSetting(kbid);
    }
    return 0;
}
