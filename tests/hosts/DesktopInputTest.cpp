/*
 * Feeds SDL events to the desktop host and checks which keys, touches and window changes come out.
 * Input takes one of two ways in: pump() lets SDL turn virtual controller changes into queued
 * events, while send() and click() hand the host an event built in place. Listeners on the
 * engine's dispatcher log what the game would see, and each pump() or send() returns the key log
 * and empties it, so an expectation covers one step. A test calls start() to create the host
 * before it pumps or sends. The last test also writes a record of a run and plays it back through
 * the script code.
 */
#include "desktop/DesktopInput.h"

#include "engine/app/Application.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"
#include "headless/InputRecorder.h"
#include "headless/InputScript.h"
#include "headless/ScriptInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The window host's event handling on SDL's dummy video driver, with controllers from SDL's virtual joysticks
// (they come with a game-controller mapping: leftx is axis 0, the buttons in SDL's button order).
namespace {

using Keys = std::vector<std::string>;
using KeyCode = engine::EventKeyboard::KeyCode;
using game_controllers::kStickDeadZone;

// Does nothing at launch; it is there because the host and the script player each take an
// application.
class QuietApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// A plugged-in virtual controller and our own handle on its joystick to move its inputs.
class VirtualPad {
public:
    VirtualPad() {
        // Attaching returns a device index, or a negative number on failure. That index can shift
        // as devices come and go, so the instance id is what gets kept.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        _joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        _id = _joystick ? SDL_JoystickInstanceID(_joystick) : -1;
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ok() const { return _joystick != nullptr; }
    SDL_JoystickID id() const { return _id; }
    // The new value takes effect at SDL's next joystick update, which SDL_PumpEvents runs; until
    // then the host sees nothing.
    void axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(_joystick, axis, value); }
    void button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0);
    }
    // May be called more than once: the first call clears the handle, so the destructor does
    // nothing after a test has unplugged the pad itself. The id is kept.
    void unplug() {
        if (!_joystick) {
            return;
        }
        // Detaching needs the current device index, so it is looked up again from the instance id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == _id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        SDL_JoystickClose(_joystick);
        _joystick = nullptr;
    }

private:
    SDL_Joystick* _joystick = nullptr;
    SDL_JoystickID _id = -1;
};

class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver hint is read when the video subsystem starts, so it has to be set before that
        // and can be reset right after.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // SDL drops controller input while no window has the focus, and the dummy driver's window never gets it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        // Exactly twice the 640 x 360 design size, so at the start there are no bars.
        _window = SDL_CreateWindow("test", 0, 0, 1280, 720, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(_window, nullptr) << SDL_GetError();

        engine::testing::useNullRenderer();
        engine::Director& director = engine::Director::getInstance();
        director.setDesignResolutionSize(640, 360, engine::ResolutionPolicy::SHOW_ALL);
        director.runWithScene(engine::Scene::create());
        engine::testing::advanceFrames(1);
        // Both listeners have a fixed priority and hang on no node of the scene.
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode code, engine::Event*) { note(code, " down"); };
        keys->onKeyReleased = [this](KeyCode code, engine::Event*) { note(code, " up"); };
        director.getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            _touches.push_back(touch->getLocation());
            return true;
        };
        director.getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        // Discards the events that starting SDL and opening the window left behind, so that the
        // first pump() returns just what the test caused.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The host was given the window, so it goes before the window does. The pads detach
        // themselves through SDL's joystick calls and so have to go before the subsystem is shut
        // down.
        _input.reset();
        _pads.clear();
        // googletest runs TearDown even after a failed ASSERT in SetUp, so there may be no window
        // yet.
        if (_window) {
            SDL_DestroyWindow(_window);
        }
        // Events still queued here would otherwise be there for a later test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        engine::testing::resetEngine();
    }

    // Separate from SetUp, so that a test can plug in a pad first or pass a recorder.
    void start(InputRecorder* recorder = nullptr) {
        _input = std::make_unique<DesktopInput>(_application, _window, recorder);
        _input->resized();
    }
    // The pads are held by pointer, so a reference returned earlier stays valid when another pad
    // makes the vector grow.
    VirtualPad& plug() {
        _pads.push_back(std::make_unique<VirtualPad>());
        // An ASSERT would not compile here, because it returns without a value.
        EXPECT_TRUE(_pads.back()->ok()) << SDL_GetError();
        return *_pads.back();
    }
    // What SDL has queued goes through the host; the keys the game saw since the last call.
    Keys pump() {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            _input->handle(event);
        }
        return std::exchange(_keys, {});
    }
    // Goes past SDL's queue, so the host gets this one event and nothing that is waiting there.
    Keys send(const SDL_Event& event) {
        _input->handle(event);
        return std::exchange(_keys, {});
    }
    static SDL_Event keyEvent(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        return e;
    }
    // A left click at a window point (top-left origin); the design point the game got.
    engine::Vec2 click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        // Forgets earlier touches, so the front entry is the one this click began. The button goes
        // up again at the same point, so no touch is left open for the next click.
        _touches.clear();
        _input->handle(e);
        e.type = SDL_MOUSEBUTTONUP;
        _input->handle(e);
        // If no touch began, (-1, -1) is returned, which fails the checks made on the result.
        return _touches.empty() ? engine::Vec2{-1, -1} : _touches.front();
    }
    // This SDL flag is two bits, one of them shared with plain SDL_WINDOW_FULLSCREEN, so either
    // kind of fullscreen counts.
    bool fullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    // Makes entries such as "KEY_LEFT_ARROW down", the form the expected lists use.
    void note(KeyCode code, const char* how) {
        _keys.push_back(std::string(engine::EventKeyboard::getKeyName(code)) + how);
    }

    QuietApplication _application;
    SDL_Window* _window = nullptr;
    std::unique_ptr<DesktopInput> _input;
    std::vector<std::unique_ptr<VirtualPad>> _pads;
    Keys _keys;
    std::vector<engine::Vec2> _touches;
};

