#pragma once

#include "engine/base/Vec2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
namespace ui {
class Button;
}
} // namespace engine

struct ItemSetting;

namespace Koboru {

// What the shop and the workshop share: drawing an offer from a catalogue list with the level scene's seed, the
// offer cells with their tag plates, and the question that refreshes an offer by a rewarded video. Each draw
// reseeds the shared generator, so an offer is a pure function of its list and the seed.
namespace shop_offer {

// The shop's offer: ten independent draws from `list` (an id may come twice); none when the list holds fewer
// than ten ids.
std::vector<int> DrawShopOffer(const std::vector<int>& list, int seed);
// The workshop's offer: min(10, n) draws from the n candidates, a candidate drawn again skipped, so between 0
// and 10 distinct ids in the order first drawn.
std::vector<int> DrawCraftOffer(const std::vector<int>& candidates, int seed);
// Lower-left corner of offer cell k (0 ... 9): two rows of five.
engine::Vec2 CellPosition(int k);

// An offer cell for the item: an 80 x 80 button holding the fitted picture and the tag plate with `tagText`.
// The cell's tag starts open.
engine::ui::Button* MakeCell(const ItemSetting& item, const std::string& tagText, const engine::Vec2& position);
// The cell's tag plate; null when the cell has none.
engine::Node* TagPlateOf(engine::Node* cell);
// The tag plate's text (price, name or the sold-out mark).
engine::Label* TagTextOf(engine::Node* cell);
// Replaces everything inside the tag plate by the text of "sellout".
void addSoldOutLabel(engine::Node* tagPlate);
// The wallet in `label` with "%d"; nothing without a label.
void ShowMoney(engine::Label* label);
// The coin icon and label the shop and the sell screen show at the top left, added to `owner`.
engine::Label* AddCoinLabel(engine::Node* owner, int zOrder);
// A button of a sheet frame, anchored at its bottom left at (x, 310).
engine::ui::Button* MakeTopButton(const char* frame, float x, std::function<void()> action);

// Opens on `owner` the question whether to watch a video for a new offer; its yes button plays the
// "refresh_shop" video, and is disabled (with the text of "loading_video") while none is ready. `onReward` runs
// when a video is watched to the end, unless `alive` has expired by then.
void OpenRefreshDialog(engine::Node* owner, std::weak_ptr<void> alive, std::function<void()> onReward);
// Opens on `owner` the plain dialog saying that the cost cannot be paid.
void OpenCannotBuyDialog(engine::Node* owner);

} // namespace shop_offer

} // namespace Koboru
