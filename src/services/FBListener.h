#pragma once

#include "engine/services/SocialListener.h"

namespace Koboru {

// Receives the social service's results and only logs them to the engine's debug log: log-in and share
// outcomes, failures included, never reach the player or the game. It has no state.
class FBListener : public engine::services::SocialListener {
public:
    void onLogin(bool loggedIn, const std::string& message) override;
    void onShareSucceeded(const std::string& message) override;
    void onShareFailed(const std::string& message) override;
    void onShareCancelled() override;
};

} // namespace Koboru
