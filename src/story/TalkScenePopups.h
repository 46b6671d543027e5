#pragma once

#include "story/ITalkPopups.h"

namespace Koboru {

// The talk's pop-ups built from the game's own screens: the text-entry box (EditBoxDialog), the award pop-up
// (GetItem), the shop (ShopView) and the workshop (CraftView). The talk uses this one unless another is
// registered.
class TalkScenePopups : public ITalkPopups {
public:
    static TalkScenePopups& getInstance();

    engine::Node* CreateTextEntry(const std::string& title, const std::string& placeholder, const std::string& preset,
                                  std::function<void(const std::string& entry)> onYes) override;
    engine::Node* CreateItemAward(const std::string& frameName, std::function<void()> onClosed) override;
    engine::Node* CreatePictureAward(const std::string& file, std::function<void()> onClosed) override;
    engine::Node* CreateShopView(const std::string& shopId, std::function<void()> onClosed) override;
    engine::Node* CreateCraftView(const std::string& craftId, std::function<void()> onClosed) override;
};

} // namespace Koboru
