#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <array>
#include <functional>
#include <string>

namespace engine::ui {
class Button;
class Layout;
class PageView;
} // namespace engine::ui

class Dialog;

namespace Koboru {

// Layout and table of the star map (design units).
namespace star_map {
struct PlanetPage {
    const char* planetId;
    const char* picture;
    const char* nameKey;
    const char* unlockKey; // nullptr: always open
};
constexpr std::array<PlanetPage, 3> kPlanets = {{
    {"tapir", "images/planet/tapir-planet.png", "tapir-info", nullptr},
    {"japandesu", "images/planet/japandesu-planet.png", "japandesu-info", "mission10-2"},
    {"prairie", "images/planet/prairie-planet.png", "prairie-info", "japanmission14-2"},
}};

constexpr const char* kBackground = "images/planet/universe.png";
inline constexpr engine::Vec2 kCentre{320, 180};
constexpr uint8_t kBackgroundOpacity = 229;
constexpr float kWidth = 640.0f;
constexpr float kHeight = 360.0f;
inline constexpr engine::Vec2 kPlanetPosition{320, 150};
constexpr const char* kLockedName = "???";
constexpr const char* kFont = "fonts/default.ttf";
constexpr float kNameFontSize = 20.0f;
inline constexpr engine::Color4B kNameColor{182, 182, 182, 255};
inline constexpr engine::Vec2 kNamePosition{320, 300};

constexpr const char* kBackImage = "star-maps-back.png";
inline constexpr engine::Vec2 kBackPosition{23, 170};
constexpr const char* kNextImage = "star-maps-next.png";
inline constexpr engine::Vec2 kNextPosition{602, 170};
constexpr const char* kCloseImage = "star-maps-X.png";
inline constexpr engine::Vec2 kClosePosition{600, 320};

constexpr const char* kTripTextPrefix = "trip-";
constexpr const char* kStory = "story/chapter1.json";
constexpr const char* kTutorialKey = "begin9";
constexpr const char* kTutorialStep = "3";
constexpr const char* kTutorialSeen = "begin9-3";

constexpr int kBackgroundZ = -1;
constexpr int kPagesZ = 0;
constexpr int kButtonsZ = 1;
constexpr int kDialogZ = 1;
constexpr int kTalkZ = 2;
constexpr int kTripDialogTag = 1;
} // namespace star_map

// The overlay on which the next trip's planet is picked: one page per planet, a locked planet a black
// silhouette named "???". Confirming a trip runs the opener's start hook (the home room spends energy there),
// draws the trip's levels and replaces the scene with that planet's map. It opens on the page of the last trip.
class StarMap : public engine::Layer {
public:
    using StartHook_t = std::function<void(StarMap*)>;

    static StarMap* create();

    void setStartPreHook(StartHook_t hook) { _startHook = std::move(hook); }
    // Calls the start hook when one is set.
    void StartHook();

    // Locked: it has an unlock key whose record counter is 0.
    static bool IsPlanetLocked(const star_map::PlanetPage& planet);
    // The page the star map opens on: that of the last trip started in this process.
    static int getStartPage() { return startPage(); }
    static void ResetStartPage() { startPage() = 0; } // tests

    engine::ui::PageView* getPageView() const { return _pages; }
    engine::ui::Button* getBackButton() const { return _back; }
    engine::ui::Button* getNextButton() const { return _next; }
    engine::ui::Button* getCloseButton() const { return _close; }
    // The trip dialog, while it is open.
    Dialog* getTripDialog() const;

protected:
    StarMap() = default;
    bool init() override;

private:
    static int& startPage();

    engine::ui::Layout* MakePage(const star_map::PlanetPage& planet, int index);
    void OpenTripDialog(int index);
    void StartTrip(int index);

    StartHook_t _startHook;
    engine::ui::PageView* _pages = nullptr; // child
    engine::ui::Button* _back = nullptr;    // child
    engine::ui::Button* _next = nullptr;    // child
    engine::ui::Button* _close = nullptr;   // child
};

} // namespace Koboru
