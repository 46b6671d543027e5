/*
 * Keeps a tree of reference-counted nodes and passes transforms, colour, opacity and lifecycle
 * calls down it. A parent retains its children, and _running decides whether an added child enters
 * at once and whether new actions and timers start paused. Setters of position, size, scale and
 * rotation only mark the cached transform dirty; visit rebuilds it when needed, sorts the children
 * and draws the subtree. onEnter resumes the node's timers, actions and listeners, onExit pauses
 * them, and cleanup removes them. Overrides of onEnter and onExit must call the Node versions, or
 * the children are not told of the change.
 */
#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Shared by all nodes and taken on each add or reorder, so among siblings with equal z the later
// one sorts last and is drawn on top.
uint32_t gNextOrderOfArrival = 1;
uint32_t gVisitCounter = 0;

} // namespace

Node* Node::create() {
    auto* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

Node::Node() {
    // Creates the Director if there is none yet. The three managers are kept as plain pointers,
    // which the destructor uses only after checking that the current Director still owns the same
    // scheduler.
    Director& director = Director::getInstance();
    _scheduler = director.getScheduler();
    _actionManager = director.getActionManager();
    _eventDispatcher = director.getEventDispatcher();
}

Node::~Node() {
    for (Node* child : _children) {
        // A child retained elsewhere outlives this node, so its parent pointer must not keep
        // pointing here.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // A node may outlive the Director that made it (tests reset it); only detach from the one it knew.
    if (Director* director = Director::peekInstance(); director && director->getScheduler() == _scheduler) {
        _scheduler->unscheduleAllForTarget(this);
        _actionManager->removeAllActionsFromTarget(this);
        _eventDispatcher->removeEventListenersForTarget(this);
    }
}

bool Node::init() {
    return true;
}

void Node::addChild(Node* child) {
    // The null checks let a null child reach the full overload, which logs it instead of reading
    // its fields.
    addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child->_parent || child == this) {
        logAt(LogLevel::Error, "addChild: child is null, already has a parent, or is the node itself");
        return;
    }
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child->_parent || child == this) {
        logAt(LogLevel::Error, "addChild: child is null, already has a parent, or is the node itself");
        return;
    }
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    child->retain();
    _children.push_back(child);
    _reorderChildDirty = true;
    child->_localZOrder = z;
    child->_orderOfArrival = gNextOrderOfArrival++;
    child->_parent = this;
    // In a running tree the child has missed the parent's enter calls and gets both now; otherwise
    // it waits for the parent's onEnter.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    if (_cascadeColor) {
        child->updateDisplayedColor(_displayedColor);
    }
    if (_cascadeOpacity) {
        child->updateDisplayedOpacity(_displayedOpacity);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // onExit may have removed the child already.
    const auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) {
        return;
    }
    child->_parent = nullptr;
    _children.erase(it);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Reads the last child afresh on each pass, because exit calls may change the list.
    while (!_children.empty()) {
        detachChild(_children.back(), cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) {
        // The parent's release may destroy this node, so nothing here touches it afterwards; a
        // caller that still needs it must hold a reference.
        _parent->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) {
        return;
    }
    child->_localZOrder = localZOrder;
    // A new arrival number moves the child in front of siblings with the same z, even when z
    // itself does not change.
    child->_orderOfArrival = gNextOrderOfArrival++;
    _reorderChildDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) {
        return;
    }
    // Orders by z, then arrival: children with (z, arrival) of (0, 5), (-1, 7) and (0, 3) end as
    // (-1, 7), (0, 3), (0, 5).
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder
                                                  : a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

void Node::markTransformDirty() {
    // Descendants need no mark, since each caches only the transform to its own parent.
    _transformDirty = true;
}

