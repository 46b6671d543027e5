/*
 * Forwards log-in and photo sharing to the social service through one lazily created handler.
 * Creating the handler registers its listener and destroying it unregisters it, so the service has
 * a listener only while the handler exists. ShareRoomPhoto ties the steps together: log-in check,
 * dialog, then the analytics event.
 */
#include "services/FBHandler.h"

#include "engine/services/Social.h"
#include "services/FBListener.h"
#include "services/LogHander.h"

namespace Koboru {

namespace {

engine::services::Social& social() {
    return engine::services::Social::getInstance();
}

std::unique_ptr<FBHandler>& instanceSlot() {
    // The social service is made before this slot, so at exit it is destroyed after the handler, whose destructor
    // still talks to it.
    social();
    static std::unique_ptr<FBHandler> instance;
    return instance;
}

} // namespace

FBHandler& FBHandler::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new FBHandler());
    }
    return *slot;
}

void FBHandler::destroyInstance() {
    instanceSlot().reset();
}

FBHandler::FBHandler() : _listener(std::make_shared<FBListener>()) {
    social().setListener(_listener);
}

FBHandler::~FBHandler() {
    social().setListener(nullptr);
}

void FBHandler::Login() {
    social().login({kReadPermission});
}

bool FBHandler::CheckLogin() {
    return social().isLoggedIn();
}

void FBHandler::FireShardPicture(const std::string& path) {
    const engine::services::PhotoShare share{kPhotoTitle, path};
    // The same share object is tested and presented, so the answer applies to exactly this title
    // and path.
    if (social().canPresent(share)) {
        social().present(share);
    }
}

void FBHandler::ShareRoomPhoto(const std::string& path) {
    // The path is not kept across the log-in, so nothing is shared when it completes.
    if (!CheckLogin()) {
        Login();
        return;
    }
    FireShardPicture(path);
    LogHander::getInstance().AddShare();
}

} // namespace Koboru
