/*
 * Holds the active analytics object in a single function-local slot that is filled on demand.
 * Installing a null pointer has the same effect as resetInstance(): the next getInstance() makes a
 * LocalAnalytics. A reference obtained earlier does not keep its object alive once the slot
 * changes.
 */
#include "engine/services/Analytics.h"

#include "engine/services/LocalAnalytics.h"

namespace engine::services {

namespace {

std::shared_ptr<Analytics>& activeSlot() {
    static std::shared_ptr<Analytics> active;
    return active;
}

} // namespace

Analytics& Analytics::getInstance() {
    auto& slot = activeSlot();
    if (!slot) {
        slot = std::make_shared<LocalAnalytics>();
    }
    return *slot;
}

void Analytics::setInstance(std::shared_ptr<Analytics> analytics) {
    activeSlot() = std::move(analytics);
}

void Analytics::resetInstance() {
    activeSlot().reset();
}

} // namespace engine::services
