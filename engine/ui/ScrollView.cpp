/*
 * Moves an inner container, larger than or equal to the view, behind a clipped window. Touches on
 * the view and touches passed on by widgets inside meet in handlePress, handleMove and
 * handleRelease; jumps, drags and timed scrolls all end in moveInnerContainer, which clamps the
 * position, refreshes the scroll bar and reports the movement. A timed scroll is only recorded by
 * startAutoScroll and then advanced by update. Child methods are redirected to the inner
 * container, so the view's own two children are added through Node directly.
 */
#include "engine/ui/ScrollView.h"

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr int kInnerZ = 0;
constexpr int kScrollBarZ = 1;
constexpr float kScrollBarMinLength = 10.0f;
const Color3B kScrollBarColor{128, 128, 128};
constexpr uint8_t kScrollBarOpacity = 160;

// Cubic easing, fast at first and slowing to the end: t 0.5 already gives 0.875.
float easeOut(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

} // namespace

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    view->init();
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    Widget::init();
    setTouchEnabled(true);
    _inner = Layout::create();
    // With the anchor at zero, the container's position is its lower left corner in the view,
    // which the range calculations rely on.
    _inner->setAnchorPoint(Vec2::ZERO);
    // The view's own addChild would put the container into itself, so the base version is named
    // here and for the scroll bar.
    Node::addChild(_inner, kInnerZ, INVALID_TAG);
    _scrollBar = Sprite::create();
    _scrollBar->setAnchorPoint(Vec2::ZERO);
    _scrollBar->setColor(kScrollBarColor);
    _scrollBar->setOpacity(kScrollBarOpacity);
    Node::addChild(_scrollBar, kScrollBarZ, INVALID_TAG);
    // Timed scrolls advance only in update.
    scheduleUpdate();
    updateScrollBar();
    return true;
}

void ScrollView::setDirection(Direction direction) {
    _direction = direction;
    updateScrollBar();
}

void ScrollView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // A size set before init has made the container has nothing to adjust yet.
    if (_inner) {
        setInnerContainerSize(_inner->getContentSize());
    }
}

// The container is never made smaller than the view, which keeps minPosition at or below zero. The
// position is set directly, so resetting it to the top left reports no SCROLLING event.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = _contentSize;
    _inner->setContentSize(Size{std::max(size.width, view.width), std::max(size.height, view.height)});
    stopAutoScroll();
    // Show the top edge and the left edge.
    _inner->setPosition(0.0f, view.height - _inner->getContentSize().height);
    updateScrollBar();
}

const Size& ScrollView::getInnerContainerSize() const {
    return _inner->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // Otherwise the next update would pull the container back onto the path of the running scroll.
    stopAutoScroll();
    moveInnerContainer(position);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _inner->getPosition();
}

// The position at which the content's right and top edges meet the view's. A view 200 high over
// content 500 high gives y -300, while maxPosition's 0 shows the bottom.
Vec2 ScrollView::minPosition() const {
    return Vec2{_contentSize.width - _inner->getContentSize().width,
                _contentSize.height - _inner->getContentSize().height};
}

Vec2 ScrollView::maxPosition() const {
    return Vec2::ZERO;
}

Vec2 ScrollView::clamp(const Vec2& position) const {
    const Vec2 low = minPosition(), high = maxPosition();
    // std::clamp needs low <= high, which holds because the container is at least as large as the
    // view.
    return Vec2{std::clamp(position.x, low.x, high.x), std::clamp(position.y, low.y, high.y)};
}

void ScrollView::moveInnerContainer(const Vec2& position) {
    const Vec2 clamped = clamp(position);
    // Pushing against an edge clamps to the same place and so reports nothing.
    if (clamped != _inner->getPosition()) {
        _inner->setPosition(clamped);
        updateScrollBar();
        emitEvent(EventType::SCROLLING);
    }
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition(Vec2{_inner->getPositionX(), minPosition().y});
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition(Vec2{_inner->getPositionX(), maxPosition().y});
}

void ScrollView::jumpToLeft() {
    setInnerContainerPosition(Vec2{maxPosition().x, _inner->getPositionY()});
}

void ScrollView::jumpToRight() {
    setInnerContainerPosition(Vec2{minPosition().x, _inner->getPositionY()});
}

void ScrollView::jumpToPercentVertical(float percent) {
    const float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    // 0 percent is the top, where y is lowest. With a minimum of -300, 25 percent gives -225 and
    // 100 percent gives 0.
    setInnerContainerPosition(Vec2{_inner->getPositionX(), minPosition().y * (1.0f - t)});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    const float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    // Horizontally 0 percent is the left edge at x 0, so no inversion is needed: a minimum of -600
    // at 25 percent gives -150.
    setInnerContainerPosition(Vec2{minPosition().x * t, _inner->getPositionY()});
}

