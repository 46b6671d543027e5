#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy { SHOW_ALL, EXACT_FIT, NO_BORDER, FIXED_HEIGHT, FIXED_WIDTH };

// Owns the scene stack, the frame loop and the mapping from the window to design space. Scene moves follow the
// engine's timing: every move takes effect at the start of the next frame (the first scene too), so the scene
// that asked finishes the current frame first.
class Director {
public:
    static Director& getInstance();
    // The Director if one exists, without creating it.
    static Director* peekInstance();
    // Ends every scene and drops the singleton (tests, shutdown).
    static void destroyInstance();

    // Scene stack
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return _runningScene; }
    size_t getSceneCount() const { return _sceneStack.size(); }
    // Drawn after the running scene and kept across scene moves; receives its own enter/exit.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return _notificationNode; }

    // Frame loop: one call is one frame of dt seconds (scheduler, actions, draw, autorelease pool).
    void mainLoop(float dt);
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void setAnimationInterval(float seconds) { _animationInterval = seconds; }
    float getAnimationInterval() const { return _animationInterval; }
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // Ends the scene stack at the start of the next frame; hosts stop when isEnded().
    void end() { _purgeRequested = true; }
    bool isEnded() const { return _ended; }

    // Screen mapping: the window (frame) size in pixels and the design resolution with its policy.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    Size getWinSize() const { return _designSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Window pixels (origin top-left) to design units (origin bottom-left), and back.
    Vec2 convertToGL(const Vec2& windowPoint) const;
    Vec2 convertToUI(const Vec2& designPoint) const;
    // The window rectangle (pixels, origin bottom-left) that shows the design area; the rest is letterbox.
    Rect getViewportRect() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    void setContentScaleFactor(float factor) { _contentScaleFactor = factor; }
    float getContentScaleFactor() const { return _contentScaleFactor; }

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    // What render textures draw with: the frame renderer, unless a host that steps frames undrawn still wants
    // snapshots (outlines, photos) drawn for real.
    void setRenderTextureRenderer(Renderer* renderer) { _renderTextureRenderer = renderer; }
    Renderer* getRenderTextureRenderer() const { return _renderTextureRenderer ? _renderTextureRenderer : _renderer; }

    ~Director();

private:
    Director();
    void setNextScene();
    void drawScene(float dt);
    void purge();
    void updateScreenMapping();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    Renderer* _renderer = nullptr;
    Renderer* _renderTextureRenderer = nullptr;

    std::vector<Scene*> _sceneStack; // retained
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    bool _sendCleanupToScene = false;
    Node* _notificationNode = nullptr; // retained

    bool _animating = true;
    bool _paused = false;
    bool _purgeRequested = false;
    bool _ended = false;
    float _animationInterval = 1.0f / 60.0f;
    float _deltaTime = 0.0f;
    unsigned int _totalFrames = 0;

    Size _frameSize{640.0f, 360.0f};
    Size _designSize{640.0f, 360.0f};
    Size _requestedDesignSize{640.0f, 360.0f};
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewport{0.0f, 0.0f, 640.0f, 360.0f};
    float _contentScaleFactor = 1.0f;
};

} // namespace engine
