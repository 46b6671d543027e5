/*
 * Loads the input as a string table, looks up its own top-level keys, then passes the same raw
 * bytes in as a locale name.
 */
#include "DataFuzzSupport.h"
#include "data/LanguageHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = data_fuzz::asText(data, size);
    LanguageHelper::Reset();
    LanguageHelper::LoadFromString(text);
    for (const auto& key : data_fuzz::topLevelNames(text)) {
        LanguageHelper::getString(key);
    }
    // Reached with any input, even one that names no keys.
    LanguageHelper::getString("yes");
    LanguageHelper::LanguageOfLocale(text);
    return 0;
}
