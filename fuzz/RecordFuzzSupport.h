#pragma once

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace record_fuzz {

// Points the writable directory (and so the key-value store) at a private temporary directory, so a fuzz run
// never touches the player's own save; damaged sections are the normal case here, so only errors are logged.
inline void prepare() {
    engine::setLogThreshold(engine::LogLevel::Error);
    std::string pattern = (std::filesystem::temp_directory_path() / "koboru-record-fuzz-XXXXXX").string();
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

} // namespace record_fuzz
