/*
 * Turns a touch from the scene-graph listener into highlight changes, touch callbacks and clicks.
 * The began handler decides whether the widget claims the touch, and the later handlers test the
 * finger's position again rather than trust that first answer. Each handler for a claimed touch
 * reports to the nearest intercepting ancestor before calling the widget's own callback. The
 * ancestor may answer by calling cancelTouchForContainer, whose flag then keeps the rest of the
 * touch from the callbacks. init must come first, because it creates the listener that the other
 * methods use unchecked.
 */
#include "engine/ui/Widget.h"

#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

namespace engine::ui {

Widget* Widget::create() {
    auto* widget = new Widget();
    widget->init();
    widget->autorelease();
    return widget;
}

Widget::~Widget() {
    if (_touchListener) {
        // Registered means the dispatcher is alive: a dispatcher that goes first unregisters everything.
        if (_touchListener->isRegistered()) {
            _eventDispatcher->removeEventListener(_touchListener);
        }
        _touchListener->release();
    }
}

bool Widget::init() {
    Node::init();
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->setSwallowTouches(_swallowTouches);
    // The lambdas hold a plain pointer to the widget, so the destructor has to unregister the
    // listener before the widget goes.
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    return true;
}

void Widget::registerTouchListener() {
    // Both onEnter and setTouchEnabled come here, and the registration check keeps the listener
    // from being added twice.
    if (_touchEnabled && !_touchListener->isRegistered()) {
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    }
}

void Widget::onEnter() {
    // A removal with cleanup drops the listener; a widget added again takes touches again.
    registerTouchListener();
    Node::onEnter();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) {
        return;
    }
    _touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
    } else {
        _eventDispatcher->removeEventListener(_touchListener);
        // With the listener removed, no later touch event can be relied on to clear the highlight.
        if (_highlighted) {
            setHighlighted(false);
        }
    }
}

void Widget::setEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    _enabled = enabled;
    // Written directly rather than through setHighlighted, so the picture changes once, with both
    // states already final.
    _highlighted = false;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect{Vec2::ZERO, _contentSize}.containsPoint(local);
}

bool Widget::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Widget::isClippedOut(const Vec2& worldPoint) const {
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        // The qualified call skips any hitTest override: an ancestor clips to its plain box even
        // if it takes touches in another shape. The walk starts at the parent, so a widget's own
        // clipping does not affect itself.
        if (widget && widget->isClippingChildren() && !widget->Widget::hitTest(worldPoint)) {
            return true;
        }
    }
    return false;
}

bool Widget::acceptsTouchAt(const Vec2& worldPoint) const {
    return _touchEnabled && _enabled && isShownOnScreen() && hitTest(worldPoint) && !isClippedOut(worldPoint);
}

// Stops at the nearest interceptor, so with nested views only the inner one is told directly.
Widget* Widget::interceptingAncestor() const {
    if (!_propagateTouches) {
        return nullptr;
    }
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && widget->isTouchInterceptor()) {
            return widget;
        }
    }
    return nullptr;
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (Widget* container = interceptingAncestor()) {
        container->interceptTouchEvent(type, this, touch);
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted != _highlighted) {
        _highlighted = highlighted;
        onPressStateChanged();
    }
}

void Widget::emitTouchEvent(TouchEventType type) {
    if (_touchCallback) {
        // The callback may remove the widget; a copy keeps the function alive while it runs.
        TouchCallback callback = _touchCallback;
        callback(this, type);
    }
}

void Widget::emitClick() {
    if (_clickCallback) {
        ClickCallback callback = _clickCallback;
        callback(this);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Cleared even when the touch is refused, so a takeover from an earlier touch cannot silence
    // the next one.
    _touchTakenByContainer = false;
    if (!acceptsTouchAt(touch->getLocation())) {
        return false;
    }
    // The container or a callback may remove the widget; this reference keeps its members valid
    // until the handler returns.
    const RefPtr<Widget> keep(this);
    _touchBeganPosition = _touchMovePosition = touch->getLocation();
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, touch);
    emitTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    const RefPtr<Widget> keep(this);
    _touchMovePosition = touch->getLocation();
    if (!_touchTakenByContainer) {
        // Sliding out of the box drops the highlight and sliding back restores it, but not once a
        // container has the touch.
        setHighlighted(_enabled && hitTest(_touchMovePosition) && !isClippedOut(_touchMovePosition));
    }
    propagate(TouchEventType::MOVED, touch);
    // Tested again because propagate may just have set the flag. The callback has then already
    // heard CANCELED, and a MOVED must not follow it.
    if (!_touchTakenByContainer) {
        emitTouchEvent(TouchEventType::MOVED);
    }
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    const RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    propagate(TouchEventType::ENDED, touch);
    // The container has heard the end by now and can finish its drag; the widget got its CANCELED
    // at the takeover, so it only resets the flag.
    if (_touchTakenByContainer) {
        _touchTakenByContainer = false;
        return;
    }
    // Where the finger lifts decides, whatever the last move said.
    const bool inside = _enabled && isShownOnScreen() && hitTest(_touchEndPosition) && !isClippedOut(_touchEndPosition);
    setHighlighted(false);
    if (inside) {
        emitTouchEvent(TouchEventType::ENDED);
        // The click comes after ENDED and uses the result computed before it, so hiding the widget
        // in the ENDED callback does not stop the click.
        emitClick();
    } else {
        emitTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    const RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    propagate(TouchEventType::CANCELED, touch);
    if (_touchTakenByContainer) {
        _touchTakenByContainer = false;
        return;
    }
    setHighlighted(false);
    emitTouchEvent(TouchEventType::CANCELED);
}

void Widget::cancelTouchForContainer() {
    if (_touchTakenByContainer) {
        return;
    }
    // Set before the callback runs, so a repeated call from inside it returns at once and CANCELED
    // is sent once per takeover.
    _touchTakenByContainer = true;
    setHighlighted(false);
    emitTouchEvent(TouchEventType::CANCELED);
}

} // namespace engine::ui
