/*
 * Holds the one active social implementation and creates the local one on demand.
 */
#include "engine/services/Social.h"

#include "engine/services/LocalSocial.h"

namespace engine::services {

namespace {

std::shared_ptr<Social>& activeSlot() {
    static std::shared_ptr<Social> active;
    return active;
}

} // namespace

Social& Social::getInstance() {
    auto& slot = activeSlot();
    if (!slot) {
        slot = std::make_shared<LocalSocial>();
    }
    return *slot;
}

void Social::setInstance(std::shared_ptr<Social> social) {
    activeSlot() = std::move(social);
}

// Log-in state and listener go with the old object once nobody else owns it; the next getInstance
// starts afresh.
void Social::resetInstance() {
    activeSlot().reset();
}

} // namespace engine::services
