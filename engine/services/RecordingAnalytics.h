#pragma once

#include "engine/services/Analytics.h"

#include <string>
#include <vector>

namespace engine::services {

// Test double: keeps every event and screen change in memory, in order, for a test to inspect.
class RecordingAnalytics : public Analytics {
public:
    struct Event {
        std::string name;
        Parameters parameters;
        bool operator==(const Event&) const = default;
    };
    struct Screen {
        std::string name;
        std::string screenClass;
        bool operator==(const Screen&) const = default;
    };

    // Makes a recorder, installs it as the active analytics and returns it.
    static std::shared_ptr<RecordingAnalytics> install();

    void logEvent(const std::string& name, const Parameters& parameters) override;
    void setScreenName(const std::string& screenName, const std::string& screenClass) override;

    const std::vector<Event>& events() const { return _events; }
    const std::vector<Screen>& screens() const { return _screens; }
    void clear();

private:
    std::vector<Event> _events;
    std::vector<Screen> _screens;
};

} // namespace engine::services
