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

    _craftInfoLabel = makeLabel(LanguageHelper::getString(kCraftInfoKey), kSmallFontSize, engine::TextHAlignment::LEFT,
                                engine::TextVAlignment::CENTER);
    _craftInfoLabel->setAnchorPoint(engine::Vec2{0.0f, 0.5f});
    _craftInfoLabel->setPosition(kCraftInfoPosition);
    _frame->addChild(_craftInfoLabel);

    _descLabel = makeLabel("", kSmallFontSize, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    _descLabel->setAnchorPoint(engine::Vec2{0.5f, 1.0f});
    _descLabel->setPosition(kDescPosition);
    _frame->addChild(_descLabel);
    return true;
}

void CraftViewDialog::setFrameName(const std::string& name) {
    showFitted(_picture, name, craft_view_layout::kPictureBox);
}

void CraftViewDialog::setTitleAndDesc(const std::string& title, const std::string& desc) {
    _infoLabel->setString(title);
    _descLabel->setString(desc);
}
