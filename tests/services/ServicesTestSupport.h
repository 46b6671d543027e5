#pragma once

#include "../record/RecordTestSupport.h"
#include "engine/base/Log.h"
#include "engine/services/ManualRewardedVideo.h"
#include "engine/services/ManualSocial.h"
#include "services/ADHander.h"
#include "services/FBHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace services_test {

// An empty record store, the manual video and social doubles installed before the handlers are made, analytics
// recorded, and the engine's debug lines captured.
class ServicesTest : public record_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        video = engine::services::ManualRewardedVideo::install();
        social = engine::services::ManualSocial::install();
        engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Debug) {
                debugLines.push_back(line);
            }
        });
    }
    void TearDown() override {
        engine::setLogSink({});
        Koboru::ADHander::destroyInstance();
        Koboru::FBHandler::destroyInstance();
        RecordTest::TearDown();
    }

    std::shared_ptr<engine::services::ManualRewardedVideo> video;
    std::shared_ptr<engine::services::ManualSocial> social;
    std::vector<std::string> debugLines;
};

} // namespace services_test