TEST_F(DesktopInputTest, LeftStickPastTheDeadZoneHoldsAnArrow) {
    start();
    VirtualPad& pad = plug();
    // The pad came after start(), so the host learns of it from the device-added event handled
    // here.
    EXPECT_EQ(pump(), Keys{});
    ASSERT_EQ(_input->controllers().count(), 1u);
    // The steps build on each other. The dead zone includes its edge: a lean of exactly
    // kStickDeadZone is still rest, and one more presses the arrow. A deeper lean the same way
    // sends no second press, and a jump from 30000 to -30000 releases right before it presses
    // left.
    const struct {
        SDL_GameControllerAxis axis;
        int value;
        Keys expected;
    } steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -kStickDeadZone, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, -kStickDeadZone - 1, {"KEY_LEFT_ARROW down"}},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, -3000, {"KEY_LEFT_ARROW up"}},
        {SDL_CONTROLLER_AXIS_LEFTX, kStickDeadZone, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, 30000, {"KEY_RIGHT_ARROW down"}},
        {SDL_CONTROLLER_AXIS_LEFTX, -30000, {"KEY_RIGHT_ARROW up", "KEY_LEFT_ARROW down"}},
        // Only the left stick's sideways lean steers.
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, {}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, {"KEY_LEFT_ARROW up"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE("axis " + std::to_string(step.axis) + " at " + std::to_string(step.value));
        pad.axis(step.axis, static_cast<Sint16>(step.value));
        EXPECT_EQ(pump(), step.expected);
    }
}

TEST_F(DesktopInputTest, DpadIsTheArrowsAndTheSouthButtonIsSpaceOtherButtonsAreNothing) {
    start();
    VirtualPad& pad = plug();
    pump();
    // Space goes down and up while the right arrow is held, so neither key disturbs the other. The
    // buttons from B on are left down and still produce no key.
    const struct {
        SDL_GameControllerButton button;
        bool down;
        Keys expected;
    } steps[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, {"KEY_LEFT_ARROW down"}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, false, {"KEY_LEFT_ARROW up"}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, {"KEY_RIGHT_ARROW down"}},
        {SDL_CONTROLLER_BUTTON_A, true, {"KEY_SPACE down"}},
        {SDL_CONTROLLER_BUTTON_A, false, {"KEY_SPACE up"}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, {"KEY_RIGHT_ARROW up"}},
        {SDL_CONTROLLER_BUTTON_B, true, {}},
        {SDL_CONTROLLER_BUTTON_X, true, {}},
        {SDL_CONTROLLER_BUTTON_Y, true, {}},
        {SDL_CONTROLLER_BUTTON_START, true, {}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, true, {}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE("button " + std::to_string(step.button) + (step.down ? " down" : " up"));
        pad.button(step.button, step.down);
        EXPECT_EQ(pump(), step.expected);
    }
}

