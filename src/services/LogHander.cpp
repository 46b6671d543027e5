/*
 * Builds named analytics events from the caller's values and sends them at once, without queueing
 * or merging. The single instance is created on first use, and again on the next use after
 * destroyInstance.
 */
#include "services/LogHander.h"

#include "engine/services/Analytics.h"

namespace Koboru {

namespace {

std::unique_ptr<LogHander>& instanceSlot() {
    static std::unique_ptr<LogHander> instance;
    return instance;
}

engine::services::Analytics& analytics() {
    return engine::services::Analytics::getInstance();
}

} // namespace

LogHander& LogHander::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new LogHander());
    }
    return *slot;
}

void LogHander::destroyInstance() {
    instanceSlot().reset();
}

// Event parameters are passed as text, so 5 of an item is sent as "5".
void LogHander::AddItem(const std::string& itemId, int n) {
    analytics().logEvent("get_item", {{kItemIdParameter, itemId}, {kValueParameter, std::to_string(n)}});
}

void LogHander::AddSystemItem(const std::string& name, int n) {
    analytics().logEvent("get_system_item", {{kItemIdParameter, name}, {kValueParameter, std::to_string(n)}});
}

// The parameter is fixed, so each call reports exactly one click.
void LogHander::AddShare() {
    analytics().logEvent("share_fb", {{"click", "1"}});
}

void LogHander::SetScreenName(const std::string& name) {
    analytics().setScreenName(name, name);
}

} // namespace Koboru
