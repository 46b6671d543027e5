/*
 * Keeps a list of timed text lines and shows them as labels stacked upwards from the newest. log
 * and setMessageText only change the list; update later creates or replaces the labels, shifts
 * older ones up and drops lines that are too old or too many. One recursive mutex guards the list
 * and settings, so other threads can write lines while label work stays in update, or in
 * clearEntries on the thread that built the log. A separate mutex guards the single instance.
 */
#include "ui/ScreenLog.h"

#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "ui/ScopeLock.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace {

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Returns a reference to the pointer itself, so callers can fill or empty the slot; they hold
// instanceMutex while they do.
ScreenLog*& instanceSlot() {
    static ScreenLog* instance = nullptr;
    return instance;
}

int64_t wallClockMs() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const auto secs = duration_cast<seconds>(sinceEpoch);
    // Only the part below a full second is left here: 1.234567 s gives 1 second and 234567
    // microseconds, so the result is 1000 + 234 = 1234 ms.
    const auto micros = duration_cast<microseconds>(sinceEpoch - secs);
    return static_cast<int64_t>(secs.count()) * 1000 + micros.count() / 1000;
}

std::string formatArgs(const char* format, va_list args) {
    // The extra byte holds the terminating null that vsnprintf writes.
    std::string buffer(screen_log::kFormatBuffer + 1, '\0');
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    if (written < 0) {
        return {};
    }
    // vsnprintf returns the length the full text would have had, which can exceed the buffer; the
    // smaller value cuts long text at kFormatBuffer and also drops the unused tail.
    buffer.resize(std::min(static_cast<size_t>(written), screen_log::kFormatBuffer));
    return buffer;
}

} // namespace

ScreenLog* ScreenLog::getInstance() {
    // Held through the whole set-up, so two threads cannot both build an instance. This mutex is
    // not recursive: nothing called below may call getInstance.
    std::lock_guard<std::mutex> guard(instanceMutex());
    ScreenLog*& instance = instanceSlot();
    if (!instance) {
        instance = new ScreenLog();
        instance->init();
        instance->setLevelMask(screen_log::kLevelMask);
        instance->_timeoutMs = screen_log::kTimeoutMs;
        instance->setFontFile(screen_log::kFontFile);
        engine::Node* notification = engine::Node::create();
        engine::Director::getInstance().setNotificationNode(notification);
        instance->attachToScene(notification);
    }
    return instance;
}

void ScreenLog::destroyInstance() {
    ScreenLog* instance = nullptr;
    {
        std::lock_guard<std::mutex> guard(instanceMutex());
        // The slot is emptied under the lock and the teardown runs outside it, so a getInstance
        // call made meanwhile builds a new log instead of waiting or getting the dying one.
        std::swap(instance, instanceSlot());
    }
    if (!instance) {
        return;
    }
    instance->clearEntries();
    instance->attachToScene(nullptr);
    instance->release();
}

// Whichever thread constructs the log counts as the main thread for clearEntries, so the first
// getInstance call should come from the thread that runs the scene.
ScreenLog::ScreenLog() : _clock(wallClockMs), _mainThread(std::this_thread::get_id()) {}

ScreenLog::~ScreenLog() = default;

bool ScreenLog::init() {
    if (!Layer::init()) {
        return false;
    }
    scheduleUpdateWithPriority(screen_log::kUpdatePriority);
    return true;
}

void ScreenLog::onEnter() {
    Layer::onEnter();
    // A parent's clean-up (say, the Director replacing its notification node) drops every schedule of the
    // subtree; the log must keep updating wherever it is attached next.
    scheduleUpdateWithPriority(screen_log::kUpdatePriority);
}

void ScreenLog::setLevelMask(int32_t mask) {
    ScopeLock lock(_mutex);
    _levelMask = mask;
}

void ScreenLog::setTimeoutSeconds(float seconds) {
    ScopeLock lock(_mutex);
    _timeoutMs = seconds * 1000.0f;
}

void ScreenLog::setFontFile(const std::string& file) {
    ScopeLock lock(_mutex);
    _fontFile = file;
}

int32_t ScreenLog::getLevelMask() const {
    ScopeLock lock(_mutex);
    return _levelMask;
}

float ScreenLog::getTimeoutMs() const {
    ScopeLock lock(_mutex);
    return _timeoutMs;
}

std::string ScreenLog::getFontFile() const {
    ScopeLock lock(_mutex);
    return _fontFile;
}

void ScreenLog::setClock(Clock clock) {
    ScopeLock lock(_mutex);
    // An empty clock falls back to the wall clock, because now() calls _clock without checking it.
    _clock = clock ? std::move(clock) : Clock(wallClockMs);
}

int64_t ScreenLog::now() const {
    return _clock();
}

void ScreenLog::attachToScene(engine::Node* node) {
    // Held across the move: the old parent may hold the only other reference.
    retain();
    if (getParent()) {
        // Passing false skips the clean-up, which would drop the update schedule.
        removeFromParentAndCleanup(false);
    }
    if (node) {
        node->addChild(this, screen_log::kZOrder);
    }
    release();
}

