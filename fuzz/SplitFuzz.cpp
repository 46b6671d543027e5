#include "DataFuzzSupport.h"
#include "data/Util.h"

// The first byte is the separator, the rest the text. Joining the fields again must give back the text, less
// one trailing separator; ReplaceAll of the separator by itself must change nothing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const char separator = static_cast<char>(data[0]);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto fields = Util::Split(text, separator);
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].find(separator) != std::string::npos) {
            __builtin_trap();
        }
        joined += fields[i];
        if (i + 1 < fields.size()) {
            joined += separator;
        }
    }
    std::string expected = text;
    if (!expected.empty() && expected.back() == separator) {
        expected.pop_back();
    }
    if (joined != expected) {
        __builtin_trap();
    }
    std::string same = text;
    Util::ReplaceAll(same, std::string(1, separator), std::string(1, separator));
    if (same != text) {
        __builtin_trap();
    }
    int value = 0;
    Util::ReadInt(text, value);
    return 0;
}
