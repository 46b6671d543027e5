#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

namespace Koboru {

// Layout, files and timings of the title (design units, seconds; anchors bottom-left unless said).
namespace home_scene {
constexpr const char* kLogo = "images/home/logo.png";
inline constexpr engine::Vec2 kCentre{320, 180};
constexpr float kLogoSeconds = 2.0f;

constexpr const char* kBackground = "images/home/start-bg.png";
constexpr const char* kMain = "images/home/start-main.png";
inline constexpr engine::Vec2 kMainPosition{379, 66.5f};
inline constexpr engine::Vec2 kMainBob{0, 10};
constexpr float kMainBobSeconds = 1.0f;
constexpr const char* kComet = "images/home/start-comet.png";
inline constexpr engine::Vec2 kCometStart{419.5f, 334.5f};
inline constexpr engine::Vec2 kCometEnd{-50.5f, -35.5f};
constexpr float kCometSeconds = 10.0f;
constexpr const char* kRocket = "images/home/start-rocket.png";
inline constexpr engine::Vec2 kRocketStart{-22.5f, -67.5f};
inline constexpr engine::Vec2 kRocketFlight{740, 640};
constexpr float kRocketSeconds = 4.0f;
constexpr const char* kTitle = "images/home/start-title.png";
inline constexpr engine::Vec2 kTitlePosition{43, 217.5f};
constexpr const char* kStartButton = "images/home/start-tap.png";
inline constexpr engine::Vec2 kStartButtonPosition{221.5f, 19.5f};

constexpr const char* kMusic = "sounds/koboru-space.mp3";
constexpr float kMusicVolume = 1.0f;
// Set once the first story talk has been seen.
constexpr const char* kSeenTutorial = "begin1-1";
} // namespace home_scene

// The title: the logo alone for two seconds, then the animated title screen. A tap anywhere (or a click of the
// start button) leaves it for the tutorial start on a fresh record, otherwise for the home room.
class HomeScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static HomeScene* create();

    void onEnter() override;

    // Builds the title screen over the logo.
    void LoadHome();
    // Leaves the title; only the first call does anything (a scene move takes effect a frame later).
    void TapToStart(engine::Ref* sender);

    engine::Sprite* getLogo() const { return _logo; }
    engine::ui::Button* getStartButton() const { return _startButton; }
    bool isHomeLoaded() const { return _startButton != nullptr; }

protected:
    HomeScene() = default;
    bool init() override;

private:
    engine::Sprite* _logo = nullptr;            // child
    engine::ui::Button* _startButton = nullptr; // child, once the title is loaded
    bool _started = false;
};

} // namespace Koboru
