/*
 * Gives a test process its own scratch directory and brings the engine back to a fresh state
 * between tests. prepareTestProcess chooses the scratch root and points FileUtils below it;
 * makeTempDirectory hands out numbered directories there and prepares the process itself if that
 * has not happened yet. resetEngine keeps the writable path, so one preparation serves the whole
 * process.
 */
#include "engine/testing/TestEnvironment.h"

#include "engine/actions/AnimationCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/BodyShapeCache.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/TextureArchive.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/services/Analytics.h"
#include "engine/services/RewardedVideo.h"
#include "engine/services/Services.h"
#include "engine/services/Social.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/ResetHooks.h"
#include "engine/text/FontAtlasCache.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace engine::testing {

namespace fs = std::filesystem;

namespace {

std::string& scratchRoot() {
    static std::string root;
    return root;
}

} // namespace

// The drivers are set without overwriting, so one already chosen in the environment wins.
void prepareTestProcess() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // mkdtemp writes the unique name over the six X's in place, so the pattern must be a mutable
    // string.
    std::string pattern = (fs::temp_directory_path() / "koboru-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) {
        scratchRoot() = pattern + "/";
    } else {
        scratchRoot() = fs::temp_directory_path().string() + "/";
    }
    FileUtils::getInstance().setWritablePath(scratchRoot() + "writable/");
    std::atexit([] {
        std::error_code ec;
        if (!scratchRoot().empty()) {
            fs::remove_all(scratchRoot(), ec);
        }
    });
}

void pinGraphicsDrivers() {
    for (const char* library :
         {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        // RTLD_NODELETE keeps the library mapped after the last dlclose; the handle is deliberately kept.
        ::dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
}

void resetEngine() {
    runResetHooks();
    // The HTTP worker posts to the Director's scheduler: stop it first.
    HttpClient::destroyInstance();
    AudioEngine::destroyInstance();
    services::RewardedVideo::resetInstance();
    services::Social::resetInstance();
    services::Services::resetInstance();
    Director::destroyInstance();
    // Cleared once the Director is gone, so objects autoreleased during its shutdown are released
    // too, before the caches below are dropped.
    AutoreleasePool::getInstance().clear();
    services::Analytics::resetInstance();
    AnimationCache::destroyInstance();
    FontAtlasCache::destroyInstance();
    BodyShapeCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    GLProgramCache::destroyInstance();
    TextureArchive::clearArchiveKey();
    UserDefault::destroyInstance();
    UserDefault::setStorePath({});
    UserDefault::setAccess(UserDefault::Access::ReadWrite);
    UserDefault::setReplacedHandler({});
    UserDefault::setWriteHookForTesting({});
    // The path is held by the FileUtils singleton, so it is read before that is destroyed and set
    // on the new one.
    const std::string writable = FileUtils::getInstance().getWritablePath();
    FileUtils::destroyInstance();
    FileUtils::getInstance().setWritablePath(writable);
}

std::string makeTempDirectory(const std::string& prefix) {
    // One counter serves all prefixes: if the first call makes writable-0, a second with prefix
    // save makes save-1.
    static std::atomic<int> counter{0};
    if (scratchRoot().empty()) {
        prepareTestProcess();
    }
    const std::string path = scratchRoot() + prefix + "-" + std::to_string(counter++) + "/";
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directories(path, ec);
    return path;
}

// _path has to be initialised first: makeTempDirectory may call prepareTestProcess, which sets the
// writable path that _previous then reads.
ScopedWritableDirectory::ScopedWritableDirectory()
    : _path(makeTempDirectory("writable")), _previous(FileUtils::getInstance().getWritablePath()) {
    // Dropping UserDefault before the switch makes its next use build a new instance under the new
    // path.
    UserDefault::destroyInstance();
    FileUtils::getInstance().setWritablePath(_path);
}

// Nested objects must end in reverse order, as each puts back the path it found.
ScopedWritableDirectory::~ScopedWritableDirectory() {
    UserDefault::destroyInstance();
    FileUtils::getInstance().setWritablePath(_previous);
}

} // namespace engine::testing
