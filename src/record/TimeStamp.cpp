/*
 * Asks a web server for the time and turns the Date header of its answer into a clock that runs on
 * without further requests. Update() sends the request, and its callback passes the header lines
 * to readHeaderLines(), which parses them with readDateLine() and stores three values together:
 * the synced second, the monotonic reading taken with it and that date's midnight. Get() adds the
 * monotonic time passed since then to the synced second. A synced second of 0 stands for "no
 * time", so both getters test it before they use the other two values.
 */
#include "record/TimeStamp.h"

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "record/Counter.h"

#include <array>
#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>

#ifndef KOBORU_CLOCK_URL
#define KOBORU_CLOCK_URL ""
#endif

namespace Koboru {

namespace {

constexpr const char* kDefaultServerUrl = KOBORU_CLOCK_URL;
// A clock served from this machine is never reached through a proxy of the environment.
constexpr const char* kLoopbackHosts = "localhost,127.0.0.1,::1";
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

constexpr std::string_view kDateName = "date:";
constexpr std::array<std::string_view, 12> kMonths = {"january",   "february", "march",    "april",
                                                      "may",       "june",     "july",     "august",
                                                      "september", "october",  "november", "december"};
constexpr int kMonthAbbreviationLength = 3;

// Field ranges of the date pattern; 60 lets a leap second through, as the C library's reader does.
constexpr int kMinYear = 1970;
constexpr int kMaxYear = 9999;
constexpr int kMaxHour = 23;
constexpr int kMaxMinute = 59;
constexpr int kMaxSecond = 60;

// The function-local static is built on the first call, whatever the order of static
// initialisation. The pointer is shared because Update() needs a weak reference to the clock.
std::shared_ptr<TimeStamp>& instanceSlot() {
    static std::shared_ptr<TimeStamp> instance;
    return instance;
}

int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is folded to lower case, so the prefix must already be in lower case, as kDateName
// and kMonths are.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Reads the date text with the pattern " %d %b %Y %H:%M:%S" the way the C library's scanners do: whitespace
// in the pattern and before each number matches any run of whitespace, including none.
class DateReader {
public:
    explicit DateReader(std::string_view text) : _text(text) {}

    void skipSpace() {
        while (_pos < _text.size() && (_text[_pos] == ' ' || (_text[_pos] >= '\t' && _text[_pos] <= '\r'))) {
            ++_pos;
        }
    }

    bool number(int& out, int min, int max) {
        skipSpace();
        const char* first = _text.data() + _pos;
        const char* last = _text.data() + _text.size();
        // from_chars would accept a minus sign, so a digit is demanded first. The same test
        // refuses an exhausted text.
        if (first == last || *first < '0' || *first > '9') {
            return false;
        }
        const auto [end, error] = std::from_chars(first, last, out);
        _pos += static_cast<size_t>(end - first);
        // A number too large for int reports an error and fails here, although the position has
        // already moved past its digits.
        return error == std::errc() && out >= min && out <= max;
    }

    // An English month name, abbreviated to three letters or in full, in any case; 0 = January.
    bool month(int& out) {
        skipSpace();
        for (size_t m = 0; m < kMonths.size(); ++m) {
            const std::string_view name = kMonths[m];
            if (!startsWithIgnoringCase(_text.substr(_pos), name.substr(0, kMonthAbbreviationLength))) {
                continue;
            }
            // The full name is preferred, so "June" moves the position by four and "Jun" by three.
            // Of "Sept" only "Sep" is taken, and the number read next then fails on the "t".
            _pos += startsWithIgnoringCase(_text.substr(_pos), name) ? name.size() : kMonthAbbreviationLength;
            out = static_cast<int>(m);
            return true;
        }
        return false;
    }

    bool literal(char c) {
        if (_pos < _text.size() && _text[_pos] == c) {
            ++_pos;
            return true;
        }
        return false;
    }

private:
    std::string_view _text;
    size_t _pos = 0;
};

int daysInMonth(int month, int year) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month counts from 0, so 1 is February. The year 2000 is a leap year through the last
    // test, while 2100 fails both.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 1 && leap ? 29 : kDays[month];
}

// The fields as local time with daylight saving off; nothing when the result is no positive 32-bit time.
std::optional<int> asLocalSeconds(std::tm fields) {
    fields.tm_isdst = 0;
    // mktime() rewrites the struct it is given, so this works on a copy and the caller can go on
    // to use its own fields for midnight. A failure gives -1, which the check below refuses.
    const std::time_t seconds = std::mktime(&fields);
    // Zero has to be refused too, since a stored 0 would read as "no time".
    if (seconds <= 0 || seconds > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(seconds);
}

} // namespace

TimeStamp& TimeStamp::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new TimeStamp());
    }
    return *slot;
}

void TimeStamp::destroyInstance() {
    instanceSlot().reset();
}

