#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

namespace Koboru {

class TalkScene;

namespace beginner {
constexpr const char* kStory = "story/chapter1.json";
constexpr const char* kStoryKey = "begin1";
constexpr const char* kStoryStep = "1";
constexpr const char* kPlanet = "tapir";
constexpr const char* kLevel = "level0";
constexpr const char* kNpc = "begin3";
} // namespace beginner

// The tutorial start: the first story talk, then the first planet with the tutorial level as its only point.
class Beginner : public engine::Layer {
public:
    static engine::Scene* createScene();
    static Beginner* create();

    TalkScene* getTalk() const { return _talk; }

protected:
    Beginner() = default;
    bool init() override;

private:
    // The talk ended: the planet "tapir" replaces this scene.
    void OnTalkFinished();

    TalkScene* _talk = nullptr; // child until the talk removes itself
};

} // namespace Koboru
