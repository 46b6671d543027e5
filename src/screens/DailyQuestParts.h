#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// Pieces the daily quests screen's three tabs share.
namespace daily_quest {

// How an item picture meets its square box: inside it, or covering it.
enum class PictureFit { Inside, Cover };

// A label in the screen's font, centred on its anchor; in `color` when given (the engine's white otherwise).
engine::Label* makeLabel(const std::string& text, float fontSize, const engine::Vec2& anchor,
                         const engine::Vec2& position, std::optional<engine::Color3B> color = std::nullopt);
// Shows item `itemId`'s catalogue picture in `sprite`, scaled to the box. An item without a known picture
// leaves the sprite as it was.
void showItemPicture(engine::Sprite* sprite, int itemId, float box, PictureFit fit);
// The check mark, centred at `position`.
engine::Sprite* makeCheckMark(const engine::Vec2& position);
// Shows the check mark at the stamp's size and shrinks it back in the stamp's time, then runs `then`.
void stamp(engine::Sprite* checkMark, std::function<void()> then = {});
// Writes the sections a payment changes (bag, acquisition counters, coins, daily state) in one transaction;
// false when the store kept none of them.
bool SavePayment();

} // namespace daily_quest
