#pragma once

#include "engine/base/RefPtr.h"
#include "screens/BagView.h"

namespace engine {
class Label;
}

namespace Koboru {

// The shop's sell screen: the bag view with a lower panel whose cells sell single usable pieces for 30 % of
// their value (cut toward zero). Quest items, clothes, items without a value and items with no usable piece left
// cannot be sold; pieces placed in the room are never sold. A cell stays after its last piece is sold, at "x0".
// Each sale is saved (wallet and bag in one batch) before the cell and the coin label show it.
class SellView : public BagView {
public:
    static SellView* create();

    // Keeps the wallet shown in `label` (the shop's); none: the sell screen makes its own coin icon and label.
    void SetMoneyLabel(engine::Label* label);
    engine::Label* getMoneyLabel() const { return _moneyLabel.get(); }
    void LoadMoney();
    void UpdateMoney();

    // What one piece of the item sells for.
    static int SellPrice(int value);
    // The count label of the item's cell; null when the item has no cell.
    engine::Label* getCountLabel(int itemId) const;

protected:
    SellView() = default;
    engine::Node* getComp(int itemId, int count, const engine::Vec2& position) override;

private:
    void openSellDialog(int itemId);
    void sell(int itemId);

    engine::RefPtr<engine::Label> _moneyLabel;
};

} // namespace Koboru
