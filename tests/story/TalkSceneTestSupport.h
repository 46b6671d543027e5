#pragma once

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Frames.h"
#include "engine/testing/Input.h"
#include "engine/testing/TestEnvironment.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"
#include "record/GameRecord.h"
#include "services/LogHander.h"
#include "story/ITalkLevel.h"
#include "story/ITalkPopups.h"
#include "story/QuestManager.h"
#include "story/StoryHelper.h"
#include "story/TalkScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace talk_test {

inline const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Loaded by SetUp before each test, so tests can compare shown text with these exact values, such
// as "Bye" for cancel_dialog.
constexpr const char* kTexts = R"({"story": "story", "normal_dialog": "Just talk", "cancel_dialog": "Bye",
  "enter_name": "Your name?", "default_name": "Momo", "enter_text": "Type it"})";

// Item 301 names wool.png, which SetUp also registers as a sprite frame. Item 0 has a name but no
// picture.
constexpr const char* kItems = R"({
  "301": {"name": "Wool", "type": "item", "picture": "wool.png"},
  "0": {"name": "Nothing at all", "type": "item"}})";

// What a screen the talk opens over itself was asked for, and how to answer it as the player would.
struct PopupRequest {
    // The Create methods below fill this struct by position, so reordering the fields means
    // changing each of those braces too.
    std::string kind;     // "text", "item", "picture", "shop", "craft"
    std::string argument; // title, frame name, file or id
    std::string placeholder;
    std::string preset;
    engine::RefPtr<engine::Node> node;
    // Set only for "text" requests; the other kinds set onClosed instead.
    std::function<void(const std::string&)> onYes;
    std::function<void()> onClosed;
};

// Stands in for the game's dialogs, award pop-up, shop and workshop: each is an empty node that takes every
// touch, and a test answers it the way the real screen does (remove itself, then call back).
class FakePopups : public Koboru::ITalkPopups {
public:
    // When false, each Create call returns null and records no request, which lets a test see how
    // the talk copes without a pop-up.
    bool available = true;
    std::vector<PopupRequest> requests;

    engine::Node* CreateTextEntry(const std::string& title, const std::string& placeholder, const std::string& preset,
                                  std::function<void(const std::string&)> onYes) override {
        return add({"text", title, placeholder, preset, {}, std::move(onYes), {}});
    }
    engine::Node* CreateItemAward(const std::string& frameName, std::function<void()> onClosed) override {
        return add({"item", frameName, {}, {}, {}, {}, std::move(onClosed)});
    }
    engine::Node* CreatePictureAward(const std::string& file, std::function<void()> onClosed) override {
        return add({"picture", file, {}, {}, {}, {}, std::move(onClosed)});
    }
    engine::Node* CreateShopView(const std::string& shopId, std::function<void()> onClosed) override {
        return add({"shop", shopId, {}, {}, {}, {}, std::move(onClosed)});
    }
    engine::Node* CreateCraftView(const std::string& craftId, std::function<void()> onClosed) override {
        return add({"craft", craftId, {}, {}, {}, {}, std::move(onClosed)});
    }

    // For "text" requests only: the others leave onYes empty, and calling an empty std::function
    // throws std::bad_function_call. The index counts requests in the order they were made, from
    // 0, and at() throws if there is no such request.
    void answer(size_t i, const std::string& entry) {
        requests.at(i).node->removeFromParent();
        requests.at(i).onYes(entry);
    }
    // The counterpart of answer for item, picture, shop and craft requests, which carry onClosed.
    // The node leaves the tree before the callback runs, so the callback already sees the pop-up
    // gone.
    void close(size_t i) {
        requests.at(i).node->removeFromParent();
        requests.at(i).onClosed();
    }

private:
    engine::Node* add(PopupRequest request);
};

// Returns the hurt flag a test sets and records the calls it receives. SetUp links popups to the
// talk but not this object, so a test that needs it has to pass it on itself.
class FakeLevel : public Koboru::ITalkLevel {
public:
    bool hurt = false;
    int ghostClears = 0;
    std::vector<int> flownItems;

    bool IsCatHurt() const override { return hurt; }
    void ClearGhost() override { ++ghostClears; }
    void AddItem(int itemId) override { flownItems.push_back(itemId); }
};

