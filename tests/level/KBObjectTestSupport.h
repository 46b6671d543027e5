#pragma once

// Fixture for the map objects: a running scene on the null renderer with the level's world node in it, a small
// physical-object catalogue, sprite frames on one in-memory texture, body shapes, a content directory with the
// coin sound, a silent audio backend that records what played, a contact factory that records the behaviours it
// made and what they were asked, and the engine's log captured.

#include "../data/DataTestSupport.h"
#include "KBWorldTestSupport.h"

#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/physics/BodyShapeCache.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Frames.h"
#include "level/KBObject.h"
#include "level/KBObjectPool.h"
#include "story/QuestManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kbobject_test {

using Koboru::IKBObject;
using Koboru::IPlayer;
using Koboru::KBObject;
using Koboru::KBObjectContactType;
using Koboru::KBObjectPool;
using Koboru::KBWorld;
namespace KBCategory = Koboru::KBCategory;
namespace KBObjectConfig = Koboru::KBObjectConfig;

constexpr float kPtm = Koboru::KBPhysics::kPtmRatio;
constexpr float kFrame = 1.0f / 60.0f;

// Kinds of the test catalogue.
namespace kind {
constexpr int kGround = 101;    // 64 x 32, solid
constexpr int kCoin = 315;      // 32 x 32, treasure, animation "coin-" of 3 frames at 0.1 s
constexpr int kTrap = 401;      // 32 x 16
constexpr int kBounce = 450;    // 32 x 16
constexpr int kOneWay = 460;    // 64 x 32
constexpr int kFinish = 470;    // 32 x 16
constexpr int kDino = 534;      // 48 x 48, drawn 25 px left while flipped
constexpr int kBubble = 600;    // 40 x 40 speech bubble
constexpr int kBoard = 604;     // 96 x 64 billboard
constexpr int kRock = 700;      // custom shape "rock"
constexpr int kLostShape = 701; // custom shape the definitions lack
constexpr int kNoPicture = 702;
constexpr int kLostPicture = 703;
constexpr int kShortAnimation = 704; // animation "spin-" with 3 frames asked, 2 in the cache
constexpr int kEmptyAnimation = 705; // animation "none-" with 0 frames
constexpr int kUnknown = 999;
constexpr int kEventArea = 10000;
} // namespace kind

constexpr const char* kCatalogue = R"({"info": [
  {"kbid": 101, "picture": "ground.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 315, "picture": "coin.png", "physics_category_bits": 4, "physics_mask_bits": 65535,
   "animation_name": "coin-", "animation_max_index": 3, "animation_interval": 0.1},
  {"kbid": 401, "picture": "trap.png", "physics_category_bits": 8, "physics_mask_bits": 65535},
  {"kbid": 450, "picture": "trap.png", "physics_category_bits": 16, "physics_mask_bits": 65535},
  {"kbid": 460, "picture": "ground.png", "physics_category_bits": 64, "physics_mask_bits": 65535},
  {"kbid": 470, "picture": "trap.png", "physics_category_bits": 32768, "physics_mask_bits": 65535},
  {"kbid": 534, "picture": "dino.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 535, "picture": "dino.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 537, "picture": "dino.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 600, "picture": "bubble.png", "physics_category_bits": 0, "physics_mask_bits": 0},
  {"kbid": 604, "picture": "board.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 700, "picture": "rock.png", "physics_category_bits": 8, "physics_mask_bits": 65535,
   "physics_customize": true, "physical_name": "rock"},
  {"kbid": 701, "picture": "rock.png", "physics_category_bits": 1, "physics_mask_bits": 65535,
   "physics_customize": true, "physical_name": "no-such-shape"},
  {"kbid": 702, "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 703, "picture": "lost.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 704, "picture": "coin.png", "physics_category_bits": 4, "physics_mask_bits": 65535,
   "animation_name": "spin-", "animation_max_index": 3, "animation_interval": 0.2},
  {"kbid": 705, "picture": "coin.png", "physics_category_bits": 4, "physics_mask_bits": 65535,
   "animation_name": "none-", "animation_max_index": 0, "animation_interval": 0.2}
]})";