// The stick, the d-pad and the keyboard may hold one arrow together: the game sees it go down with the first
// and up with the last.
TEST_F(DesktopInputTest, AnArrowHeldTwiceIsReleasedByTheLastHolder) {
    start();
    VirtualPad& pad = plug();
    pump();
    // Three holders take the left arrow in turn: d-pad, stick, keyboard. The first press is
    // reported and the next two are silent.
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(pump(), Keys{"KEY_LEFT_ARROW down"});
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(pump(), Keys{});
    EXPECT_EQ(send(keyEvent(SDLK_LEFT, true)), Keys{});
    // Two of the three holders let go, and the keyboard still has the arrow, so no release is due
    // yet.
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(pump(), Keys{});
    EXPECT_EQ(send(keyEvent(SDLK_LEFT, false)), Keys{"KEY_LEFT_ARROW up"});

    EXPECT_EQ(send(keyEvent(SDLK_SPACE, true)), Keys{"KEY_SPACE down"});
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(pump(), Keys{});
    EXPECT_EQ(send(keyEvent(SDLK_SPACE, false)), Keys{"KEY_SPACE up"});
}

TEST_F(DesktopInputTest, ControllersArePickedUpAndDroppedWhilePlaying) {
    VirtualPad& early = plug(); // plugged in before the window opened
    start();
    // Counted before any pump: start() itself opens the controllers that are already connected.
    EXPECT_EQ(_input->controllers().count(), 1u);
    EXPECT_EQ(pump(), Keys{}); // its device-added event opens nothing twice
    EXPECT_EQ(_input->controllers().count(), 1u);

    VirtualPad& late = plug();
    EXPECT_EQ(pump(), Keys{});
    EXPECT_EQ(_input->controllers().count(), 2u);
    late.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(pump(), Keys{"KEY_RIGHT_ARROW down"});
    late.button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(pump(), Keys{"KEY_SPACE down"});
    // Two controllers now hold different keys: the late one right and space, the early one left.
    // Dropping one must release its own keys and leave the other's alone.
    early.axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(pump(), Keys{"KEY_LEFT_ARROW down"});

    // A controller gone with its buttons still down (no release of them ever comes) lets go of what it held.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = late.id();
    EXPECT_EQ(send(removed), (Keys{"KEY_RIGHT_ARROW up", "KEY_SPACE up"}));
    EXPECT_EQ(_input->controllers().count(), 1u);
    // The host has already let this pad go, so what SDL now reports about it must not release the
    // keys a second time.
    late.button(SDL_CONTROLLER_BUTTON_A, false);
    late.unplug();
    EXPECT_EQ(pump(), Keys{});

    // The stick is still leaning when the pad goes, so the removal has to release the left arrow.
    early.unplug();
    EXPECT_EQ(pump(), Keys{"KEY_LEFT_ARROW up"});
    EXPECT_EQ(_input->controllers().count(), 0u);

    VirtualPad& again = plug();
    pump();
    EXPECT_EQ(_input->controllers().count(), 1u);
    // Space goes down as a fresh press, which shows that the hold of the removed pad was not left
    // behind.
    again.button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(pump(), Keys{"KEY_SPACE down"});
}

// Show-all: the 640 x 360 design area as large as the window holds it, centred, bars elsewhere.
void expectShowAllMapping(int width, int height, const std::function<engine::Vec2(int, int)>& click) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    // The smaller ratio wins. At 1280 x 720 both are 2 and there are no bars; at 1024 x 768 they
    // are 1.6 and 2.13, so the scale is 1.6, left is 0 and top is (768 - 576) / 2 = 96.
    const float scale = std::min(width / 640.0f, height / 360.0f);
    const float left = (width - 640.0f * scale) / 2.0f;
    const float top = (height - 360.0f * scale) / 2.0f;
    for (const engine::Vec2 design : {engine::Vec2{320, 180}, engine::Vec2{64, 36}, engine::Vec2{600, 320}}) {
        // Window y runs down and design y runs up, hence 360 - y. At 1024 x 768 the point (320,
        // 180) is clicked at (512, 384). Adding 0.5 before the cast rounds to the nearest pixel,
        // and the tolerance of 1 below absorbs that rounding.
        const engine::Vec2 got = click(static_cast<int>(left + design.x * scale + 0.5f),
                                       static_cast<int>(top + (360.0f - design.y) * scale + 0.5f));
        EXPECT_NEAR(got.x, design.x, 1.0f);
        EXPECT_NEAR(got.y, design.y, 1.0f);
    }
}