screenLogMessage* ScreenLog::log(int32_t level, const char* format, ...) {
    ScopeLock lock(_mutex);
    // A level passes when it shares at least one bit with the mask; a filtered line returns null,
    // which setMessageText accepts and ignores.
    if (!format || (level & _levelMask) == 0) {
        return nullptr;
    }
    va_list args;
    va_start(args, format);
    const std::string text = formatArgs(format, args);
    va_end(args);

    auto message = std::make_unique<screenLogMessage>();
    message->log = this;
    message->level = level;
    // The number is the line's place in the current list, not a running total: with two lines
    // held, the next one starts with "3)".
    message->text = std::to_string(_messages.size() + 1) + ")" + text;
    message->timestamp = now();
    // The message lives on the heap, so the handle stays valid as the list grows, until update
    // erases the line or clearEntries empties the list.
    screenLogMessage* handle = message.get();
    _messages.push_back(std::move(message));
    return handle;
}

void ScreenLog::setMessageText(screenLogMessage* message, const char* format, ...) {
    ScopeLock lock(_mutex);
    if (!message || !format) {
        return;
    }
    for (const auto& entry : _messages) {
        // The handle is compared by address and not dereferenced, so one whose line has been
        // erased is not read.
        if (entry.get() != message) {
            continue;
        }
        va_list args;
        va_start(args, format);
        entry->text = formatArgs(format, args);
        va_end(args);
        entry->dirty = true;
        // The new time restarts the line's timeout. The new text replaces the old one whole,
        // including its number.
        entry->timestamp = now();
        return;
    }
}

void ScreenLog::clearEntries() {
    ScopeLock lock(_mutex);
    const bool onMainThread = std::this_thread::get_id() == _mainThread;
    for (const auto& message : _messages) {
        if (!message->label) {
            continue;
        }
        if (onMainThread) {
            removeLabel(message->label);
        } else {
            // Off the main thread the label is only queued, and the next update removes it from
            // the scene.
            _labelsToRemove.push_back(message->label);
        }
    }
    _messages.clear();
}

size_t ScreenLog::getMessageCount() const {
    ScopeLock lock(_mutex);
    return _messages.size();
}

std::vector<std::string> ScreenLog::getMessageTexts() const {
    ScopeLock lock(_mutex);
    std::vector<std::string> texts;
    texts.reserve(_messages.size());
    for (const auto& message : _messages) {
        texts.push_back(message->text);
    }
    return texts;
}

engine::Color3B ScreenLog::colorForLevel(int32_t level) {
    // Levels are matched as exact values, not as bits, so a combination such as 12 gets the
    // default red.
    switch (level) {
    case 4:
        return engine::Color3B{255, 127, 32};
    case 8:
        return engine::Color3B{32, 255, 32};
    case 16:
    case 32:
        return engine::Color3B{255, 255, 255};
    default:
        return engine::Color3B{255, 32, 32};
    }
}

float ScreenLog::lineStepFor(float windowHeight) {
    // Serves both as the font size in makeLabel and as the distance between lines in update, so
    // the two scale together with the window.
    return windowHeight / screen_log::kFontSizeDivisor - 1.0f;
}

engine::Label* ScreenLog::makeLabel(const screenLogMessage& message) const {
    const float windowHeight = engine::Director::getInstance().getWinSize().height;
    engine::Label* label = engine::Label::createWithTTF(message.text, _fontFile, lineStepFor(windowHeight));
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setColor(colorForLevel(message.level));
    label->setPosition(screen_log::kLabelX, screen_log::kLabelYFraction * windowHeight);
    return label;
}

void ScreenLog::removeLabel(engine::Label* label) {
    if (label && label->getParent() == this) {
        removeChild(label, true);
    }
}

void ScreenLog::update(float /*dt*/) {
    ScopeLock lock(_mutex);
    for (engine::Label* label : _labelsToRemove) {
        removeLabel(label);
    }
    _labelsToRemove.clear();

    const float step = lineStepFor(engine::Director::getInstance().getWinSize().height);
    for (auto it = _messages.begin(); it != _messages.end(); ++it) {
        screenLogMessage& message = **it;
        if (!message.label) {
            message.label = makeLabel(message);
            addChild(message.label);
            // Each new label starts at the bottom and pushes the earlier ones up a step. If A, B
            // and C are all new in one update, A ends two steps up, B one, and C at the base.
            for (auto older = _messages.begin(); older != it; ++older) {
                if (engine::Label* label = (*older)->label) {
                    label->setPositionY(label->getPositionY() + step);
                }
            }
        } else if (message.dirty) {
            engine::Label* fresh = makeLabel(message);
            // The replacement takes over the old label's place, so an edited line keeps its row
            // and no other line moves.
            fresh->setPosition(message.label->getPosition());
            removeLabel(message.label);
            message.label = fresh;
            addChild(fresh);
        }
        message.dirty = false;
    }

    const int64_t time = now();
    int count = 0;
    // Walks from newest to oldest, so count is the number of newer lines already visited and the
    // limit keeps the newest kMaxLines. Erasing returns the position after the removed line, and
    // the decrement at the top of the loop then steps to the next older one.
    for (auto it = _messages.end(); it != _messages.begin(); ++count) {
        --it;
        const screenLogMessage& message = **it;
        // A line exactly at the timeout still stays, and so does one whose age is negative because
        // the clock was set back.
        const bool fresh = static_cast<double>(time - message.timestamp) <= static_cast<double>(_timeoutMs);
        if (count < screen_log::kMaxLines && fresh) {
            continue;
        }
        removeLabel(message.label);
        it = _messages.erase(it);
    }
}