void Node::setPosition(const Vec2& position) {
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        // Rotation is clockwise; scale and rotation pivot on the anchor point.
        const float radians = -_rotation * std::numbers::pi_v<float> / 180.0f;
        // At a rotation of 90 degrees s is -1, so the node's x axis maps to (0, -1), straight
        // down.
        const float c = std::cos(radians), s = std::sin(radians);
        const Vec2 anchor = getAnchorPointInPoints();
        AffineTransform t;
        t.a = c * _scaleX;
        t.b = s * _scaleX;
        t.c = -s * _scaleY;
        t.d = c * _scaleY;
        Vec2 origin = _position;
        if (_ignoreAnchorPointForPosition) {
            origin += anchor;
        }
        // Chooses the translation that lands the anchor on origin. A 100x50 node with a middle
        // anchor, position (200, 100) and scale 2 has its anchor at (50, 25), giving tx = 200 -
        // 100 = 100 and ty = 100 - 50 = 50.
        t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) {
        // The ancestor goes on the left, so the node's own transform is applied first, as in
        // visit.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measured from the anchor instead of the lower-left corner: for a 100x50 node with a middle
// anchor, that corner is (-50, -25).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// Given in the parent's space and from the content size alone; children reaching outside it do not
// count.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0.0f, 0.0f, _contentSize.width, _contentSize.height});
}

void Node::setOpacity(uint8_t opacity) {
    // The value set here is kept apart from the displayed one, so it can be combined again
    // whenever the parent's changes. A parent without cascading counts as 255.
    _realOpacity = opacity;
    const uint8_t parentOpacity = (_parent && _parent->_cascadeOpacity) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer division rounds down: 128 under a parent at 128 gives 16384 / 255 = 64.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacity) {
        for (Node* child : _children) {
            child->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    const Color3B parentColor = (_parent && _parent->_cascadeColor) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = {static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                       static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                       static_cast<uint8_t>(_realColor.b * parentColor.b / 255)};
    if (_cascadeColor) {
        for (Node* child : _children) {
            child->updateDisplayedColor(_displayedColor);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    for (Node* child : _children) {
        // Switching off passes 255, which gives the children back their own opacity.
        child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    for (Node* child : _children) {
        child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
    }
}

Action* Node::runAction(Action* action) {
    if (action) {
        // On a node that is not running the action is added paused, and resume() in onEnter starts
        // it.
        _actionManager->addAction(action, this, !_running);
    }
    return action;
}

void Node::stopAllActions() {
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    _actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return _actionManager->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback captures this as a plain pointer, so it must be unscheduled before the node is
    // gone; cleanup and the destructor both unschedule.
    _scheduler->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    _scheduler->unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    _scheduler->schedule(callback, this, 0.0f, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    _scheduler->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    _scheduler->schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) {
    _scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    _scheduler->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return _scheduler->isScheduled(key, this);
}

// Timers, actions and listeners are resumed and paused together. A pause() made by hand is undone
// by the next onEnter, which calls this.
void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::update(float) {}

void Node::onEnter() {
    // Set before the children enter, so a child added to this node meanwhile is entered by
    // insertChild; it is missing from the copied list and so does not enter twice.
    _running = true;
    // Children may be removed by their own onEnter.
    const std::vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) {
            child->onEnter();
        }
    }
    resume();
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    pause();
    _running = false;
    const std::vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) {
            child->onExit();
        }
    }
}

// Unlike pause(), this leaves nothing for a later resume() to restart, and it reaches the whole
// subtree. Exiting without cleanup is how a node is kept for re-entry, as with a scene covered by
// pushScene.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    _eventDispatcher->removeEventListenersForTarget(this);
    for (Node* child : _children) {
        child->cleanup();
    }
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) {
        node = node->_parent;
    }
    // Null when the topmost ancestor is not a Scene, as in a tree not yet added to one; called on
    // a Scene without a parent, it returns that scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    (void)parentDirty;
    if (!_visible) {
        return;
    }
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // The sort must precede the split below, which relies on negative z coming first. Children
    // with z -1, 0 and 2 give the order -1, this node, 0, 2.
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->visit(renderer, transform, parentDirty);
    }
    // Counts up across all nodes, so of two nodes visited in a frame the one with the higher
    // number was drawn later.
    _visitOrder = ++gVisitCounter;
    draw(renderer, transform);
    for (; i < _children.size(); ++i) {
        _children[i]->visit(renderer, transform, parentDirty);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

} // namespace engine
