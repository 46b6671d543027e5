#pragma once

#include "engine/actions/ActionTweenDelegate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::actiontest {

// A node that takes tween values and can tell when it is destroyed.
class Probe : public Node, public ActionTweenDelegate {
public:
    static Probe* create(bool* destroyed = nullptr) {
        auto* probe = new Probe();
        probe->_destroyed = destroyed;
        probe->init();
        probe->autorelease();
        return probe;
    }
    void updateTweenAction(float value, const std::string& key) override {
        tweenValue = value;
        tweenKey = key;
        ++tweenCalls;
    }

    float tweenValue = -1.0f;
    std::string tweenKey;
    int tweenCalls = 0;

protected:
    Probe() = default;
    ~Probe() override {
        if (_destroyed) {
            *_destroyed = true;
        }
    }

private:
    bool* _destroyed = nullptr;
};

// A running scene, and frames of any length driven through the Director (scheduler, actions, pool drain).
class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testing::useNullRenderer();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        frame(0.0f);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override { testing::resetEngine(); }

    static void frame(float dt) { Director::getInstance().mainLoop(dt); }

    // A running probe at a known start state: position (100, 50), scale 2, rotation 30, opacity 200.
    Probe* addProbe(bool* destroyed = nullptr) {
        Probe* probe = Probe::create(destroyed);
        probe->setPosition(100.0f, 50.0f);
        probe->setScale(2.0f);
        probe->setRotation(30.0f);
        probe->setOpacity(200);
        scene->addChild(probe);
        return probe;
    }

    Scene* scene = nullptr;
};

} // namespace engine::actiontest
