#include "engine/net/HttpResponse.h"
#include "record/TimeStamp.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The input is an answer's header block. Every Date line that reads must give a positive time on the same day
// as its day value (at most 23:59:60 after it), and the clock must end on the last such line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::HttpResponse response;
    response.headerText.assign(reinterpret_cast<const char*>(data), size);
    const auto lines = response.getHeaderLines();
    int last = 0;
    for (const auto& line : lines) {
        const auto date = Koboru::TimeStamp::readDateLine(line);
        if (!date) {
            continue;
        }
        if (date->time <= 0 || date->day <= 0 || date->time < date->day || date->time - date->day > 86400) {
            __builtin_trap();
        }
        last = date->time;
    }
    Koboru::TimeStamp& clock = Koboru::TimeStamp::getInstance();
    clock.Clear();
    clock.setMonotonicClock([] { return int64_t{0}; });
    const bool synced = clock.readHeaderLines(lines);
    if (synced != (last != 0) || clock.Get() != last) {
        __builtin_trap();
    }
    return 0;
}
