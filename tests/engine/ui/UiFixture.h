#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Frames.h"
#include "engine/testing/Input.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/ui/Widget.h"
#include "tests/engine/render/TestImages.h"
#include "tests/engine/text/FontFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testsupport {

// A running scene on the null renderer, the system font pointed at Micro Hei, and frame pictures in the sprite-
// frame cache: "frame-light.png" (180 x 180, the game's nine-slice frame), "pressed.png" and "disabled.png"
// (100 x 50).
class UiTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        Director::getInstance().setContentScaleFactor(1.0f);
        FontAtlasCache::getInstance().setSystemFontFile(kMicroHei);
        addFrame("frame-light.png", 180, 180);
        addFrame("normal.png", 100, 50);
        addFrame("pressed.png", 100, 50);
        addFrame("disabled.png", 100, 50);
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        testing::advanceFrames(1);
    }

    static void addFrame(const std::string& name, int w, int h) {
        Texture2D* texture = Texture2D::create();
        const std::vector<uint8_t> rgba = testimages::pixels(w, h, [](int, int) { return Color4B::WHITE; });
        texture->initWithData(rgba.data(), w, h, false, 1.0f);
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::createWithTexture(texture, Rect{0, 0, float(w), float(h)}), name);
    }

    // A listener behind everything that counts the touches reaching it.
    int* touchesBehind() {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++_behind;
            return true;
        };
        Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        return &_behind;
    }

    // Records the touch events and clicks a widget reports.
    struct Recorder {
        std::vector<ui::Widget::TouchEventType> events;
        int clicks = 0;
    };
    static void record(ui::Widget* widget, Recorder& recorder) {
        widget->addTouchEventListener(
            [&recorder](Ref*, ui::Widget::TouchEventType type) { recorder.events.push_back(type); });
        widget->addClickEventListener([&recorder](Ref*) { ++recorder.clicks; });
    }

    Scene* scene = nullptr;
    int _behind = 0;
};

} // namespace engine::testsupport
