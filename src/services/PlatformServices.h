#pragma once

namespace Koboru {

// The first step of the application's start: the services SDK is initialised with the build's application
// key, an empty token, the store selector "all" and debugging off, then its modules in the order the game
// needs them (analytics, rewarded video, social, review prompt). The ad and social handlers register their
// listeners afterwards, when the start-up creates them.
class PlatformServices {
public:
    static constexpr const char* kAppKey = KOBORU_SERVICES_APP_KEY;
    static constexpr const char* kToken = "";
    static constexpr const char* kStore = "all";

    static void Init();
};

} // namespace Koboru
