#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

namespace engine::ui {

// Where a widget's picture comes from: a file through the texture cache, or a frame of the sprite-frame cache.
enum class TextureResType { LOCAL, PLIST };

// The base of the touchable controls: a box (its content size, in its own space) that takes a touch beginning
// inside it while it is touch-enabled, enabled and shown on screen (it and every ancestor visible, and inside
// every clipping ancestor, such as a scroll view, at the touch point). A claimed touch highlights the widget
// while the finger stays inside; lifting inside clicks. The touch callback hears began, moved, ended and
// cancelled (a release outside, or a container taking the touch over); the click callback hears a click. A
// widget inside a scroll or page view lets the view hear its touches too, so a drag that starts on a button still
// scrolls: once the drag passes a few units the view takes the touch and the button is cancelled. Touches are
// swallowed by default. Colour and opacity cascade to the widget's parts.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // A disabled widget takes no touches and shows its disabled look; a touch it holds ends without a click.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether a scroll or page view around the widget hears its touches (on by default).
    void setPropagateTouchEvents(bool propagate) { _propagateTouches = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouches; }
    bool isHighlighted() const { return _highlighted; }

    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    // Whether the world point lies in the widget's box.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The widget and all its ancestors are visible.
    bool isShownOnScreen() const;
    // Some clipping ancestor hides the world point.
    bool isClippedOut(const Vec2& worldPoint) const;
    // A clipping widget hides the parts of its children outside its box, for touches as for drawing.
    virtual bool isClippingChildren() const { return false; }

    // Design points of the touch being handled.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // A scroll or page view around the widget took the touch over: the widget lets it go without a click.
    void cancelTouchForContainer();
    bool isTouchTakenByContainer() const { return _touchTakenByContainer; }

    void onEnter() override;

protected:
    Widget() = default;
    ~Widget() override;
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Highlight or enabled state changed: show the matching picture.
    virtual void onPressStateChanged() {}
    // Scroll and page views hear the touches of the widgets inside them here.
    virtual bool isTouchInterceptor() const { return false; }
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
        (void)type;
        (void)sender;
        (void)touch;
    }

    // Whether a touch at the point may begin on this widget (shown, enabled, inside, not clipped).
    bool acceptsTouchAt(const Vec2& worldPoint) const;
    void setHighlighted(bool highlighted);
    void emitTouchEvent(TouchEventType type);
    void emitClick();

    EventListenerTouchOneByOne* _touchListener = nullptr; // one reference
    bool _touchEnabled = false;
    bool _enabled = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    bool _propagateTouches = true;
    bool _touchTakenByContainer = false;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;

private:
    Widget* interceptingAncestor() const;
    void propagate(TouchEventType type, Touch* touch);
    void registerTouchListener();
};

} // namespace engine::ui
