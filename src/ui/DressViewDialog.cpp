/*
 * Turns the base yes/no box into a three-way question: init lets Dialog build its parts first,
 * then resizes, moves and retitles them and hangs a third button and two cost labels on the same
 * frame. The two setters only fill those nodes, so they need a box whose init has succeeded.
 */
#include "ui/DressViewDialog.h"

#include "data/LanguageHelper.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

DressViewDialog* DressViewDialog::create() {
    auto* dialog = new DressViewDialog();
    dialog->init();
    dialog->autorelease();
    return dialog;
}

bool DressViewDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    using namespace dress_view_layout;
    setFrameSize(kFrameSize);
    _yesButton->setTitleText(LanguageHelper::getString(kYesKey));
    _yesButton->setPosition(kYesPosition);
    _noButton->setTitleText(LanguageHelper::getString(kNoKey));
    _noButton->setPosition(kNoPosition);
    _picture->setPosition(kPicturePosition);
    _infoLabel->setFontSize(kInfoFontSize);
    _infoLabel->setPosition(kInfoPosition);

    _tryButton = makeButton(kTryKey);
    _tryButton->setPosition(kTryPosition);
    // The member is read when the click arrives, so setTryButtonCallBack may be called after
    // create and still take effect.
    _tryButton->addClickEventListener([this](engine::Ref*) { closeWith(_tryCallBack); });
    _frame->addChild(_tryButton);

    addCostLabels(kCraftInfoPosition, kDescPosition, _craftInfoLabel, _descLabel);
    return true;
}

void DressViewDialog::setFrameName(const std::string& name) {
    showFitted(_picture, name, dress_view_layout::kPictureBox);
}

void DressViewDialog::setTitleAndDesc(const std::string& title, const std::string& desc) {
    _infoLabel->setString(title);
    _descLabel->setString(desc);
}
