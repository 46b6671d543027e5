/*
 * Fills the quest list and the check-in calendar from the record and pays their rewards. Rows,
 * cells, buttons and check marks get names when they are built, and the paying methods find them
 * again by those names instead of keeping pointers. A quest is paid and saved first and stamped
 * afterwards; a check-in is stamped first and paid when the stamp ends. Both routes go through
 * `PayReward` and `SavePayment`, and both refuse a reward the record already shows as collected.
 */
#include "screens/DailyQuest.h"

#include "data/LanguageHelper.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "record/GameRecord.h"
#include "record/TimedRewards.h"
#include "screens/DailyQuestConstants.h"
#include "screens/DailyQuestParts.h"

#include <cstdio>

namespace Koboru {

using namespace daily_quest;
using timed_rewards::kCheckInDays;
using timed_rewards::kCheckInRewards;
using timed_rewards::kDailyQuests;

namespace {

// An empty sprite named `name`: the anchor of a row or a cell.
engine::Sprite* makeHolder(const std::string& name) {
    engine::Sprite* holder = engine::Sprite::create();
    holder->setName(name);
    holder->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    return holder;
}

void addFrame(engine::Node* holder, const char* frameName) {
    // A missing frame leaves the holder without a backdrop; its other children are still added and
    // usable.
    if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(frameName)) {
        frame->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        frame->setPosition(engine::Vec2::ZERO);
        holder->addChild(frame);
    }
}

engine::Sprite* makeItemPicture(int itemId, float box, PictureFit fit, const engine::Vec2& position) {
    engine::Sprite* picture = engine::Sprite::create();
    showItemPicture(picture, itemId, box, fit);
    picture->setPosition(position);
    return picture;
}

// Rows live in the scroll view's inner container, not directly under the tab's content, so the
// list is found by type and the row by name, such as "quest-2" for index 2. Returns null when the
// list, the row or the button is not found.
engine::ui::Button* collectButtonOf(engine::Node* screenContent, int index) {
    engine::Node* row = nullptr;
    for (engine::Node* child : screenContent->getChildren()) {
        if (auto* list = dynamic_cast<engine::ui::ScrollView*>(child)) {
            row = list->getInnerContainer()->getChildByName(kRowPrefix + std::to_string(index));
        }
    }
    return row ? row->getChildByName<engine::ui::Button*>(kCollectName) : nullptr;
}

} // namespace

// ---- Daily quests ----

void DailyQuest::AddDailyQuestContent() {
    engine::ui::ScrollView* list = engine::ui::ScrollView::create();
    list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    list->setScrollBarEnabled(true);
    list->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    list->setPosition(kListPosition);
    list->setContentSize(kListSize);
    list->setInnerContainerSize(kListInnerSize);
    _contents[kQuestTab]->addChild(list);
    for (int i = 0; i < DailyQuestRecord::kQuestCount; ++i) {
        const timed_rewards::Reward& reward = kDailyQuests[i].reward;
        engine::Node* row = getDailyQuestComp(i, kQuestInfoPrefix + std::to_string(i), reward.itemId, reward.amount,
                                              _record.dailyQuest.status[i] == 1);
        // Rows run downwards from the top of the inner container: row 0 has its bottom at 415, row
        // 1 at 415 - 83 = 332 and row 5 at 415 - 83 * 5 = 0. Changing the number of rows therefore
        // means changing the inner height and `kRowTop` as well.
        row->setPosition(kRowLeft, kRowTop - kRowPitch * i);
        list->addChild(row);
    }
}

engine::Node* DailyQuest::getDailyQuestComp(int index, const std::string& textKey, int rewardId, int amount,
                                            bool collected) {
    engine::Sprite* row = makeHolder(kRowPrefix + std::to_string(index));
    addFrame(row, kRowFrame);

    // `snprintf` cuts the text at the buffer's size instead of writing past it. A count of 3 out
    // of 5 gives " (3/5)", appended to the translated text.
    char progress[48];
    std::snprintf(progress, sizeof progress, kProgressFormat, _record.dailyQuest.itemCount[index],
                  _record.dailyQuest.needCount[index]);
    row->addChild(
        makeLabel(LanguageHelper::getString(textKey) + progress, kQuestInfoSize, {0.0f, 0.5f}, kQuestInfoPosition));

    engine::ui::Button* button =
        engine::ui::Button::create(kCollectFrame, kCollectFrame, kCollectFrame, engine::ui::TextureResType::PLIST);
    button->setName(kCollectName);
    button->setAnchorPoint({0.0f, 0.5f});
    button->setPosition(kCollectPosition);
    button->setTitleFontName(kFont);
    button->setTitleFontSize(kCollectTitleSize);
    // A collected row has no title and a visible mark, the same look `CollectDailyQuest` gives a
    // row after paying. The button stays clickable, and the status check there turns the click
    // away.
    button->setTitleText(collected ? "" : LanguageHelper::getString(kCollectKey));
    engine::Sprite* mark = makeCheckMark(kButtonCheckMarkPosition);
    mark->setVisible(collected);
    button->addChild(mark);
    button->addClickEventListener([this, index](engine::Ref*) { CollectDailyQuest(index); });
    row->addChild(button);

    row->addChild(makeItemPicture(rewardId, kRowPictureBox, PictureFit::Inside, kRowPicturePosition));
    row->addChild(makeLabel(kAmountPrefix + std::to_string(amount), kRowAmountSize, {0.0f, 0.5f}, kRowAmountPosition),
                  kAmountZ);
    return row;
}

