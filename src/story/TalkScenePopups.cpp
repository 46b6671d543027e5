/*
 * Builds the game's screens as pop-up nodes for the talk and ties their Yes or closing event to a
 * function given by the caller. The nodes are returned without a parent, so the caller has to
 * attach them, as TalkScene::AddPopup does. An empty function is allowed: the wrappers test it
 * before the call.
 */
#include "story/TalkScenePopups.h"

#include "screens/CraftView.h"
#include "screens/ShopView.h"
#include "ui/EditBoxDialog.h"
#include "ui/GetItem.h"

namespace Koboru {

namespace {

// Shared by both award pop-ups. The function is moved into the callback, so it lives as long as
// the award holds that callback.
GetItem* makeAward(std::function<void()> onClosed) {
    GetItem* award = GetItem::create();
    award->setFinishCallBack([onClosed = std::move(onClosed)](GetItem*) {
        if (onClosed) {
            onClosed();
        }
    });
    return award;
}

} // namespace

TalkScenePopups& TalkScenePopups::getInstance() {
    static TalkScenePopups instance; // stateless
    return instance;
}

engine::Node* TalkScenePopups::CreateTextEntry(const std::string& title, const std::string& placeholder,
                                               const std::string& preset,
                                               std::function<void(const std::string& entry)> onYes) {
    EditBoxDialog* box = EditBoxDialog::create();
    box->SetDefaultValue(title, placeholder, preset);
    box->setYesButtonCallBack([onYes = std::move(onYes)](Dialog* dialog) {
        if (onYes) {
            // The dialog passed in is the box created above, which makes the downcast valid. The
            // entry is read only on Yes.
            onYes(static_cast<EditBoxDialog*>(dialog)->GetString());
        }
    });
    return box;
}

engine::Node* TalkScenePopups::CreateItemAward(const std::string& frameName, std::function<void()> onClosed) {
    GetItem* award = makeAward(std::move(onClosed));
    award->addAwardEffect();
    award->setSpriteFrameName(frameName);
    return award;
}

engine::Node* TalkScenePopups::CreatePictureAward(const std::string& file, std::function<void()> onClosed) {
    GetItem* award = makeAward(std::move(onClosed));
    // Shows a picture file rather than a sprite frame, and without the award effect that
    // CreateItemAward adds.
    award->setSpriteFile(file);
    return award;
}

engine::Node* TalkScenePopups::CreateShopView(const std::string& shopId, std::function<void()> onClosed) {
    ShopView* shop = ShopView::create();
    shop->SetShopID(shopId);
    // The finish callback's own argument is dropped; the talk only needs to know that the shop was
    // closed.
    shop->setFinishCallBack([onClosed = std::move(onClosed)](ShopView*) {
        if (onClosed) {
            onClosed();
        }
    });
    return shop;
}

engine::Node* TalkScenePopups::CreateCraftView(const std::string& craftId, std::function<void()> onClosed) {
    CraftView* workshop = CraftView::create();
    workshop->SetCraftID(craftId);
    workshop->setFinishCallBack([onClosed = std::move(onClosed)](CraftView*) {
        if (onClosed) {
            onClosed();
        }
    });
    return workshop;
}

} // namespace Koboru