// An application whose host notes the addresses it is asked to open.
class UrlApplication : public engine::Application, public engine::Host {
public:
    std::vector<std::string> opened;
    // The object is its own host, so openURL calls made through the application land in opened.
    UrlApplication() { setHost(this); }
    bool applicationDidFinishLaunching() override { return true; }
    const char* getName() const override { return "url"; }
    bool openURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// A running scene on the null renderer, the real font and empty sound files in a private asset folder, sprite
// frames for every picture the talk names, a fresh record in a private store, the text table and items, and
// the story and quests each test loads. Every singleton the talk touches is reset before and after.
class TalkSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void resetAll();

    void loadStory(const std::string& talks);
    void loadQuests(const std::string& quests);
    // Writes a content file into the private asset folder.
    void writeAsset(const std::string& path, const std::string& text) const;

    // A talk on `first`-`second` of the story file, shown and on the stage.
    Koboru::TalkScene* open(const std::string& first, const std::string& second, const std::vector<Quest>& quests = {});
    // A talk created with setQuestKey and put on the stage.
    Koboru::TalkScene* openQuest(const std::string& missionId);
    void attach(Koboru::TalkScene* talk);

    // Taps the middle of the text box.
    void tapTalk();
    // Taps until the line is typed out and then once more, `lines` times.
    void advanceLines(int lines);
    void typeOut();

    std::string shownText() const;
    int revealedLetters() const;
    int typingSounds() const;
    int rewardSounds() const;
    // Labels of the options shown, top to bottom.
    std::vector<std::string> optionLabels() const;
    // Taps the option showing `label`; false when none does.
    bool tapOption(const std::string& label);
    // True before a talk is opened, and again once it has left its parent. The RefPtr keeps a
    // removed talk alive, so its state can still be read afterwards.
    bool finished() const { return !talk || talk->getParent() == nullptr; }
    bool warned(const std::string& part) const;

    static Koboru::GameRecord& record() { return Koboru::GameRecord::getInstance(); }
    // The record as the store holds it: dropped and loaded again.
    static Koboru::GameRecord& reloadRecord();

    engine::Scene* scene = nullptr;
    engine::RefPtr<Koboru::TalkScene> talk;
    int callbacks = 0;
    // The starting value differs from an empty id, so a test can tell "never called back" from
    // "called back with an empty id".
    std::string finishedTalkId = "(none)";
    FakePopups popups;
    FakeLevel level;
    // Borrowed: AudioEngine owns the backend once SetUp has moved it there.
    engine::NullAudioBackend* audio = nullptr;
    std::vector<std::string> warnings;

private:
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
    // Paths are appended to this without a separator, so it has to end in one.
    std::string _assets;
};

inline engine::Node* FakePopups::add(PopupRequest request) {
    if (!available) {
        return nullptr;
    }
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size{640, 360});
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Swallowing, together with onTouchBegan returning true, claims the touch, so a tap on the
    // pop-up doesn't reach the talk below it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // The request keeps its own reference, so answer and close can still reach the node whatever
    // the talk does with the returned pointer.
    request.node = node;
    requests.push_back(std::move(request));
    return node;
}

inline void TalkSceneTest::resetAll() {
    Koboru::TalkScene::ResetLinks();
    QuestManager::destroyInstance();
    Koboru::GameRecord::destroyInstance();
    Koboru::LogHander::destroyInstance();
    ItemHelper::Reset();
    LanguageHelper::Reset();
    StoryHelper::Reset();
    Util::ResetUserNameCache();
    // The sink installed by SetUp captures the fixture, so it has to go before the fixture is
    // destroyed.
    engine::setLogSink({});
    engine::testing::resetEngine();
    engine::FontAtlasCache::destroyInstance();
}