// Body "rock": a 32-px square on the solid category with friction 0.5, and a sensor circle on the bounce
// category 16 px above it.
constexpr const char* kBodyShapes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
    "<key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict>"
    "<key>bodies</key><dict><key>rock</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string>"
    "<key>fixtures</key><array>"
    "<dict><key>density</key><real>0</real><key>friction</key><real>0.5</real><key>restitution</key><real>0</real>"
    "<key>filter_categoryBits</key><integer>1</integer><key>filter_maskBits</key><integer>65535</integer>"
    "<key>filter_groupIndex</key><integer>0</integer><key>isSensor</key><false/>"
    "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array><array>"
    "<string>{-16,-16}</string><string>{16,-16}</string><string>{16,16}</string><string>{-16,16}</string>"
    "</array></array></dict>"
    "<dict><key>density</key><real>0</real><key>friction</key><real>0</real><key>restitution</key><real>0.2</real>"
    "<key>filter_categoryBits</key><integer>16</integer><key>filter_maskBits</key><integer>2</integer>"
    "<key>filter_groupIndex</key><integer>0</integer><key>isSensor</key><true/>"
    "<key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>radius</key><real>8</real>"
    "<key>position</key><string>{0,16}</string></dict></dict>"
    "</array></dict></dict></dict></plist>";

// A contact behaviour made by the recording factory: it notes each call.
class RecordingContact : public Koboru::IKBObjectContact {
public:
    struct Call {
        KBObjectContactType type;
        IPlayer* player;
        IKBObject* object;
    };
    static RecordingContact* create(KBObjectContactType type, std::vector<Call>* calls) {
        auto* contact = new RecordingContact(type, calls);
        contact->autorelease();
        return contact;
    }
    void doContact(IPlayer* player, IKBObject* object) override { _calls->push_back({_type, player, object}); }
    KBObjectContactType type() const { return _type; }

private:
    RecordingContact(KBObjectContactType type, std::vector<Call>* calls) : _type(type), _calls(calls) {}
    KBObjectContactType _type;
    std::vector<Call>* _calls;
};

class KBObjectFixture : public data_test::RecordTest {
protected:
    void SetUp() override {
        data_test::RecordTest::SetUp();
        resetLevelSingletons();
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { logLines.push_back(line); });
        engine::Director::getInstance().setContentScaleFactor(1.0f);
        engine::testing::useNullRenderer();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        frame();

        worldNode = engine::Node::create();
        scene->addChild(worldNode, 0);
        KBWorld::getInstance().setWorldNode(worldNode);
        pool = std::make_unique<KBObjectPool>(worldNode);

        _content = std::make_unique<data_test::ContentDirectory>();
        _content->write(KBObjectConfig::kCoinSound, "sound");
        silentAudio();

