#pragma once

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace engine::skeletontest {

// A cat-like skeleton: root, body (up 40, turned 90°) and tail (5 back along the body, turned 160° more). The
// body picture is placed so that it stands upright, 60 × 80, centred at (0, 65); the tail picture is trimmed and
// packed turned.
constexpr std::string_view kAtlas = R"(
fixture.png
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 2
  size: 60, 80
  orig: 60, 80
  offset: 0, 0
  index: -1
body_red
  rotate: false
  xy: 64, 2
  size: 60, 80
  orig: 60, 80
  offset: 0, 0
  index: -1
tail
  rotate: true
  xy: 130, 2
  size: 28, 10
  orig: 30, 12
  offset: 1, 1
  index: -1
hat-a
  rotate: false
  xy: 150, 2
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
hat-b
  rotate: false
  xy: 150, 20
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
)";

// The same regions written in the newer key form.
constexpr std::string_view kAtlasNewForm = R"(fixture.png
size:256,128
filter:Linear,Linear
pma:true
body
bounds:2,2,60,80
body_red
bounds:64,2,60,80
tail
bounds:130,2,28,10
offsets:1,1,30,12
rotate:90
hat-a
bounds:150,2,20,10
hat-b
bounds:150,20,20,10
)";

// Version 4 form. "wag" eases the tail up (a Bézier that is smoothstep in value, linear in time) and back, and
// swaps the body picture; "walk" moves the body linearly and scales it in a step; "blink" hides the hat; "jump"
// keys only to 0.5 s but carries an event at 1.5 s; "spin" turns the tail from 350 to 10.
constexpr std::string_view kSkeleton4 = R"({
 "skeleton": { "spine": "4.1.24", "width": 80, "height": 120 },
 "bones": [ { "name": "root" },
            { "name": "body", "parent": "root", "y": 40, "rotation": 90, "length": 50 },
            { "name": "tail", "parent": "body", "x": -5, "rotation": 160, "length": 30 } ],
 "slots": [ { "name": "tail", "bone": "tail", "attachment": "tail" },
            { "name": "body", "bone": "body", "attachment": "body" },
            { "name": "hat", "bone": "body", "attachment": "hat-a", "color": "FFFFFF80", "blend": "additive" },
            { "name": "other-neck", "bone": "body" } ],
 "skins": [ { "name": "default", "attachments": {
     "body": { "body": { "x": 25, "rotation": -90, "width": 60, "height": 80 },
               "body-hit": { "path": "body_red", "x": 25, "rotation": -90, "width": 60, "height": 80 } },
     "tail": { "tail": { "x": 15, "width": 30, "height": 12 } },
     "hat": { "hat-a": { "x": 60, "width": 20, "height": 10 },
              "hat-b": { "x": 60, "width": 20, "height": 10, "color": "FF000080" },
              "hat-mesh": { "type": "mesh", "uvs": [], "vertices": [] } },
     "other-neck": { "scarf": { "path": "no-such-region" } } } } ],
 "animations": {
   "wag": {
     "bones": { "tail": { "rotate": [ { "value": 0, "curve": [0.1, 0, 0.2, 15] },
                                      { "time": 0.3, "value": 15 }, { "time": 0.6, "value": 0 } ] } },
     "slots": { "body": { "attachment": [ { "time": 0.2, "name": "body-hit" }, { "time": 0.4, "name": "body" } ] } } },
   "walk": {
     "bones": { "body": { "translate": [ { "time": 0 }, { "time": 1, "x": 10, "y": 20 } ],
                          "scale": [ { "curve": "stepped" }, { "time": 0.5, "x": 2, "y": 2 } ] } } },
   "blink": { "slots": { "hat": { "attachment": [ { "time": 0.1, "name": null } ] } } },
   "jump": { "bones": { "body": { "translatey": [ { "value": 0 }, { "time": 0.5, "value": 30 } ] } },
             "events": [ { "time": 1.5, "name": "land" } ] },
   "spin": { "bones": { "tail": { "rotate": [ { "value": 350 }, { "time": 1, "value": 10 } ] } } }
 }
})";