void ScrollView::scrollToTop(float seconds) {
    startAutoScroll(Vec2{_inner->getPositionX(), minPosition().y}, seconds);
}

void ScrollView::scrollToBottom(float seconds) {
    startAutoScroll(Vec2{_inner->getPositionX(), maxPosition().y}, seconds);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
    const float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScroll(Vec2{_inner->getPositionX(), minPosition().y * (1.0f - t)}, seconds);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds) {
    const float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScroll(Vec2{minPosition().x * t, _inner->getPositionY()}, seconds);
}

float ScrollView::getScrolledPercentVertical() const {
    const float range = minPosition().y;
    // The inverse of jumpToPercentVertical: -225 in a range of -300 gives 25. Content that fits
    // the view has range 0 and reports 0 rather than dividing by it.
    return range < 0.0f ? (1.0f - _inner->getPositionY() / range) * 100.0f : 0.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float range = minPosition().x;
    return range < 0.0f ? _inner->getPositionX() / range * 100.0f : 0.0f;
}

// Starting again during a scroll takes over from the current position, with no SCROLLING_ENDED for
// the scroll it replaces.
void ScrollView::startAutoScroll(const Vec2& target, float seconds) {
    const Vec2 clamped = clamp(target);
    // Moves at once, which also keeps a zero duration out of the division in update. The end is
    // reported even if nothing moved.
    if (seconds <= 0.0f) {
        stopAutoScroll();
        moveInnerContainer(clamped);
        emitEvent(EventType::SCROLLING_ENDED);
        return;
    }
    _autoScrolling = true;
    _autoStart = _inner->getPosition();
    _autoTarget = clamped;
    _autoDuration = seconds;
    _autoElapsed = 0.0f;
}

// Leaves the container where it is and emits no event.
void ScrollView::stopAutoScroll() {
    _autoScrolling = false;
}

void ScrollView::update(float dt) {
    if (!_autoScrolling) {
        return;
    }
    _autoElapsed += dt;
    const float t = std::min(_autoElapsed / _autoDuration, 1.0f);
    // Computed from the start point and total time, not step by step, so errors do not add up; t
    // is capped at 1, so a long frame cannot overshoot.
    moveInnerContainer(_autoStart.lerp(_autoTarget, easeOut(t)));
    if (t >= 1.0f) {
        _autoScrolling = false;
        emitEvent(EventType::SCROLLING_ENDED);
    }
}

void ScrollView::emitEvent(EventType type) {
    if (_eventCallback) {
        // Calling a copy lets the listener replace itself during the call.
        EventCallback callback = _eventCallback;
        callback(this, type);
    }
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    _scrollBarEnabled = enabled;
    updateScrollBar();
}

bool ScrollView::isScrollBarShown() const {
    return _scrollBar->isVisible();
}

void ScrollView::updateScrollBar() {
    const Size view = _contentSize;
    const Size inner = _inner->getContentSize();
    // BOTH counts as vertical: there is a single bar, and it then shows the vertical position
    // only.
    const bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    const bool horizontal = _direction == Direction::HORIZONTAL;
    bool shown = false;
    if (_scrollBarEnabled && vertical && inner.height > view.height) {
        // The bar is to the view as the view is to the content: 200 over 500 gives 80. Very long
        // content would shrink it to almost nothing, hence the minimum.
        const float length = std::max(view.height * view.height / inner.height, kScrollBarMinLength);
        const float range = minPosition().y;
        const float t = range < 0.0f ? (_inner->getPositionY() - range) / -range : 0.0f; // 0 at the top
        _scrollBar->setTextureRect(Rect{0, 0, kScrollBarWidth, length});
        // The bar travels the view height less its own length. With view 200 and length 80 it sits
        // at y 120 at the top, 60 halfway and 0 at the bottom.
        _scrollBar->setPosition(view.width - kScrollBarWidth - kScrollBarMargin, (view.height - length) * (1.0f - t));
        shown = true;
    } else if (_scrollBarEnabled && horizontal && inner.width > view.width) {
        const float length = std::max(view.width * view.width / inner.width, kScrollBarMinLength);
        const float range = minPosition().x;
        const float t = range < 0.0f ? _inner->getPositionX() / range : 0.0f; // 0 at the left
        _scrollBar->setTextureRect(Rect{0, 0, length, kScrollBarWidth});
        // With view 300 and content 900 the bar is 100 long; at x -150 of -600, t is 0.25 and the
        // bar starts at 50.
        _scrollBar->setPosition((view.width - length) * t, kScrollBarMargin);
        shown = true;
    }
    _scrollBar->setVisible(shown);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!_visible) {
        return;
    }
    if (!_clipping) {
        Widget::visit(renderer, parentTransform, parentDirty);
        return;
    }
    // Widget::visit applies this node's transform itself, so the combined one is used only to
    // place the clip rectangle.
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    renderer.pushScissor(transform.apply(Rect{Vec2::ZERO, _contentSize}));
    Widget::visit(renderer, parentTransform, parentDirty);
    // Has to match the push above, or the clip would stay on for whatever is drawn next.
    renderer.popScissor();
}

