/*
 * Holds the one active services implementation, creating the local one on demand, and names the
 * modules for log lines.
 */
#include "engine/services/Services.h"

#include "engine/services/LocalServices.h"

namespace engine::services {

namespace {

std::shared_ptr<Services>& activeSlot() {
    static std::shared_ptr<Services> active;
    return active;
}

} // namespace

const char* moduleName(ServiceModule module) {
    switch (module) {
    case ServiceModule::Analytics:
        return "analytics";
    case ServiceModule::RewardedVideo:
        return "rewarded video";
    case ServiceModule::Social:
        return "social";
    case ServiceModule::ReviewPrompt:
        return "review prompt";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast.
    return "?";
}

Services& Services::getInstance() {
    auto& slot = activeSlot();
    if (!slot) {
        slot = std::make_shared<LocalServices>();
    }
    return *slot;
}

void Services::setInstance(std::shared_ptr<Services> services) {
    activeSlot() = std::move(services);
}

// The next getInstance makes a new LocalServices, with no configuration and no modules.
void Services::resetInstance() {
    activeSlot().reset();
}

} // namespace engine::services
