/*
 * A text field that draws its own background, text, placeholder and caret, and takes input only
 * during an editing session. A tap that ends inside starts the session through openKeyboard(),
 * which attaches the box to TextInput and registers a key and a touch listener; finishEditing()
 * undoes all of that. Changes to the text go through applyText(), which enforces the limits,
 * refreshes the labels and reports the change if asked. Event callbacks may release the box, so
 * methods that go on after one hold a RefPtr to themselves.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/Utf8.h"

#include <algorithm>

namespace engine::ui {

namespace {

constexpr int kBackgroundZ = -3;
constexpr int kTextZ = -2;
constexpr int kCaretZ = -1;
constexpr float kCaretWidth = 2.0f;
// Ahead of scene-graph listeners, so a tap outside ends editing before whatever it lands on reacts.
constexpr int kOutsidePriority = -1;

} // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new EditBox();
    box->initWithBackground(size, background);
    box->autorelease();
    return box;
}

// An empty name passes null on, which gives the box an empty background.
EditBox* EditBox::create(const Size& size, std::string_view background, TextureResType type) {
    Scale9Sprite* sprite = nullptr;
    if (!background.empty()) {
        sprite = type == TextureResType::PLIST ? Scale9Sprite::createWithSpriteFrameName(background)
                                               : Scale9Sprite::create(background);
    }
    return create(size, sprite);
}

// The listeners capture a bare this, so they must leave the dispatcher before the box is gone. The
// release() pairs with the retain() in initWithBackground().
EditBox::~EditBox() {
    TextInput::detach(this);
    for (EventListener* listener : {static_cast<EventListener*>(_keys), static_cast<EventListener*>(_outside)}) {
        if (listener) {
            if (listener->isRegistered()) {
                _eventDispatcher->removeEventListener(listener);
            }
            listener->release();
        }
    }
}

// Builds the children first and sets the size last, because setting it lays out all of them.
bool EditBox::initWithBackground(const Size& size, Scale9Sprite* background) {
    Widget::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTouchEnabled(true);
    _background = background ? background : Scale9Sprite::create();
    Node::addChild(_background, kBackgroundZ, INVALID_TAG);
    _textLabel = Label::createWithSystemFont("", "", kDefaultFontSize);
    // Anchored at the left middle, so updateLayout() can place the text by its left edge without
    // knowing its height.
    _textLabel->setAnchorPoint(Vec2{0.0f, 0.5f});
    Node::addChild(_textLabel, kTextZ, INVALID_TAG);
    _placeholderLabel = Label::createWithSystemFont("", "", kDefaultFontSize);
    _placeholderLabel->setAnchorPoint(Vec2{0.0f, 0.5f});
    _placeholderLabel->setColor(Color3B::GRAY);
    Node::addChild(_placeholderLabel, kTextZ, INVALID_TAG);
    _caret = Sprite::create();
    _caret->setAnchorPoint(Vec2{0.0f, 0.5f});
    _caret->setVisible(false);
    Node::addChild(_caret, kCaretZ, INVALID_TAG);

    // Retained because the box registers and unregisters the same listener for each session and
    // must own it in between.
    _keys = EventListenerKeyboard::create();
    _keys->retain();
    _keys->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) {
        if (code == EventKeyboard::KeyCode::KEY_ENTER) {
            event->stopPropagation();
            // The RETURN callback may drop the last reference, and finishEditing() still needs the
            // box. If the callback has ended editing itself, that call does nothing.
            const RefPtr<EditBox> keep(this);
            emit(EventType::RETURN);
            finishEditing();
        } else if (code == EventKeyboard::KeyCode::KEY_BACKSPACE) {
            event->stopPropagation();
            deleteBackward();
        }
    };
    _outside = EventListenerTouchOneByOne::create();
    _outside->retain();
    _outside->onTouchBegan = [this](Touch* touch, Event*) {
        // A tap on the box counts as outside when the box is hidden or clipped at that point.
        if (!hitTest(touch->getLocation()) || !isShownOnScreen() || isClippedOut(touch->getLocation())) {
            finishEditing();
        }
        // Declining the touch lets it go on to whatever was tapped.
        return false;
    };
    scheduleUpdate();
    setContentSize(size);
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // A size set before the children exist is only stored.
    if (_background) {
        updateLayout();
    }
}

// Places everything from the current size, text and editing state, so it must run after a change
// to one of them or to the text's font or colour.
void EditBox::updateLayout() {
    const Size size = _contentSize;
    _background->setPreferredSize(size);
    _background->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _background->setPosition(size.width * 0.5f, size.height * 0.5f);
    const bool empty = _text.empty();
    _textLabel->setVisible(!empty);
    _placeholderLabel->setVisible(empty);
    _placeholderLabel->setPosition(kTextPadding, size.height * 0.5f);
    // Past the right edge, an edited text shows its end; otherwise its start.
    const float room = size.width - 2.0f * kTextPadding;
    // With a padding of 5, a box 100 wide has room for 90. An edited text 120 wide gets x = 100 -
    // 5 - 120 = -25, which puts its right end and the caret at 95; visit() clips the part on the
    // left.
    const float width = empty ? 0.0f : _textLabel->getContentSize().width;
    const float x = _editing && width > room ? size.width - kTextPadding - width : kTextPadding;
    _textLabel->setPosition(x, size.height * 0.5f);
    const float lineHeight = _textLabel->getLineHeight();
    // The font size stands in while the label reports no line height, so the caret keeps a height.
    _caret->setTextureRect(Rect{0, 0, kCaretWidth, lineHeight > 0.0f ? lineHeight : _textLabel->getFontSize()});
    _caret->setColor(_textLabel->getColor());
    _caret->setPosition(x + width, size.height * 0.5f);
    _caret->setVisible(_editing && _blink < kCaretBlinkSeconds);
}

// Line breaks go before the length limit, so they use none of it: with a limit of 3, "ab\ncd"
// becomes "abc". The limit counts code points, not bytes, and 0 means none.
void EditBox::applyText(std::string text, bool notify) {
    if (_inputMode == InputMode::SINGLE_LINE) {
        std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    }
    if (_maxLength > 0) {
        text = std::string(utf8::prefix(text, static_cast<size_t>(_maxLength)));
    }
    // No change, no event: typing into a full box reports nothing.
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    _textLabel->setString(_text);
    updateLayout();
    // Comes last, so no member is touched after a callback that may have released the box.
    if (notify) {
        emit(EventType::TEXT_CHANGED);
    }
}

// Does not notify, so a callback can correct the text from within TEXT_CHANGED without calling
// itself again.
void EditBox::setText(std::string_view text) {
    applyText(std::string(text), false);
}

void EditBox::setPlaceHolder(std::string_view text) {
    _placeholderLabel->setString(text);
}

const std::string& EditBox::getPlaceHolder() const {
    return _placeholderLabel->getString();
}

void EditBox::setFont(std::string_view fontName, float fontSize) {
    _textLabel->setSystemFontName(fontName);
    _textLabel->setFontSize(fontSize);
    updateLayout();
}

void EditBox::setFontName(std::string_view fontName) {
    _textLabel->setSystemFontName(fontName);
    updateLayout();
}

void EditBox::setFontSize(float fontSize) {
    _textLabel->setFontSize(fontSize);
    updateLayout();
}

// The caret takes its colour from the text label during layout.
void EditBox::setFontColor(const Color3B& color) {
    _textLabel->setColor(color);
    updateLayout();
}

void EditBox::setFontColor(const Color4B& color) {
    _textLabel->setTextColor(color);
    updateLayout();
}

// Needs no new layout: the placeholder's position does not depend on its own size.
void EditBox::setPlaceholderFont(std::string_view fontName, float fontSize) {
    _placeholderLabel->setSystemFontName(fontName);
    _placeholderLabel->setFontSize(fontSize);
}

void EditBox::setPlaceholderFontName(std::string_view fontName) {
    _placeholderLabel->setSystemFontName(fontName);
}

void EditBox::setPlaceholderFontSize(float fontSize) {
    _placeholderLabel->setFontSize(fontSize);
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    _placeholderLabel->setColor(color);
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _placeholderLabel->setTextColor(color);
}

void EditBox::setMaxLength(int maxLength) {
    _maxLength = std::max(maxLength, 0);
    // Shortens the present text if it is now too long, without reporting it as typed.
    applyText(_text, false);
}

void EditBox::emit(EventType type) {
    if (_eventCallback) {
        // Calls a copy, since the callback may replace _eventCallback or destroy the box while it
        // runs.
        EventCallback callback = _eventCallback;
        callback(this, type);
    }
}

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    // Decided before the base class handles the touch, since callbacks run there could move or
    // disable the box.
    const bool inside =
        _enabled && !isTouchTakenByContainer() && hitTest(touch->getLocation()) && !isClippedOut(touch->getLocation());
    const RefPtr<EditBox> keep(this);
    Widget::onTouchEnded(touch, event);
    // The click callback may have taken the box off the screen.
    if (inside && isRunning()) {
        openKeyboard();
    }
}

// Does nothing during a session, so EDITING_DID_BEGIN comes once for each.
void EditBox::openKeyboard() {
    if (_editing || !_enabled) {
        return;
    }
    const RefPtr<EditBox> keep(this);
    TextInput::attach(this);
    _editing = true;
    // Starts the blink cycle at its visible half, so the caret shows at once.
    _blink = 0.0f;
    if (!_keys->isRegistered()) {
        _eventDispatcher->addEventListenerWithFixedPriority(_keys, kOutsidePriority);
    }
    if (!_outside->isRegistered()) {
        _eventDispatcher->addEventListenerWithFixedPriority(_outside, kOutsidePriority);
    }
    updateLayout();
    emit(EventType::EDITING_DID_BEGIN);
}

void EditBox::finishEditing() {
    if (!_editing) {
        return;
    }
    const RefPtr<EditBox> keep(this);
    // Cleared first, so a nested call returns at the top and EDITING_DID_END is sent once.
    _editing = false;
    TextInput::detach(this);
    _eventDispatcher->removeEventListener(_keys);
    _eventDispatcher->removeEventListener(_outside);
    updateLayout();
    emit(EventType::EDITING_DID_END);
}

// In single-line mode the first line break acts as return: "ab\ncd" adds "ab", sends TEXT_CHANGED
// and RETURN, then ends editing, and "cd" is dropped. A lone "\n" leaves the text as it is and
// sends no TEXT_CHANGED.
void EditBox::insertText(const std::string& utf8) {
    if (!_editing) {
        return;
    }
    const RefPtr<EditBox> keep(this);
    std::string typed = utf8;
    bool returned = false;
    if (_inputMode == InputMode::SINGLE_LINE) {
        const size_t lineBreak = typed.find_first_of("\r\n");
        if (lineBreak != std::string::npos) {
            typed.resize(lineBreak);
            returned = true;
        }
    }
    applyText(_text + typed, true);
    if (returned) {
        emit(EventType::RETURN);
        finishEditing();
    }
}

// Removes a whole code point, so a two-byte "é" goes in one step.
void EditBox::deleteBackward() {
    if (_editing && !_text.empty()) {
        applyText(std::string(utf8::dropLast(_text)), true);
    }
}

bool EditBox::isCaretShown() const {
    return _caret->isVisible();
}

// The flag changes first, so openKeyboard() refuses if the EDITING_DID_END callback tries to start
// again.
void EditBox::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    if (!enabled) {
        finishEditing();
    }
}

void EditBox::onExit() {
    // The listeners have a fixed priority and are not tied to the node, so they would go on taking
    // keys and touches after the box left the scene.
    finishEditing();
    Widget::onExit();
}

void EditBox::update(float dt) {
    if (!_editing) {
        return;
    }
    _blink += dt;
    // Subtracting the cycle instead of resetting to 0 keeps the rhythm even: with a half cycle of
    // 0.5, 1.03 becomes 0.03.
    if (_blink >= 2.0f * kCaretBlinkSeconds) {
        _blink -= 2.0f * kCaretBlinkSeconds;
    }
    _caret->setVisible(_blink < kCaretBlinkSeconds);
}

void EditBox::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    // Returns before the scissor is pushed, so each push has its pop.
    if (!_visible) {
        return;
    }
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // Clips text that is wider than the box; children added by the user are clipped as well.
    renderer.pushScissor(transform.apply(Rect{Vec2::ZERO, _contentSize}));
    Widget::visit(renderer, parentTransform, parentDirty);
    renderer.popScissor();
}

} // namespace engine::ui
