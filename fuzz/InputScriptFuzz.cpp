// Fuzzes the headless host's input-script parser: any text parses to commands in line order with values the host
// can replay as they are (finite coordinates, frame counts in range), or stops at a bad line it names.
#include "headless/InputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool finite(const engine::Vec2& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ParsedScript script = parseInputScript(text);
    int previousLine = 0;
    for (const ScriptCommand& command : script.commands) {
        check(command.line > previousLine);
        previousLine = command.line;
        using Kind = ScriptCommand::Kind;
        switch (command.kind) {
        case Kind::Wait:
            check(command.frames >= 0);
            break;
        case Kind::Tap:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            check(finite(command.from));
            break;
        case Kind::Drag:
            check(command.frames >= 1 && finite(command.from) && finite(command.to));
            break;
        case Kind::Shot:
            check(!command.argument.empty());
            break;
        default:
            break;
        }
    }
    if (script.error) {
        check(script.error->line > previousLine && !script.error->message.empty());
    }
    return 0;
}
