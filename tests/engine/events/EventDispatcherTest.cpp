/*
 * Drives the event dispatcher with simulated touches and keys and compares the calls its listeners
 * get, in order, with expected lists. Listeners append lines to one shared list, so a missing,
 * extra or misplaced call shows up as a difference. The cases cover ordering by priority and draw
 * order, claiming and swallowing, changes made while an event is being delivered, and listeners
 * whose nodes are paused, off stage or destroyed. Frames are advanced by hand where a scene change
 * or the release of pooled objects has to take effect.
 */
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Frames.h"
#include "engine/testing/Input.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Gives each test a running scene and an empty record of calls; the director itself is shared, so
// the engine is reset after each test.
class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        director.runWithScene(scene);
        // The scene starts running only once a frame has passed, and listeners of nodes that are
        // not running hear nothing.
        testing::advanceFrames(1);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override { testing::resetEngine(); }

    EventDispatcher& dispatcher() { return *director.getEventDispatcher(); }

    // A touch listener that writes "name:phase" for every call it gets.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claims, bool swallows = false) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + ":cancelled"); };
        return listener;
    }

    // The listener is tied to the new layer, so it is ordered by where the layer is drawn and goes
    // when the layer is cleaned up.
    Layer* addLayer(Node* parent, int z, EventListener* listener) {
        Layer* layer = Layer::create();
        parent->addChild(layer, z);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
        return layer;
    }

    // Down, one move, up; then what was heard, cleared for the next gesture.
    Lines gesture() {
        // Drops lines left by earlier input, so the result holds this gesture only.
        heard.clear();
        testing::touchDown(100, 100);
        testing::touchMove(110, 100);
        testing::touchUp(120, 100);
        return std::exchange(heard, {});
    }

    Director& director = Director::getInstance();
    Scene* scene = nullptr;
    // Lines in the order of the calls, written by every recorder of the test.
    Lines heard;
};

