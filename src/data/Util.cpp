/*
 * Provides the text, number and player-name parts of the shared helpers. The text functions keep
 * no state; the name functions share one cached string in front of the user-defaults store, which
 * a write updates together with the store.
 */
#include "data/Util.h"

#include "engine/io/UserDefault.h"

#include <cstdint>
#include <limits>

namespace {

constexpr const char* kUserNameKey = "username";
constexpr const char* kDefaultUserName = "no name";

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string Util::_username;

// "a,,b," gives "a", "" and "b"; an empty text gives no fields at all, so loops over the result
// simply do not run.
std::vector<std::string> Util::Split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            fields.emplace_back(text, start);
            break;
        }
        fields.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return fields;
}

void Util::ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) {
        return;
    }
    size_t cursor = 0;
    while ((cursor = text.find(from, cursor)) != std::string::npos) {
        text.replace(cursor, from.size(), to);
        // Skipping the inserted text guarantees an end: replacing "a" with "aa" would otherwise
        // find a new "a" forever.
        cursor += to.size();
    }
}

bool Util::ReadInt(std::string_view text, int& value) {
    size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // 2147483648, one above the largest int, is exactly the magnitude of the smallest one, so both
    // ends of the range can be recognised with one limit.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        // Growth stops at the limit, so the 64-bit value cannot overflow however long the text is;
        // the remaining digits are still consumed. "99999999999" stops growing at 9999999999 and
        // is later clamped to 2147483647.
        if (magnitude < kLimit) {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
    }
    if (!digits) {
        value = 0;
        return false;
    }
    if (negative) {
        value = magnitude >= kLimit ? std::numeric_limits<int32_t>::min() : static_cast<int>(-magnitude);
    } else {
        value = magnitude >= kLimit ? std::numeric_limits<int32_t>::max() : static_cast<int>(magnitude);
    }
    return true;
}

int Util::ReadInt(std::string_view text) {
    int value = 0;
    ReadInt(text, value);
    return value;
}

std::string Util::GetUserName() {
    // An empty cache means "not read yet", so after an empty name is set the next read asks the
    // store again.
    if (_username.empty()) {
        _username = engine::UserDefault::getInstance().getStringForKey(kUserNameKey, kDefaultUserName);
    }
    return _username;
}

void Util::SetUserName(const std::string& name) {
    engine::UserDefault::getInstance().setStringForKey(kUserNameKey, name);
    _username = name;
}

void Util::ResetUserNameCache() {
    _username.clear();
}
