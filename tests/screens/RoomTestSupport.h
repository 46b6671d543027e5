/*
 * Builds the world in which the room and its editor are tested: texts, items, story, quests, a
 * small cat skeleton, pictures and frames, all written or registered before each test. SetUp also
 * swaps in a private store, recorded analytics, a silent audio backend and a log sink, and
 * TearDown undoes the shared parts. A test first edits the record with own and set, then calls
 * openRoom, then taps nodes and looks at children, analytics, audio or log lines. That order
 * matters, since the room is built from the state it finds when it is opened.
 */
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "level/SkeletonOperation.h"
#include "record/GameRecord.h"
#include "record/User.h"
#include "screens/Room.h"
#include "screens/RoomEditor.h"
#include "services/ADHander.h"
#include "services/LogHander.h"
#include "story/QuestManager.h"
#include "story/TalkScene.h"
#include "tests/ui/ShaderTestSources.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/MaskHint.h"
#include "ui/Shader.h"

#include <memory>
#include <string>
#include <vector>

namespace room_test {

// "money_plus" is written in printf notation: %d takes the number of coins and %% gives a single
// percent sign, so 50 coins would read "Get 50 coins, 100%?".
constexpr const char* kTexts = R"({
    "yes": "Yes!", "no": "No!", "cancel": "Cancel!", "add_into_room": "Into room!", "use": "Use!",
    "wear": "Wear!", "feed": "Feed!", "energy_empty": "No energy!", "energy_plus": "Charge a cell?",
    "money_plus": "Get %d coins, 100%%?", "money_plus_no_video": "No more today!", "loading_video": "Loading!",
    "share": "Share!"
})";

// Two items and two pieces of furniture (snapshots 50 x 50, 60 x 30, 110 x 60 and 40 x 70 with their margins),
// the two wallpapers, a hat, food and an item without a picture.
constexpr const char* kItems = R"({
    "10": {"name": "Lamp", "type": "item", "picture": "lamp.png", "display_size": 1},
    "11": {"name": "Vase", "type": "item", "picture": "vase.png", "display_size": 1},
    "20": {"name": "Sofa", "type": "furniture", "picture": "sofa.png", "display_size": 1},
    "21": {"name": "Shelf", "type": "furniture", "picture": "shelf.png", "display_size": 0.5},
    "10001": {"name": "Basic", "type": "wallpaper", "picture": "paper.png", "display_size": 1},
    "10002": {"name": "Boxes", "type": "wallpaper", "picture": "paper.png", "display_size": 1},
    "60": {"name": "Cap", "type": "clothes-hat", "picture": "cap.png", "display_size": 1},
    "70": {"name": "Can", "type": "food", "picture": "can.png", "display_size": 1},
    "80": {"name": "Ghost", "type": "item", "display_size": 1}
})";

// One line per talk the room and the editor open; the line's text is the talk's id.
inline std::string storyFile() {
    // The opening brace makes the size 1, which is how the loop tells the first entry from the
    // later ones.
    std::string text = "{";
    for (const char* id : {"default-1", "default-4", "begin5-1", "begin5-2", "begin5-3", "begin8-1", "begin8-2",
                           "begin9-2", "begin9-4", "begin9-5", "main-2"}) {
        // A comma goes in front of each entry but the first, as JSON allows none after the last.
        // The std::string wrapper is needed because two plain character pointers cannot be added.
        // For "main-2" this appends ,"main-2": [{"script": 0, "text": "main-2"}].
        text += std::string(text.size() > 1 ? "," : "") + "\"" + id + "\": [{\"script\": 0, \"text\": \"" + id + "\"}]";
    }
    return text + "}";
}

// The home's visitor: available once "quest-mission-begin2-1" is counted.
constexpr const char* kQuests = R"({
    "quest_info": {"mission-begin3-1": {"mission_id": "mission-begin3-1", "quest_chain_id": "mission-begin3",
        "quest_chain_step": 1, "start_condition": "S:quest-mission-begin2-1:1", "goal_condition": "",
        "npc_picture": "visitor.png"}},
    "npc_quest_list": {"home": ["mission-begin3-1"]},
    "quest_dialog_info": {"mission-begin3-1": [{"script": 0, "text": "A parcel for you"}]},
    "quest_chain_list": {"mission-begin3": 1}
})";

// The room's cat: one bone and the animations the room plays.
constexpr const char* kCat = R"({
 "skeleton": { "spine": "3.8.99" },
 "bones": [ { "name": "root" } ],
 "slots": [],
 "skins": [ { "name": "default", "attachments": {} } ],
 "animations": {
   "walk": { "bones": { "root": { "translate": [ { "time": 0 }, { "time": 1, "x": 4 } ] } } },
   "idel": { "bones": { "root": { "scale": [ { "time": 0 }, { "time": 1, "x": 1.1 } ] } } },
   "wash face": { "bones": { "root": { "rotate": [ { "time": 0 }, { "time": 1, "angle": 10 } ] } } },
   "licked hand": { "bones": { "root": { "rotate": [ { "time": 0 }, { "time": 1, "angle": 20 } ] } } },
   "eat cookie": { "bones": { "root": { "rotate": [ { "time": 0 }, { "time": 1, "angle": 30 } ] } } },
   "sleep": { "bones": { "root": { "rotate": [ { "time": 0 }, { "time": 1, "angle": 40 } ] } } }
 }
})";
// The atlas describes one page and no regions. That is enough here because the skeleton above has
// no slots and no attachments that would look a region up.
constexpr const char* kCatAtlas = "\nmain2.png\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";

