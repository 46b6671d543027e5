/*
 * Plays a talk line by line: a start call fills the line list, ShowLineFrom shows a line and runs
 * its script, a timer reveals the letters, and a tap or a script moves on. The line index, the
 * letter index and the flags set around a script tie these steps together. Passing the last line
 * leads to FinishDialog, which updates the record if the talk counts, and then to Finish, which
 * calls the opener back and removes the layer. Since that may release the layer, several methods
 * on this path hold a reference to it while they run.
 */
#include "story/TalkScene.h"

#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "record/GameRecord.h"
#include "record/RecordBatch.h"
#include "story/QuestManager.h"
#include "story/StoryHelper.h"
#include "story/TalkSceneConstants.h"
#include "story/TalkScenePopups.h"

namespace Koboru {

namespace {

using namespace talk_scene;

// Raw pointers shared by all talk layers and not owned here: whoever registers an object must
// unregister it before the object dies.
ITalkLevel* gPlayingLevel = nullptr;
ITalkPopups* gPopups = nullptr;

// A place index outside the table reads as place 0, the table's default.
const PortraitPlace& placeFor(int location) {
    if (location < 0 || static_cast<size_t>(location) >= kPortraitPlaces.size()) {
        return kPortraitPlaces[0];
    }
    return kPortraitPlaces[static_cast<size_t>(location)];
}

void clearPicture(engine::Sprite* sprite) {
    sprite->setTexture(static_cast<engine::Texture2D*>(nullptr));
    sprite->setTextureRect(engine::Rect{});
}

void placePortrait(engine::Sprite* portrait, const std::string& frameName, int location) {
    // An unknown frame clears the portrait rather than leaving the previous line's face up.
    engine::SpriteFrame* frame =
        frameName.empty() ? nullptr : engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (frame) {
        portrait->setSpriteFrame(frame);
    } else {
        clearPicture(portrait);
    }
    // Location 1, for example, puts the picture's bottom right corner at (195, 100) and mirrors
    // it, so it extends to the left; location 2 puts the bottom left corner at (455, 100), so it
    // extends to the right.
    const PortraitPlace& place = placeFor(location);
    portrait->setVisible(true);
    portrait->setPosition(place.position);
    portrait->setAnchorPoint(place.anchor);
    portrait->setFlippedX(place.mirrored);
}

engine::Sprite* makePortrait(const engine::Vec2& position, const engine::Vec2& anchor) {
    engine::Sprite* portrait = engine::Sprite::create();
    portrait->setPosition(position);
    portrait->setAnchorPoint(anchor);
    return portrait;
}

} // namespace

TalkScene* TalkScene::create() {
    auto* layer = new TalkScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* TalkScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(TalkScene::create());
    return scene;
}

TalkScene::~TalkScene() = default;

bool TalkScene::init() {
    if (!Layer::init()) {
        return false;
    }
    // Every talk reads the text table again, so a table that failed to read at start-up is tried once more.
    LanguageHelper language;
    _textBox = engine::Scale9Sprite::createWithSpriteFrameName(kTextBoxFrame, kFrameCapInsets);
    // A missing frame picture gives an empty node instead, since the code below and ShowText use
    // the box without a null check.
    if (!_textBox) {
        _textBox = engine::Scale9Sprite::create();
    }
    _textBox->setPreferredSize(kTextBoxSize);
    _textBox->setAnchorPoint(engine::Vec2::ZERO);
    _textBox->setPosition(kTextBoxPosition);
    _textBox->setVisible(false);
    addChild(_textBox, kTextBoxZ);

    _text = engine::Label::createWithTTF(LanguageHelper::getString(kInitialTextKey), kFontFile, kTextFontSize);
    _text->setPosition(kTextPosition);
    _text->setAnchorPoint(kTextAnchor);
    _text->setColor(kTextColor);
    _text->setOpacity(kHiddenOpacity);
    _textBox->addChild(_text);

    _nextArrow = engine::Sprite::createWithSpriteFrameName(kNextArrowFrame);
    if (!_nextArrow) {
        _nextArrow = engine::Sprite::create();
    }
    _nextArrow->setAnchorPoint(kNextArrowAnchor);
    _nextArrow->setPosition(kTextBoxSize.width - kNextArrowRightInset, kNextArrowY);
    _textBox->addChild(_nextArrow);

    _portrait1 = makePortrait(kPortrait1Position, kPortrait1Anchor);
    _portrait2 = makePortrait(kPortrait2Position, kPortrait2Anchor);
    addChild(_portrait1, kPortraitZ);
    addChild(_portrait2, kPortraitZ);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void TalkScene::setStoryKey(const std::string& fileName, const std::string& first, const std::string& second) {
    StoryHelper::LoadStory(fileName);
    _storyKey = first + "-" + second;
}

void TalkScene::setQuestKey(const std::string& missionId) {
    QuestManager& quests = QuestManager::getInstance();
    const bool found = quests.getQuestTalkSetting(missionId, _lines);
    _currentTalkId = missionId;
    // Only status 1 moves to 2, so reopening a talk never sets a later status back. This comes
    // before the first line is shown because a script there may already end the talk.
    if (GameRecord::getInstance().GetQuestStatus(missionId) == quest_status::kAvailable) {
        quests.UpdateQuestStatus(missionId, quest_status::kAccepted);
    }
    if (found && !_lines.empty()) {
        ShowLineFrom(_lineIndex);
    }
}

void TalkScene::setQuest(const std::vector<Quest>& quests) {
    _quests = quests;
}

void TalkScene::setCallBack(std::function<void(TalkScene*)> callback) {
    _callback = std::move(callback);
}

void TalkScene::Show() {
    if (!_quests.empty()) {
        ShowOpeningMenu();
        return;
    }
    _lineIndex = 0;
    const bool found = StoryHelper::getTalkSetting(_storyKey, _lines);
    _currentTalkId = _storyKey;
    if (!found) {
        loadDefaultText();
    }
    ShowLineFrom(_lineIndex);
}

void TalkScene::JumpNext() {
    engine::RefPtr<TalkScene> self(this);
    CompleteLine();
    NextLine();
}

void TalkScene::FinishDialog() {
    if (_finished) {
        return;
    }
    // The sections a talk changes, and whatever its caller saves when it ends, land together: a kill in between
    // must not leave an item counted as obtained but missing from the bag.
    RecordBatch batch;
    if (_countsOnFinish) {
        GameRecord& record = GameRecord::getInstance();
        if (_currentTalkId != _storyKey) {
            QuestManager::getInstance().UpdateQuestStatus(_currentTalkId, quest_status::kFinished);
        }
        // Must follow the finish above: in the other order a repeatable quest would end with
        // status 4 instead of 0.
        for (const char* repeatable : QuestManager::kRepeatableQuests) {
            if (_currentTalkId == repeatable) {
                record.UpdateQuestStatus(_currentTalkId, quest_status::kNotStarted);
            }
        }
        record.AddSystemItem(_currentTalkId, 1);
        record.SaveQuest();
        record.SaveSystemItem();
        record.SaveMiscRecord();
        record.SaveBag();
    }
    Finish();
}

void TalkScene::Finish() {
    // A talk ends once: a second end (a late JumpNext, a popup closing after the talk) would count it again.
    if (_finished) {
        return;
    }
    // Set before the callback runs, so a callback that calls Finish or FinishDialog on this layer
    // finds the talk already ended.
    _finished = true;
    engine::RefPtr<TalkScene> self(this);
    CompleteLine();
    // Calls a copy, so the running function survives even if it sets another callback on the
    // layer.
    if (auto callback = _callback) {
        callback(this);
    }
    removeFromParent();
}

void TalkScene::ShowLineFrom(int index) {
    engine::RefPtr<TalkScene> self(this);
    while (index >= 0 && static_cast<size_t>(index) < _lines.size()) {
        _advanceRequested = false;
        ShowText(index);
        if (!_advanceRequested || _finished) {
            return;
        }
        _advanceRequested = false;
        _lineIndex += 1;
        if (static_cast<size_t>(_lineIndex) >= _lines.size()) {
            FinishDialog();
            return;
        }
        index = _lineIndex;
    }
}

void TalkScene::ShowText(int index) {
    ++_shownSerial;
    _textBox->setVisible(true);
    _portrait1->setVisible(false);
    _portrait2->setVisible(false);
    _portrait1->setFlippedX(false);
    _portrait2->setFlippedX(false);

    TalkSetting& line = _lines[static_cast<size_t>(index)];
    placePortrait(_portrait1, line.tachie1, line.location1);
    placePortrait(_portrait2, line.tachie2, line.location2);

    unschedule(kTypewriterTimerKey);
    _letterIndex = 0;
    _text->setOpacity(kHiddenOpacity);
    _text->setMaxLineWidth(kTextWrapWidth);
    if (line.text.find(kUserNameMarker) != std::string::npos) {
        // Changes the stored line itself, so a later change of name does not reach a line already
        // shown.
        Util::ReplaceAll(line.text, kUserNameMarker, Util::GetUserName());
    }
    _text->setString(line.text);
    // A size that cannot be drawn (0 when the line gives none) keeps the text's own size.
    _text->setFontSize(line.font_size > 0 ? static_cast<float>(line.font_size) : kTextFontSize);
    _nextArrow->setVisible(false);

    // The script may append to the lines, so `line` is not used past this point.
    const int script = line.script;
    _showingLine = true;
    RunScript(script, index);
    _showingLine = false;
    // A script that advanced or ended the talk must leave no typing timer behind; a following line
    // starts its own.
    if (_advanceRequested || _finished) {
        return;
    }
    schedule([this](float dt) { typewriter(dt); }, kTypewriterInterval, kTypewriterTimerKey);
}

void TalkScene::typewriter(float dt) {
    if (_letterIndex < 0) {
        unschedule(kTypewriterTimerKey);
        return;
    }
    // For a text of 3 letters, ticks 1 to 3 reveal letters 0 to 2, and tick 4 marks the line
    // complete, shows the arrow and stops the timer.
    if (_letterIndex >= _text->getStringLength()) {
        _letterIndex = kLineComplete;
        _nextArrow->setVisible(true);
        unschedule(kTypewriterTimerKey);
        return;
    }
    if (engine::Sprite* letter = _text->getLetter(_letterIndex)) {
        letter->setColor(kTextColor);
        letter->setOpacity(kRevealedOpacity);
    }
    if (dt != kFastForward) {
        engine::AudioEngine::getInstance().playEffect(kTypewriterSound, false, 1.0f, 0.0f, 1.0f);
    }
    _letterIndex += 1;
}

void TalkScene::CompleteLine() {
    // Unlike a tap during typing, this leaves hidden letters hidden and does not show the arrow.
    // The callers here leave the line right afterwards.
    _letterIndex = kLineComplete;
    unschedule(kTypewriterTimerKey);
}

bool TalkScene::onTouchBegan(engine::Touch*) {
    engine::RefPtr<TalkScene> self(this);
    if (_letterIndex != kLineComplete) {
        // Each call handles one letter, so with 10 letters and the index at 4, six calls reveal
        // the rest and the seventh sets -1, which ends the loop. Such a tap does not go on to the
        // next line.
        while (_letterIndex != kLineComplete) {
            typewriter(kFastForward);
        }
        return true;
    }
    return NextLine();
}

bool TalkScene::NextLine() {
    _lineIndex += 1;
    if (static_cast<size_t>(_lineIndex) >= _lines.size()) {
        FinishDialog();
        return false;
    }
    ShowLineFrom(_lineIndex);
    // A script may have ended the talk inside ShowLineFrom, so the flag has to be read after it.
    return !_finished;
}

void TalkScene::Advance() {
    CompleteLine();
    // During a line's script the step is only noted, and ShowLineFrom takes it once the script has
    // returned; moving on here would show the next line from inside the current one.
    if (_showingLine) {
        _advanceRequested = true;
        return;
    }
    engine::RefPtr<TalkScene> self(this);
    NextLine();
}

void TalkScene::loadDefaultText() {
    _currentTalkId = kDefaultTalkId;
    StoryHelper::getTalkSetting(kDefaultTalkId, _lines);
}

void TalkScene::SetShownText(const std::string& text) {
    // Changes the label only; the text in _lines stays as it was.
    _text->setString(text);
}

void TalkScene::RestartTyping() {
    unschedule(kTypewriterTimerKey);
    _letterIndex = 0;
    _nextArrow->setVisible(false);
    schedule([this](float dt) { typewriter(dt); }, kTypewriterInterval, kTypewriterTimerKey);
}

void TalkScene::setPlayingLevel(ITalkLevel* level) {
    gPlayingLevel = level;
}

ITalkLevel* TalkScene::getPlayingLevel() {
    return gPlayingLevel;
}

void TalkScene::setPopups(ITalkPopups* popups) {
    gPopups = popups;
}

ITalkPopups* TalkScene::getPopups() {
    // Registering null therefore brings back the game's own boxes.
    return gPopups ? gPopups : &TalkScenePopups::getInstance();
}

void TalkScene::ResetLinks() {
    gPlayingLevel = nullptr;
    gPopups = nullptr;
}

} // namespace Koboru
