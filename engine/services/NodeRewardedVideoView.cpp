/*
 * Builds the simulated video's overlay from layers and labels and hangs it on the running scene.
 * The view holds a reference to the overlay, and everything else is a child of it, so removing
 * that one node removes the whole picture. Touching the close control only calls the callback
 * given to open; the overlay stays up until dismiss is called, by the owner, by another open or by
 * the destructor.
 */
#include "engine/services/NodeRewardedVideoView.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace engine::services {

namespace {

constexpr float kCloseSize = 40.0f; // design units, the square of the close control
constexpr float kTitleFontSize = 24.0f;
constexpr float kCountdownFontSize = 18.0f;
constexpr const char* kFont = "Arial"; // the system font of the text layer

// For example, 3 gives "Reward in 3 s", while 0 or less gives "Reward earned".
std::string countdownText(int seconds) {
    return seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned";
}

} // namespace

NodeRewardedVideoView::~NodeRewardedVideoView() {
    // The scene holds the overlay as a child too, so without this it would stay on screen after
    // the view is gone.
    dismiss();
}

void NodeRewardedVideoView::open(const std::string& placement, int secondsLeft, std::function<void()> close) {
    // At most one overlay is up at a time. This runs before the scene check, so an open without a
    // running scene still removes the old overlay and leaves the view closed.
    dismiss();
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    const Size win = Director::getInstance().getWinSize();
    _overlay = LayerColor::create(Color4B{10, 10, 20, 230});

    Label* title = Label::createWithSystemFont("Video: " + placement, kFont, kTitleFontSize);
    title->setPosition(win.width * 0.5f, win.height * 0.5f + 20.0f);
    _overlay->addChild(title);
    _countdown = Label::createWithSystemFont(countdownText(secondsLeft), kFont, kCountdownFontSize);
    _countdown->setPosition(win.width * 0.5f, win.height * 0.5f - 20.0f);
    _overlay->addChild(_countdown);

    LayerColor* closeBox = LayerColor::create(Color4B{200, 200, 210, 255}, kCloseSize, kCloseSize);
    // In a 480 by 320 window this gives (432, 272): the 40-unit box ends at (472, 312), 8 units
    // from both edges.
    closeBox->setPosition(win.width - kCloseSize - 8.0f, win.height - kCloseSize - 8.0f);
    Label* cross = Label::createWithSystemFont("X", kFont, kTitleFontSize);
    cross->setColor(Color3B{40, 40, 50});
    cross->setPosition(kCloseSize * 0.5f, kCloseSize * 0.5f);
    closeBox->addChild(cross);
    _overlay->addChild(closeBox);

    // Every touch stops here; a touch that ends on the close control closes the video.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; an unclaimed one would be neither swallowed nor followed to
    // its end.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    LayerColor* box = closeBox;
    listener->onTouchEnded = [box, close](Touch* touch, Event*) {
        if (box->getBoundingBox().containsPoint(touch->getLocation()) && close) {
            close();
        }
    };
    // Tied to the overlay node, the listener takes its priority from the overlay's place in the
    // scene, which kZOrder puts on top.
    Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _overlay.get());
    scene->addChild(_overlay.get(), kZOrder);
}

void NodeRewardedVideoView::setSecondsLeft(int seconds) {
    if (_overlay && _countdown) {
        _countdown->setString(countdownText(seconds));
    }
}

void NodeRewardedVideoView::dismiss() {
    if (_overlay) {
        _overlay->removeFromParent();
        _overlay.reset();
        // The label belongs to the overlay, so this plain pointer must not outlive it.
        _countdown = nullptr;
    }
}

} // namespace engine::services
