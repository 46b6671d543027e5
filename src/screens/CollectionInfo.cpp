/*
 * Builds one framed card over a mask and fills it piece by piece. Construction makes the frame,
 * mask and close button; the caller then gives the type and mask state, and after them the
 * picture, texts and detail lines. The picture and description setters read those two values when
 * they run, and changing the values later does not touch parts already placed. The contents hang
 * from the panel, so their positions are relative to it.
 */
#include "screens/CollectionInfo.h"

#include "data/Util.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "ui/Dialog.h"
#include "ui/Shader.h"

#include <algorithm>

namespace Koboru {

CollectionInfo* CollectionInfo::create() {
    auto* info = new CollectionInfo();
    info->init();
    info->autorelease();
    return info;
}

bool CollectionInfo::init() {
    if (!Layer::init()) {
        return false;
    }
    using namespace collection_card;
    _panel = engine::Scale9Sprite::createWithSpriteFrameName(kPanelImage, kCapInsets);
    if (!_panel) {
        _panel = engine::Scale9Sprite::create(); // an empty box that still holds the card's parts
    }
    _panel->setContentSize(kPanelSize);
    _panel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _panel->setPosition(kPanelPosition);
    addChild(_panel, kPanelZ);

    // The panel is handed to the mask helper, so it has to exist first. The mask is added later
    // yet lies behind the panel because of its lower z order.
    _mask = Util::GetFullMask(this, _panel);
    addChild(_mask, kMaskZ);

    _closeButton = engine::ui::Button::create(kCloseImage, {}, {}, engine::ui::TextureResType::PLIST);
    _closeButton->setAnchorPoint(engine::Vec2::ZERO);
    _closeButton->setPosition(kClosePosition);
    _closeButton->addClickEventListener([this](engine::Ref*) {
        // The button belongs to the card, so removing the card can drop the last reference to both
        // while this handler still runs. The local reference holds the card until the handler
        // ends.
        const engine::RefPtr<CollectionInfo> self(this);
        removeFromParent();
    });
    _panel->addChild(_closeButton);
    return true;
}

void CollectionInfo::setSprite(engine::Sprite* sprite) {
    using namespace collection_card;
    if (_sprite) {
        _sprite->removeFromParent();
        _sprite = nullptr;
    }
    if (!sprite) {
        return;
    }
    float scale = 1.0f;
    const float box = _type == kTypeItem ? kItemSpriteBox : _type == kTypeVisit ? kVisitSpriteBox : 0.0f;
    const engine::Size& size = sprite->getContentSize();
    if (box > 0.0f && size.width > 0.0f && size.height > 0.0f) {
        // The smaller ratio keeps the whole picture inside the square box undistorted: a 160 by
        // 120 item picture gets min(80/160, 80/120) = 0.5 and shows as 80 by 60. Smaller pictures
        // are enlarged by the same rule. For another type, or a picture without size, the scale
        // stays 1.
        scale = std::min(box / size.width, box / size.height);
    }
    sprite->setScale(scale);
    sprite->setPosition(kSpritePosition);
    if (_maskDetail) {
        sprite->setGLProgramState(Shader::getBlackProgramState());
    }
    _sprite = sprite;
    _panel->addChild(sprite);
}

void CollectionInfo::setSpriteFile(const std::string& path) {
    // An empty path goes through as null, which also takes an earlier picture off the card.
    setSprite(path.empty() ? nullptr : engine::Sprite::create(path));
}

void CollectionInfo::setSpriteFrameName(const std::string& frameName) {
    setSprite(frameName.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frameName));
}

void CollectionInfo::setName(const std::string& text) {
    using namespace collection_card;
    if (!_nameLabel) {
        _nameLabel = Dialog::makeLabel(text, kNameFontSize);
        _nameLabel->setPosition(kNamePosition);
        _panel->addChild(_nameLabel);
        return;
    }
    _nameLabel->setString(text);
}

void CollectionInfo::setDescribe(const std::string& text) {
    using namespace collection_card;
    // The label is made once; later calls change only its text and then reapply the alignment for
    // the current mask state.
    if (!_describeLabel) {
        _describeLabel = Dialog::makeLabel(text, kDescribeFontSize);
        _describeLabel->setDimensions(kDescribeSize.width, kDescribeSize.height);
        _describeLabel->setMaxLineWidth(kDescribeWrap);
        _describeLabel->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
        _describeLabel->setPosition(kDescribePosition);
        _panel->addChild(_describeLabel);
    } else {
        _describeLabel->setString(text);
    }
    // "???" of an entry not yet earned sits in the middle of the box.
    if (_maskDetail) {
        _describeLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    } else {
        _describeLabel->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    }
}

void CollectionInfo::AddDetail(const std::string& text) {
    using namespace collection_card;
    // The count of earlier lines sets the height. The third line has a drop of 84, so its bullet
    // stands at 47.5 and its text box runs from 58 down to 39. A fourth would run from 16 to -3,
    // past the panel's lower edge.
    const float drop = kDetailPitch * static_cast<float>(_detailCount);
    if (engine::Sprite* bullet = engine::Sprite::createWithSpriteFrameName(kBulletImage)) {
        bullet->setAnchorPoint(engine::Vec2::ZERO);
        bullet->setPosition(kBulletX, kBulletFirstY - drop);
        _panel->addChild(bullet);
    }
    engine::Label* label =
        Dialog::makeLabel(text, kDetailFontSize, engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    label->setDimensions(kDetailSize.width, kDetailSize.height);
    label->setMaxLineWidth(kDetailWrap);
    label->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
    label->setPosition(kDetailX, kDetailFirstTop - drop);
    _panel->addChild(label);
    _detailLabels.push_back(label);
    // Counted even when the bullet frame was not found, so the next line still gets its own row.
    ++_detailCount;
}

} // namespace Koboru
