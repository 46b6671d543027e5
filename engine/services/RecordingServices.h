#pragma once

#include "engine/services/Services.h"

#include <vector>

namespace engine::services {

// Test double: records every initialisation and module start, in order, and accepts them in any order.
class RecordingServices : public Services {
public:
    // Makes a recorder, installs it as the active services and returns it.
    static std::shared_ptr<RecordingServices> install();

    void init(const ServicesConfig& config) override { _inits.push_back(config); }
    void initModule(ServiceModule module) override { _modules.push_back(module); }
    bool isInitialised() const override { return !_inits.empty(); }
    bool isModuleInitialised(ServiceModule module) const override;
    ServicesConfig getConfig() const override { return _inits.empty() ? ServicesConfig{} : _inits.back(); }

    const std::vector<ServicesConfig>& inits() const { return _inits; }
    const std::vector<ServiceModule>& modules() const { return _modules; }

private:
    std::vector<ServicesConfig> _inits;
    std::vector<ServiceModule> _modules;
};

} // namespace engine::services
