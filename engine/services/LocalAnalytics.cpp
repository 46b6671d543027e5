/*
 * Turns each event or screen change into one JSON object in memory and hands it to appendLine(),
 * which opens, appends to and closes the file every time. No file handle is kept between calls,
 * and a failed write is not retried.
 */
#include "engine/services/LocalAnalytics.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cstdio>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine::services {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(Writer& writer, const std::string& text) {
    // The explicit length keeps any zero bytes inside the text, which the writer escapes; true
    // asks for the string to be copied.
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()), true);
}

} // namespace

LocalAnalytics::LocalAnalytics(std::string fileName) : _fileName(std::move(fileName)) {}

std::string LocalAnalytics::filePath() const {
    return FileUtils::getInstance().getWritablePath() + _fileName;
}

void LocalAnalytics::logEvent(const std::string& name, const Parameters& parameters) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("event");
    writeString(writer, name);
    writer.Key("parameters");
    writer.StartObject();
    for (const auto& [key, value] : parameters) {
        // Inside an object the writer takes strings alternately as name and value, so the key must
        // be written first. The map yields its keys in sorted order.
        writeString(writer, key);
        writeString(writer, value);
    }
    writer.EndObject();
    writer.EndObject();
    appendLine(std::string(buffer.GetString(), buffer.GetSize()));
}

void LocalAnalytics::setScreenName(const std::string& screenName, const std::string& screenClass) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("screen_name");
    writeString(writer, screenName);
    writer.Key("screen_class");
    writeString(writer, screenClass);
    writer.EndObject();
    appendLine(std::string(buffer.GetString(), buffer.GetSize()));
}

void LocalAnalytics::appendLine(const std::string& line) {
    const std::string path = filePath();
    // One short append per event: a crash loses at most the line being written.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    bool written = false;
    if (file) {
        written = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
        // Buffered data may reach the file only on closing, so a failing fclose counts as a failed
        // write too. It is called first in the expression so that the file is closed even after a
        // short write.
        written = std::fclose(file) == 0 && written;
    }
    // Warns once per object; later lines are still attempted, and their failures pass silently.
    if (!written && !_reportedFailure) {
        _reportedFailure = true;
        logAt(LogLevel::Warning, "analytics: cannot append to %s; events are dropped", path.c_str());
    }
}

} // namespace engine::services
