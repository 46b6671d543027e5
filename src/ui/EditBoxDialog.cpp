/*
 * Adapts the base box to text entry: init places an edit box in the frame and swaps the base's
 * touch handling for its own, SetDefaultValue fills in the texts, and the overridden button
 * handlers decide whether and with what text the box closes. The preset is kept beside the edit
 * box because refusing must be able to restore it after the player has typed.
 */
#include "ui/EditBoxDialog.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"

namespace {

// The box's picture from the frame cache, else as a file; none when the content has neither.
engine::Scale9Sprite* boxBackground() {
    // The frame cache is asked first, so a packed picture wins over a loose file of the same name.
    // The null result is handed straight to EditBox::create.
    const char* name = edit_box_layout::kBoxBackground;
    if (engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
        return engine::Scale9Sprite::createWithSpriteFrameName(name);
    }
    if (engine::FileUtils::getInstance().isFileExist(name)) {
        return engine::Scale9Sprite::create(name);
    }
    return nullptr;
}

} // namespace

EditBoxDialog* EditBoxDialog::create() {
    auto* dialog = new EditBoxDialog();
    dialog->init();
    dialog->autorelease();
    return dialog;
}

bool EditBoxDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    using namespace edit_box_layout;
    setFrameSize(kFrameSize);
    _yesButton->setPosition(kYesPosition);
    _noButton->setPosition(kNoPosition);
    _infoLabel->setPosition(kInfoPosition);

    _editBox = engine::ui::EditBox::create(kBoxSize, boxBackground());
    _editBox->setPosition(kBoxPosition);
    _editBox->setPlaceholderFont(kBoxFont, kBoxFontSize);
    _editBox->setPlaceholderFontColor(engine::Color3B::GRAY);
    _editBox->setFont(kBoxFont, kBoxFontSize);
    _editBox->setFontColor(dialog_layout::kTextColor);
    _editBox->setMaxLength(kMaxLength);
    _editBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    _editBox->setPlaceHolder(kInitialPlaceholder);
    // Until SetDefaultValue is called this is the member's initial "default text", so yes would
    // accept the box as it stands.
    _editBox->setText(_preset);
    _frame->addChild(_editBox);

    // An entry box never closes by an outside touch: its listener only takes the touch.
    getEventDispatcher()->removeEventListener(_touchListener);
    // The listener that Dialog::init registered has to go first; left in place, it could still
    // dismiss the box on an outside touch. The member then refers to the replacement.
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, _mask);
    return true;
}

void EditBoxDialog::SetDefaultValue(const std::string& title, const std::string& placeholder,
                                    const std::string& preset) {
    _infoLabel->setString(title);
    _editBox->setPlaceHolder(placeholder);
    _preset = preset;
    _editBox->setText(preset);
}

std::string EditBoxDialog::GetString() const {
    return _editBox->getText();
}

void EditBoxDialog::YesButtonOnCallBack(engine::Ref* /*sender*/) {
    // Returning before closeWith leaves the box open and the callback uncalled, so a yes callback
    // can count on non-empty text.
    if (_editBox->getText().empty()) {
        return;
    }
    closeWith(_yesCallBack);
}

void EditBoxDialog::NoButtonOnCallBack(engine::Ref* /*sender*/) {
    // Restored before closing, so a no callback that reads GetString gets the preset and not the
    // abandoned typing.
    _editBox->setText(_preset);
    closeWith(_noCallBack);
}