// Each listener is asked in turn until a claim is made by one that swallows. Without swallowing,
// the touch goes on and may gain a second claimer: middle and back then both hear the move and the
// end. A listener that declines hears only the began call.
TEST_F(EventDispatcherTest, StackedLayersHearFrontFirstAndSwallowingClaimStopsTheTouch) {
    struct Case {
        const char* what;
        bool middleClaims;
        bool middleSwallows;
        Lines expected;
    };
    const Case cases[] = {
        {"middle declines", false, false, {"front:began", "middle:began", "back:began", "back:moved", "back:ended"}},
        {"declining while swallowing takes nothing",
         false,
         true,
         {"front:began", "middle:began", "back:began", "back:moved", "back:ended"}},
        {"middle claims without swallowing",
         true,
         false,
         {"front:began", "middle:began", "back:began", "middle:moved", "back:moved", "middle:ended", "back:ended"}},
        {"middle claims and swallows", true, true, {"front:began", "middle:began", "middle:moved", "middle:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Listeners and layers of the previous case would otherwise still answer.
        dispatcher().removeAllEventListeners();
        scene->removeAllChildren();
        // Added out of draw order: the z-order, not the order of addition, decides.
        addLayer(scene, 1, recorder("middle", c.middleClaims, c.middleSwallows));
        // Set to swallow but never claiming, so it must let every touch through.
        addLayer(scene, 2, recorder("front", false, true));
        addLayer(scene, 0, recorder("back", true, true));
        EXPECT_EQ(gesture(), c.expected);
    }
}

// Touches go in reverse of drawing, so that what is seen on top is asked first. Within a's branch
// that means aOver, then a, then aBehind. Negative fixed priorities come before all nodes and
// positive ones after them.
TEST_F(EventDispatcherTest, OrderFollowsDrawingWithFixedPrioritiesAround) {
    Layer* a = Layer::create();
    Layer* b = Layer::create();
    scene->addChild(a);
    scene->addChild(b); // same z-order, arrived later: drawn over a
    Node* aBehind = Node::create();
    Node* aOver = Node::create();
    a->addChild(aOver, 1);
    a->addChild(aBehind, -1); // negative z-order: drawn before its parent
    Node* notification = Node::create();
    // The notification node is outside the scene but is asked before everything in it.
    director.setNotificationNode(notification);

    // None of these recorders claims, so one tap reaches them all and leaves a single line for
    // each.
    dispatcher().addEventListenerWithFixedPriority(recorder("fixed+1", false), 1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("aBehind", false), aBehind);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("a", false), a);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("notification", false), notification);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("b", false), b);
    dispatcher().addEventListenerWithFixedPriority(recorder("fixed-1", false), -1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("aOver", false), aOver);

    // No frame has drawn these nodes yet; the order is known all the same.
    testing::tap(10, 10);
    EXPECT_EQ(heard, (Lines{"fixed-1:began", "notification:began", "b:began", "aOver:began", "a:began", "aBehind:began",
                            "fixed+1:began"}));

    heard.clear();
    // Puts b beneath a, which has z-order 0. The next tap must use the new order though no frame
    // has been drawn in between.
    b->setLocalZOrder(-1);
    testing::tap(10, 10);
    EXPECT_EQ(heard, (Lines{"fixed-1:began", "notification:began", "aOver:began", "a:began", "aBehind:began", "b:began",
                            "fixed+1:began"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesRunLowestFirstAndEqualOnesInOrderOfAddition) {
    const int priorities[] = {5, -3, 0, -3, 2, -10};
    Lines order;
    for (size_t i = 0; i < std::size(priorities); ++i) {
        auto* listener = EventListenerKeyboard::create();
        // The name holds the priority and the place in the list, so "-3#1" before "-3#3" proves
        // that equal priorities keep the order of addition.
        const std::string name = std::to_string(priorities[i]) + "#" + std::to_string(i);
        listener->onKeyPressed = [&order, name](EventKeyboard::KeyCode, Event*) { order.push_back(name); };
        dispatcher().addEventListenerWithFixedPriority(listener, priorities[i]);
    }
    auto* graph = EventListenerKeyboard::create();
    graph->onKeyPressed = [&order](EventKeyboard::KeyCode, Event*) { order.push_back("scene"); };
    addLayer(scene, 0, graph);

    testing::keyDown(EventKeyboard::KeyCode::KEY_SPACE);
    // Listeners tied to nodes run after the negative priorities and before 0, so a fixed priority
    // of 0 is already behind the scene.
    EXPECT_EQ(order, (Lines{"-10#5", "-3#1", "-3#3", "scene", "0#2", "2#4", "5#0"}));
}

TEST_F(EventDispatcherTest, FixedPriorityListenerInFrontCanSwallowTheSceneGraph) {
    addLayer(scene, 0, recorder("layer", true, true));
    dispatcher().addEventListenerWithFixedPriority(recorder("blocker", true, true), -1);
    // The layer would claim and swallow too, but the touch never gets to it.
    EXPECT_EQ(gesture(), (Lines{"blocker:began", "blocker:moved", "blocker:ended"}));
}

// A handler in front silences the listener behind it while the touch is on its way there.
TEST_F(EventDispatcherTest, ListenerSilencedDuringDispatchIsNotCalled) {
    struct Case {
        const char* what;
        // Plain function pointers are enough, since the handlers below capture nothing and get all
        // they act on as arguments.
        void (*silence)(EventDispatcher&, EventListener&, Node&);
        // Tells removal from mere silence: a disabled listener, or one whose node left without
        // clean-up, stays registered.
        bool registeredAfter;
    };
    const Case cases[] = {
        {"listener removed", [](EventDispatcher& d, EventListener& l, Node&) { d.removeEventListener(&l); }, false},
        {"node's listeners removed",
         [](EventDispatcher& d, EventListener&, Node& n) { d.removeEventListenersForTarget(&n); }, false},
        {"node removed with clean-up", [](EventDispatcher&, EventListener&, Node& n) { n.removeFromParent(); }, false},
        {"node leaves the stage",
         [](EventDispatcher&, EventListener&, Node& n) { n.removeFromParentAndCleanup(false); }, true},
        {"listener disabled", [](EventDispatcher&, EventListener& l, Node&) { l.setEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dispatcher().removeAllEventListeners();
        scene->removeAllChildren();
        // Some of the ways below make the dispatcher and the scene let go of the listener and
        // layer, yet both are used again afterwards.
        RefPtr<EventListenerTouchOneByOne> behind(recorder("behind", true));
        RefPtr<Layer> behindLayer(addLayer(scene, 0, behind));
        auto* front = EventListenerTouchOneByOne::create();
        front->onTouchBegan = [&](Touch*, Event*) {
            heard.push_back("front:began");
            // Skipped only when the layer has left the tree and the listener is unregistered. In
            // the other cases the second gesture silences again, so doing it twice must be
            // harmless.
            if (behindLayer->getParent() || behind->isRegistered()) {
                c.silence(dispatcher(), *behind, *behindLayer);
            }
            return false;
        };
        addLayer(scene, 1, front);

        EXPECT_EQ(gesture(), (Lines{"front:began"}));
        EXPECT_EQ(behind->isRegistered(), c.registeredAfter);
        // The silence has to last beyond the event in which it began.
        EXPECT_EQ(gesture(), (Lines{"front:began"}));
    }
}

TEST_F(EventDispatcherTest, ClaimerRemovedMidTouchHearsNothingMore) {
    EventListenerTouchOneByOne* claimer = recorder("claimer", true, true);
    // Removal may drop the dispatcher's hold on the listener; this reference keeps it valid for
    // the rest of the test.
    RefPtr<EventListenerTouchOneByOne> kept(claimer);
    addLayer(scene, 0, claimer);
    testing::touchDown(10, 10);
    // The claim made at touch-down must end with the registration, or the move and the end would
    // still be delivered.
    dispatcher().removeEventListener(claimer);
    testing::touchMove(20, 10);
    testing::touchUp(20, 10);
    EXPECT_EQ(heard, (Lines{"claimer:began"}));
}

// The way a dialog closes itself: its listener's touch handler removes the dialog's layer with clean-up, which
// releases the layer and its listener while the dispatch is still walking its list.
TEST_F(EventDispatcherTest, HandlerThatDestroysItsOwnNodeLeavesTheDispatchSound) {
    addLayer(scene, 0, recorder("behind", true));
    Layer* dialog = Layer::create();
    scene->addChild(dialog, 1);
    auto* closer = EventListenerTouchOneByOne::create();
    closer->onTouchBegan = [this, dialog](Touch*, Event* event) {
        heard.push_back("dialog:began");
        // Checked before the removal, while the layer is certain to exist.
        EXPECT_EQ(event->getCurrentTarget(), dialog);
        dialog->removeFromParent();
        return false; // not taken: the touch goes on to what is behind
    };
    closer->onTouchEnded = [this](Touch*, Event*) { heard.push_back("dialog:ended"); };
    dispatcher().addEventListenerWithSceneGraphPriority(closer, dialog);
    testing::advanceFrames(1); // the layer's creation reference is dropped: the scene holds the only one

    // The dialog declined, so its ended handler stays silent, and the touch must still reach the
    // layer behind after the dialog is gone.
    EXPECT_EQ(gesture(), (Lines{"dialog:began", "behind:began", "behind:moved", "behind:ended"}));
    // Only the listener of the layer behind is left.
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
}

// The listener is added in front while the touch is being delivered. It must not join that touch,
// not even for its later phases, but takes the whole next gesture.
TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchStartsWithTheNextEvent) {
    EventListenerTouchOneByOne* later = recorder("later", true, true);
    // The listener is created now but registered only from inside the handler, so something must
    // hold it until then.
    RefPtr<EventListenerTouchOneByOne> kept(later);
    auto* opener = EventListenerTouchOneByOne::create();
    opener->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("opener:began");
        if (!later->isRegistered()) {
            // A pop-up opened by a touch, in front of the opener.
            addLayer(scene, 5, later);
        }
        return true;
    };
    opener->onTouchEnded = [&](Touch*, Event*) { heard.push_back("opener:ended"); };
    addLayer(scene, 0, opener);

    // The opener claims without swallowing, so the new listener is left out because it came late,
    // not because the touch was stopped.
    EXPECT_EQ(gesture(), (Lines{"opener:began", "opener:ended"}));
    // Now the pop-up is asked first and swallows, so the opener hears nothing.
    EXPECT_EQ(gesture(), (Lines{"later:began", "later:moved", "later:ended"}));
}

// Takes one listener through the states of its node: never added, running, detached, paused,
// covered by another scene and cleaned up. It hears touches only while the node is running and not
// paused.
TEST_F(EventDispatcherTest, ListenersOfNodesNotRunningAreInactive) {
    // Held here because the layer leaves the scene several times and is used again.
    RefPtr<Layer> layer(Layer::create());
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("layer", true), layer);
    EXPECT_TRUE(gesture().empty()) << "never added to the scene";

    scene->addChild(layer);
    EXPECT_EQ(gesture(), (Lines{"layer:began", "layer:moved", "layer:ended"}));

    layer->removeFromParentAndCleanup(false); // leaves the stage but keeps its listeners
    EXPECT_TRUE(gesture().empty());
    EXPECT_EQ(dispatcher().getListenerCountForTarget(layer), 1u);
    // Adding the layer back is enough; the listener kept its registration and needs no second one.
    scene->addChild(layer);
    EXPECT_EQ(gesture().size(), 3u);

    layer->pause();
    EXPECT_TRUE(gesture().empty()) << "a paused node's listeners are paused";
    layer->resume();

    // A scene pushed over this one: the covered scene's listeners go quiet until it is back.
    director.pushScene(Scene::create());
    // Scene changes take effect with the next frame, so the covered scene is only quiet after
    // this.
    testing::advanceFrames(1);
    EXPECT_TRUE(gesture().empty());
    director.popScene();
    testing::advanceFrames(1);
    EXPECT_EQ(gesture().size(), 3u);

    layer->removeFromParent(); // with clean-up: the listener goes
    EXPECT_EQ(dispatcher().getListenerCountForTarget(layer), 0u);
    // Back on stage the layer stays silent, since clean-up removed the registration and not just
    // the node.
    scene->addChild(layer);
    EXPECT_TRUE(gesture().empty());
}

TEST_F(EventDispatcherTest, ListenerGoesAwayWithItsDestroyedNode) {
    // Counts the handler's copies: the lambda below holds one, so the count returns to 1 only when
    // the listener that owns the lambda is destroyed.
    auto alive = std::make_shared<int>(0);
    RefPtr<EventListener> survivor;
    {
        Node* node = Node::create(); // held by the autorelease pool only
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [alive](Touch*, Event*) { return true; };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        auto* second = EventListenerKeyboard::create();
        second->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
        // The second listener outlives its node, so the test can see what the dispatcher left in
        // it.
        survivor = second;
        dispatcher().addEventListenerWithSceneGraphPriority(second, node);
        EXPECT_EQ(dispatcher().getListenerCountForTarget(node), 2u);
    }
    testing::advanceFrames(1); // drains the pool: the node is destroyed
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    EXPECT_EQ(alive.use_count(), 1) << "the dispatcher released the destroyed node's listener";
    EXPECT_FALSE(survivor->isRegistered());
    // The pointer to the node must be cleared, or it would point at a destroyed object.
    EXPECT_EQ(survivor->getAssociatedNode(), nullptr);
}

TEST_F(EventDispatcherTest, EachTouchIdKeepsItsOwnClaimer) {
    // Replaces the recorder's began handler with one that claims only touches in its own half,
    // split at x = 320. With left set, a touch at 500 gives false != true and is declined. The
    // other phases keep the recorder's handlers, so their lines carry no touch id.
    auto claimsHalf = [this](const std::string& name, bool left) {
        auto* listener = recorder(name, true, true);
        listener->onTouchBegan = [this, name, left](Touch* touch, Event*) {
            if ((touch->getLocation().x < 320) != left) {
                return false;
            }
            heard.push_back(name + ":began#" + std::to_string(touch->getId()));
            return true;
        };
        return listener;
    };
    addLayer(scene, 0, claimsHalf("left", true));
    addLayer(scene, 1, claimsHalf("right", false));

    Touch first(0, {100, 100});
    Touch second(1, {500, 100});
    // Sends one phase of one touch straight to the dispatcher, so the test can interleave two
    // touches as it likes.
    auto send = [this](EventTouch::EventCode code, Touch& touch) {
        EventTouch event(code, {&touch});
        dispatcher().dispatchEvent(&event);
    };
    send(EventTouch::EventCode::BEGAN, first);
    send(EventTouch::EventCode::BEGAN, second);
    first.moveTo({600, 100}); // crossing into the other half does not change who holds the touch
    send(EventTouch::EventCode::MOVED, first);
    // Ending the second touch must leave the first one's claim in place.
    send(EventTouch::EventCode::CANCELLED, second);
    send(EventTouch::EventCode::ENDED, first);
    send(EventTouch::EventCode::ENDED, first); // already over: nobody hears it
    // The move at x = 600 still goes to "left", and the repeated end adds no line.
    EXPECT_EQ(heard, (Lines{"left:began#0", "right:began#1", "left:moved", "right:cancelled", "left:ended"}));
}

// Both switches only pause delivery: the listener stays registered throughout and hears all three
// phases once they are back on.
TEST_F(EventDispatcherTest, DisabledListenersAndDispatcherDeliverNothing) {
    EventListenerTouchOneByOne* listener = recorder("layer", true);
    addLayer(scene, 0, listener);
    listener->setEnabled(false);
    EXPECT_TRUE(gesture().empty());
    listener->setEnabled(true);
    dispatcher().setEnabled(false);
    EXPECT_TRUE(gesture().empty());
    dispatcher().setEnabled(true);
    EXPECT_EQ(gesture().size(), 3u);
}

TEST_F(EventDispatcherTest, RefusesListenersItCannotServe) {
    EventListenerTouchOneByOne* listener = recorder("twice", true);
    addLayer(scene, 0, listener);
    // The second registration is ignored, so the listener keeps its place and hears each phase
    // once, not twice.
    dispatcher().addEventListenerWithFixedPriority(listener, -1); // already registered
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
    EXPECT_EQ(gesture(), (Lines{"twice:began", "twice:moved", "twice:ended"}));

    // Without a began handler a touch listener could never claim a touch, so it is refused, as is
    // the keyboard listener below that has no handler at all.
    auto* noBegan = EventListenerTouchOneByOne::create();
    noBegan->onTouchEnded = [](Touch*, Event*) {};
    dispatcher().addEventListenerWithFixedPriority(noBegan, 1);
    dispatcher().addEventListenerWithFixedPriority(EventListenerKeyboard::create(), 1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("no node", true), nullptr);
    // The count is unchanged after the three refusals, including the listener given a null node.
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);

    // A clone has the same handlers and may be registered beside the original.
    Layer* other = addLayer(scene, 1, listener->clone());
    EXPECT_EQ(dispatcher().getListenerCountForTarget(other), 1u);
    // Neither swallows, so both claim the same touch and every phase is heard twice.
    EXPECT_EQ(gesture(),
              (Lines{"twice:began", "twice:began", "twice:moved", "twice:moved", "twice:ended", "twice:ended"}));
}

