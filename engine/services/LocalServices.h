#pragma once

#include "engine/services/Services.h"

#include <set>

namespace engine::services {

// Desktop stand-in for the SDK's start: keeps the configuration and the initialised modules and logs them. A
// module initialised before the SDK itself is refused with a log line, as the SDK would.
class LocalServices : public Services {
public:
    void init(const ServicesConfig& config) override;
    void initModule(ServiceModule module) override;
    bool isInitialised() const override { return _initialised; }
    bool isModuleInitialised(ServiceModule module) const override { return _modules.count(module) != 0; }
    ServicesConfig getConfig() const override { return _config; }

private:
    ServicesConfig _config;
    bool _initialised = false;
    std::set<ServiceModule> _modules;
};

} // namespace engine::services