void DailyQuest::CollectDailyQuest(int index) {
    if (index < 0 || index >= DailyQuestRecord::kQuestCount) {
        return;
    }
    DailyQuestRecord& quests = _record.dailyQuest;
    // Pays only at the exact goal: 3 of 5 is refused and 5 of 5 pays, so this relies on
    // `itemCount` stopping at `needCount`.
    if (quests.status[index] == 1 || quests.itemCount[index] != quests.needCount[index]) {
        return;
    }
    // The status and the reward both change before `SavePayment`, so one save covers them.
    quests.status[index] = 1;
    timed_rewards::PayReward(kDailyQuests[index].reward);
    SavePayment();

    // Display only: the reward is already paid here, so a row that is not found costs the player
    // nothing.
    if (engine::ui::Button* button = collectButtonOf(_contents[kQuestTab], index)) {
        button->setTitleText("");
        if (auto* mark = button->getChildByName<engine::Sprite*>(kCheckMarkName)) {
            stamp(mark);
        }
    }
}

// ---- Check-in calendar ----

void DailyQuest::AddDailyBonusContent() {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // Days count from 1 while the reward table counts from 0. Row 1, column 2 is day 5 * 1
            // + 2 + 1 = 8, takes reward 7 and stands at x = 134 + 66 * 2 = 266, y = 211.5 - 99 =
            // 112.5.
            const int day = kColumns * row + column + 1;
            const timed_rewards::Reward& reward = kCheckInRewards[day - 1];
            // `dailyBonusTotalCount` is the current day of the cycle, and the flag tells whether
            // that day was paid. With a count of 4, days 1 to 3 are marked, day 4 only if the flag
            // is set, and later days are not.
            const bool collected =
                day < _record.dailyBonusTotalCount || (day == _record.dailyBonusTotalCount && _record.dailyBonusIsGet);
            engine::Node* cell = getDailyBonusComp(day, reward.itemId, reward.amount, collected);
            cell->setPosition(kCellLeft + kCellPitchX * column, kCellTop - kCellPitchY * row);
            _contents[kCheckInTab]->addChild(cell);
        }
    }
}

engine::Node* DailyQuest::getDailyBonusComp(int day, int itemId, int amount, bool collected) {
    engine::Sprite* cell = makeHolder(kCellPrefix + std::to_string(day));
    addFrame(cell, kCellFrame);
    cell->addChild(makeLabel(LanguageHelper::getString(kDayPrefixKey, kDayPrefix) + std::to_string(day), kCellTextSize,
                             {0.5f, 0.0f}, kDayLabelPosition, kTextColor));
    cell->addChild(makeLabel(kAmountPrefix + std::to_string(amount), kCellTextSize, {0.5f, 0.0f}, kCellAmountPosition),
                   kAmountZ);
    cell->addChild(makeItemPicture(itemId, kCellPictureBox, PictureFit::Cover, kCellPicturePosition));
    // The mark is created even for an uncollected day, hidden, because `JumpToDailyBonus` looks it
    // up by name to stamp it.
    engine::Sprite* mark = makeCheckMark(kCellCheckMarkPosition);
    mark->setVisible(collected);
    cell->addChild(mark, kCheckMarkZ);
    return cell;
}

void DailyQuest::JumpToDailyBonus() {
    UpdateViewOrder(kTabs[kCheckInTab].name);
    // A day outside the cycle (none dealt yet, or a damaged save) has no cell and no reward to stamp.
    const int day = _record.dailyBonusTotalCount;
    if (_record.dailyBonusIsGet || _stamping || day < 1 || day > kCheckInDays) {
        return;
    }
    engine::Node* cell = _contents[kCheckInTab]->getChildByName(kCellPrefix + std::to_string(day));
    auto* mark = cell ? cell->getChildByName<engine::Sprite*>(kCheckMarkName) : nullptr;
    if (!mark) {
        return;
    }
    // The record still shows the day as unpaid while the stamp runs, so this flag is what keeps a
    // second call from starting another stamp and another payment.
    _stamping = true;
    // Cells share one drawing order, in which later ones cover earlier ones; raising this cell
    // keeps its enlarged mark above its neighbours.
    cell->setLocalZOrder(kStampedCellZ);
    stamp(mark, [this] { CollectDailyBonus(); });
}

void DailyQuest::CollectDailyBonus() {
    // Cleared before the checks, so an early return does not block a later stamp. The day and the
    // flag are read again because the record may have changed while the stamp was running.
    _stamping = false;
    const int day = _record.dailyBonusTotalCount;
    if (_record.dailyBonusIsGet || day < 1 || day > kCheckInDays) {
        return;
    }
    timed_rewards::PayReward(kCheckInRewards[day - 1]);
    _record.dailyBonusIsGet = true;
    SavePayment();
}

} // namespace Koboru