TEST_F(EventDispatcherTest, KeyboardListenersHearPressAndReleaseWithTheKeyCode) {
    using Key = EventKeyboard::KeyCode;
    Lines keys;
    auto* level = EventListenerKeyboard::create();
    level->onKeyPressed = [&keys](Key code, Event*) {
        keys.push_back("down " + std::string(EventKeyboard::getKeyName(code)));
    };
    level->onKeyReleased = [&keys](Key code, Event*) {
        keys.push_back("up " + std::string(EventKeyboard::getKeyName(code)));
    };
    addLayer(scene, 0, level);
    // Runs before the layer's listener because of its negative priority, and has no release
    // handler, so releases leave no "first" line.
    auto* pressOnly = EventListenerKeyboard::create();
    pressOnly->onKeyPressed = [&keys](Key code, Event* event) {
        keys.push_back("first " + std::string(EventKeyboard::getKeyName(code)));
        if (code == Key::KEY_ESCAPE) {
            // Stops this one event only: the layer's listener misses the press of the escape key
            // but still hears the release, which is a separate event.
            event->stopPropagation();
        }
    };
    dispatcher().addEventListenerWithFixedPriority(pressOnly, -1);
    RefPtr<Layer> offStage(Layer::create());
    // The clone writes to the same list, so a delivery to the layer off stage would show up as a
    // doubled line.
    auto* unheard = level->clone();
    dispatcher().addEventListenerWithSceneGraphPriority(unheard, offStage);

    testing::keyDown(Key::KEY_LEFT_ARROW);
    testing::keyUp(Key::KEY_LEFT_ARROW);
    testing::keyPress(Key::KEY_ESCAPE);
    EXPECT_EQ(keys, (Lines{"first KEY_LEFT_ARROW", "down KEY_LEFT_ARROW", "up KEY_LEFT_ARROW", "first KEY_ESCAPE",
                           "up KEY_ESCAPE"}));
}

