/*
 * Provides the modal yes/no box that the other dialogs build on. init lays out a mask, a frame and
 * the frame's text, picture and buttons, which derived classes then rearrange. A button press goes
 * through closeWith, which removes the box and then calls the matching callback; a touch outside
 * the frame goes to dismiss, which removes it without calling either. The _closed flag is shared
 * by both ways out, so the box gives at most one answer.
 */
#include "ui/Dialog.h"

#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

#include <algorithm>

// The box is autoreleased, so the caller has to add it to a parent or retain it to keep it.
Dialog* Dialog::create() {
    auto* dialog = new Dialog();
    dialog->init();
    dialog->autorelease();
    return dialog;
}

engine::Label* Dialog::makeLabel(const std::string& text, float fontSize, engine::TextHAlignment hAlign,
                                 engine::TextVAlignment vAlign) {
    engine::Label* label =
        engine::Label::createWithTTF(text, dialog_layout::kFontFile, fontSize, engine::Size::ZERO, hAlign, vAlign);
    label->setColor(dialog_layout::kTextColor);
    return label;
}

// The zero anchor means that button positions in the layout constants are bottom-left corners,
// unlike the centred label and picture.
engine::ui::Button* Dialog::makeButton(const std::string& key) {
    engine::ui::Button* button = engine::ui::Button::create();
    button->setScale9Enabled(true);
    button->setCapInsets(dialog_layout::kCapInsets);
    button->loadTextureNormal(dialog_layout::kButtonImage, engine::ui::TextureResType::PLIST);
    button->setContentSize(dialog_layout::kButtonSize);
    button->setAnchorPoint(engine::Vec2::ZERO);
    button->setTitleFontName(dialog_layout::kFontFile);
    button->setTitleFontSize(dialog_layout::kButtonTitleSize);
    button->setTitleColor(dialog_layout::kTextColor);
    button->setTitleText(LanguageHelper::getString(key));
    return button;
}

// Call it only after Dialog::init, since both labels are added to _frame. The caption is anchored
// at its left edge and grows to the right; the description is anchored at its top centre, so added
// lines grow downwards.
void Dialog::addCostLabels(const engine::Vec2& captionPosition, const engine::Vec2& descriptionPosition,
                           engine::Label*& caption, engine::Label*& description) {
    using namespace dialog_layout;
    caption = makeLabel(LanguageHelper::getString(kCraftInfoKey), kSmallFontSize, engine::TextHAlignment::LEFT,
                        engine::TextVAlignment::CENTER);
    caption->setAnchorPoint(engine::Vec2{0.0f, 0.5f});
    caption->setPosition(captionPosition);
    _frame->addChild(caption);

    description = makeLabel("", kSmallFontSize, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    description->setAnchorPoint(engine::Vec2{0.5f, 1.0f});
    description->setPosition(descriptionPosition);
    _frame->addChild(description);
}

void Dialog::showFitted(engine::Sprite* picture, const std::string& name, const engine::Size& box) {
    if (!picture) {
        return;
    }
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    // An unknown name leaves the previous picture and its scale in place.
    if (!frame) {
        engine::logAt(engine::LogLevel::Warning, "dialog: no sprite frame \"%s\"", name.c_str());
        return;
    }
    picture->setSpriteFrame(frame);
    const engine::Size& size = frame->getOriginalSize();
    // Guards the divisions below against a frame without a size.
    if (size.width <= 0.0f || size.height <= 0.0f) {
        picture->setScale(1.0f);
        return;
    }
    // The smaller ratio keeps the proportions and fits both sides. A 200 x 50 picture in a 100 x
    // 100 box gives min(0.5, 2) = 0.5 and shows as 100 x 25; a 20 x 40 one is enlarged by 2.5.
    picture->setScale(std::min(box.width / size.width, box.height / size.height));
}

bool Dialog::init() {
    if (!Layer::init()) {
        return false;
    }
    using namespace dialog_layout;
    _mask = Util::GetFullMaskOnlySprite();
    addChild(_mask, kMaskZ);

    _frame = engine::Scale9Sprite::createWithSpriteFrameName(kFrameImage, kCapInsets);
    if (!_frame) {
        _frame = engine::Scale9Sprite::create(); // an empty box that still sizes and holds the parts
    }
    _frame->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _frame->setPosition(kFramePosition);
    setFrameSize(kFrameSize);
    addChild(_frame, kFrameZ);

    _infoLabel = makeLabel(kInitialInfo, kInfoFontSize);
    _infoLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _infoLabel->setPosition(kInfoPosition);
    _frame->addChild(_infoLabel);

    _yesButton = makeButton(kYesKey);
    _yesButton->setPosition(kYesPosition);
    _yesButton->addClickEventListener([this](engine::Ref* sender) { YesButtonOnCallBack(sender); });
    _frame->addChild(_yesButton);

    _noButton = makeButton(kNoKey);
    _noButton->setPosition(kNoPosition);
    _noButton->addClickEventListener([this](engine::Ref* sender) { NoButtonOnCallBack(sender); });
    _frame->addChild(_noButton);

    // Starts without an image; showFitted supplies one later, so a plain dialog shows only its
    // text.
    _picture = engine::Sprite::create();
    _picture->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _frame->addChild(_picture);

    // On the mask, the box's lowest part, so the buttons drawn above it hear their touches first.
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!isInsideFrame(touch->getLocation())) {
            dismiss();
        }
        // Claims the touch even inside the frame; together with swallowing, this keeps it from
        // reaching what lies behind the box.
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, _mask);
    return true;
}

