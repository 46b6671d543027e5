#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine::services {

// The analytics half of the services stand-in: named events with text parameters, and the current screen. The
// game reaches the active implementation through getInstance(); hosts and tests install another with
// setInstance(), and resetInstance() returns to the local one.
class Analytics {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~Analytics() = default;

    virtual void logEvent(const std::string& name, const Parameters& parameters) = 0;
    virtual void setScreenName(const std::string& screenName, const std::string& screenClass) = 0;

    // The installed implementation; a LocalAnalytics is made on first use when none is.
    static Analytics& getInstance();
    static void setInstance(std::shared_ptr<Analytics> analytics);
    static void resetInstance();
};

} // namespace engine::services
