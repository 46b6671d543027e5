#pragma once

#include <rapidjson/document.h>

#include <string>

namespace Koboru {

// The record key the build enciphers every section with; records written under one key cannot be read with
// another.
constexpr const char* kRecordKey = KOBORU_RECORD_KEY;

// Reading and writing one enciphered JSON section of the key-value store. A section holds either a JSON array
// ("bag", "room") or a JSON object (the map sections). Its stored text is enciphered, except that the plain
// default text ("[]" or "{}") may stand for itself. A section that cannot be read loads as empty, but its stored
// text is kept first, so the next save cannot destroy the only copy: under the section key + ".unreadable", a
// later different one under ".unreadable-2" and on, up to kMaxKeptTexts. A text the store refuses to keep is
// held in memory, and the section is not saved over it until it is kept.
class RecordSection {
public:
    static constexpr int kMaxKeptTexts = 8;

    enum class Status {
        Absent,         // no key: reads as the plain default
        PlainDefault,   // the stored text is the plain default itself
        Readable,       // deciphers and parses as the section's kind
        Undecipherable, // the cipher rejects the stored text
        Unparsable,     // deciphers, but is not JSON of the section's kind (or nests deeper than json::kMaxDepth)
    };

    static bool isArraySection(const std::string& key);
    static bool isSection(const std::string& key);
    static const char* plainDefault(const std::string& key);
    static const char* describe(Status status);

    // Decodes stored text into `document`; anything but Readable and PlainDefault leaves it an empty array or
    // object as the section's kind wants.
    static Status decode(const std::string& stored, bool isArray, rapidjson::Document& document);
    // Reads the key from the store; Absent when it has none.
    static Status load(const std::string& key, rapidjson::Document& document);
    // Enciphers JSON text and stores it under the key; false when the store did not take it.
    static bool save(const std::string& key, const std::string& json);
    // The key keeping the `number`th (from 1) damaged text of a section.
    static std::string backupKey(const std::string& key, int number);
    // Drops damaged texts held in memory (a record dropped in tests and tools).
    static void forgetPending();

private:
    // Stores the section's held damaged text under its first free backup key; says what became of it.
    static std::string keepPending(const std::string& key);
};

} // namespace Koboru
