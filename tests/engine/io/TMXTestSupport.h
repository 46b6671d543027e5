#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace engine::tmxtest {

// A 4 x 3 map of 32-pixel tiles (96 pixels high) around the given layers, groups and tilesets.
inline std::string mapXml(const std::string& body, const std::string& mapAttributes = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"4\" height=\"3\" "
           "tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" " +
           mapAttributes + ">\n" + body + "</map>\n";
}

// Collects warnings while alive, so a test can see that a refusal was reported.
class LogCapture {
public:
    LogCapture() {
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) {
                _lines.push_back(line);
            }
        });
    }
    ~LogCapture() { setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(const std::string& part) const {
        for (const auto& line : _lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::string> _lines;
};

} // namespace engine::tmxtest
