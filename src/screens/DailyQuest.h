#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

class Dialog;

namespace Koboru {

class GameRecord;

// The pop-up of the clock's rewards, opened from the home room: today's six daily quests with their progress and
// collect buttons, the 15-day check-in calendar stamped by JumpToDailyBonus, and the timed bonus with its
// countdown and speed-up. The rules and tables are the record's (record/TimedRewards.h); this screen shows them
// and pays out, saving every payment in one transaction before it shows it paid. Rows and cells show the record
// as it was when the screen was built. It closes by a touch outside its background, calling the finish callback
// first.
class DailyQuest : public engine::Layer {
public:
    using FinishCallBack = std::function<void(DailyQuest*)>;

    // The screen on the quest tab.
    static DailyQuest* create();

    void setFinishCallBack(FinishCallBack callback) { _finishCallBack = std::move(callback); }
    // Calls the finish callback when set.
    virtual void Finish();

    // Shows the check-in tab and, when today's check-in is due, stamps its cell and then pays it.
    void JumpToDailyBonus();
    // Shows the tab named `tab` ("daily_quest", "daily_bonus", "time_bonus"); another name only hides all three.
    void UpdateViewOrder(const std::string& tab);
    // Refreshes the countdown: empty when the bonus is due, "??:??" without network time, else minutes:seconds.
    void UpdateTimeBonus(float dt);
    // Shows the current timed bonus's picture and amount.
    void UpdateTimeBonusPicture();
    // Draws the next timed bonus by the record's rule.
    void SetNewTimeBonus();

    // Row `index`'s collect button: pays a quest that reached its goal and was not collected yet.
    void CollectDailyQuest(int index);
    // The timed bonus's collect button: pays a due bonus, otherwise offers the speed-up or says it is not time.
    void CollectTimeBonus();

    engine::Sprite* getMask() const { return _mask; }
    engine::Sprite* getBackground() const { return _background; }
    engine::ui::Button* getTabButton(int tab) const { return _tabs[tab]; }
    engine::Sprite* getContent(int tab) const { return _contents[tab]; }
    engine::Label* getCountdownLabel() const { return _countdown; }
    engine::ui::Button* getTimeBonusButton() const { return _timeBonusButton; }
    // The speed-up or not-yet dialog, while it is open.
    Dialog* getDialog() const;
    bool isClosed() const { return _closed; }

protected:
    DailyQuest();
    bool init() override;

    void AddDailyQuestContent();
    void AddDailyBonusContent();
    void AddTimeBonusContent();
    // One quest row; `collected` shows its check mark instead of the button's title.
    engine::Node* getDailyQuestComp(int index, const std::string& textKey, int rewardId, int amount, bool collected);
    // One calendar cell of day `day` (1 ... 15).
    engine::Node* getDailyBonusComp(int day, int itemId, int amount, bool collected);

private:
    // Pays today's check-in (the stamp's end).
    void CollectDailyBonus();
    void SpeedUpTimeBonus();
    void openDialog(const std::string& textKey, bool speedUp);
    void close();

    GameRecord& _record;
    FinishCallBack _finishCallBack;
    engine::Sprite* _mask = nullptr;            // child
    engine::Sprite* _background = nullptr;      // child
    std::array<engine::ui::Button*, 3> _tabs{}; // children of the background
    std::array<engine::Sprite*, 3> _contents{}; // children of the background
    engine::Label* _countdown = nullptr;        // in the timed-bonus content
    engine::ui::Button* _timeBonusButton = nullptr;
    engine::RefPtr<Dialog> _dialog;
    bool _stamping = false;
    bool _closed = false;
};

} // namespace Koboru