// A room whose network clock reads `time`.
class TimedRoom : public Koboru::Room {
public:
    // The constructor stores the time before init runs, so a clock read during init already gets
    // the test's value. The room is autoreleased, so the caller has to add it to a parent to keep
    // it; openRoom does so at once.
    static TimedRoom* create(int time) {
        auto* room = new TimedRoom(time);
        room->init();
        room->autorelease();
        return room;
    }
    // Public and read afresh on each GetNetworkTime call, so changing it moves the clock of a room
    // that is already open.
    int time;

protected:
    explicit TimedRoom(int t) : time(t) {}
    int GetNetworkTime() const override { return time; }
};

// The room's content in a private asset folder, the record in a private store, analytics recorded, silent
// audio and the engine's warnings captured. A test sets the record up, then opens the room.
class RoomTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Singletons outlive a single test, so whatever an earlier one left behind is dropped
        // before anything new is installed.
        resetShared();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        analytics = engine::services::RecordingAnalytics::install();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        // From then on the audio engine owns the backend and the fixture only looks at it.
        audio = backend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(backend));
        // The level is ignored, so lines of every level that reach the sink land in log. The
        // lambda holds this, which is why TearDown has to take the sink out before the fixture
        // goes away.
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });

        // A failed ASSERT here ends SetUp early and the test body is not run, but TearDown still
        // is.
        ASSERT_TRUE(LanguageHelper::LoadFromString(kTexts));
        ASSERT_TRUE(ItemHelper::LoadFromString(kItems));
        writeAsset("story/chapter1.json", storyFile());
        writeAsset("story/quest.json", kQuests);
        writeAsset(Koboru::CatSkeleton::kJsonFile, kCat);
        writeAsset(Koboru::CatSkeleton::kAtlasFile, kCatAtlas);
        // The count and character form gives a string of one zero byte. A plain "\0" literal would
        // convert to an empty string.
        writeAsset("sounds/koboru-space.mp3", std::string(1, '\0'));
        writeAsset("sounds/typewriter1.wav", std::string(1, '\0'));
        writeAsset(shader_name::kOutlineFile, shader_test::sourceFor(shader_name::kOutlineFile));
        // The atlas names main2.png, which is not among the assets written here; this loader
        // answers null for any path instead of reading a picture.
        engine::SkeletonNode::setTextureLoader([](const std::string&) { return nullptr; });
        writePictures();
        addFrames();
        record(); // created now, so the store it reads is this test's
    }
    void TearDown() override {
        // The sink goes first because it points at this fixture. The singletons are destroyed
        // while the private store still exists, then the store goes, and the base class is torn
        // down last.
        engine::setLogSink({});
        engine::SkeletonNode::setTextureLoader({});
        resetShared();
        _store.reset();
        UiTest::TearDown();
    }
    // Runs at both ends of a test, so it has to work whether or not the instances have been
    // created.
    static void resetShared() {
        Koboru::TalkScene::ResetLinks();
        Koboru::SkeletonOperation::destroyInstance();
        QuestManager::destroyInstance();
        Koboru::ADHander::destroyInstance();
        Koboru::LogHander::destroyInstance();
    }

    static Koboru::GameRecord& record() { return Koboru::GameRecord::getInstance(); }
    // Replaces the whole bag entry instead of adding to it: own(10, 2) called twice leaves two
    // pieces, not four. Nothing checks that usedInRoom stays within count.
    static void own(int itemId, int count, int usedInRoom = 0) { record().bag[itemId] = {itemId, count, usedInRoom}; }
    static void set(const char* name, int value) { record().SetSystemItemCount(name, value); }

    // The room, through its scene, as the running scene; `time` > 0 gives it a network clock. Without `run` the
    // frame that puts it on the stage (and lets the cat pick its first action) is left to the test.
    Koboru::Room* openRoom(int time = 0, bool run = true) {
        // With a time the scene is put together by hand around a TimedRoom; without one the game's
        // own createScene is used, so that path is tested too.
        engine::Scene* next = nullptr;
        if (time > 0) {
            next = engine::Scene::create();
            room = TimedRoom::create(time);
            next->addChild(room);
        } else {
            next = Koboru::Room::createScene();
            // Relies on the room being the scene's first child; with another kind of node in
            // front, the cast would give null.
            room = dynamic_cast<Koboru::Room*>(next->getChildren().front());
        }
        engine::Director::getInstance().replaceScene(next);
        scene = next;
        if (run) {
            engine::testing::advanceFrames(1);
        }
        return room;
    }

    // The children of the room of one kind, in order.
    template <typename T> std::vector<T*> childrenOf(const engine::Node* node) const {
        // Looks at direct children only, not deeper ones. The dynamic_cast also lets classes
        // derived from T through, and the pointers returned own nothing.
        std::vector<T*> found;
        for (engine::Node* child : node->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) {
                found.push_back(t);
            }
        }
        return found;
    }
    Koboru::TalkScene* talkOn(const engine::Node* node) const {
        // Takes the last talk in child order, or null when the node has none.
        const auto talks = childrenOf<Koboru::TalkScene>(node);
        return talks.empty() ? nullptr : talks.back();
    }
    // Matches any part of a line, so a test can name just the telling words. With no lines
    // captured the answer is false, even for an empty part.
    bool logged(const std::string& part) const {
        for (const std::string& line : log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Half the content size is a point in the node's own space, for example (50, 25) for a 100 x
    // 50 node. The conversion then accounts for the node's place among its parents.
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2{size.width / 2, size.height / 2});
    }
    static void tapOn(const engine::Node* node) {
        // tap gets only coordinates, so the node itself is not told: what lies at its middle
        // decides who responds.
        const engine::Vec2 point = middleOf(node);
        tap(point.x, point.y);
    }

    // Puts the shared generator where its next draws satisfy `accept`, tried on a copy. Seeds alone only reach
    // the high bits of the state (and so fix the parity of the first draws); skipping draws reaches the rest.
    template <typename Accept> static void steerGenerator(Accept accept) {
        constexpr int64_t kSeed = 20240;
        engine::Random trial(kSeed);
        // The loop has no upper bound, so accept must be a condition that some stretch of draws
        // can meet.
        for (int skip = 0;; ++skip) {
            // accept may draw as often as it likes, as it only moves the copy; trial stays exactly
            // skip draws past the seed.
            engine::Random copy = trial;
            if (accept(copy)) {
                engine::Random& shared = engine::Random::shared();
                // Replays the search on the shared generator. If accept first holds at skip 2, the
                // generator is seeded and drawn twice, so the code under test gets the third draw
                // next.
                shared.seed(kSeed);
                for (int k = 0; k < skip; ++k) {
                    shared.next();
                }
                return;
            }
            trial.next();
        }
    }

    // Set by openRoom and owned by the scene, so it is null before that call and stale once the
    // scene is gone.
    Koboru::Room* room = nullptr;
    engine::NullAudioBackend* audio = nullptr;
    std::shared_ptr<engine::services::RecordingAnalytics> analytics;
    std::vector<std::string> log;

