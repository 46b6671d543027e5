#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Koboru {

// The game's clock, taken from the Date header of a web server's answer instead of the device clock, so that
// changing the device's time gains nothing. Update() asks the server; from its answer on, Get() runs on the
// process's monotonic clock. Times are the header's date and time converted as if they were the device's local
// time with daylight saving off: offset from epoch seconds by the time-zone offset, consistently, so the day
// changes at 00:00 of the server's (GMT) date. All calls are made on the main thread.
class TimeStamp {
public:
    // Nanoseconds of a monotonic clock.
    using MonotonicClock = std::function<int64_t()>;

    // The synced time and its day (that date at 00:00:00), both in the clock's seconds.
    struct ServerDate {
        int time = 0;
        int day = 0;
        bool operator==(const ServerDate&) const = default;
    };

    static constexpr float kConnectTimeoutSeconds = 3.0f;
    static constexpr float kReadTimeoutSeconds = 100.0f;

    // Created on first use.
    static TimeStamp& getInstance();
    // Drops the clock; an answer still in flight is then ignored (tests).
    static void destroyInstance();

    // Called on the main thread once an Update() has ended, with whether its answer gave the clock a time.
    using Answered = std::function<void(bool synced)>;

    // Starts a synchronisation request and returns at once; the answer is read on the main thread. A request
    // that fails, or an answer without a usable Date header, leaves the clock as it was; nothing retries.
    void Update(Answered answered = {});
    // Server time in seconds now; 0 while there is no time.
    int Get() const;
    // The day value of the synced time; 0 while there is no time.
    int GetDay() const;
    // Forgets the time.
    void Clear();

    // The clock server's address (http or https); the build's default until set.
    void setServerUrl(std::string url);
    const std::string& getServerUrl() const { return _serverUrl; }
    // Replaces the monotonic clock (tests); an empty function restores the steady clock.
    void setMonotonicClock(MonotonicClock clock);

    // Reads one header line: a "Date:" header whose text after the first "," is " %d %b %Y %H:%M:%S" (any
    // trailing text, such as " GMT", is ignored). Nothing for any other line or a field out of range.
    static std::optional<ServerDate> readDateLine(std::string_view line);
    // Takes the time from every usable Date line of a header block, in order; false when there was none.
    bool readHeaderLines(const std::vector<std::string>& lines);

    TimeStamp(const TimeStamp&) = delete;
    TimeStamp& operator=(const TimeStamp&) = delete;
    ~TimeStamp();

private:
    TimeStamp();
    int64_t now() const;

    std::string _serverUrl;
    MonotonicClock _clock;
    int _syncedTime = 0;
    int64_t _syncedMonotonic = 0;
    int _day = 0;
};

} // namespace Koboru
