#pragma once

#include "engine/scene/Layer.h"
#include "story/Quest.h"
#include "story/TalkSetting.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Scale9Sprite;
class Scene;
class Sprite;
class Touch;
} // namespace engine

namespace Koboru {

class ITalkLevel;
class ITalkPopups;

// The conversation layer any screen puts on top of itself: a text box along the bottom, up to two portraits,
// each line typed out letter by letter with a typing sound, a "next" arrow once the line is complete, and a tap
// that completes the typing or goes on. A talk may open with a menu of the NPC's quests, the normal talk and
// cancel. A line's script number makes it give an item, ask for the name, show a photo, open a shop or the
// workshop or a web page, advance the story, offer choices or branch on how the level went. When the last line
// is passed, a counted talk updates and saves the record (quest finished, talk counted) and the layer calls its
// opener back and removes itself.
class TalkScene : public engine::Layer {
public:
    static TalkScene* create();
    // A new scene holding one talk layer.
    static engine::Scene* createScene();

    // Loads the story file and sets the story key to first + "-" + second.
    void setStoryKey(const std::string& fileName, const std::string& first, const std::string& second);
    // Shows a quest's talk at once (no Show() needed), accepting the quest if it was available. A quest without
    // a talk shows nothing.
    void setQuestKey(const std::string& missionId);
    // The quests the opening menu offers.
    void setQuest(const std::vector<Quest>& quests);
    // Called with the layer when the talk ends, before the layer leaves its parent.
    void setCallBack(std::function<void(TalkScene*)> callback);

    // Starts the talk: its first line, or the opening menu when quests were given.
    void Show();
    // Marks the current line complete and advances as a tap on a complete line does.
    void JumpNext();
    // Ends the talk: a counted talk updates and saves the record first.
    void FinishDialog();
    // Ends the talk without touching the record.
    void Finish();

    // The talk shown: the story key, a mission id or "default-1"; empty after "cancel".
    const std::string& getCurrentTalkId() const { return _currentTalkId; }
    // The item id given by the last script 1 of this talk; empty when none.
    const std::string& getLastItemId() const { return _lastItemId; }
    const std::string& getStoryKey() const { return _storyKey; }
    bool getCountsOnFinish() const { return _countsOnFinish; }
    const std::vector<TalkSetting>& getLines() const { return _lines; }
    int getLineIndex() const { return _lineIndex; }
    // The next letter to reveal; -1 when the line is completely shown.
    int getLetterIndex() const { return _letterIndex; }

    engine::Scale9Sprite* getTextBox() const { return _textBox; }
    engine::Label* getTextLabel() const { return _text; }
    engine::Sprite* getNextArrow() const { return _nextArrow; }
    // Portrait 1 or 2.
    engine::Sprite* getPortrait(int number) const { return number == 1 ? _portrait1 : _portrait2; }
    // The node holding the menu shown now; null when none is.
    engine::Node* getOptionContainer() const { return _optionContainer; }

    // The level being played, registered by the level scene while one is on screen; null outside levels.
    static void setPlayingLevel(ITalkLevel* level);
    static ITalkLevel* getPlayingLevel();
    // The builder of the screens that are not the talk's own; the game's own boxes unless another is registered.
    static void setPopups(ITalkPopups* popups);
    static ITalkPopups* getPopups();
    // Forgets both registrations (tests).
    static void ResetLinks();

protected:
    TalkScene() = default;
    ~TalkScene() override;
    bool init() override;

private:
    // One choice of a menu: the text shown, what it selects and, for the options of scripts 3 and 9, whether
    // the talk counts when that branch ends.
    struct MenuOption {
        std::string label;
        std::string identifier;
        bool counting = false;
    };

    // ---- Lines and typing (TalkScene.cpp) ----
    void ShowText(int index);
    // Shows the line at `index` and every line after it that a script passes over at once.
    void ShowLineFrom(int index);
    void typewriter(float dt);
    void CompleteLine();
    bool onTouchBegan(engine::Touch* touch);
    // The step of a tap on a complete line: the next line, or the end of the talk. False when the talk ended.
    bool NextLine();
    // What a script does to move on: at once when called from a popup's callback, or after the line's script
    // has run when called while the line is being shown.
    void Advance();
    void loadDefaultText();
    void SetShownText(const std::string& text);
    void RestartTyping();

    // ---- Menus (TalkSceneMenus.cpp) ----
    void ShowOpeningMenu();
    void LoadCurrentText(const std::string& option);
    // False when the list holds no usable option (so no menu is shown).
    bool ShowOptionMenu(const std::string& list, bool counting);
    void CheckOption(const MenuOption& option);
    static std::vector<MenuOption> ParseOptions(const std::string& list, bool counting);
    void ShowMenu(const std::vector<MenuOption>& options, std::function<void(const MenuOption&)> onChosen);
    void RemoveMenu();
    static engine::Node* getMenuOption(const std::string& text);

    // ---- Scripts (TalkSceneScripts.cpp) ----
    void RunScript(int number, int index);
    void GiveItem(const std::string& argument);
    void AskName();
    void ShowPhoto(const std::string& file);
    void OpenScreen(int number, const std::string& argument);
    void OpenUrl(const std::string& address);
    void AdvanceStory(const std::string& argument);
    void BranchOnLevel();
    void AskText(const std::string& question);
    void AddPopup(engine::Node* popup);

    std::vector<TalkSetting> _lines;
    int _lineIndex = 0;
    int _letterIndex = -1;
    std::string _storyKey;
    std::string _currentTalkId;
    bool _countsOnFinish = true;
    std::string _lastItemId;
    std::vector<Quest> _quests;
    std::function<void(TalkScene*)> _callback;

    engine::Scale9Sprite* _textBox = nullptr;
    engine::Label* _text = nullptr;
    engine::Sprite* _nextArrow = nullptr;
    engine::Sprite* _portrait1 = nullptr;
    engine::Sprite* _portrait2 = nullptr;
    engine::Node* _optionContainer = nullptr;

    // Counts the lines shown, so a callback from a popup can tell whether its line is still the one shown.
    unsigned _shownSerial = 0;
    // Set while a line's script runs; a script that advances then only asks for it.
    bool _showingLine = false;
    bool _advanceRequested = false;
    bool _finished = false;
};

} // namespace Koboru
