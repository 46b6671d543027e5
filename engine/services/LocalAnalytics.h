#pragma once

#include "engine/services/Analytics.h"

#include <string>

namespace engine::services {

// Desktop analytics: every event and screen change is appended as one JSON line to a file in the writable
// directory, so a run's events can be read back after it ends. Events:
//   {"event":"get_item","parameters":{"item_id":"7","value":"1"}}
// Screens:
//   {"screen_name":"room","screen_class":"room"}
class LocalAnalytics : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // The file is resolved against the writable directory at each write, so a changed directory is followed.
    explicit LocalAnalytics(std::string fileName = kFileName);

    void logEvent(const std::string& name, const Parameters& parameters) override;
    void setScreenName(const std::string& screenName, const std::string& screenClass) override;

    std::string filePath() const;

private:
    void appendLine(const std::string& line);

    std::string _fileName;
    bool _reportedFailure = false;
};

} // namespace engine::services
