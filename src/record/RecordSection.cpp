/*
 * Turns a section's stored text into a JSON document and back, and keeps damaged text from being
 * overwritten unnoticed. load fetches the text and decode deciphers and parses it; on failure the
 * document is empty and any nonempty text goes into a pending map shared with keepPending and
 * save. keepPending tries to copy it to a backup key, and an entry that remains afterwards blocks
 * save. Damage is found only by load, so a section has to be loaded before it is saved.
 */
#include "record/RecordSection.h"

#include "data/Util.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "record/GameRecord.h"

#include <map>
#include <string_view>

namespace Koboru {

namespace {

// This list alone decides a section's kind: a key missing from it is handled as an object, so a
// new array section has to be added here.
constexpr std::string_view kArraySections[] = {"bag", "room"};
constexpr std::string_view kMapSections[] = {"quest", "system_item", "misc", "time"};

// Damaged texts of each section not yet kept in the store, by section key.
std::map<std::string, std::string>& pendingTexts() {
    static std::map<std::string, std::string> texts;
    return texts;
}

// GameRecord calls GetArray() or GetObject() without checking, so each failure path has to leave a
// document of the section's kind.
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
    // Compared before deciphering, because the default is stored as plain text. Only the section's
    // own default matches: "{}" in an array section goes on to the cipher.
    if (stored == (isArray ? "[]" : "{}")) {
        makeEmpty(document, isArray);
        return Status::PlainDefault;
    }
    const std::string json = Util::DecryptString(stored, kRecordKey);
    // JSON text is never empty, so an empty result means that the text did not decipher.
    if (json.empty()) {
        makeEmpty(document, isArray);
        return Status::Undecipherable;
    }
    // Valid JSON of the other kind fails too: an object stored under "bag" could not be iterated
    // as an array.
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
        std::string kept;
        if (stored.empty()) {
            kept = "its stored text is empty: nothing to keep";
        } else {
            // Entered before the store is tried, so that a refusal leaves the entry behind to
            // block save.
            pendingTexts()[key] = stored;
            kept = keepPending(key);
        }
        engine::logAt(engine::LogLevel::Warning, "record section %s %s; it starts empty (%s)", key.c_str(),
                      describe(status), kept.c_str());
    }
    return status;
}

// For "bag", number 1 gives "bag.unreadable" and number 2 gives "bag.unreadable-2".
std::string RecordSection::backupKey(const std::string& key, int number) {
    const std::string first = key + GameRecord::kUnreadableSuffix;
    return number <= 1 ? first : first + "-" + std::to_string(number);
}

std::string RecordSection::keepPending(const std::string& key) {
    auto& pending = pendingTexts();
    const auto it = pending.find(key);
    if (it == pending.end()) {
        return {};
    }
    auto& store = engine::UserDefault::getInstance();
    const std::string text = it->second;
    // Takes the first free backup key. Meeting the same text on the way ends the search, so
    // loading one damaged section repeatedly uses a single key.
    for (int number = 1; number <= kMaxKeptTexts; ++number) {
        const std::string backup = backupKey(key, number);
        if (store.hasKey(backup)) {
            if (store.getStringForKey(backup) == text) {
                pending.erase(it);
                return "stored text already kept as " + backup;
            }
            continue;
        }
        if (!store.setStringForKey(backup, text)) {
            // Held in memory: the section's next save keeps it first, or does not overwrite it.
            return "stored text could not be kept as " + backup + " (" + store.getError() +
                   "); it is left in the section";
        }
        pending.erase(it);
        return "stored text kept as " + backup;
    }
    // All eight keys hold other texts. Dropping the entry lets the next save replace the section
    // instead of being blocked for good.
    pending.erase(it);
    return "stored text not kept: " + std::to_string(kMaxKeptTexts) + " earlier damaged texts are kept already";
}

void RecordSection::forgetPending() {
    pendingTexts().clear();
}

bool RecordSection::save(const std::string& key, const std::string& json) {
    if (pendingTexts().count(key) != 0) {
        const std::string kept = keepPending(key);
        // keepPending erases the entry unless the store refused the text. If it is still there,
        // writing now would destroy the only stored copy.
        if (pendingTexts().count(key) != 0) {
            engine::logAt(engine::LogLevel::Warning, "record section %s not saved over its damaged text (%s)",
                          key.c_str(), kept.c_str());
            return false;
        }
        engine::logAt(engine::LogLevel::Warning, "record section %s: %s", key.c_str(), kept.c_str());
    }
    return engine::UserDefault::getInstance().setStringForKey(key, Util::EncryptString(json, kRecordKey));
}

} // namespace Koboru
