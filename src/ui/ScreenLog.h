#pragma once

#include "engine/scene/Layer.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Label;
}

class ScreenLog;

// One line of the screen log. Callers get a pointer as a handle for ScreenLog::setMessageText; the log owns
// and deletes the line (expiry, overflow, clearEntries), so a caller never reads through the pointer.
struct screenLogMessage {
    ScreenLog* log = nullptr;
    int32_t level = 0;
    std::string text;
    int64_t timestamp = 0;          // milliseconds of the log's clock
    engine::Label* label = nullptr; // child of the log; none until the first frame after the line was written
    bool dirty = true;              // the label must be (re)made from the text
};

namespace screen_log {
constexpr int32_t kInitialLevelMask = 0;
constexpr float kInitialTimeoutMs = 5000.0f;
constexpr int32_t kLevelMask = 31;
constexpr float kTimeoutMs = 65535000.0f;
constexpr const char* kFontFile = "fonts/default.ttf";
constexpr int kUpdatePriority = 10000;
constexpr int kZOrder = 1000;             // above whatever else shares its parent
constexpr int kMaxLines = 65;             // lines kept on screen
constexpr size_t kFormatBuffer = 8191;    // characters of one formatted line
constexpr float kFontSizeDivisor = 32.0f; // font size (and line step) = window height / 32 - 1
constexpr float kLabelX = 2.0f;           // design units from the left edge
constexpr float kLabelYFraction = 0.2f;   // of the window height, for the newest line
} // namespace screen_log

// A debugging overlay: formatted lines drawn as labels at the left edge above the running scene, coloured by
// level, numbered, the newest at the bottom pushing older ones up, each disappearing after a time-out or once
// more than 65 lines are shown. Lines may be written from any thread; one recursive mutex guards the lines and
// their texts, and only the per-frame update on the main thread makes, moves or removes labels (a clear from
// another thread leaves its labels for that update to remove).
class ScreenLog : public engine::Layer {
public:
    using Clock = std::function<int64_t()>;

    // Made on first use (on the main thread, with a Director) and attached to a fresh notification node.
    static ScreenLog* getInstance();
    // Detaches and drops the log (tests, shutdown); call it before the Director goes.
    static void destroyInstance();

    void setLevelMask(int32_t mask);
    void setTimeoutSeconds(float seconds);
    void setFontFile(const std::string& file);
    // Takes the log from its parent (keeping its update) and, when `node` is given, adds it there at z 1000.
    void attachToScene(engine::Node* node);

    // Null when the format is null or the level shares no bit with the mask.
    screenLogMessage* log(int32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Replaces the text (without a number) of a line still on screen and restarts its time-out.
    void setMessageText(screenLogMessage* message, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void clearEntries();

    void update(float dt) override;
    void onEnter() override;

    int32_t getLevelMask() const;
    float getTimeoutMs() const;
    std::string getFontFile() const;
    // Lines written and not yet expired, oldest first (a snapshot of their texts).
    std::vector<std::string> getMessageTexts() const;
    size_t getMessageCount() const;
    // Milliseconds; the wall clock unless replaced (tests).
    void setClock(Clock clock);
    // The label colour of a level.
    static engine::Color3B colorForLevel(int32_t level);
    // Font size and line step in design units for the window height.
    static float lineStepFor(float windowHeight);

protected:
    ScreenLog();
    ~ScreenLog() override;
    bool init() override;

private:
    int64_t now() const;
    engine::Label* makeLabel(const screenLogMessage& message) const;
    void removeLabel(engine::Label* label);

    mutable std::recursive_mutex _mutex;
    int32_t _levelMask = screen_log::kInitialLevelMask;
    float _timeoutMs = screen_log::kInitialTimeoutMs;
    std::string _fontFile;
    std::list<std::unique_ptr<screenLogMessage>> _messages; // oldest first
    std::vector<engine::Label*> _labelsToRemove;            // children, from a clear on another thread
    Clock _clock;
    std::thread::id _mainThread;
};
