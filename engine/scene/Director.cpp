/*
 * Queues scene moves and carries them out frame by frame. The move methods edit the retained stack
 * and set _nextScene and _sendCleanupToScene; setNextScene, called from drawScene, then sends the
 * exit and enter calls. mainLoop first honours a requested purge; otherwise it draws a frame if
 * animating and empties the autorelease pool. A separate part turns the window size, design size
 * and policy into scales and a viewport, which the point conversions read.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {

std::unique_ptr<Director>& instanceSlot() {
    static std::unique_ptr<Director> instance;
    return instance;
}

} // namespace

Director& Director::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new Director());
    }
    return *slot;
}

Director* Director::peekInstance() {
    return instanceSlot().get();
}

void Director::destroyInstance() {
    auto& slot = instanceSlot();
    if (slot) {
        slot->purge();
        // The pool is emptied while the Director still exists, so nodes destroyed by it can still
        // detach from the scheduler, actions and events they registered with.
        AutoreleasePool::getInstance().clear();
        slot.reset();
    }
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()), _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {
    ActionManager* actions = _actionManager.get();
    // Actions advance before every other update of the frame.
    _scheduler->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

// Defined here because the unique_ptr members need complete types to delete, and the header only
// declares those types.
Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (_runningScene || !_sceneStack.empty()) {
        logAt(LogLevel::Warning, "runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        return;
    }
    // The outgoing scene stays on the stack, so it exits without cleanup and can resume its
    // actions and timers when it is shown again.
    _sendCleanupToScene = false;
    scene->retain();
    _sceneStack.push_back(scene);
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene) {
        return;
    }
    if (_nextScene && _nextScene != _runningScene) {
        // A move asked earlier in this frame never happened: the scene it would have shown is dropped.
        if (_nextScene->isRunning()) {
            _nextScene->onExit();
        }
        _nextScene->cleanup();
    }
    _sendCleanupToScene = true;
    // Retaining before the release keeps the scene alive when it is already the top entry and the
    // stack holds its only reference.
    scene->retain();
    _sceneStack.back()->release();
    _sceneStack.back() = scene;
    _nextScene = scene;
}

void Director::popScene() {
    if (_sceneStack.empty()) {
        return;
    }
    _sceneStack.back()->release();
    _sceneStack.pop_back();
    if (_sceneStack.empty()) {
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _sceneStack.back();
}

void Director::popToRootScene() {
    if (_sceneStack.size() <= 1) {
        return;
    }
    while (_sceneStack.size() > 1) {
        Scene* top = _sceneStack.back();
        _sceneStack.pop_back();
        // The running scene is left alone here because setNextScene still has to exit it and clean
        // it up; the others get no later chance.
        if (top != _runningScene) {
            if (top->isRunning()) {
                top->onExit();
            }
            top->cleanup();
        }
        top->release();
    }
    _sendCleanupToScene = true;
    _nextScene = _sceneStack.back();
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    _nextScene = nullptr;
    // Moves within a frame can cancel out: a push followed by a pop leaves the running scene on
    // top, and it gets no exit or enter calls.
    if (next == _runningScene) {
        return;
    }
    // _runningScene holds its own reference besides the stack's, so a scene already popped or
    // replaced lives until its exit calls are done.
    next->retain();
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        if (_sendCleanupToScene) {
            _runningScene->cleanup();
        }
        _runningScene->release();
    }
    _runningScene = next;
    _runningScene->onEnter();
    _runningScene->onEnterTransitionDidFinish();
}

void Director::setNotificationNode(Node* node) {
    if (node == _notificationNode) {
        return;
    }
    if (_notificationNode) {
        _notificationNode->onExitTransitionDidStart();
        _notificationNode->onExit();
        _notificationNode->cleanup();
        _notificationNode->release();
    }
    _notificationNode = node;
    if (_notificationNode) {
        _notificationNode->retain();
        _notificationNode->onEnter();
        _notificationNode->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(float dt) {
    if (_purgeRequested) {
        _purgeRequested = false;
        purge();
        _ended = true;
        return;
    }
    if (_animating) {
        drawScene(dt);
    }
    AutoreleasePool::getInstance().clear();
}

void Director::drawScene(float dt) {
    _deltaTime = dt;
    // The move comes before the update, so a new scene gets its first update and draw in the same
    // frame. Pausing stops only the scheduler and the actions it drives; moves and drawing go on.
    if (_nextScene) {
        setNextScene();
    }
    if (!_paused) {
        _scheduler->update(dt);
    }
    if (_renderer) {
        _renderer->beginFrame();
        if (_runningScene) {
            _runningScene->visit(*_renderer, AffineTransform::IDENTITY, false);
        }
        if (_notificationNode) {
            _notificationNode->visit(*_renderer, AffineTransform::IDENTITY, false);
        }
        _renderer->endFrame();
    }
    ++_totalFrames;
}

void Director::pause() {
    _paused = true;
}

void Director::resume() {
    _paused = false;
}

void Director::purge() {
    setNotificationNode(nullptr);
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
        _runningScene = nullptr;
    }
    _nextScene = nullptr;
    for (Scene* scene : _sceneStack) {
        scene->release();
    }
    _sceneStack.clear();
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
}

void Director::setFrameSize(const Size& pixels) {
    _frameSize = pixels;
    updateScreenMapping();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _requestedDesignSize = Size{width, height};
    _policy = policy;
    updateScreenMapping();
}

void Director::updateScreenMapping() {
    // Starts from the requested size, not _designSize, because the fixed policies overwrite one
    // side of the latter and repeated calls would build on an old result.
    const Size design = _requestedDesignSize;
    if (design.width <= 0.0f || design.height <= 0.0f || _frameSize.width <= 0.0f || _frameSize.height <= 0.0f) {
        return;
    }
    _designSize = design;
    float sx = _frameSize.width / design.width;
    float sy = _frameSize.height / design.height;
    // For a 1280x960 window and a 640x360 design, sx is 2 and sy about 2.67. SHOW_ALL takes 2 and
    // leaves bars of 120 pixels above and below; NO_BORDER takes 2.67 and crops the sides;
    // FIXED_HEIGHT narrows the design to 480 units; FIXED_WIDTH raises its height to 480.
    switch (_policy) {
    case ResolutionPolicy::SHOW_ALL:
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::NO_BORDER:
        sx = sy = std::max(sx, sy);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        sx = sy;
        _designSize.width = _frameSize.width / sx;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        sy = sx;
        _designSize.height = _frameSize.height / sy;
        break;
    case ResolutionPolicy::EXACT_FIT:
        break;
    }
    _scaleX = sx;
    _scaleY = sy;
    const float w = _designSize.width * sx, h = _designSize.height * sy;
    _viewport = Rect{(_frameSize.width - w) * 0.5f, (_frameSize.height - h) * 0.5f, w, h};
}

Size Director::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        return Size{_frameSize.width / _scaleX, _frameSize.height / _scaleY};
    }
    return _designSize;
}

// With a 1280x960 window, a 640x360 design and NO_BORDER, 480x360 units are visible, so the origin
// is (80, 0).
Vec2 Director::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        return Vec2{(_designSize.width - visible.width) * 0.5f, (_designSize.height - visible.height) * 0.5f};
    }
    return Vec2::ZERO;
}

Vec2 Director::convertToGL(const Vec2& windowPoint) const {
    // Flips y to point up before removing the viewport offset, which is itself measured from the
    // bottom. With the same sizes under SHOW_ALL, window point (640, 480) becomes (320, 180), the
    // middle of the design.
    const float yUp = _frameSize.height - windowPoint.y;
    return Vec2{(windowPoint.x - _viewport.origin.x) / _scaleX, (yUp - _viewport.origin.y) / _scaleY};
}

Vec2 Director::convertToUI(const Vec2& designPoint) const {
    const float yUp = designPoint.y * _scaleY + _viewport.origin.y;
    return Vec2{designPoint.x * _scaleX + _viewport.origin.x, _frameSize.height - yUp};
}

Rect Director::getViewportRect() const {
    return _viewport;
}

} // namespace engine
