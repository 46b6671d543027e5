/*
 * Checks the start-up rules of the services object and of its recording double. The local
 * implementation accepts a module only after init, while the recorder notes calls in whatever
 * order they come. The shared instance is put back to its default at the end.
 */
#include "engine/services/LocalServices.h"

#include "engine/services/RecordingServices.h"

#include <gtest/gtest.h>

namespace {

using engine::services::LocalServices;
using engine::services::RecordingServices;
using engine::services::ServiceModule;
using engine::services::Services;
using engine::services::ServicesConfig;

TEST(LocalServices, ModulesStartOnlyAfterTheServices) {
    LocalServices services;
    // Asked for too early, so the module stays uninitialised.
    services.initModule(ServiceModule::RewardedVideo);
    EXPECT_FALSE(services.isModuleInitialised(ServiceModule::RewardedVideo));

    const ServicesConfig config{"app-key", "", "all", false};
    services.init(config);
    EXPECT_TRUE(services.isInitialised());
    EXPECT_EQ(services.getConfig(), config);
    for (ServiceModule m : {ServiceModule::Analytics, ServiceModule::RewardedVideo, ServiceModule::ReviewPrompt}) {
        services.initModule(m);
    }
    EXPECT_TRUE(services.isModuleInitialised(ServiceModule::RewardedVideo));
    EXPECT_TRUE(services.isModuleInitialised(ServiceModule::ReviewPrompt));
    // Social was never requested; init alone does not start it.
    EXPECT_FALSE(services.isModuleInitialised(ServiceModule::Social));
}

TEST(RecordingServices, KeepsEveryCallInOrder) {
    auto services = RecordingServices::install();
    EXPECT_EQ(&Services::getInstance(), services.get());
    // Placed before init on purpose: the recorder keeps the request, where the local services
    // would refuse it.
    Services::getInstance().initModule(ServiceModule::Social);
    Services::getInstance().init({"key", "token", "all", true});
    Services::getInstance().initModule(ServiceModule::ReviewPrompt);
    EXPECT_EQ(services->inits(), (std::vector<ServicesConfig>{{"key", "token", "all", true}}));
    EXPECT_EQ(services->modules(), (std::vector<ServiceModule>{ServiceModule::Social, ServiceModule::ReviewPrompt}));
    EXPECT_TRUE(services->isModuleInitialised(ServiceModule::Social));
    EXPECT_FALSE(services->isModuleInitialised(ServiceModule::Analytics));

    Services::resetInstance();
    EXPECT_NE(dynamic_cast<LocalServices*>(&Services::getInstance()), nullptr);
    // The new default instance knows nothing of the init call sent to the recorder.
    EXPECT_FALSE(Services::getInstance().isInitialised());
    Services::resetInstance();
}

} // namespace
