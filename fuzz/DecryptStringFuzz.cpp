#include "data/Util.h"
#include "engine/base/Base64.h"
#include "record/RecordSection.h"

#include <string>

// Deciphers arbitrary stored text, and enciphers arbitrary text and back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string key = Koboru::kRecordKey;

    const std::string plain = Util::DecryptString(input, key);
    if (plain.find('\0') != std::string::npos ||
        plain.size() > engine::base64::decode(std::string_view(input.c_str())).size()) {
        __builtin_trap();
    }
    if (!plain.empty() && Util::DecryptString(Util::EncryptString(plain, key), key) != plain) {
        __builtin_trap();
    }

    // Any text survives the round trip up to its first zero byte.
    const std::string stored = Util::EncryptString(input, key);
    if (Util::DecryptString(stored, key) != std::string(input.c_str())) {
        __builtin_trap();
    }
    return 0;
}
