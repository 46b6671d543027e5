/*
 * Plays the social service on a desktop: login grants whatever it was asked for, and present
 * checks the picture, turns the request into a line of JSON and appends that to the shares file.
 * Each path through present ends in exactly one result for the listener, if there is one. Login
 * state and permissions live only in the object, while shares outlast it on disk.
 */
#include "engine/services/LocalSocial.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>

namespace engine::services {

namespace {

// The writer escapes line breaks inside the strings, so a title of two lines still gives one line
// in the file.
std::string shareLine(const PhotoShare& share) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    auto text = [&](const std::string& s) { writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); };
    writer.StartObject();
    writer.Key("type");
    text("photo");
    writer.Key("title");
    text(share.title);
    writer.Key("image");
    text(share.imagePath);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// One write of the whole line, so a crash loses at most that line.
bool appendLine(const std::string& path, const std::string& line) {
    // Append mode creates a missing file and keeps earlier shares; binary mode keeps the newline a
    // single byte on every platform.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // fclose comes first in the expression so that the file is closed even after a short write; it
    // also flushes, so its own failure counts.
    return std::fclose(file) == 0 && written;
}

} // namespace

std::string LocalSocial::sharesFilePath() {
    return FileUtils::getInstance().getWritablePath() + kFileName;
}

void LocalSocial::login(const std::vector<std::string>& readPermissions) {
    _loggedIn = true;
    _permissions = readPermissions;
    // The local copy keeps the listener alive if it replaces itself during the call.
    if (auto listener = _listener) {
        listener->onLogin(true, "local user");
    }
}

bool LocalSocial::canPresent(const PhotoShare& share) const {
    // With an error code, a path that cannot be examined gives false instead of throwing.
    std::error_code ec;
    return !share.imagePath.empty() && std::filesystem::is_regular_file(share.imagePath, ec);
}

void LocalSocial::present(const PhotoShare& share) {
    auto listener = _listener;
    if (!canPresent(share)) {
        logAt(LogLevel::Warning, "social: no picture at \"%s\"; share not presented", share.imagePath.c_str());
        if (listener) {
            listener->onShareFailed("no picture at " + share.imagePath);
        }
        return;
    }
    const std::string path = sharesFilePath();
    if (!appendLine(path, shareLine(share))) {
        logAt(LogLevel::Warning, "social: cannot append to %s", path.c_str());
        if (listener) {
            listener->onShareFailed("cannot write " + path);
        }
        return;
    }
    if (listener) {
        listener->onShareSucceeded("shared to " + path);
    }
}

} // namespace engine::services
