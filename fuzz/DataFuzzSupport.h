#pragma once

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <rapidjson/document.h>
#include <utility>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace data_fuzz {

// Parse errors are the normal case here; only errors are worth printing.
inline void quietLogs() {
    engine::setLogThreshold(engine::LogLevel::Error);
}

// Points the writable directory (and so the key-value store) at a private temporary directory, so a fuzz run
// never touches the player's own save.
inline void usePrivateWritableDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "koboru-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    static std::string directory;
    directory = pattern;
    engine::FileUtils::getInstance().setWritablePath(directory + "/");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(directory, ec);
    });
}

// The top-level member names of a JSON text, so a loader's lookups can be exercised on what it was given.
inline std::vector<std::string> topLevelNames(std::string_view text) {
    std::vector<std::string> names;
    rapidjson::Document document;
    if (engine::json::read(document, text) && document.IsObject()) {
        for (const auto& m : std::as_const(document).GetObject()) {
            names.emplace_back(m.name.GetString(), m.name.GetStringLength());
        }
    }
    return names;
}

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace data_fuzz
