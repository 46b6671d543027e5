/*
 * Keeps per-frame updates sorted by priority and timers in order of scheduling, and walks both in
 * update(): queued functions run first, then updates, then timers. Unscheduling sets a removed
 * flag and the entries are erased at the end of update(), so callbacks can schedule and unschedule
 * while the lists are walked by index. Updates scheduled during the walk wait in _pendingUpdates
 * until that same point. Targets are told apart by address alone, and while one is paused its
 * timers' clocks stand still.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, std::function<void(float)> update) {
    for (auto& entry : _updates) {
        if (entry.target == target && !entry.removed) {
            entry.removed = true;
        }
    }
    if (paused) {
        pauseTarget(target);
    }
    UpdateEntry entry{target, priority, false, std::move(update)};
    // Stable by priority: equal priorities run in order of scheduling.
    const auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                      [](int p, const UpdateEntry& e) { return p < e.priority; });
    if (_updating) {
        // Inserting would shift the entries being iterated; new updates start with the next frame anyway.
        _pendingUpdates.push_back(std::move(entry));
    } else {
        _updates.insert(pos, std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& entry : _updates) {
        if (entry.target == target) {
            entry.removed = true;
        }
    }
    for (auto& entry : _pendingUpdates) {
        if (entry.target == target) {
            entry.removed = true;
        }
    }
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay, bool paused,
                         const std::string& key) {
    // Pausing works on the whole target, so this also holds back its update and its other timers.
    // Passing false does not resume a target that is already paused.
    if (paused) {
        pauseTarget(target);
    }
    for (auto& timer : _timers) {
        // A timer marked removed does not match, so a key unscheduled and scheduled again within
        // one frame gets a fresh timer with the new callback, repeat and delay.
        if (!timer.removed && timer.target == target && timer.key == key) {
            // Scheduling a key again changes its interval only.
            timer.interval = interval;
            return;
        }
    }
    Timer timer;
    timer.target = target;
    timer.key = key;
    timer.callback = std::move(callback);
    timer.interval = interval;
    timer.repeat = repeat;
    timer.delay = delay;
    // A negative value means the clock has not started; stepTimer() sets it to 0 on its first
    // visit.
    timer.elapsed = -1.0f;
    timer.timesExecuted = 0;
    timer.useDelay = delay > 0.0f;
    timer.runForever = repeat == REPEAT_FOREVER;
    timer.removed = false;
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& timer : _timers) {
        if (timer.target == target && timer.key == key) {
            timer.removed = true;
        }
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    for (auto& timer : _timers) {
        if (timer.target == target) {
            timer.removed = true;
        }
    }
    // Drops the pause as well, so whatever is scheduled later under the same address does not
    // start out paused.
    _pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& entry : _updates) {
        // Updates at PRIORITY_SYSTEM survive in this list, unless they were already marked
        // removed; timers have no such exemption.
        entry.removed = entry.priority != PRIORITY_SYSTEM ? true : entry.removed;
    }
    _pendingUpdates.clear();
    for (auto& timer : _timers) {
        timer.removed = true;
    }
    _pausedTargets.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
}

void Scheduler::pauseTarget(void* target) {
    _pausedTargets.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    _pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return _pausedTargets.count(target) != 0;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(_functionsMutex);
    _functionsToPerform.push_back(std::move(function));
}

void Scheduler::runPerformedFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_functionsMutex);
        // Swapping the queue out lets the functions run without the lock, so one of them can queue
        // another without deadlocking. That one lands in the emptied queue and runs in the next
        // update.
        functions.swap(_functionsToPerform);
    }
    for (auto& fn : functions) {
        fn();
    }
}

// The index stays valid throughout because timers are only appended, never erased, while update()
// walks them. References into the vector do not, which is why the lambdas look the element up
// again each time.
bool Scheduler::stepTimer(size_t index, float dt) {
    // Works on a copy: callbacks may schedule more timers, which can move the vector's elements.
    Timer t = _timers[index];
    auto stillScheduled = [&] { return !_timers[index].removed; };
    auto fire = [&](float step) {
        ++t.timesExecuted;
        t.callback(step);
    };
    // repeat counts the calls after the first: with repeat 2 the timer ends once timesExecuted
    // reaches 3, and with repeat 0 after one call.
    auto finished = [&] { return !t.runForever && t.timesExecuted > t.repeat; };
    bool keep = true;
    // A timer's first frame only starts its clock, so nothing fires in the frame it was scheduled.
    if (t.elapsed < 0.0f) {
        t.elapsed = 0.0f;
    } else {
        t.elapsed += dt;
        if (t.useDelay && t.elapsed >= t.delay) {
            // Time beyond the delay counts towards the first interval. With delay 1.0, interval
            // 0.5 and 1.2 elapsed, the callback gets 1.0 and the remaining 0.2 is kept.
            t.elapsed -= t.delay;
            t.useDelay = false;
            fire(t.delay);
            keep = !finished();
        }
        // Catches up after a long frame: with interval 0.5 and 1.2 elapsed it fires twice and
        // carries 0.2 over. A callback that unschedules its own timer ends the loop at once.
        while (keep && !t.useDelay && stillScheduled()) {
            // An interval of 0 takes all the elapsed time as one step, so the timer fires once
            // with the full frame time and leaves nothing over.
            const float interval = t.interval > 0.0f ? t.interval : t.elapsed;
            if (t.elapsed < interval) {
                break;
            }
            t.elapsed -= interval;
            fire(interval);
            keep = !finished();
            if (t.elapsed <= 0.0f) {
                break;
            }
        }
    }
    // Fetched only now, because a callback that scheduled a timer may have moved the vector's
    // storage.
    Timer& current = _timers[index];
    if (current.removed) {
        return false;
    }
    // A reschedule from inside the callback changes the interval only.
    t.interval = current.interval;
    current = std::move(t);
    return keep;
}

void Scheduler::update(float dt) {
    dt *= _timeScale;
    // Runs before _updating is set, so an update scheduled by one of these functions goes straight
    // into the list and is called in this same frame.
    runPerformedFunctions();

    _updating = true;
    for (size_t i = 0; i < _updates.size(); ++i) {
        if (!_updates[i].removed && !isTargetPaused(_updates[i].target)) {
            // Keep the function alive: it may unschedule itself.
            auto fn = _updates[i].fn;
            fn(dt);
        }
    }

    // Timers scheduled during this loop are appended and first run next frame.
    const size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        if (_timers[i].removed || isTargetPaused(_timers[i].target)) {
            continue;
        }
        if (!stepTimer(i, dt)) {
            _timers[i].removed = true;
        }
    }
    _updating = false;

    // Removed entries go before the pending ones are merged, and only after both walks, since
    // erasing earlier would shift the indices in use.
    std::erase_if(_updates, [](const UpdateEntry& e) { return e.removed; });
    for (auto& entry : _pendingUpdates) {
        if (!entry.removed) {
            const int priority = entry.priority;
            const auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                              [](int p, const UpdateEntry& e) { return p < e.priority; });
            _updates.insert(pos, std::move(entry));
        }
    }
    _pendingUpdates.clear();
    std::erase_if(_timers, [](const Timer& t) { return t.removed; });
}

} // namespace engine
