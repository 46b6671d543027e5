/*
 * Supplies the shared pieces of the daily quests screen: labels, item pictures scaled to a box,
 * check marks, the stamp animation and the save that follows a payment. The node builders return
 * nodes without a parent, which the caller has to add to its own. `makeCheckMark` gives the name
 * by which the screen later finds a mark to pass to `stamp`.
 */
#include "screens/DailyQuestParts.h"

#include "data/ItemHelper.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "record/GameRecord.h"
#include "record/RecordBatch.h"
#include "screens/DailyQuestConstants.h"

#include <algorithm>

namespace daily_quest {

engine::Label* makeLabel(const std::string& text, float fontSize, const engine::Vec2& anchor,
                         const engine::Vec2& position, std::optional<engine::Color3B> color) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, fontSize);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    if (color) {
        label->setColor(*color);
    }
    return label;
}

// Changes an existing sprite, so one sprite can show different items in turn. Without a frame it
// returns early and leaves the sprite's previous picture and scale as they were.
void showItemPicture(engine::Sprite* sprite, int itemId, float box, PictureFit fit) {
    const std::string name = ItemHelper::getItemSetting(std::to_string(itemId)).picture;
    engine::SpriteFrame* frame =
        name.empty() ? nullptr : engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        if (itemId != 0) { // 0: no timed bonus drawn yet
            engine::logAt(engine::LogLevel::Warning, "daily quests: no picture for item %d", itemId);
        }
        return;
    }
    sprite->setSpriteFrame(frame);
    const engine::Size& size = frame->getOriginalSize();
    // Guards the divisions below against a frame without width or height.
    if (size.width <= 0.0f || size.height <= 0.0f) {
        sprite->setScale(1.0f);
        return;
    }
    const float across = box / size.width;
    const float up = box / size.height;
    // A 50 x 100 frame in a box of 25 gives 0.5 across and 0.25 up. `Inside` takes 0.25 and shows
    // 12.5 x 25, wholly within the box; `Cover` takes 0.5 and shows 25 x 50, filling the width and
    // overflowing the height.
    sprite->setScale(fit == PictureFit::Inside ? std::min(across, up) : std::max(across, up));
}

engine::Sprite* makeCheckMark(const engine::Vec2& position) {
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(kCheckMarkFrame);
    if (!mark) {
        mark = engine::Sprite::create(); // still a node to show and stamp
    }
    mark->setName(kCheckMarkName);
    mark->setPosition(position);
    return mark;
}

// Shows the mark at double size and shrinks it to normal in half a second; `then` runs after the
// shrink.
void stamp(engine::Sprite* checkMark, std::function<void()> then) {
    checkMark->setVisible(true);
    checkMark->setScale(kStampScale);
    engine::FiniteTimeAction* shrink = engine::ScaleTo::create(kStampSeconds, 1.0f);
    // An empty function must not reach `CallFunc`, as calling an empty `std::function` throws.
    if (then) {
        checkMark->runAction(engine::Sequence::create(shrink, engine::CallFunc::create(std::move(then))));
    } else {
        checkMark->runAction(shrink);
    }
}

// Writes the record as it stands in memory, so callers change the status and pay the reward first.
// Returns whether the batch was committed.
bool SavePayment() {
    Koboru::GameRecord& record = Koboru::GameRecord::getInstance();
    Koboru::RecordBatch batch;
    record.SaveBag();
    // The acquisition counters go with the bag, so an item is never in one without the other.
    record.SaveSystemItem();
    record.SaveMiscRecord();
    record.SaveTimeRecord();
    return batch.commit();
}

} // namespace daily_quest
