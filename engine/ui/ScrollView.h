#pragma once

#include "engine/ui/Widget.h"

#include <functional>

namespace engine {
class Sprite;
}

namespace engine::ui {

class Layout;

// A view of a larger inner container that a drag moves along the view's direction, never past the content's
// edges: the inner container is at least as large as the view, and its position stays between showing its top
// (or left) edge and showing its bottom (or right) edge. Children added to the view go into the inner container,
// in its coordinates (origin at its bottom-left). The view clips its drawing and its children's touches to its
// box through the renderer's scissor. A new or resized inner container shows its top (vertical) or left edge.
// An optional scroll bar shows where the view lies in the content. Scroll-to calls move there over a time with
// an ease-out; jump-to calls move at once.
class ScrollView : public Widget {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING, SCROLLING_ENDED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;
    // Distance a drag must cover before it scrolls and takes the touch from a widget inside (design units).
    static constexpr float kDragThreshold = 8.0f;
    static constexpr float kScrollBarWidth = 4.0f;
    static constexpr float kScrollBarMargin = 2.0f;

    static ScrollView* create();

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    // The view's size.
    void setContentSize(const Size& size) override;
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Layout* getInnerContainer() const { return _inner; }
    // Clamped to the content.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    // The bar, when enabled and the content is larger than the view on the scrolling axis.
    bool isScrollBarShown() const;
    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const { return _clipping; }
    bool isClippingChildren() const override { return _clipping; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 shows the top (left) edge, 100 the bottom (right) edge.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float seconds);
    void scrollToBottom(float seconds);
    void scrollToPercentVertical(float percent, float seconds);
    void scrollToPercentHorizontal(float percent, float seconds);
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    bool isDragging() const { return _dragging; }
    bool isAutoScrolling() const { return _autoScrolling; }

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    // Children live in the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

protected:
    ScrollView() = default;
    bool init() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    bool isTouchInterceptor() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    // A touch on the view or on a widget inside it.
    virtual void handlePress(Touch* touch);
    virtual void handleMove(Touch* touch, Widget* sender);
    virtual void handleRelease(Touch* touch);

    // The lowest and highest inner container positions.
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clamp(const Vec2& position) const;
    void moveInnerContainer(const Vec2& position);
    void startAutoScroll(const Vec2& target, float seconds);
    void stopAutoScroll();
    void emitEvent(EventType type);
    void updateScrollBar();

    Direction _direction = Direction::VERTICAL;
    Layout* _inner = nullptr;     // child
    Sprite* _scrollBar = nullptr; // child
    bool _scrollBarEnabled = true;
    bool _clipping = true;
    bool _tracking = false;
    bool _dragging = false;
    Vec2 _pressLocation;
    bool _autoScrolling = false;
    Vec2 _autoStart, _autoTarget;
    float _autoDuration = 0.0f, _autoElapsed = 0.0f;
    EventCallback _eventCallback;
};

} // namespace engine::ui
