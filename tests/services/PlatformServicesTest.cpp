/*
 * Checks that Init configures the services SDK with one configuration and starts the modules in a
 * fixed order. A recording double goes in before Init to capture the calls, and the engine is
 * reset after each test.
 */
#include "services/PlatformServices.h"

#include "engine/services/RecordingServices.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using engine::services::RecordingServices;
using engine::services::ServiceModule;
using engine::services::ServicesConfig;

namespace {

class PlatformServicesTest : public ::testing::Test {
protected:
    void TearDown() override { engine::testing::resetEngine(); }
};

} // namespace

TEST_F(PlatformServicesTest, InitialisesTheSdkWithTheBuildKeyThenEveryModule) {
    auto services = RecordingServices::install();
    Koboru::PlatformServices::Init();
    // Whole vectors are compared, so an extra or reordered call fails too.
    EXPECT_EQ(services->inits(), (std::vector<ServicesConfig>{{KOBORU_SERVICES_APP_KEY, "", "all", false}}));
    EXPECT_EQ(services->modules(), (std::vector<ServiceModule>{ServiceModule::Analytics, ServiceModule::RewardedVideo,
                                                               ServiceModule::Social, ServiceModule::ReviewPrompt}));
}