// Lookup ignores case and the "KEY_" prefix may be left out, but the rest must be a whole name:
// "Left_Arrow" is found and "LEFT" is not. An unknown name gives no value instead of some default
// key.
TEST(EventKeyboardTest, KeyNamesRoundTrip) {
    using Key = EventKeyboard::KeyCode;
    const struct {
        const char* name;
        std::optional<Key> code;
    } cases[] = {
        {"KEY_SPACE", Key::KEY_SPACE},
        {"space", Key::KEY_SPACE},
        {"Left_Arrow", Key::KEY_LEFT_ARROW},
        {"KEY_RIGHT_ARROW", Key::KEY_RIGHT_ARROW},
        {"z", Key::KEY_Z},
        {"KEY_7", Key::KEY_7},
        {"KEY_BACK", Key::KEY_BACK},
        {"KEY_", std::nullopt},
        {"", std::nullopt},
        {"LEFT", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EventKeyboard::getKeyCodeByName(c.name), c.code);
    }
    // Relies on the codes running without gaps from 0 to KEY_BACK, and needs a distinct name for
    // each; two keys sharing a name could not both come back as themselves.
    for (int i = 0; i <= static_cast<int>(Key::KEY_BACK); ++i) {
        const auto code = static_cast<Key>(i);
        EXPECT_EQ(EventKeyboard::getKeyCodeByName(EventKeyboard::getKeyName(code)), code);
    }
}

} // namespace
} // namespace engine
