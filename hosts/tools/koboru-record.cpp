// koboru-record: reads and edits a save (the game's key-value store) from the command line. It lists the record
// sections, prints one deciphered, imports JSON into one enciphered as the game writes it, runs the record cipher
// over standard input and evaluates a condition string against the save.

#include "data/ConditionTerm.h"
#include "data/Util.h"
#include "engine/base/Json.h"
#include "engine/io/UserDefault.h"
#include "record/GameRecord.h"
#include "record/RecordSection.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Koboru::RecordSection;

constexpr int kOk = 0;
// Also the exit code of check when the condition does not hold, so a script cannot tell that from
// an error by the code alone.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Sets the order in which listSections prints. A section that isSection accepts but that is absent
// from this table would appear in neither of its two loops.
constexpr const char* kSectionKeys[] = {"bag", "room", "quest", "system_item", "misc", "time"};

constexpr const char* kUsageText =
    "usage: koboru-record [--store PATH] COMMAND\n"
    "  sections                 each section key, its size and whether it deciphers and parses\n"
    "  dump SECTION             the section deciphered, as indented JSON (plain keys as they are)\n"
    "  import SECTION FILE      write a JSON file into a section, enciphered as the game writes it\n"
    "  encrypt [--key KEY]      encipher standard input with the record cipher\n"
    "  decrypt [--key KEY]      decipher standard input (one trailing newline is ignored)\n"
    "  check CONDITION          evaluate a condition string against the save; exit 0 holds, 1 fails\n"
    "The store defaults to the game's own in its writable directory.\n";

// The first entry of arguments is the command and the rest are its operands. An empty store keeps
// the default path, and key matters only to encrypt and decrypt.
struct Options {
    std::string store;
    std::string key = Koboru::kRecordKey;
    std::vector<std::string> arguments;
};

// Returns the usage exit code so that callers can print and leave in one statement.
int usage(const char* problem = nullptr) {
    if (problem) {
        std::cerr << "koboru-record: " << problem << "\n";
    }
    std::cerr << kUsageText;
    return kUsage;
}