TimeStamp::TimeStamp() : _serverUrl(kDefaultServerUrl), _clock(steadyNanoseconds) {}

TimeStamp::~TimeStamp() = default;

void TimeStamp::Update(Answered answered) {
    if (_serverUrl.empty()) {
        // Without an address nothing is sent, and the callback runs before Update() returns.
        if (answered) {
            answered(false);
        }
        return;
    }
    engine::HttpRequest request;
    request.url = _serverUrl;
    request.connectTimeoutSeconds = kConnectTimeoutSeconds;
    request.readTimeoutSeconds = kReadTimeoutSeconds;
    request.noProxy = kLoopbackHosts;
    request.tag = "TimeStamp";
    // The clock may be dropped (tests) before its answer arrives; the answer is then ignored.
    std::weak_ptr<TimeStamp> self = instanceSlot();
    request.callback = [self, answered = std::move(answered)](const engine::HttpResponse& response) {
        // The lock keeps the clock alive until the callback ends, even if answered() destroys the
        // instance. If the clock is already gone, answered() is not called at all.
        const auto clock = self.lock();
        if (!clock) {
            return;
        }
        bool synced = false;
        if (!response.succeeded) {
            engine::logAt(engine::LogLevel::Info, "clock: no time from %s: %s", response.url.c_str(),
                          response.errorMessage.c_str());
        } else {
            synced = clock->readHeaderLines(response.getHeaderLines());
            if (!synced) {
                engine::logAt(engine::LogLevel::Info, "clock: no usable Date header from %s", response.url.c_str());
            }
        }
        // This runs after the new time is stored, so the receiver can call Get() at once.
        if (answered) {
            answered(synced);
        }
    };
    engine::HttpClient::getInstance().send(std::move(request));
}

int TimeStamp::Get() const {
    if (_syncedTime == 0) {
        return 0;
    }
    // Whole seconds only: synced at 5,000,000,000 ns and read at 7,900,000,000 ns, the clock has
    // moved on by 2. The sum is made in 64 bits before it is clamped to int.
    const int64_t elapsed = (now() - _syncedMonotonic) / kNanosecondsPerSecond;
    return clampToInt(int64_t{_syncedTime} + elapsed);
}

int TimeStamp::GetDay() const {
    // Clear() leaves _day as it was, so the synced time decides whether it counts. The day moves
    // only with a new sync, even when Get() has run past midnight.
    return _syncedTime == 0 ? 0 : _day;
}

void TimeStamp::Clear() {
    _syncedTime = 0;
}

void TimeStamp::setServerUrl(std::string url) {
    _serverUrl = std::move(url);
}

void TimeStamp::setMonotonicClock(MonotonicClock clock) {
    // Get() subtracts the reading stored at the sync, so both readings must come from the same
    // clock: replace it before syncing.
    _clock = clock ? std::move(clock) : MonotonicClock(steadyNanoseconds);
}

int64_t TimeStamp::now() const {
    return _clock();
}

std::optional<TimeStamp::ServerDate> TimeStamp::readDateLine(std::string_view line) {
    // The header's name in any case: HTTP/2 servers send it in lower case.
    if (!startsWithIgnoringCase(line, kDateName)) {
        return std::nullopt;
    }
    // The weekday before the comma is skipped unchecked.
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    DateReader reader(line.substr(comma + 1));
    int day = 0;
    int month = 0;
    int year = 0;
    std::tm fields{};
    // The reads run left to right, each continuing where the last one stopped. The day is checked
    // against its month at the end, once month and year are known: 30 February passes the range 1
    // to 31 and is refused there.
    if (!reader.number(day, 1, 31) || !reader.month(month) || !reader.number(year, kMinYear, kMaxYear) ||
        !reader.number(fields.tm_hour, 0, kMaxHour) || !reader.literal(':') ||
        !reader.number(fields.tm_min, 0, kMaxMinute) || !reader.literal(':') ||
        !reader.number(fields.tm_sec, 0, kMaxSecond) || day > daysInMonth(month, year)) {
        return std::nullopt;
    }
    fields.tm_mday = day;
    fields.tm_mon = month;
    fields.tm_year = year - 1900;
    const std::optional<int> time = asLocalSeconds(fields);
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    const std::optional<int> midnight = asLocalSeconds(fields);
    if (!time || !midnight) {
        return std::nullopt;
    }
    return ServerDate{*time, *midnight};
}

bool TimeStamp::readHeaderLines(const std::vector<std::string>& lines) {
    bool synced = false;
    for (const auto& line : lines) {
        const auto date = readDateLine(line);
        if (!date) {
            continue;
        }
        // A later usable line overwrites an earlier one, so the last one wins. Unusable lines
        // change nothing.
        _syncedTime = date->time;
        _syncedMonotonic = now();
        _day = date->day;
        synced = true;
    }
    return synced;
}

} // namespace Koboru
