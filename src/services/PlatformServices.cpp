/*
 * Configures the services SDK and then starts four modules one by one in list order, so each
 * module starts on an SDK already initialised.
 */
#include "services/PlatformServices.h"

#include "engine/services/Services.h"

namespace Koboru {

void PlatformServices::Init() {
    using engine::services::ServiceModule;
    auto& services = engine::services::Services::getInstance();
    services.init({kAppKey, kToken, kStore, false});
    for (ServiceModule module :
         {ServiceModule::Analytics, ServiceModule::RewardedVideo, ServiceModule::Social, ServiceModule::ReviewPrompt}) {
        services.initModule(module);
    }
}

} // namespace Koboru