// "wag" and "spin" in the 3.8 form: skins as an array, "angle" values, a numeric curve with c2..c4 siblings.
constexpr std::string_view kSkeleton38 = R"({
 "skeleton": { "spine": "3.8.99" },
 "bones": [ { "name": "root" },
            { "name": "body", "parent": "root", "y": 40, "rotation": 90 },
            { "name": "tail", "parent": "body", "x": -5, "rotation": 160 } ],
 "slots": [ { "name": "tail", "bone": "tail", "attachment": "tail" },
            { "name": "body", "bone": "body", "attachment": "body" } ],
 "skins": [ { "name": "default", "attachments": {
     "body": { "body": { "x": 25, "rotation": -90, "width": 60, "height": 80 },
               "body-hit": { "path": "body_red", "x": 25, "rotation": -90, "width": 60, "height": 80 } },
     "tail": { "tail": { "x": 15, "width": 30, "height": 12 } } } } ],
 "animations": {
   "wag": {
     "bones": { "tail": { "rotate": [ { "angle": 0, "curve": 0.33333333, "c3": 0.66666667 },
                                      { "time": 0.3, "angle": 15 }, { "time": 0.6, "angle": 0 } ] } },
     "slots": { "body": { "attachment": [ { "time": 0.2, "name": "body-hit" }, { "time": 0.4, "name": "body" } ] } } },
   "spin": { "bones": { "tail": { "rotate": [ { "angle": 350 }, { "time": 1, "angle": 10 } ] } } }
 }
})";

// "wag" in the 3.7 form: skins keyed by name, curves as normalised arrays.
constexpr std::string_view kSkeleton37 = R"({
 "skeleton": { "spine": "3.7.94" },
 "bones": [ { "name": "root" },
            { "name": "body", "parent": "root", "y": 40, "rotation": 90 },
            { "name": "tail", "parent": "body", "x": -5, "rotation": 160 } ],
 "slots": [ { "name": "tail", "bone": "tail", "attachment": "tail" },
            { "name": "body", "bone": "body", "attachment": "body" } ],
 "skins": { "default": {
     "body": { "body": { "x": 25, "rotation": -90, "width": 60, "height": 80 },
               "body-hit": { "path": "body_red", "x": 25, "rotation": -90, "width": 60, "height": 80 } },
     "tail": { "tail": { "x": 15, "width": 30, "height": 12 } } } },
 "animations": {
   "wag": {
     "bones": { "tail": { "rotate": [ { "time": 0, "angle": 0, "curve": [0.33333333, 0, 0.66666667, 1] },
                                      { "time": 0.3, "angle": 15 }, { "time": 0.6, "angle": 0 } ] } },
     "slots": { "body": { "attachment": [ { "time": 0.2, "name": "body-hit" }, { "time": 0.4, "name": "body" } ] } } }
 }
})";

inline Atlas fixtureAtlas(std::string_view text = kAtlas) {
    Atlas atlas;
    atlas.parse(text, "fixture.atlas");
    return atlas;
}

inline std::shared_ptr<const SkeletonData> fixtureData(std::string_view json = kSkeleton4, float scale = 1.0f) {
    return SkeletonJson::read(json, fixtureAtlas(), scale, "fixture.json", "images/");
}

// A running scene on the null renderer; skeleton nodes added to it advance with whole frames.
class SkeletonSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::useNullRenderer();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        testing::advanceFrames(1);
    }
    void TearDown() override {
        SkeletonNode::setTextureLoader({});
        testing::resetEngine();
    }

    SkeletonNode* addSkeleton(std::string_view json = kSkeleton4) {
        SkeletonNode* node = SkeletonNode::createWithData(fixtureData(json));
        scene->addChild(node);
        return node;
    }

    Scene* scene = nullptr;
};

} // namespace engine::skeletontest
