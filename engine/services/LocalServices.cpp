/*
 * Keeps the latest configuration and the set of started modules; init has to come before
 * initModule, which otherwise drops the module instead of queuing it.
 */
#include "engine/services/LocalServices.h"

#include "engine/base/Log.h"

namespace engine::services {

void LocalServices::init(const ServicesConfig& config) {
    if (_initialised) {
        logAt(LogLevel::Warning, "services: initialised again; the new configuration replaces the old");
    }
    // Only the configuration is replaced: modules started before a second init stay in the set.
    _config = config;
    _initialised = true;
    log("services: local stand-in initialised (store \"%s\", debug %s)", config.store.c_str(),
        config.debug ? "on" : "off");
}

void LocalServices::initModule(ServiceModule module) {
    if (!_initialised) {
        logAt(LogLevel::Warning, "services: %s module initialised before the services; ignored", moduleName(module));
        return;
    }
    _modules.insert(module);
    if (_config.debug) {
        log("services: %s module initialised", moduleName(module));
    }
}

} // namespace engine::services
