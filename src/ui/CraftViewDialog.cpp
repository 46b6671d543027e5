/*
 * Turns the basic dialog into the workshop's question by moving its parts, renaming its buttons
 * and adding two cost labels; the base class still handles the answers.
 */
#include "ui/CraftViewDialog.h"

#include "data/LanguageHelper.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

CraftViewDialog* CraftViewDialog::create() {
    auto* dialog = new CraftViewDialog();
    dialog->init();
    dialog->autorelease();
    return dialog;
}

bool CraftViewDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    using namespace craft_view_layout;
    setFrameSize(kFrameSize);
    _yesButton->setTitleText(LanguageHelper::getString(kYesKey));
    _noButton->setTitleText(LanguageHelper::getString(kNoKey));
    _picture->setPosition(kPicturePosition);
    _infoLabel->setFontSize(kInfoFontSize);
    _infoLabel->setPosition(kInfoPosition);

    // Fills both label members by reference; until this has run they are null and setTitleAndDesc
    // must not be called.
    addCostLabels(kCraftInfoPosition, kDescPosition, _craftInfoLabel, _descLabel);
    return true;
}

void CraftViewDialog::setFrameName(const std::string& name) {
    showFitted(_picture, name, craft_view_layout::kPictureBox);
}

void CraftViewDialog::setTitleAndDesc(const std::string& title, const std::string& desc) {
    // Set directly rather than through setInfo, so a long title is not shrunk.
    _infoLabel->setString(title);
    _descLabel->setString(desc);
}
