#include "record/RecordSection.h"

#include "data/Util.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

#include <string_view>

namespace Koboru {

namespace {

constexpr std::string_view kArraySections[] = {"bag", "room"};
constexpr std::string_view kMapSections[] = {"quest", "system_item", "misc", "time"};

void makeEmpty(rapidjson::Document& document, bool isArray) {
    if (isArray) {
        document.SetArray();
    } else {
        document.SetObject();
    }
}

bool hasKind(const rapidjson::Document& document, bool isArray) {
    return isArray ? document.IsArray() : document.IsObject();
}

} // namespace

bool RecordSection::isArraySection(const std::string& key) {
    for (const auto name : kArraySections) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

bool RecordSection::isSection(const std::string& key) {
    if (isArraySection(key)) {
        return true;
    }
    for (const auto name : kMapSections) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

const char* RecordSection::plainDefault(const std::string& key) {
    return isArraySection(key) ? "[]" : "{}";
}

const char* RecordSection::describe(Status status) {
    switch (status) {
    case Status::Absent:
        return "absent";
    case Status::PlainDefault:
        return "plain default";
    case Status::Readable:
        return "readable";
    case Status::Undecipherable:
        return "does not decipher";
    case Status::Unparsable:
        return "does not parse";
    }
    return "";
}

RecordSection::Status RecordSection::decode(const std::string& stored, bool isArray, rapidjson::Document& document) {
    if (stored == (isArray ? "[]" : "{}")) {
        makeEmpty(document, isArray);
        return Status::PlainDefault;
    }
    const std::string json = Util::DecryptString(stored, kRecordKey);
    if (json.empty()) {
        makeEmpty(document, isArray);
        return Status::Undecipherable;
    }
    if (!engine::json::read(document, json) || !hasKind(document, isArray)) {
        makeEmpty(document, isArray);
        return Status::Unparsable;
    }
    return Status::Readable;
}

RecordSection::Status RecordSection::load(const std::string& key, rapidjson::Document& document) {
    auto& store = engine::UserDefault::getInstance();
    const bool isArray = isArraySection(key);
    if (!store.hasKey(key)) {
        makeEmpty(document, isArray);
        return Status::Absent;
    }
    const std::string stored = store.getStringForKey(key);
    const Status status = decode(stored, isArray, document);
    if (status == Status::Undecipherable || status == Status::Unparsable) {
        // The first damaged text is the one worth keeping: a later one is usually the same text again.
        const std::string backup = key + ".unreadable";
        if (!stored.empty() && !store.hasKey(backup)) {
            store.setStringForKey(backup, stored);
        }
        engine::logAt(engine::LogLevel::Warning, "record section %s %s; it starts empty (stored text kept as %s)",
                      key.c_str(), describe(status), backup.c_str());
    }
    return status;
}

void RecordSection::save(const std::string& key, const std::string& json) {
    engine::UserDefault::getInstance().setStringForKey(key, Util::EncryptString(json, kRecordKey));
}

} // namespace Koboru
