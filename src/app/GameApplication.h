#pragma once

#include "engine/app/Application.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class Scene;
}

namespace Koboru {

// What start-up fixes for the whole run (design units, seconds).
namespace start_up {
constexpr const char* kWindowTitle = "Koboru";
constexpr float kFrameInterval = 1.0f / 60.0f;
constexpr float kContentScale = 2.0f;
constexpr float kDesignWidth = 640.0f;
constexpr float kDesignHeight = 360.0f;
constexpr const char* kSheetFrameList = ".plist";
// The shared sprite sheets, loaded in this order; every screen's frames are in one of them.
constexpr std::array<const char*, 29> kSheets = {
    "images/icon/icon",
    "images/visit/visit",
    "images/map/map",
    "images/item/item-1",
    "images/item/item-2",
    "images/item/item-3",
    "images/item/item-4",
    "images/item/item-5",
    "images/item/item-6",
    "images/item/item-7",
    "images/item/item-8",
    "images/common/common-1",
    "images/common/common-2",
    "images/common/common-3",
    "images/mirrowen/common/common",
    "images/mirrowen/tachie/tachie-1",
    "images/mirrowen/tachie/tachie-2",
    "images/mirrowen/tachie/tachie-3",
    "images/mirrowen/tachie/tachie-4",
    "images/mirrowen/tachie/tachie-5",
    "images/mirrowen/tachie/tachie-6",
    "images/mirrowen/japandesu/japandesu-1",
    "images/mirrowen/japandesu/japandesu-2",
    "images/mirrowen/astronomer/astronomer",
    "images/mirrowen/prairie/prairie-1",
    "images/mirrowen/prairie/prairie-2",
    "images/mirrowen/kingdom-of-tapir/object-1",
    "images/mirrowen/kingdom-of-tapir/object-2",
    "images/mirrowen/kingdom-of-tapir/animal",
};
} // namespace start_up

// The game's application object: the one start-up sequence every way into the game runs (the title, and the
// developer entry points that open one level or screen instead), and the reaction to going to the background
// and coming back. Each step is its own virtual operation, so a test or a developer entry point can watch the
// order or replace the first scene without configuring the engine on its own.
class GameApplication : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Seeds the shared generator with this value instead of the calendar time, so a scripted run draws the same
    // levels, quests and idle moves every time (testers and tests).
    void setFixedSeed(int64_t seed) { _fixedSeed = seed; }
    // The player's choice of language by name ("cht" or "en"), recorded at start-up for later starts too.
    void setLanguage(std::string name) { _language = std::move(name); }

protected:
    // The start-up steps, in the order applicationDidFinishLaunching runs them.
    virtual void InitServices();
    virtual void ConfigureEngine();
    virtual void StartClock();
    virtual void SetArchiveKey();
    virtual void LoadCatalogues();
    virtual void SeedRandom();
    virtual void LoadSheets();
    virtual void CreateHandlers();
    // The title by default; false when the first scene cannot be shown (the host then stops).
    virtual bool RunFirstScene();

private:
    std::optional<int64_t> _fixedSeed;
    std::string _language;
};

} // namespace Koboru
