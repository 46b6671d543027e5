/*
 * Draws a button as three stacked nine-slice children, one per state, of which exactly one is
 * visible at a time. Loading a picture replaces that state's child, after which updateLayout()
 * settles the button's size, fits the children to it and ends in onPressStateChanged(), which
 * picks the one to show. The three children exist from init() on, with or without a picture, so
 * the other methods use them without null checks. The title is a fourth child made on demand, with
 * its font and colour also kept in the button.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"

namespace engine::ui {

namespace {

// Pictures below the title, states in a fixed order under it.
constexpr int kRendererZ = -2;
// Both are negative, so children added at z 0 or above draw over the button's own parts.
constexpr int kTitleZ = -1;

// PLIST names a frame that must already be in the frame cache; otherwise the name is an image,
// wrapped in a frame that covers the whole texture. Null means there is no picture to show.
SpriteFrame* frameFor(std::string_view name, TextureResType type) {
    if (type == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        if (!frame) {
            // The length is passed because a string_view need not end in a zero byte.
            logAt(LogLevel::Warning, "button: no sprite frame \"%.*s\"", static_cast<int>(name.size()), name.data());
        }
        return frame;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(name);
    if (!texture) {
        return nullptr;
    }
    return SpriteFrame::createWithTexture(texture, Rect{Vec2::ZERO, texture->getContentSize()});
}

} // namespace

Button* Button::create() {
    auto* button = new Button();
    button->init();
    button->autorelease();
    return button;
}

Button* Button::create(std::string_view normal, std::string_view pressed, std::string_view disabled,
                       TextureResType type) {
    Button* button = create();
    button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    Widget::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTouchEnabled(true);
    // These must exist before onPressStateChanged() below, which uses all three.
    for (int state = kNormal; state <= kDisabled; ++state) {
        _renderers[state] = Scale9Sprite::create();
        _renderers[state]->setScale9Enabled(false);
        Node::addChild(_renderers[state], kRendererZ);
    }
    onPressStateChanged();
    return true;
}

// The three pictures are swapped first and laid out once, so the size is not taken from a
// half-loaded set.
void Button::loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                          TextureResType type) {
    loadPicture(kNormal, normal, type);
    loadPicture(kPressed, pressed, type);
    loadPicture(kDisabled, disabled, type);
    updateLayout();
}

void Button::loadTextureNormal(std::string_view name, TextureResType type) {
    loadPicture(kNormal, name, type);
    updateLayout();
}

void Button::loadTexturePressed(std::string_view name, TextureResType type) {
    loadPicture(kPressed, name, type);
    updateLayout();
}

void Button::loadTextureDisabled(std::string_view name, TextureResType type) {
    loadPicture(kDisabled, name, type);
    updateLayout();
}

// Leaves the new renderer without size, position or visibility, so callers must run updateLayout()
// afterwards. An empty or unknown name still puts in a renderer, just an empty one. Pointers
// obtained earlier from the renderer getters no longer belong to the button after this.
void Button::loadPicture(State state, std::string_view name, TextureResType type) {
    SpriteFrame* frame = name.empty() ? nullptr : frameFor(name, type);
    // A fresh renderer: a nine-slice sprite cannot drop its picture.
    Scale9Sprite* renderer = Scale9Sprite::create();
    if (frame) {
        renderer->setSpriteFrame(frame, _capInsets);
    }
    renderer->setScale9Enabled(_scale9Enabled);
    Node::removeChild(_renderers[state], true);
    _renderers[state] = renderer;
    Node::addChild(renderer, kRendererZ);
    _hasPicture[state] = frame != nullptr;
}

void Button::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    for (Scale9Sprite* renderer : _renderers) {
        renderer->setScale9Enabled(enabled);
    }
    updateLayout();
}

void Button::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    for (int state = kNormal; state <= kDisabled; ++state) {
        // Renderers without a picture are skipped; they get the stored insets when loadPicture()
        // gives them one.
        if (_hasPicture[state]) {
            _renderers[state]->setCapInsets(capInsets);
        }
    }
}

void Button::setContentSize(const Size& size) {
    // Set only here. updateLayout() calls Widget::setContentSize() directly, so a size taken from
    // a picture does not count as chosen and can still change with the next load.
    _customSize = true;
    Widget::setContentSize(size);
    updateLayout();
}

void Button::updateLayout() {
    if (!_customSize) {
        Size size = Size::ZERO;
        // The first picture present decides, in this order: with only a pressed picture of 80 x 30
        // the button is 80 x 30, and with none it is zero.
        for (int state : {kNormal, kPressed, kDisabled}) {
            if (_hasPicture[state]) {
                size = _renderers[state]->getOriginalSize();
                break;
            }
        }
        Widget::setContentSize(size);
    }
    const Vec2 middle{_contentSize.width * 0.5f, _contentSize.height * 0.5f};
    // Hidden renderers are fitted too, so a change of state needs no new layout.
    for (Scale9Sprite* renderer : _renderers) {
        renderer->setPreferredSize(_contentSize);
        renderer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        renderer->setPosition(middle);
    }
    if (_title) {
        _title->setPosition(middle);
    }
    onPressStateChanged();
}

// Disabled wins over highlighted. The normal renderer is the fallback in either case, even if it
// has no picture itself.
void Button::onPressStateChanged() {
    State shown = kNormal;
    if (!_enabled) {
        shown = _hasPicture[kDisabled] ? kDisabled : kNormal;
    } else if (_highlighted && _hasPicture[kPressed]) {
        shown = kPressed;
    }
    for (int state = kNormal; state <= kDisabled; ++state) {
        _renderers[state]->setVisible(state == shown);
    }
    // Without a disabled picture the normal one stands in, greyed.
    _renderers[kNormal]->setColor(!_enabled && shown == kNormal ? Color3B::GRAY : Color3B::WHITE);
}

// Starts from the stored font and colour, and places itself because updateLayout() may not run
// again.
Label* Button::getTitleLabel() {
    if (!_title) {
        _title = Label::createWithSystemFont("", _titleFontName, _titleFontSize);
        _title->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        _title->setColor(_titleColor);
        _title->setPosition(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
        Node::addChild(_title, kTitleZ);
    }
    return _title;
}

void Button::setTitleText(std::string_view text) {
    getTitleLabel()->setString(text);
}

// Reads without creating the label, so asking for the text adds no child.
std::string Button::getTitleText() const {
    return _title ? _title->getString() : std::string{};
}

// The field is stored first, so a label created by this very call already starts with the new
// font. The size and colour setters follow the same order.
void Button::setTitleFontName(std::string_view fontName) {
    _titleFontName = std::string(fontName);
    getTitleLabel()->setSystemFontName(fontName);
}

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    getTitleLabel()->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    _titleColor = color;
    getTitleLabel()->setColor(color);
}

} // namespace engine::ui