// Keeps each character, trailing newlines included; trimming is left to the caller.
std::string readAll(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string pretty(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

std::string compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

// Read commands open the store read-only: they never create, move or change a file, and say why a store
// cannot be read instead of listing it as empty.
bool openForReading() {
    // The access mode is set before the instance is fetched, so that the store is opened under it.
    engine::UserDefault::setAccess(engine::UserDefault::Access::ReadOnly);
    const auto& store = engine::UserDefault::getInstance();
    if (store.isOpen()) {
        return true;
    }
    std::cerr << "koboru-record: cannot read the store " << engine::UserDefault::getStorePath() << ": "
              << store.getError() << "\n";
    return false;
}

// The game's own access, minus its repairs: a store that is there but does not read (damaged, not a database)
// is refused rather than set aside, and one that cannot be written is reported.
bool openForWriting() {
    // Copied by value because the message at the end still needs it after the instance has been
    // destroyed and fetched again.
    const std::string path = engine::UserDefault::getStorePath();
    std::error_code ec;
    // A path that does not exist skips the trial read, so importing into a new store is possible.
    if (std::filesystem::exists(path, ec)) {
        if (!openForReading()) {
            return false;
        }
        // The trial instance was opened read-only. Dropping it makes the next getInstance build
        // one under the read-write mode set below; without this the old instance would stay in
        // use.
        engine::UserDefault::destroyInstance();
    }
    engine::UserDefault::setAccess(engine::UserDefault::Access::ReadWrite);
    const auto& store = engine::UserDefault::getInstance();
    // Being open is not enough: a store can be open and still read-only, and then an import could
    // not be kept.
    if (store.isOpen() && !store.isReadOnly()) {
        return true;
    }
    std::cerr << "koboru-record: cannot write the store " << path << ": " << store.getError() << "\n";
    return false;
}

// Prints the known sections first, absent ones included, then the remaining keys as plain. Sizes
// are those of the stored text, not of the deciphered JSON. A section that does not decode is
// shown with its status and does not change the exit code.
int listSections() {
    auto& store = engine::UserDefault::getInstance();
    for (const char* key : kSectionKeys) {
        if (!store.hasKey(key)) {
            std::printf("%-24s %10s  %s\n", key, "-", RecordSection::describe(RecordSection::Status::Absent));
            continue;
        }
        const std::string stored = store.getStringForKey(key);
        rapidjson::Document document;
        const auto status = RecordSection::decode(stored, RecordSection::isArraySection(key), document);
        std::printf("%-24s %10zu  %s\n", key, stored.size(), RecordSection::describe(status));
    }
    for (const std::string& key : store.getKeys()) {
        if (!RecordSection::isSection(key)) {
            std::printf("%-24s %10zu  plain\n", key.c_str(), store.getStringForKey(key).size());
        }
    }
    return kOk;
}

// Absence is treated differently by kind: a missing plain key is an error, while a missing section
// is shown through its default.
int dumpSection(const std::string& key) {
    auto& store = engine::UserDefault::getInstance();
    if (!RecordSection::isSection(key)) {
        if (!store.hasKey(key)) {
            std::cerr << "koboru-record: the store has no key " << key << "\n";
            return kFailed;
        }
        std::cout << store.getStringForKey(key) << "\n";
        return kOk;
    }
    // The default takes the place of the stored text and passes through the same decode, so the
    // rest of the method needs no separate case for an absent section.
    const std::string stored = store.getStringForKey(key, RecordSection::plainDefault(key));
    rapidjson::Document document;
    const auto status = RecordSection::decode(stored, RecordSection::isArraySection(key), document);
    // Only these two statuses stop the dump; with the others the document is printed.
    if (status == RecordSection::Status::Undecipherable || status == RecordSection::Status::Unparsable) {
        std::cerr << "koboru-record: section " << key << " " << RecordSection::describe(status) << "\n";
        return kFailed;
    }
    std::cout << pretty(document) << "\n";
    return kOk;
}

// The key, the file and the shape of the JSON are all checked before the store is opened for
// writing, so a rejected import neither creates nor changes a store.
int importSection(const std::string& key, const std::string& path) {
    if (!RecordSection::isSection(key)) {
        std::cerr << "koboru-record: " << key << " is not an enciphered section\n";
        return kFailed;
    }
    std::error_code ec;
    // On some platforms a directory opens as a stream without error and would then read as empty
    // text, giving a misleading message about JSON.
    if (std::filesystem::is_directory(path, ec)) {
        std::cerr << "koboru-record: " << path << " is a directory, not a JSON file\n";
        return kFailed;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "koboru-record: cannot read " << path << "\n";
        return kFailed;
    }
    const std::string text = readAll(file);
    if (file.bad()) {
        std::cerr << "koboru-record: cannot read " << path << "\n";
        return kFailed;
    }
    rapidjson::Document document;
    const bool parsed = static_cast<bool>(engine::json::read(document, text));
    const bool isArray = RecordSection::isArraySection(key);
    // The top level must match the section's shape: an array section refuses {} and the others
    // refuse []. Anything else at the top, such as a bare number, is refused for both.
    if (!parsed || (isArray ? !document.IsArray() : !document.IsObject())) {
        std::cerr << "koboru-record: " << path << " is not a JSON " << (isArray ? "array" : "object") << "\n";
        return kFailed;
    }
    if (!openForWriting()) {
        return kFailed;
    }
    // The indentation and line breaks of the imported file are dropped here; the section is saved
    // from the parsed document, not from the file's text.
    if (!RecordSection::save(key, compact(document))) {
        std::cerr << "koboru-record: section " << key << " was not written to " << engine::UserDefault::getStorePath()
                  << ": " << engine::UserDefault::getInstance().getError() << "\n";
        return kFailed;
    }
    return kOk;
}

// The whole input is enciphered, a final newline included: "abc" followed by a newline is four
// characters of plain text. The newline printed after the result is not part of it.
int encrypt(const std::string& key) {
    std::cout << Util::EncryptString(readAll(std::cin), key) << "\n";
    return kOk;
}

int decrypt(const std::string& key) {
    std::string stored = readAll(std::cin);
    // Undoes the newline that encrypt prints after its result. Only one is removed, so input that
    // ends in two keeps the first as part of the text.
    if (!stored.empty() && stored.back() == '\n') {
        stored.pop_back();
    }
    const std::string plain = Util::DecryptString(stored, key);
    // Printed before the check below, so a rejected text still puts an empty line on standard
    // output; the exit code is what tells the caller.
    std::cout << plain << "\n";
    // The empty text is also what a rejected text gives; tell the two apart for the caller.
    if (plain.empty() && stored != Util::EncryptString("", key)) {
        std::cerr << "koboru-record: the text does not decipher under this key\n";
        return kFailed;
    }
    return kOk;
}

// The value a well-formed term tests, described for the reader.
std::string describeValue(const ConditionTerm& term, const Koboru::GameRecord& record) {
    switch (term.kind) {
    case condition_kind::kItem:
        return "usable " + std::to_string(term.itemId) + " = " + std::to_string(record.GetUsableItemCount(term.itemId));
    case condition_kind::kMoney:
        return "money = " + std::to_string(record.GetMoney());
    case condition_kind::kRoom:
        return "in room " + std::to_string(term.itemId) + " = " +
               std::to_string(record.GetItemUsedInRoomCount(term.itemId));
    case condition_kind::kSystemItem:
        return "system item " + term.key + " = " + std::to_string(record.GetSystemItemCount(term.key));
    default:
        // An empty description stands for a kind without a case above, and check reports such a
        // term as malformed.
        return {};
    }
}

// Prints one line for each comma-separated term, then the verdict on the whole condition. With
// "a,b" that is two term lines and a last line.
int check(const std::string& condition) {
    const auto& record = Koboru::GameRecord::getInstance();
    for (const std::string& text : Util::Split(condition, ',')) {
        const auto term = ConditionTerm::Read(text);
        std::string value = term ? describeValue(*term, record) : std::string();
        // Covers both a term that could not be read and one whose kind describeValue does not
        // know.
        if (value.empty()) {
            std::printf("%s: malformed\n", text.c_str());
            continue;
        }
        std::printf("%s: %s, %s\n", text.c_str(), value.c_str(), Util::CheckCondition(text) ? "holds" : "fails");
    }
    // The exit code comes from evaluating the full string again, not from combining the term
    // lines, so a malformed term is judged by CheckCondition itself.
    const bool holds = Util::CheckCondition(condition);
    std::printf("%s\n", holds ? "holds" : "fails");
    return holds ? kOk : kFailed;
}

// False makes main print the usage: for --help, for an option without its value and when no
// command is left. Options may stand before or after the command, and a repeated one overrides the
// earlier value.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--store" || arg == "--key") {
            // The next word is taken as the value whatever it looks like: "--store --key" sets the
            // store path to "--key".
            if (i + 1 >= argc) {
                return false;
            }
            (arg == "--store" ? options.store : options.key) = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            return false;
        } else {
            // Unknown options land here as well. "sections --x" then has two arguments, matches no
            // command in run and ends in the usage text.
            options.arguments.push_back(arg);
        }
    }
    return !options.arguments.empty();
}

