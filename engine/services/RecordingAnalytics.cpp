/*
 * Stores analytics calls as values in two separate lists, so the order between an event and a
 * screen change is not kept.
 */
#include "engine/services/RecordingAnalytics.h"

namespace engine::services {

std::shared_ptr<RecordingAnalytics> RecordingAnalytics::install() {
    auto recorder = std::make_shared<RecordingAnalytics>();
    Analytics::setInstance(recorder);
    return recorder;
}

void RecordingAnalytics::logEvent(const std::string& name, const Parameters& parameters) {
    _events.push_back({name, parameters});
}

void RecordingAnalytics::setScreenName(const std::string& screenName, const std::string& screenClass) {
    _screens.push_back({screenName, screenClass});
}

// Empties both lists but leaves the recorder installed.
void RecordingAnalytics::clear() {
    _events.clear();
    _screens.clear();
}

} // namespace engine::services
