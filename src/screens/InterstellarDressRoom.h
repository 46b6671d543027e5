#pragma once

#include "engine/base/RefPtr.h"
#include "screens/DressRoom.h"

#include <memory>

namespace engine {
class Label;
}

class Dialog;

namespace Koboru {

// The clothes mall: the clothes of the three planet malls in the room's tabs plus a tab of ten featured pieces,
// each marked when owned. A piece's dialog tries it on (only the trial triple changes: the record's worn
// clothes stay as they were) or buys it with its mall cost, saved at once. Pieces of a planet the player cannot
// travel to yet only say where they come from. The plus button on the coin bar offers coins for a video.
class InterstellarDressRoom : public DressRoom {
public:
    static InterstellarDressRoom* create();
    ~InterstellarDressRoom() override;

    // The featured ids, NO.1 first.
    std::vector<int> getTopData() const;

    // The top tab's cell of the id; null when it has none.
    engine::ui::Button* getTopCell(int itemId) const;
    engine::Label* getCoinLabel() const { return _coinLabel; }
    engine::ui::Button* getPlusButton() const { return _plusButton; }
    int getTrialHat() const { return _trialHat; }
    int getTrialNeck() const { return _trialNeck; }
    int getTrialFoot() const { return _trialFoot; }
    // The dialog opened last, while it is open.
    Dialog* getDialog() const;
    // Whether the cell's "owned" mark shows.
    static bool isMarkedOwned(const engine::Node* cell);

    // The item dialog of a cell (its tag is the item id).
    void ShowDressViewDialog(engine::Node* cell);
    // Try on and buy, as the item dialog's buttons do.
    void TryOn(int itemId);
    void Buy(int itemId);
    // The coins-for-a-video offer of the plus button.
    void ShowVideoMoneyDialog();

    // Inner container height of the top grid for `count` ids, and where the k-th cell goes.
    static float TopGridHeight(int count);
    static engine::Vec2 TopGridPosition(int count, int k);

protected:
    InterstellarDressRoom();
    bool init() override;

    void initBackground() override;
    void initCategory() override;
    std::vector<int> getData() override;
    void addLeaveIcon() override;
    CategorySetting AddScrollViewIconSetting(const std::string& category) override;
    void UpdateViewOrder(const std::string& category) override;
    engine::ui::Button* getItemComp(int itemId, const engine::Vec2& position) override;

private:
    void AddTopScrollView();
    engine::ui::Button* getTopItemComp(int itemId, const engine::Vec2& position, int rank);
    void AddCoinBar();
    void RefreshCoinLabel();
    // The "owned" tag of a cell, hidden when the item is not owned.
    static void AddOwnedMark(engine::Node* cell, const engine::Vec2& position, const engine::Vec2& anchor);
    // Worn mark of the id's cells in both maps.
    void MarkBoth(int itemId, bool worn);
    void ShowDialog(Dialog* dialog);

    int _trialHat = 0;
    int _trialNeck = 0;
    int _trialFoot = 0;
    std::map<int, engine::ui::Button*> _topCells; // children of the top grid
    engine::Label* _coinLabel = nullptr;          // child of the coin bar
    engine::ui::Button* _plusButton = nullptr;    // child of the coin bar
    engine::RefPtr<Dialog> _dialog;               // the dialog opened last
    // Cleared when the mall goes, so a video's reward arriving later touches no label.
    std::shared_ptr<InterstellarDressRoom*> _self;
};

} // namespace Koboru
