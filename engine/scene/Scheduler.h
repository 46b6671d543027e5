#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// Calls per-frame updates and timed callbacks. Updates run in order of priority (lower first); timers fire
// after their delay, then every interval, a given number of repeats or forever. Targets can be paused and
// resumed as a whole. performInMainThread is the one entry point other threads may call.
class Scheduler {
public:
    static constexpr unsigned int REPEAT_FOREVER = 0xFFFFFFFEu;
    static constexpr int PRIORITY_SYSTEM = -0x7FFFFFFF;

    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();

    // A target's update(dt) every frame.
    void scheduleUpdate(void* target, int priority, bool paused, std::function<void(float)> update);
    void unscheduleUpdate(void* target);

    // interval 0 means every frame; repeat counts the extra calls after the first (REPEAT_FOREVER for ever).
    void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Time scale applied to dt (1 = real time).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Thread-safe: queues a function to run on the main thread at the start of the next update.
    void performFunctionInMainThread(std::function<void()> function);

    void update(float dt);

private:
    struct UpdateEntry {
        void* target;
        int priority;
        bool removed;
        std::function<void(float)> fn;
    };
    struct Timer {
        void* target;
        std::string key;
        Callback callback;
        float interval;
        unsigned int repeat;
        float delay;
        float elapsed;
        unsigned int timesExecuted;
        bool useDelay;
        bool runForever;
        bool removed;
    };

    // Returns false when the timer has run its course.
    bool stepTimer(size_t index, float dt);
    void runPerformedFunctions();

    std::vector<UpdateEntry> _updates;
    std::vector<UpdateEntry> _pendingUpdates;
    std::vector<Timer> _timers;
    std::unordered_set<const void*> _pausedTargets;
    float _timeScale = 1.0f;
    bool _updating = false;

    std::mutex _functionsMutex;
    std::vector<std::function<void()>> _functionsToPerform;
};

} // namespace engine
