/*
 * Gives the local rewarded-video service its overlay and puts one content folder on the file
 * search path.
 */
#include "sample/HostServices.h"

#include "engine/io/FileUtils.h"
#include "engine/services/LocalRewardedVideo.h"
#include "engine/services/NodeRewardedVideoView.h"

#include <filesystem>
#include <memory>

void installHostServiceViews() {
    using namespace engine::services;
    // Another RewardedVideo implementation fails the cast and is left as it is.
    if (auto* local = dynamic_cast<LocalRewardedVideo*>(&RewardedVideo::getInstance())) {
        local->setView(std::make_shared<NodeRewardedVideoView>());
    }
}

void useAssets(const std::string& assetsDir) {
    std::string dir = assetsDir;
#ifdef KOBORU_DEFAULT_ASSETS
    if (dir.empty()) {
        std::error_code ec;
        // With the error_code overload a folder that cannot be examined gives false instead of
        // throwing, and dir stays empty.
        if (std::filesystem::is_directory(KOBORU_DEFAULT_ASSETS, ec)) {
            dir = KOBORU_DEFAULT_ASSETS;
        }
    }
#endif
    if (!dir.empty()) {
        engine::FileUtils::getInstance().addSearchPath(dir, true);
    }
}