TEST_F(DesktopInputTest, F11AndAltEnterToggleFullscreenAndTouchesFollowTheLetterbox) {
    start();
    const auto clickAt = [this](int x, int y) { return click(x, y); };
    expectShowAllMapping(1280, 720, clickAt);

    // The host keeps the shortcut to itself, so neither the press nor the release shows up as a
    // key.
    EXPECT_EQ(send(keyEvent(SDLK_F11, true)), Keys{});
    EXPECT_TRUE(fullscreen());
    EXPECT_EQ(send(keyEvent(SDLK_F11, false)), Keys{});
    // Lets the host handle the window events that the switch queued before sizes and touches are
    // checked.
    pump();
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    int width = 0, height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    ASSERT_EQ(width, desktop.w);
    ASSERT_EQ(height, desktop.h);
    // The dummy driver's display is 1024 x 768: a shape other than the window's, so bars change sides.
    ASSERT_NE(width * 360, height * 640);
    EXPECT_EQ(engine::Director::getInstance().getFrameSize(),
              (engine::Size{static_cast<float>(width), static_cast<float>(height)}));
    expectShowAllMapping(width, height, clickAt);
    // At 1024 x 768 this is 94 pixels above the design area, so y is 360 + 94 / 1.6 = 418.75.
    // Touches on the bars are delivered, not dropped or clamped.
    EXPECT_GT(click(width / 2, 2).y, 360.0f); // on the top bar: above the design area

    EXPECT_EQ(send(keyEvent(SDLK_RETURN, true, KMOD_LALT)), Keys{});
    EXPECT_FALSE(fullscreen());
    EXPECT_EQ(send(keyEvent(SDLK_RETURN, false)), Keys{}); // the toggle's Enter never reaches the game
    // The keypad's Enter and the right Alt toggle too.
    EXPECT_EQ(send(keyEvent(SDLK_KP_ENTER, true, KMOD_RALT)), Keys{});
    EXPECT_TRUE(fullscreen());
    // F11 also leaves a fullscreen that Alt+Enter began.
    EXPECT_EQ(send(keyEvent(SDLK_F11, true)), Keys{});
    EXPECT_FALSE(fullscreen());
    pump();
    SDL_GetWindowSize(_window, &width, &height);
    expectShowAllMapping(width, height, clickAt);

    // Enter alone is a key.
    EXPECT_EQ(send(keyEvent(SDLK_RETURN, true)), Keys{"KEY_ENTER down"});
    EXPECT_EQ(send(keyEvent(SDLK_RETURN, false)), Keys{"KEY_ENTER up"});
    EXPECT_FALSE(fullscreen());
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A controller run recorded in the window replays headless: the record holds the keys it stood for, and
// playing the record sends the game the same keys.
TEST_F(DesktopInputTest, AControllerRunIsRecordedAsTheKeysItStoodFor) {
    // The file name is appended directly, so the directory has to end in a separator for the file
    // to land inside it.
    const std::string path = engine::testing::makeTempDirectory("desktop-record") + "run.script";
    InputRecorder recorder;
    std::string reason;
    ASSERT_TRUE(recorder.open(path, reason)) << reason;
    start(&recorder);
    VirtualPad& pad = plug();
    pump();
    Keys live;
    // Collects what each pump() returns, because pump() empties the log.
    const auto record = [&](const Keys& keys) { live.insert(live.end(), keys.begin(), keys.end()); };
    // Advances the recorder's frame count alone; the engine runs no frames here.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            recorder.frame();
        }
    };
    // The lean is set now but reaches the host at the pump after the two frames, so the record has
    // "wait 2" before the arrow.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 25000);
    frames(2);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    record(pump());
    frames(3);
    // Each release gets a pump of its own, which fixes their order in the log.
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    record(pump());
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    record(pump());
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    record(pump());
    frames(1);
    // The d-pad is still down, so the removal is what ends the left arrow in the record.
    pad.unplug();
    record(pump());
    ASSERT_TRUE(recorder.finish());
    EXPECT_EQ(live, (Keys{"KEY_RIGHT_ARROW down", "KEY_SPACE down", "KEY_SPACE up", "KEY_RIGHT_ARROW up",
                          "KEY_LEFT_ARROW down", "KEY_LEFT_ARROW up"}));

    // Read after finish(). Keys that change with no frame between them follow each other without a
    // wait line.
    const std::string text = slurp(path);
    EXPECT_EQ(text, "wait 2\n"
                    "key down KEY_RIGHT_ARROW\n"
                    "key down KEY_SPACE\n"
                    "wait 3\n"
                    "key up KEY_SPACE\n"
                    "key up KEY_RIGHT_ARROW\n"
                    "key down KEY_LEFT_ARROW\n"
                    "wait 1\n"
                    "key up KEY_LEFT_ARROW\n");
    const ParsedScript script = parseInputScript(text);
    ASSERT_FALSE(script.error) << script.error->message;
    engine::TouchInput touches;
    int stepped = 0;
    for (const ScriptCommand& command : script.commands) {
        // The step callback just adds up the waits instead of running frames. The keys arrive at
        // the same listener that logged the live run.
        sendScriptInput(command, touches, _application, [&](int count) { stepped += count; });
    }
    EXPECT_EQ(std::exchange(_keys, {}), live);
    // The waits of 2, 3 and 1 frames add up to 6.
    EXPECT_EQ(stepped, 6);
}

} // namespace