private:
    void writePictures() const {
        engine::Image picture;
        // 8 x 8 pixels of four bytes are 256 bytes, all 255, which makes an opaque white picture.
        const std::vector<uint8_t> pixels(8 * 8 * 4, 255);
        ASSERT_TRUE(picture.initWithRawData(pixels.data(), 8, 8));
        for (const char* file : {Koboru::room_editor::kBasicWallpaperFile, Koboru::room_editor::kBasicFloorFile,
                                 Koboru::room_editor::kBasicSideFile, Koboru::room_editor::kPoorWallpaperFile,
                                 Koboru::room_editor::kPoorFloorFile, Koboru::room_editor::kPoorSideFile,
                                 Koboru::room_editor::kWindowFile, Koboru::room_photo::kFrameFile}) {
            // writeAsset takes the path inside the asset folder, while saveToFile needs the full
            // one; the picture then replaces the empty file.
            writeAsset(file, "");
            ASSERT_TRUE(picture.saveToFile(assets + file));
        }
    }
    static void addFrames() {
        using ui_test::addFrame;
        addFrame("ui-area.png", 112, 215);
        addFrame("ui-close.png", 20, 40);
        addFrame("ui-open.png", 20, 40);
        addFrame("go-button2.png", 96, 45);
        addFrame("ui-hide.png", 30, 30);
        for (const char* icon : {"furnish.png", "bag.png", "clothes.png", "quest-list.png", "shop.png",
                                 "collection-book.png", "camera.png", "pack.png", "OK.png"}) {
            addFrame(icon, 40, 40);
        }
        addFrame("furnish-area.png", 63, 170);
        addFrame("X.png", 30, 30);
        addFrame("cursor.png", 30, 30);
        addFrame("talk-next.png", 20, 20);
        addFrame("visitor.png", 60, 80);
        // These sizes lead to the snapshot sizes given above kItems: 10 is added to each side
        // after scaling by display_size. The lamp's 40 x 40 becomes 50 x 50, and the shelf's 60 x
        // 120 at 0.5 is 30 x 60, then 40 x 70.
        addFrame("lamp.png", 40, 40);
        addFrame("vase.png", 50, 20);
        addFrame("sofa.png", 100, 50);
        addFrame("shelf.png", 60, 120);
        addFrame("can.png", 40, 40);
        addFrame("cap.png", 40, 40);
        addFrame("energy-bar.png", 115, 30);
        addFrame("money-bar.png", 115, 30);
        addFrame("plus.png", 20, 20);
        addFrame("energy.png", 14, 15);
        addFrame("photo-book.png", 420, 300);
        addFrame("share-facebook.png", 113, 40);
    }

    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

} // namespace room_test
