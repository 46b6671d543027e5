#include "app/GameApplication.h"

#include "app/HomeScene.h"
#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/LevelSettingHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureArchive.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "record/TimeStamp.h"
#include "services/ADHander.h"
#include "services/FBHandler.h"
#include "services/PlatformServices.h"

#include <ctime>
#include <string>
#include <vector>

#ifndef KOBORU_ARCHIVE_KEY
#define KOBORU_ARCHIVE_KEY ""
#endif

namespace Koboru {

void GameApplication::initGLContextAttrs() {
    // 8 bits a channel, 24-bit depth, 8-bit stencil, no multisampling: the defaults are exactly the game's.
    setGLContextAttrs(engine::GLContextAttrs{});
}

bool GameApplication::applicationDidFinishLaunching() {
    InitServices();
    // The view is the host's: the desktop host opens its window titled start_up::kWindowTitle, the headless
    // host an offscreen surface, before launching.
    ConfigureEngine();
    StartClock();
    SetArchiveKey();
    LoadCatalogues();
    SeedRandom();
    LoadSheets();
    CreateHandlers();
    return RunFirstScene();
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    // A sleeping process must not go on counting on a stale synchronisation.
    TimeStamp::getInstance().Clear();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    TimeStamp::getInstance().Update();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
}

void GameApplication::InitServices() {
    PlatformServices::Init();
}

void GameApplication::ConfigureEngine() {
    engine::Director& director = engine::Director::getInstance();
    director.setAnimationInterval(start_up::kFrameInterval);
    director.setContentScaleFactor(start_up::kContentScale);
    director.setDesignResolutionSize(start_up::kDesignWidth, start_up::kDesignHeight,
                                     engine::ResolutionPolicy::SHOW_ALL);
}

void GameApplication::StartClock() {
    // Nothing waits for the answer; the rules that need time stay inactive until it comes.
    TimeStamp::getInstance().Update();
}

void GameApplication::SetArchiveKey() {
    engine::xxtea::Key key{};
    if (!engine::TextureArchive::parseKey(KOBORU_ARCHIVE_KEY, key)) {
        // Plain PNG sheets still load without a key.
        engine::log("start-up: no texture-archive key in this build");
        return;
    }
    engine::TextureArchive::setArchiveKey(key[0], key[1], key[2], key[3]);
}

void GameApplication::LoadCatalogues() {
    // The choice given at start-up holds even when the store cannot keep it for the next start.
    const std::optional<LanguageHelper::Language> given = LanguageHelper::LanguageOfName(_language);
    if (given) {
        LanguageHelper::RecordLanguage(*given);
    }
    const LanguageHelper::Language chosen = given.value_or(LanguageHelper::ChosenLanguage());
    // Every table read from here on, this one's included, comes from the chosen language's folder first.
    engine::FileUtils::getInstance().setLanguageFolder(LanguageHelper::ContentFolderFor(chosen));
    // Each holder loads its table when constructed; the holders themselves are not needed afterwards.
    LanguageHelper language(chosen);
    LevelSettingHelper levels;
    ItemHelper items;
}

void GameApplication::SeedRandom() {
    engine::Random::shared().seed(_fixedSeed.value_or(static_cast<int64_t>(std::time(nullptr))));
}

void GameApplication::LoadSheets() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    std::vector<std::string> files;
    for (const char* sheet : start_up::kSheets) {
        files.push_back(std::string(sheet) + start_up::kSheetFrameList);
    }
    frames.preloadTexturesOf(files);
    for (const std::string& file : files) {
        if (!frames.addSpriteFramesWithFile(file)) {
            engine::log("start-up: cannot load the sprite sheet %s", file.c_str());
        }
    }
}

void GameApplication::CreateHandlers() {
    ADHander::getInstance();
    FBHandler::getInstance();
}

bool GameApplication::RunFirstScene() {
    engine::Director::getInstance().runWithScene(HomeScene::createScene());
    return true;
}

} // namespace Koboru