inline void TalkSceneTest::SetUp() {
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(std::filesystem::exists(kMicroHei)) << kMicroHei << " is missing: install fonts-wqy-microhei";
    // Comes first because it would wipe out the search path, audio backend, frames and texts set
    // up below.
    resetAll();
    _store = std::make_unique<engine::testing::ScopedWritableDirectory>();

    _assets = engine::testing::makeTempDirectory("talk-assets");
    namespace fs = std::filesystem;
    fs::create_directories(_assets + "fonts");
    // The link gives the system font the path fonts/default.ttf inside the asset folder without
    // copying it.
    fs::create_symlink(kMicroHei, _assets + "fonts/default.ttf");
    fs::create_directories(_assets + "sounds");
    // One zero byte is enough for the file to exist; the temporary stream closes at the end of the
    // statement. Playback is read from the null backend, not heard.
    std::ofstream(_assets + "sounds/typewriter1.wav").put('\0');
    std::ofstream(_assets + "sounds/get_item3.wav").put('\0');
    fs::create_directories(_assets + "images/picture");
    engine::Image frame;
    const std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    ASSERT_TRUE(frame.initWithRawData(pixels.data(), 8, 8));
    ASSERT_TRUE(frame.saveToFile(_assets + "images/picture/photo-frame.png"));
    ASSERT_TRUE(frame.saveToFile(_assets + "images/picture/beach.png"));
    engine::FileUtils::getInstance().setSearchPaths({_assets});

    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The pointer is taken before the move, since the unique_ptr is empty afterwards.
    audio = backend.get();
    engine::AudioEngine::getInstance().setBackend(std::move(backend));

    engine::testing::useNullRenderer();
    engine::Texture2D* sheet = engine::Texture2D::create();
    const std::vector<uint8_t> rgba(256 * 256 * 4, 255);
    sheet->initWithData(rgba.data(), 256, 256, false, 1.0f);
    auto& frames = engine::SpriteFrameCache::getInstance();
    // The rectangles may overlap because the sheet is a uniform white and only their sizes differ
    // in effect. They must stay inside 256 x 256: wool.png, for instance, spans x 200 to 240 and y
    // 0 to 40.
    const struct {
        const char* name;
        engine::Rect rect;
    } kFrames[] = {{"frame-gray.png", {0, 0, 180, 180}}, {"frame-light.png", {0, 0, 180, 180}},
                   {"talk-next.png", {180, 0, 20, 16}},  {"owl.png", {0, 0, 120, 200}},
                   {"cat.png", {0, 0, 100, 150}},        {"wool.png", {200, 0, 40, 40}}};
    for (const auto& f : kFrames) {
        frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(sheet, f.rect), f.name);
    }

    ASSERT_TRUE(LanguageHelper::LoadFromString(kTexts));
    ASSERT_TRUE(ItemHelper::LoadFromString(kItems));
    // Here level is the severity of the log line and hides the fixture's FakeLevel member. Lines
    // below Warning are dropped; the rest build up for the whole test and are searched by warned.
    engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning) {
            warnings.push_back(line);
        }
    });

    scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    // A frame has to pass before the check that the scene is really running.
    engine::testing::advanceFrames(1);
    ASSERT_TRUE(scene->isRunning());
    Koboru::TalkScene::setPopups(&popups);
}

inline void TalkSceneTest::TearDown() {
    // The fixture's reference to the talk is released before the singletons it uses are reset; the
    // private save folder goes last.
    talk = nullptr;
    resetAll();
    _store.reset();
}

// Stores the talks under the same file key that open passes to setStoryKey, so call this before
// open.
inline void TalkSceneTest::loadStory(const std::string& talks) {
    StoryHelper::LoadStoryFromString(StoryHelper::kStoryFile, talks, "{}");
}

inline void TalkSceneTest::loadQuests(const std::string& quests) {
    // A failed assertion returns from this helper only. The test carries on unless it checks for
    // fatal failures itself.
    ASSERT_TRUE(QuestManager::getInstance().LoadFromString(quests));
}

inline void TalkSceneTest::writeAsset(const std::string& path, const std::string& text) const {
    const std::filesystem::path file = _assets + path;
    // Missing folders are created first, because ofstream doesn't create them. An existing file is
    // overwritten.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline void TalkSceneTest::attach(Koboru::TalkScene* layer) {
    talk = layer;
    // Counts every finish and keeps the id of the latest, so a test can detect a callback that
    // fires twice.
    talk->setCallBack([this](Koboru::TalkScene* finishedTalk) {
        ++callbacks;
        finishedTalkId = finishedTalk->getCurrentTalkId();
    });
    // A node can have only one parent, so a talk already on a stage is left where it is.
    if (!talk->getParent()) {
        scene->addChild(talk.get());
    }
}

inline Koboru::TalkScene* TalkSceneTest::open(const std::string& first, const std::string& second,
                                              const std::vector<Quest>& quests) {
    Koboru::TalkScene* layer = Koboru::TalkScene::create();
    layer->setStoryKey(StoryHelper::kStoryFile, first, second);
    layer->setQuest(quests);
    // Attached before Show so that the callback is in place even if the talk ends straight away.
    attach(layer);
    layer->Show();
    return layer;
}

inline Koboru::TalkScene* TalkSceneTest::openQuest(const std::string& missionId) {
    Koboru::TalkScene* layer = Koboru::TalkScene::create();
    talk = layer;
    attach(layer);
    // Unlike in open, the talk is already on the stage with its callback set when it gets its key,
    // and Show isn't called here.
    layer->setQuestKey(missionId);
    return layer;
}