// Touches on the view itself.

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // Returning false leaves the touch unclaimed, so no move or end follows for it.
    if (!acceptsTouchAt(touch->getLocation())) {
        return false;
    }
    _touchBeganPosition = _touchMovePosition = touch->getLocation();
    handlePress(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    handleMove(touch, nullptr);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    handleRelease(touch);
}

// Handled like a lift: the container has already moved, so the drag still has to be closed.
void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    handleRelease(touch);
}

// Touches on widgets inside.

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!_touchEnabled || !_enabled) {
        return;
    }
    // Listeners called on the way may drop the last reference to the view while this method is
    // still running.
    const RefPtr<ScrollView> keep(this);
    switch (type) {
    case TouchEventType::BEGAN:
        _touchBeganPosition = _touchMovePosition = touch->getLocation();
        handlePress(touch);
        break;
    case TouchEventType::MOVED:
        _touchMovePosition = touch->getLocation();
        // The sender goes along so that its press can be cancelled once the move becomes a drag.
        handleMove(touch, sender);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        _touchEndPosition = touch->getLocation();
        handleRelease(touch);
        break;
    }
}

void ScrollView::handlePress(Touch* touch) {
    // Touching the view catches a running scroll where it is.
    stopAutoScroll();
    _tracking = true;
    _dragging = false;
    _pressLocation = touch->getLocation();
}

void ScrollView::handleMove(Touch* touch, Widget* sender) {
    // Without a preceding press, _pressLocation would be out of date, so such moves are ignored.
    if (!_tracking || _direction == Direction::NONE) {
        return;
    }
    const bool alongX = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    const bool alongY = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    Vec2 delta = touch->getLocation() - touch->getPreviousLocation();
    if (!_dragging) {
        const Vec2 travel = touch->getLocation() - _pressLocation;
        // Only the axes that scroll count: in a vertical view a travel of (30, 3) has distance 3,
        // so a sideways slip does not start a drag.
        const float distance = std::max(alongX ? std::fabs(travel.x) : 0.0f, alongY ? std::fabs(travel.y) : 0.0f);
        if (distance <= kDragThreshold) {
            return;
        }
        _dragging = true;
        // The finger's whole travel counts, so the content stays under it.
        delta = travel;
        // The widget inside gives up its press, so the drag does not also end as a click on it.
        // Touches on the view itself have no sender.
        if (sender) {
            sender->cancelTouchForContainer();
        }
    }
    const Vec2 current = _inner->getPosition();
    // An axis that does not scroll keeps its current coordinate.
    moveInnerContainer(Vec2{alongX ? current.x + delta.x : current.x, alongY ? current.y + delta.y : current.y});
}

void ScrollView::handleRelease(Touch*) {
    const bool dragged = _dragging;
    // Cleared before the event, so a listener already sees the drag as over. A tap that never
    // became a drag reports nothing.
    _tracking = false;
    _dragging = false;
    if (dragged) {
        emitEvent(EventType::SCROLLING_ENDED);
    }
}

// Children go into the inner container.

void ScrollView::addChild(Node* child) {
    _inner->addChild(child);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    _inner->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    _inner->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    _inner->removeChild(child, cleanup);
}

// Empties the content only; the inner container and the scroll bar belong to the view and stay.
void ScrollView::removeAllChildren() {
    _inner->removeAllChildren();
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _inner->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::removeChildByTag(int tag, bool cleanup) {
    _inner->removeChildByTag(tag, cleanup);
}

void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
    _inner->removeChildByName(name, cleanup);
}

// Lists the content alone, without the inner container or the scroll bar, in keeping with where
// addChild puts nodes.
const std::vector<Node*>& ScrollView::getChildren() const {
    return _inner->getChildren();
}

size_t ScrollView::getChildrenCount() const {
    return _inner->getChildrenCount();
}

Node* ScrollView::getChildByTag(int tag) const {
    return _inner->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return _inner->getChildByName(name);
}

} // namespace engine::ui