void Dialog::setFrameSize(const engine::Size& size) {
    _frame->setContentSize(size);
}

bool Dialog::isInsideFrame(const engine::Vec2& screenPoint) const {
    const engine::Node* parent = _frame->getParent();
    // The frame's bounding box is in its parent's coordinates, so the screen point is converted to
    // that space, not to the frame's own.
    const engine::Vec2 point = parent ? parent->convertToNodeSpace(screenPoint) : screenPoint;
    return _frame->getBoundingBox().containsPoint(point);
}

void Dialog::YesButtonOnCallBack(engine::Ref* /*sender*/) {
    closeWith(_yesCallBack);
}

void Dialog::NoButtonOnCallBack(engine::Ref* /*sender*/) {
    closeWith(_noCallBack);
}

void Dialog::closeWith(const CallBack& callback) {
    if (_closed) {
        return;
    }
    // Set before the callback runs, so a second press or a nested close cannot answer twice.
    _closed = true;
    // The parent usually holds the only reference; the callback still gets a live box.
    const engine::RefPtr<Dialog> self(this);
    const CallBack call = callback; // the callback may replace the box's callbacks
    setVisible(false);
    // The box leaves its parent before the callback runs, so the callback can open another dialog
    // without this one still in the scene.
    removeFromParent();
    if (call) {
        call(this);
    }
}

// Closes without an answer: neither the yes nor the no callback is called.
void Dialog::dismiss() {
    if (_closed) {
        return;
    }
    _closed = true;
    const engine::RefPtr<Dialog> self(this);
    removeFromParent();
}

void Dialog::setInfo(const std::string& text) {
    _infoLabel->setString(text);
    // Back to full size first, or a short text set after a long one would stay shrunk. If the
    // limit were 200, a text 400 wide would get the scale 0.5.
    _infoLabel->setScale(1.0f);
    const float width = _infoLabel->getContentSize().width;
    if (width > dialog_layout::kMaxInfoWidth) {
        _infoLabel->setScale(dialog_layout::kMaxInfoWidth / width);
    }
}

// Replaces the scale that setInfo worked out, so call it after setInfo, which would reset it.
void Dialog::setInfoScale(float scale) {
    _infoLabel->setScale(scale);
}

void Dialog::setYesString(const std::string& text) {
    _yesButton->setTitleText(text);
}

void Dialog::setNoString(const std::string& text) {
    _noButton->setTitleText(text);
}

void Dialog::setYesButtonEnable(bool enabled) {
    _yesButton->setEnabled(enabled);
}
