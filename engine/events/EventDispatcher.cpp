/*
 * Keeps the registered listeners in one list in order of addition and, for each event, builds a
 * sorted snapshot of those that may hear it. Handlers run from such snapshots, so they may add,
 * remove or pause listeners freely; each slot is checked again just before its call. A touch is
 * offered to the snapshot only when it begins, and the listeners that accept it are stored under
 * its id and alone receive its later phases. Keyboard events keep no such state. Removal first
 * makes the list consistent and only then releases the listeners, because a release can lead back
 * into the dispatcher.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// A listener as a dispatch found it. The registration number tells whether it is still the same registration
// when its turn comes.
struct Slot {
    // Holds a reference, so a listener removed by its own handler survives until the dispatch lets
    // go of the slot.
    RefPtr<EventListener> listener;
    uint64_t registration = 0;
};

// Where a node is drawn: the position of the node in a walk that follows the draw order (higher is in front),
// 0 when the walk does not reach it.
using DrawRanks = std::unordered_map<const Node*, uint64_t>;

// Sibling order: z-order first, then order of arrival among equals.
bool drawnBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    }
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Children of negative z-order are drawn before their parent, the others after it. The children are sorted
// here rather than in the node, so a dispatch never reorders a list that game code may be walking.
void rankSubtree(const Node* node, DrawRanks& ranks, uint64_t& counter) {
    const std::vector<Node*>& children = node->getChildren();
    std::vector<Node*> sorted;
    const std::vector<Node*>* order = &children;
    if (!std::is_sorted(children.begin(), children.end(), drawnBefore)) {
        sorted = children;
        std::stable_sort(sorted.begin(), sorted.end(), drawnBefore);
        order = &sorted;
    }
    // The index is shared by both loops: the first stops at the first child with z-order 0 or
    // more, and the second carries on from there. For leaf children with z-orders -1, 0 and 2, the
    // ranks are 1 for the first child, 2 for the node, then 3 and 4.
    size_t i = 0;
    for (; i < order->size() && (*order)[i]->getLocalZOrder() < 0; ++i) {
        rankSubtree((*order)[i], ranks, counter);
    }
    ++counter;
    // Only nodes the caller put in the map get a rank, but the counter advances for every node
    // visited. It is raised before use, so ranks start at 1 and 0 stays free for nodes not
    // reached.
    if (auto found = ranks.find(node); found != ranks.end()) {
        found->second = counter;
    }
    for (; i < order->size(); ++i) {
        rankSubtree((*order)[i], ranks, counter);
    }
}

void rankDrawnNodes(DrawRanks& ranks) {
    const Director* director = Director::peekInstance();
    if (!director) {
        return;
    }
    uint64_t counter = 0;
    // The notification node is drawn after the running scene.
    const Node* roots[] = {director->getRunningScene(), director->getNotificationNode()};
    // One counter runs through both trees, so anything under the notification node ranks in front
    // of the whole scene. With no director or no roots, the ranks stay 0.
    for (const Node* root : roots) {
        if (root) {
            rankSubtree(root, ranks, counter);
        }
    }
}

// The coarse sort key: 0 for negative fixed priorities, 1 for listeners bound to a node, 2 for
// fixed priorities of zero and above.
int priorityGroup(const EventListener& listener) {
    if (listener.getAssociatedNode()) {
        return 1;
    }
    return listener.getFixedPriority() < 0 ? 0 : 2;
}

} // namespace

struct EventDispatcher::Impl {
    // In order of addition.
    std::vector<RefPtr<EventListener>> listeners;
    // Starts at 1, since 0 is what a listener holds before its first registration.
    uint64_t nextRegistration = 1;
    // Per touch id, the listeners that claimed it, front-most first. Held until the touch ends or is cancelled.
    std::map<int, std::vector<Slot>> claims;

    // Leaves the registration number alone; the cleared flag is enough to make old slots dead.
    // Clearing the node means the listener keeps no pointer to a node that may be on its way out.
    static void unregister(EventListener& listener) {
        listener._registered = false;
        listener._node = nullptr;
        listener._paused = false;
    }

    // Takes out the listeners that match, leaving the list consistent before any of them is released:
    // releasing one may destroy nodes, whose destructors come back here.
    template <typename Predicate> std::vector<RefPtr<EventListener>> take(Predicate matches) {
        std::vector<RefPtr<EventListener>> taken;
        // Kept listeners slide down over the gaps, so the order of addition, which breaks ties in
        // dispatch, survives a removal.
        auto kept = listeners.begin();
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (matches(**it)) {
                taken.push_back(std::move(*it));
            } else {
                if (kept != it) {
                    *kept = std::move(*it);
                }
                ++kept;
            }
        }
        listeners.erase(kept, listeners.end());
        for (auto& listener : taken) {
            unregister(*listener);
        }
        // The caller's local variable now owns the last step: the listeners are released when it
        // goes out of scope.
        return taken;
    }

    // Both tests are needed. A listener registered as 5, removed and added again as 9 is
    // registered, but a slot holding 5 must not call it.
    static bool isLive(const Slot& slot) {
        return slot.listener->isRegistered() && slot.listener->_registration == slot.registration;
    }
    // Asked just before each call, because an earlier handler may have disabled, paused or removed
    // this listener since the snapshot was taken.
    static bool isActive(const Slot& slot) {
        return isLive(slot) && slot.listener->isEnabled() && !slot.listener->isPaused();
    }

    // The listeners of one kind that may hear the next event, in the order they hear it.
    std::vector<Slot> ordered(EventListener::Type type) const {
        struct Candidate {
            Slot slot;
            // Index in the listener list. As it is unique, the sort has no ties left and its
            // result does not depend on std::sort being stable.
            size_t added;
            int group;
            uint64_t rank;
        };
        std::vector<Candidate> candidates;
        DrawRanks ranks;
        for (size_t i = 0; i < listeners.size(); ++i) {
            EventListener* listener = listeners[i].get();
            if (listener->getType() != type || listener->isPaused() || !listener->isEnabled()) {
                continue;
            }
            candidates.push_back({{listeners[i], listener->_registration}, i, priorityGroup(*listener), 0});
            // Entering the node with rank 0 is the request for a rank; several listeners on one
            // node share the entry.
            if (Node* node = listener->getAssociatedNode()) {
                ranks.emplace(node, 0);
            }
        }
        // Without scene-graph listeners the walk over the scene is skipped altogether.
        if (!ranks.empty()) {
            rankDrawnNodes(ranks);
            for (Candidate& candidate : candidates) {
                if (Node* node = candidate.slot.listener->getAssociatedNode()) {
                    candidate.rank = ranks[node];
                }
            }
        }
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.group != b.group) {
                return a.group < b.group;
            }
            // Among scene-graph listeners the higher rank, drawn later and so in front, comes
            // first. Two listeners on the same node tie on rank and on visit order and fall
            // through to order of addition.
            if (a.group == 1) {
                if (a.rank != b.rank) {
                    return a.rank > b.rank;
                }
                // Nodes the draw walk did not reach: by the last frame's drawing, behind every reached one.
                const uint32_t visitA = a.slot.listener->getAssociatedNode()->getVisitOrder();
                const uint32_t visitB = b.slot.listener->getAssociatedNode()->getVisitOrder();
                if (visitA != visitB) {
                    return visitA > visitB;
                }
            } else if (a.slot.listener->getFixedPriority() != b.slot.listener->getFixedPriority()) {
                return a.slot.listener->getFixedPriority() < b.slot.listener->getFixedPriority();
            }
            return a.added < b.added;
        });
        std::vector<Slot> result;
        result.reserve(candidates.size());
        for (Candidate& candidate : candidates) {
            result.push_back(std::move(candidate.slot));
        }
        return result;
    }
};

EventDispatcher::EventDispatcher() : _impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    // Done here while _impl still exists, as releasing a listener may destroy nodes whose
    // destructors call the dispatcher.
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        logAt(LogLevel::Warning, "EventDispatcher: a scene-graph listener needs a node; refused");
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    registerListener(listener, nullptr, fixedPriority);
}

// Shared by both ways of adding. Every refusal comes before the first change, so a refused
// listener and the list stay as they were.
void EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) {
        return;
    }
    if (listener->isRegistered()) {
        logAt(LogLevel::Warning, "EventDispatcher: listener is already registered; clone it to add it again");
        return;
    }
    if (!listener->checkAvailable()) {
        logAt(LogLevel::Warning, "EventDispatcher: listener lacks the handlers its kind needs; refused");
        return;
    }
    listener->_registered = true;
    listener->_registration = _impl->nextRegistration++;
    listener->_node = node;
    listener->_fixedPriority = node ? 0 : fixedPriority;
    // A listener bound to a node that is not yet running starts paused and hears nothing until
    // resumeEventListenersForTarget clears the flag. Fixed-priority listeners start active.
    listener->_paused = node && !node->isRunning();
    _impl->listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) {
        return;
    }
    // A dispatch in progress may still hold a slot for this listener; unregistering it makes
    // isLive fail there, so it is not called again.
    auto taken = _impl->take([listener](const EventListener& l) { return &l == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) {
        return;
    }
    // The target is not read unless recursive: a node's destructor calls this.
    auto taken = _impl->take([target](const EventListener& l) { return l._node == target; });
    // The target's own listeners stay held in taken until the walk over the children is finished.
    if (recursive) {
        const std::vector<Node*> children = target->getChildren();
        for (Node* child : children) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    auto taken = _impl->take([type](const EventListener& l) { return l.getType() == type; });
}

void EventDispatcher::removeAllEventListeners() {
    auto taken = _impl->take([](const EventListener&) { return true; });
    // Swapped out before the slots are released, so code reached through a release finds the
    // claims already empty.
    auto claims = std::exchange(_impl->claims, {});
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

// Only flags change and no handler runs. A paused listener keeps its place in the list and any
// touch it has claimed.
void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    if (!target) {
        return;
    }
    for (auto& listener : _impl->listeners) {
        if (listener->_node == target) {
            listener->_paused = paused;
        }
    }
    if (recursive) {
        for (Node* child : target->getChildren()) {
            setPausedForTarget(child, true, paused);
        }
    }
}

size_t EventDispatcher::getListenerCount() const {
    return _impl->listeners.size();
}

// A null target counts the fixed-priority listeners, since their node is null.
size_t EventDispatcher::getListenerCountForTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(_impl->listeners.begin(), _impl->listeners.end(),
                                             [target](const auto& l) { return l->_node == target; }));
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) {
        return;
    }
    // The type tag alone justifies the downcasts, so an event class must pass its own Type to the
    // base constructor.
    switch (event->getType()) {
    case Event::Type::TOUCH:
        dispatchTouchEvent(static_cast<EventTouch&>(*event));
        break;
    case Event::Type::KEYBOARD:
        dispatchKeyboardEvent(static_cast<EventKeyboard&>(*event));
        break;
    }
    // The event may outlive the dispatch and must not go on pointing at a node.
    event->_currentTarget = nullptr;
}

// Works through the touches one by one. When a touch begins, listeners are asked front to back; if
// A claims it without swallowing and B claims it and swallows, both are stored and C behind them
// is not asked. Later phases go to A and B only.
void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    using Code = EventTouch::EventCode;
    const Code code = event.getEventCode();
    for (Touch* touch : event.getTouches()) {
        if (!touch) {
            continue;
        }
        const int id = touch->getId();
        if (code == Code::BEGAN) {
            // A touch that begins again without having ended starts over.
            auto stale = std::exchange(_impl->claims[id], {});
            // Comes after the old claims are dropped, so in a stopped event the remaining touches
            // still start clean, just without claimers.
            if (event.isStopped()) {
                continue;
            }
            std::vector<Slot> claimers;
            for (Slot& slot : _impl->ordered(EventListener::Type::TOUCH_ONE_BY_ONE)) {
                if (!Impl::isActive(slot)) {
                    continue;
                }
                auto* listener = static_cast<EventListenerTouchOneByOne*>(slot.listener.get());
                if (!listener->onTouchBegan) {
                    continue;
                }
                event._currentTarget = listener->getAssociatedNode();
                const bool claimed = listener->onTouchBegan(touch, &event);
                // A listener that removed itself inside onTouchBegan is not stored, yet if it
                // swallows touches its claim still ends the walk below.
                if (claimed && Impl::isLive(slot)) {
                    claimers.push_back(slot);
                }
                if ((claimed && listener->isSwallowTouches()) || event.isStopped()) {
                    break;
                }
            }
            // Looked up afresh and added to, not overwritten, because a handler may have
            // dispatched an event of its own that changed the claims for this id.
            auto& held = _impl->claims[id];
            held.insert(held.end(), claimers.begin(), claimers.end());
            if (held.empty()) {
                _impl->claims.erase(id);
            }
            continue;
        }

        auto found = _impl->claims.find(id);
        if (found == _impl->claims.end()) {
            continue;
        }
        std::vector<Slot> claimers;
        if (code == Code::MOVED) {
            // Drops removed listeners for good. Paused or disabled ones stay and are passed over
            // below, so they hear later moves once active again.
            std::erase_if(found->second, [](const Slot& slot) { return !Impl::isLive(slot); });
            // A copy, since a handler may change or erase the stored claims during the loop.
            claimers = found->second;
        } else {
            // The claims are gone before any handler runs, and even if the event is already
            // stopped, so a finished touch leaves nothing behind for its id.
            claimers = std::move(found->second);
            _impl->claims.erase(found);
        }
        for (Slot& slot : claimers) {
            if (event.isStopped()) {
                break;
            }
            if (!Impl::isActive(slot)) {
                continue;
            }
            auto* listener = static_cast<EventListenerTouchOneByOne*>(slot.listener.get());
            // Any code other than MOVED and ENDED lands on the cancel handler. The reference
            // points into the listener, which the slot keeps alive during the call.
            const auto& handler = code == Code::MOVED   ? listener->onTouchMoved
                                  : code == Code::ENDED ? listener->onTouchEnded
                                                        : listener->onTouchCancelled;
            if (handler) {
                event._currentTarget = listener->getAssociatedNode();
                handler(touch, &event);
            }
        }
    }
}

// Offers the key to each active listener in order until one stops the event. Nothing links a
// release to its press: it goes to whoever is active by then.
void EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event) {
    for (Slot& slot : _impl->ordered(EventListener::Type::KEYBOARD)) {
        if (event.isStopped()) {
            break;
        }
        if (!Impl::isActive(slot)) {
            continue;
        }
        auto* listener = static_cast<EventListenerKeyboard*>(slot.listener.get());
        const auto& handler = event.isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            event._currentTarget = listener->getAssociatedNode();
            handler(event.getKeyCode(), &event);
        }
    }
}

} // namespace engine