        ASSERT_TRUE(PhysicalHelper::LoadFromString(kCatalogue));
        ASSERT_TRUE(engine::BodyShapeCache::getInstance().addShapesWithString(kBodyShapes));
        addFrames();
        addBillboardPictures();
        KBObject::setContactFactory([this](KBObjectContactType type) -> Koboru::IKBObjectContact* {
            madeContacts.push_back(type);
            return RecordingContact::create(type, &contactCalls);
        });
    }

    void TearDown() override {
        KBObject::setContactFactory({});
        KBObject::setDialogTouchNode(nullptr);
        KBWorld::getInstance().ClearAll();
        KBWorld::getInstance().setWorldNode(nullptr);
        pool.reset();
        engine::setLogSink({});
        resetLevelSingletons();
        _content.reset();
        data_test::RecordTest::TearDown();
    }

    static void resetLevelSingletons() {
        KBWorld::destroyInstance();
        engine::AnimationCache::destroyInstance();
        QuestManager::destroyInstance();
        PhysicalHelper::Reset();
        engine::testing::resetEngine();
    }

    // One Director frame of dt seconds (actions, listeners, the autorelease pool).
    static void frame(float dt = kFrame) { engine::Director::getInstance().mainLoop(dt); }
    static KBWorld& world() { return KBWorld::getInstance(); }

    // A tile object of the kind with its bottom-left corner at (x, y), shown.
    KBObject* makeShown(int kbid, float x = 100.0f, float y = 100.0f, float speed = 0.0f, float angle = 0.0f) {
        KBObject* object = pool->getResource(kbid);
        object->SetID(kbid);
        object->SetXYSA(x, y, speed, angle);
        object->ShowOnMap();
        return object;
    }
    // An invisible event area with its bottom-left corner at (x, y), not shown yet.
    KBObject* makeArea(float x, float y, float w, float h, int category, const engine::ValueMap& dialog = {}) {
        KBObject* object = pool->getResource(kind::kEventArea);
        object->SetID(kind::kEventArea, w, h, category, KBCategory::kAll);
        object->SetXYSA(x, y, 0.0f, 0.0f);
        object->setDialogMeta(dialog);
        return object;
    }

    static std::vector<b2Fixture*> fixturesOf(const b2Body* body) {
        std::vector<b2Fixture*> list;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            list.insert(list.begin(), const_cast<b2Fixture*>(f));
        }
        return list;
    }
    static int bodyCount() { return world().getB2World()->GetBodyCount(); }
    bool logged(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    static engine::SpriteFrame* frameNamed(const std::string& name) {
        return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    // The audio engine on its silent backend, which records what played: made while SDL has no audio driver
    // to open, since closing even the dummy device costs a tenth of a second per test.
    void silentAudio() {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        const std::string previous = driver ? driver : "";
        ::setenv("SDL_AUDIODRIVER", "none-for-tests", 1);
        audio = dynamic_cast<engine::NullAudioBackend*>(&engine::AudioEngine::getInstance().getBackend());
        ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
        ASSERT_NE(audio, nullptr);
    }
    int coinSounds() const {
        return static_cast<int>(std::count_if(
            audio->getPlayedEffects().begin(), audio->getPlayedEffects().end(),
            [](const engine::NullAudioBackend::Effect& e) { return e.path.ends_with(KBObjectConfig::kCoinSound); }));
    }

    engine::Scene* scene = nullptr;
    engine::Node* worldNode = nullptr;
    std::unique_ptr<KBObjectPool> pool;
    engine::NullAudioBackend* audio = nullptr;
    std::vector<std::string> logLines;
    std::vector<KBObjectContactType> madeContacts;
    std::vector<RecordingContact::Call> contactCalls;
    // What fake cats were asked to do.
    kbworld_test::EventLog events;
    // The two billboard pictures, in the order of KBObjectConfig::kBillboardPictures.
    engine::Texture2D* billboards[2] = {nullptr, nullptr};

private:
    void addFrames() {
        engine::Texture2D* sheet = engine::Texture2D::create();
        const std::vector<uint8_t> rgba(512 * 128 * 4, 255);
        sheet->initWithData(rgba.data(), 512, 128, false, 1.0f);
        auto add = [&](const std::string& name, float x, float y, float w, float h) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::createWithTexture(sheet, engine::Rect{x, y, w, h}), name);
        };
        add("ground.png", 0, 0, 64, 32);
        add("coin.png", 64, 0, 32, 32);
        for (int i = 1; i <= 3; ++i) {
            add("coin-" + std::to_string(i) + ".png", 64.0f + 32.0f * static_cast<float>(i), 0, 32, 32);
        }
        add("spin-1.png", 200, 0, 32, 32);
        add("spin-3.png", 232, 0, 32, 32);
        add("trap.png", 0, 32, 32, 16);
        add("dino.png", 32, 32, 48, 48);
        add("bubble.png", 80, 32, 40, 40);
        add("board.png", 120, 32, 96, 64);
        add("rock.png", 216, 32, 32, 32);
        for (int i = 0; i < 13; ++i) {
            const std::string n = (i < 10 ? "0" : "") + std::to_string(i) + ".png";
            add(std::string(KBObjectConfig::kItemBubble) + n, 8.0f * static_cast<float>(i), 96, 8, 8);
            add(std::string(KBObjectConfig::kQuestBubble) + n, 8.0f * static_cast<float>(i), 104, 8, 8);
        }
    }
    // Cached under their asset names, as if loaded from the content pack.
    void addBillboardPictures() {
        for (int i = 0; i < 2; ++i) {
            engine::Image image;
            const int width = 8 + i;
            const std::vector<uint8_t> rgba(static_cast<size_t>(width) * 8 * 4, 200);
            image.initWithRawData(rgba.data(), width, 8);
            billboards[i] = engine::TextureCache::getInstance().addImage(image, KBObjectConfig::kBillboardPictures[i]);
        }
    }
    std::unique_ptr<data_test::ContentDirectory> _content;
};

} // namespace kbobject_test
