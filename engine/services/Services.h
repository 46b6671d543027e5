#pragma once

#include <memory>
#include <string>

namespace engine::services {

// What the services SDK is started with: the application's key and token, which store's services to use
// ("all" for every one) and whether the SDK logs for debugging.
struct ServicesConfig {
    std::string appKey;
    std::string token;
    std::string store;
    bool debug = false;
    bool operator==(const ServicesConfig&) const = default;
};

enum class ServiceModule { Analytics, RewardedVideo, Social, ReviewPrompt };

const char* moduleName(ServiceModule module);

// The services SDK's own start: initialisation with its configuration, then each module the game uses. The
// review-prompt module is only ever initialised. getInstance() reaches the installed implementation;
// setInstance() installs another, resetInstance() returns to the local one.
class Services {
public:
    virtual ~Services() = default;

    virtual void init(const ServicesConfig& config) = 0;
    virtual void initModule(ServiceModule module) = 0;
    virtual bool isInitialised() const = 0;
    virtual bool isModuleInitialised(ServiceModule module) const = 0;
    virtual ServicesConfig getConfig() const = 0;

    // The installed implementation; a LocalServices is made on first use when none is.
    static Services& getInstance();
    static void setInstance(std::shared_ptr<Services> services);
    static void resetInstance();
};

} // namespace engine::services
