/*
 * Parses the input as a plist and walks the resulting value tree, converting each leaf on the way,
 * with log output discarded.
 */
#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Reads every string back as geometry too, as frame lists and body shapes do.
size_t visit(const engine::Value& value) {
    // Counts this node plus its children. A string that parses as a point but not as a rect gives
    // 2.
    size_t count = 1;
    switch (value.getType()) {
    case engine::Value::Type::MAP:
        for (const auto& entry : value.asValueMap()) {
            count += visit(entry.second);
        }
        break;
    case engine::Value::Type::VECTOR:
        for (const auto& child : value.asValueVector()) {
            count += visit(child);
        }
        break;
    case engine::Value::Type::STRING: {
        engine::Vec2 point;
        engine::Rect rect;
        count += engine::PlistReader::parsePoint(value.asString(), point) ? 1 : 0;
        count += engine::PlistReader::parseRect(value.asString(), rect) ? 1 : 0;
        break;
    }
    // Masking with 1 keeps the integer's share at 0 or 1, so a negative value cannot turn into a
    // huge size_t.
    default:
        // The conversions clamp and format every scalar type.
        count += static_cast<size_t>(value.asInt() & 1) + value.asString().size();
        break;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser runs once, on the first input, and the sink then stays for the whole
    // process.
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    visit(engine::PlistReader::readString(text, "fuzz"));
    return 0;
}
