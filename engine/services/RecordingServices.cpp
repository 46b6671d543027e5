/*
 * Shares one recorder between the test and the Services slot, and answers module queries from the
 * recorded calls.
 */
#include "engine/services/RecordingServices.h"

#include <algorithm>

namespace engine::services {

std::shared_ptr<RecordingServices> RecordingServices::install() {
    auto recorder = std::make_shared<RecordingServices>();
    Services::setInstance(recorder);
    return recorder;
}

// A module started twice is listed twice, but one match is enough here.
bool RecordingServices::isModuleInitialised(ServiceModule module) const {
    return std::find(_modules.begin(), _modules.end(), module) != _modules.end();
}

} // namespace engine::services
