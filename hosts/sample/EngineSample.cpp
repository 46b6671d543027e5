#include "sample/EngineSample.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace sample {

using namespace engine;

namespace {

constexpr int kBoxes = 5;

// Coloured boxes bobbing up and down, each a little behind the one before.
class SampleScene : public Scene {
public:
    static SampleScene* create() {
        auto* scene = new SampleScene();
        scene->init();
        scene->autorelease();
        return scene;
    }

    void update(float dt) override {
        _time += dt;
        for (int i = 0; i < kBoxes; ++i) {
            if (Node* box = getChildByTag(i)) {
                box->setPositionY(160.0f + 60.0f * std::sin(_time * 2.0f + 0.6f * static_cast<float>(i)));
            }
        }
    }

protected:
    bool init() override {
        Scene::init();
        addChild(LayerColor::create(Color4B{40, 44, 64, 255}), -1);
        for (int i = 0; i < kBoxes; ++i) {
            LayerColor* box =
                LayerColor::create(Color4B{static_cast<uint8_t>(80 + 35 * i), 160, 200, 255}, 40.0f, 40.0f);
            box->setPosition(80.0f + 110.0f * static_cast<float>(i), 160.0f);
            addChild(box, 0, i);
        }
        scheduleUpdate();
        return true;
    }

private:
    float _time = 0.0f;
};

} // namespace

Scene* createEngineSampleScene() {
    return SampleScene::create();
}

bool SampleApplication::applicationDidFinishLaunching() {
    Director& director = Director::getInstance();
    director.setAnimationInterval(1.0f / 60.0f);
    director.setDesignResolutionSize(640.0f, 360.0f, ResolutionPolicy::SHOW_ALL);
    director.runWithScene(createEngineSampleScene());
    return true;
}

void SampleApplication::applicationDidEnterBackground() {
    log("application entered the background");
    Director::getInstance().stopAnimation();
}

void SampleApplication::applicationWillEnterForeground() {
    log("application will enter the foreground");
    Director::getInstance().startAnimation();
}

} // namespace sample
