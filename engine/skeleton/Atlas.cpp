/*
 * Parses atlas text line by line into flat lists of pages and regions. A small state machine
 * decides what a line means: the first line of a block names a page, a later line without a colon
 * names a region, and one with a colon sets a key on whichever of the two is open. A region is
 * gathered in a RegionState and stored only when the next region name, a blank line or the end of
 * the text closes it, because its untrimmed size may have to be copied from its final trimmed
 * size.
 */
#include "engine/skeleton/Atlas.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Pixel values beyond this are nonsense; clamping keeps later float arithmetic finite.
constexpr double kMaxPixels = 1 << 24;

// Carriage returns go too, so text with CRLF line ends reads like text with bare newlines.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Reads a floating-point number and rounds it, so "12.5" gives 13; text after the number is
// ignored. Clamping comes before the rounding so that the result fits an int.
int toInt(std::string_view s, int fallback) {
    s = trim(s);
    double value = 0.0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars accepts "inf" and "nan", which have to be turned away separately.
    if (error != std::errc() || end == s.data() || !std::isfinite(value)) {
        return fallback;
    }
    return static_cast<int>(std::lround(std::clamp(value, -kMaxPixels, kMaxPixels)));
}

// Up to four comma-separated integers; missing or unreadable ones keep their fallback.
std::vector<int> toInts(std::string_view s, std::initializer_list<int> fallbacks) {
    // The fallbacks set the size of the result, so callers can index that far without a check.
    // "10,,30" with four zero fallbacks gives 10, 0, 30, 0.
    std::vector<int> values(fallbacks);
    for (size_t i = 0; i < values.size() && !s.empty(); ++i) {
        const size_t comma = s.find(',');
        values[i] = toInt(s.substr(0, comma), values[i]);
        s = comma == std::string_view::npos ? std::string_view{} : s.substr(comma + 1);
    }
    return values;
}

bool isTrue(std::string_view s) {
    return trim(s) == "true";
}

// "true" is the old quarter turn; newer atlases give degrees. Only quarter turns are packed.
int toDegrees(std::string_view s) {
    s = trim(s);
    if (s == "true") {
        return 90;
    }
    // Adding 360 after the first remainder makes negative turns positive: -90 becomes 270. An
    // angle such as 45 becomes 0.
    const int degrees = ((toInt(s, 0) % 360) + 360) % 360;
    return degrees % 90 == 0 ? degrees : 0;
}

struct RegionState {
    AtlasRegion region;
    // Tells an untrimmed size written as 0 from one left out; only the latter is filled in from
    // the trimmed size.
    bool hasOriginal = false;
};

// Older and newer keys write the same fields, so no version check is needed, and a repeated key
// overrides the earlier one.
void readRegionKey(RegionState& state, std::string_view key, std::string_view value) {
    AtlasRegion& r = state.region;
    if (key == "xy") {
        const auto v = toInts(value, {0, 0});
        r.x = v[0];
        r.y = v[1];
    } else if (key == "size") {
        const auto v = toInts(value, {0, 0});
        r.width = v[0];
        r.height = v[1];
    } else if (key == "bounds") {
        const auto v = toInts(value, {0, 0, 0, 0});
        r.x = v[0];
        r.y = v[1];
        r.width = v[2];
        r.height = v[3];
    } else if (key == "orig") {
        const auto v = toInts(value, {0, 0});
        r.originalWidth = v[0];
        r.originalHeight = v[1];
        state.hasOriginal = true;
    } else if (key == "offset") {
        const auto v = toInts(value, {0, 0});
        r.offsetX = v[0];
        r.offsetY = v[1];
    } else if (key == "offsets") {
        const auto v = toInts(value, {0, 0, 0, 0});
        r.offsetX = v[0];
        r.offsetY = v[1];
        r.originalWidth = v[2];
        r.originalHeight = v[3];
        state.hasOriginal = true;
    } else if (key == "rotate") {
        r.degrees = toDegrees(value);
    } else if (key == "index") {
        r.index = toInt(value, -1);
    }
    // split, pad and unknown keys do not matter to a skeleton.
}

void readPageKey(AtlasPage& page, std::string_view key, std::string_view value) {
    if (key == "size") {
        const auto v = toInts(value, {0, 0});
        // A negative size becomes 0, which RegionAttachment::update takes as unknown.
        page.width = std::max(0, v[0]);
        page.height = std::max(0, v[1]);
    } else if (key == "pma") {
        page.premultipliedAlpha = isTrue(value);
    }
}

} // namespace

bool Atlas::parse(std::string_view text, std::string_view sourceName) {
    // Clearing first means a failed parse leaves the atlas empty, and pointers from an earlier
    // findRegion no longer hold.
    _pages.clear();
    _regions.clear();
    enum class State { ExpectPage, PageKeys, RegionKeys } state = State::ExpectPage;
    RegionState current;
    // Does nothing unless a region is open, so it can be called at every possible end of one.
    const auto closeRegion = [&] {
        if (state != State::RegionKeys) {
            return;
        }
        AtlasRegion& r = current.region;
        r.width = std::max(0, r.width);
        r.height = std::max(0, r.height);
        if (!current.hasOriginal) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        _regions.push_back(std::move(r));
        // Resets every field, so keys the next region leaves out do not inherit this one's values.
        current = {};
    };

    while (!text.empty()) {
        const size_t newline = text.find('\n');
        const std::string_view line = trim(text.substr(0, newline));
        // Moves past the line before any continue below, so the loop always ends.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (line.empty()) {
            closeRegion();
            state = State::ExpectPage;
            continue;
        }
        // Tested before the colon search, so a page name may itself contain a colon.
        if (state == State::ExpectPage) {
            _pages.push_back(AtlasPage{std::string(line)});
            state = State::PageKeys;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            closeRegion();
            current.region.name = std::string(line);
            // Never -1: a page was added before either key state could be reached.
            current.region.page = static_cast<int>(_pages.size()) - 1;
            state = State::RegionKeys;
            continue;
        }
        const std::string_view key = trim(line.substr(0, colon));
        const std::string_view value = line.substr(colon + 1);
        if (state == State::PageKeys) {
            readPageKey(_pages.back(), key, value);
        } else {
            readRegionKey(current, key, value);
        }
    }
    closeRegion();
    if (_pages.empty()) {
        logAt(LogLevel::Warning, "%.*s: atlas has no page", static_cast<int>(sourceName.size()), sourceName.data());
        return false;
    }
    if (_regions.empty()) {
        // A file cut short after its page header: every attachment will miss its region, so name the file here.
        logAt(LogLevel::Warning, "%.*s: atlas has no region", static_cast<int>(sourceName.size()), sourceName.data());
    }
    return true;
}

// Searches linearly; the pointer leads into _regions and lasts until the next parse.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    const auto it =
        std::find_if(_regions.begin(), _regions.end(), [&](const AtlasRegion& r) { return r.name == name; });
    return it == _regions.end() ? nullptr : &*it;
}

} // namespace engine