inline void TalkSceneTest::tapTalk() {
    engine::testing::tap(320, 70);
    // Lets the scene process one frame, so a check right after the tap sees its effect.
    engine::testing::advanceFrames(1);
}

inline void TalkSceneTest::typeOut() {
    // A letter index of -1 means that the line is fully typed. A tap then would move the talk on
    // instead of completing the line, so none is sent.
    if (!finished() && talk->getLetterIndex() != -1) {
        tapTalk();
    }
}

inline void TalkSceneTest::advanceLines(int lines) {
    // A line still being typed takes two taps, a finished one takes one: advanceLines(2) sends
    // four taps if both lines are caught mid-typing. The loop stops early when the talk ends.
    for (int i = 0; i < lines && !finished(); ++i) {
        typeOut();
        tapTalk();
    }
}

inline std::string TalkSceneTest::shownText() const {
    return talk->getTextLabel()->getString();
}

inline int TalkSceneTest::revealedLetters() const {
    const engine::Label* label = talk->getTextLabel();
    int shown = 0;
    for (int i = 0; i < label->getStringLength(); ++i) {
        // Letters are counted by full opacity, so one that is hidden or partly faded in is left
        // out. Positions without a sprite are skipped.
        if (const engine::Sprite* letter = label->getLetter(i); letter && letter->getOpacity() == 255) {
            ++shown;
        }
    }
    return shown;
}

inline int countEffects(const engine::NullAudioBackend* audio, const std::string& name) {
    int count = 0;
    for (const auto& effect : audio->getPlayedEffects()) {
        // Matches the end of the path, since the played path may have the asset folder in front.
        // The size check comes first because the unsigned subtraction would wrap for a path
        // shorter than name.
        if (effect.path.size() >= name.size() &&
            effect.path.compare(effect.path.size() - name.size(), name.size(), name) == 0) {
            ++count;
        }
    }
    return count;
}

inline int TalkSceneTest::typingSounds() const {
    return countEffects(audio, "sounds/typewriter1.wav");
}

inline int TalkSceneTest::rewardSounds() const {
    return countEffects(audio, "sounds/get_item3.wav");
}

namespace detail {
// The options of the menu shown, each with its label's text.
inline std::vector<std::pair<engine::Node*, std::string>> options(const Koboru::TalkScene& talk) {
    std::vector<std::pair<engine::Node*, std::string>> found;
    engine::Node* container = talk.getOptionContainer();
    // No container means no menu is shown, which gives an empty list rather than an error.
    if (!container) {
        return found;
    }
    // Labels sit three levels down: container, child, option, part. The option node is returned
    // rather than its label because tapOption needs the option's box. An option with two labels
    // would appear twice.
    for (engine::Node* child : container->getChildren()) {
        for (engine::Node* option : child->getChildren()) {
            for (engine::Node* part : option->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(part)) {
                    found.emplace_back(option, label->getString());
                }
            }
        }
    }
    return found;
}
} // namespace detail

// Needs an open talk, since it dereferences the pointer. The order is that of the node tree.
inline std::vector<std::string> TalkSceneTest::optionLabels() const {
    std::vector<std::string> labels;
    for (const auto& [node, label] : detail::options(*talk)) {
        labels.push_back(label);
    }
    return labels;
}

inline bool TalkSceneTest::tapOption(const std::string& label) {
    for (const auto& [node, text] : detail::options(*talk)) {
        if (text == label) {
            const engine::Rect box = node->getBoundingBox();
            // The bounding box is in the parent's coordinates, so the parent converts its centre
            // to world space. A box at (10, 20) sized 100 x 40 is tapped at (60, 40) in parent
            // space.
            engine::testing::tap(node->getParent()->convertToWorldSpace(engine::Vec2{box.getMidX(), box.getMidY()}));
            engine::testing::advanceFrames(1);
            // Returns at once: the tap may have closed the menu, leaving the remaining node
            // pointers stale. With duplicate labels, the first one is tapped.
            return true;
        }
    }
    return false;
}

inline bool TalkSceneTest::warned(const std::string& part) const {
    for (const std::string& line : warnings) {
        // Matches any substring and is case sensitive; an empty part matches as soon as there is
        // one warning.
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

inline Koboru::GameRecord& TalkSceneTest::reloadRecord() {
    // References taken from record() earlier are invalid after this, so use the returned one.
    Koboru::GameRecord::destroyInstance();
    return Koboru::GameRecord::getInstance();
}

} // namespace talk_test