// A command must match in name and argument count; "dump" alone falls through to the usage.
// encrypt and decrypt do not touch the store, import opens it for writing after its own checks,
// and the other three open it read-only first.
int run(const Options& options) {
    const std::string& command = options.arguments[0];
    const size_t count = options.arguments.size();
    if (command == "encrypt" && count == 1) {
        return encrypt(options.key);
    }
    if (command == "decrypt" && count == 1) {
        return decrypt(options.key);
    }
    if (command == "import" && count == 3) {
        return importSection(options.arguments[1], options.arguments[2]);
    }
    if (command == "sections" && count == 1) {
        return openForReading() ? listSections() : kFailed;
    }
    if (command == "dump" && count == 2) {
        return openForReading() ? dumpSection(options.arguments[1]) : kFailed;
    }
    if (command == "check" && count == 2) {
        return openForReading() ? check(options.arguments[1]) : kFailed;
    }
    return usage(("unknown command or wrong arguments: " + command).c_str());
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        return usage();
    }
    // Must come before run, since the commands open the store at whatever path is set by then.
    if (!options.store.empty()) {
        engine::UserDefault::setStorePath(options.store);
    }
    int result = kFailed;
    try {
        result = run(options);
    } catch (const std::exception& e) {
        std::cerr << "koboru-record: " << e.what() << "\n";
        return kFailed;
    }
    // Output that did not arrive (a full disk behind a redirection) is a failure too.
    std::cout.flush();
    // Some commands print through std::cout and others through printf, so both are flushed and
    // checked. A failure here replaces the command's own result, even a condition that holds.
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "koboru-record: cannot write the output\n";
        return kFailed;
    }
    return result;
}
