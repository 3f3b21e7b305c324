// Keyboard, mouse and gamepad events reach the engine as the control table says, through the real SDL event
// queue (gamepads through SDL's virtual joystick), and nothing stays held when the window loses focus. A key
// rebound on the game's controls page drives its control in a mission.
#include "platform/backends/desktop/DesktopInput.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/GamePlayWorld.h"
#include "platform/backends/desktop/DesktopKeys.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/input/Controls.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/input/KeyNames.h"
#include "platform/engine/input/LookTuning.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/ui/Button.h"
#include "platform/backends/desktop/DesktopRig.h"
#include "platform/kits/character/Gun.h"
#include "platform/kits/touch/TouchJoystick.h"

using namespace desktoptest;
using engine::Input;
using engine::VirtualAxes;
using engine::VirtualButtons;
namespace KeyCode = engine::KeyCode;

namespace {

// A game controller plugged in through SDL's virtual joystick: buttons and axes in SDL's controller order.
class VirtualPad {
public:
    // SDL's joystick functions need its joystick subsystem running, so the tests create the rig
    // first. Being declared later, the pad is also destroyed first, while the rig still stands.
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With as many axes and buttons as SDL's controller enums have, each enum value can serve
        // directly as the index of the axis or button it names.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index_, 0) << SDL_GetError();
        // The virtual setters take an open joystick and not an index, so the handle is kept for
        // the pad's whole life.
        joystick_ = SDL_JoystickOpen(index_);
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    }
    ~VirtualPad() {
        // The handle is closed before its device goes away. SDL's device indices can shift when
        // another pad is attached or removed, so index_ stays right only while this pad is the one
        // that comes and goes.
        if (joystick_) SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
    }
    // This changes the pad's state but sends nothing by itself: SDL reports it at its next
    // joystick update, so run a frame before checking the result.
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    // Takes v from -1 to 1 and scales it to SDL's 16-bit range: -1 becomes -32767 and 0.1 becomes
    // 3276. Values beyond that range would not fit the cast.
    void axis(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(v * 32767));
    }

private:
    // -1 until attached, which is also what SDL returns when attaching fails.
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace

TEST(DesktopInput, KeysReachTheEngineAsKeysAndAsTheirControlsOutputs) {
    DesktopRig rig("CanvasUI");
    rig.key(SDLK_w, true);
    rig.key(SDLK_SPACE, true);
    rig.frames();
    EXPECT_TRUE(Input::getKey('w'));
    // getKeyDown holds for the frame of the press, so it is checked before another frame runs.
    EXPECT_TRUE(Input::getKeyDown('w'));
    EXPECT_TRUE(VirtualButtons::getButtonDown("space"));
    EXPECT_EQ(VirtualAxes::get("move").y, 1.0f);
    EXPECT_EQ(VirtualAxes::get("move").x, 0.0f);
    rig.key(SDLK_d, true);  // forward and right together: still one full deflection
    rig.frames();
    engine::Vec2 m = VirtualAxes::get("move");
    // The length is checked and not the parts: unlimited, W and D together would give about 1.41
    // and a faster diagonal.
    EXPECT_NEAR(std::sqrt(m.x * m.x + m.y * m.y), 1.0f, 1e-5f);
    EXPECT_GT(m.x, 0.5f);
    rig.key(SDLK_w, false);
    rig.key(SDLK_d, false);
    rig.key(SDLK_SPACE, false);
    rig.key(SDLK_p, true);  // pause: Escape for the game
    rig.frames();
    EXPECT_TRUE(Input::getKeyUp('w'));
    EXPECT_TRUE(VirtualButtons::getButtonUp("space"));
    EXPECT_EQ(VirtualAxes::get("move").y, 0.0f);
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    // P is seen twice, as the control's Escape and as the key itself.
    EXPECT_TRUE(Input::getKey('p'));
}

TEST(DesktopInput, LosingFocusReleasesEverythingWithoutTappingWhatThePointerIsOn) {
    DesktopRig rig("CanvasUI");
    int clicks = 0;
    rig.object("/Canvas/ToggleButton")->getComponent<engine::ui::Button>()->onClick.addListener([&] { ++clicks; });
    rig.frames();
    engine::Vec2 at = rig.rectOf("/Canvas/ToggleButton").center();
    // One of each kind of held input: a movement key, a button key and the mouse pressed on a UI
    // button.
    rig.key(SDLK_a, true);
    rig.key(SDLK_SPACE, true);
    rig.mouseMove(at);
    rig.mouseButton(at, true);
    rig.frames();
    // All must be held at this point, or the checks after the focus loss would pass without
    // anything having been released.
    ASSERT_TRUE(Input::getKey('a') && VirtualButtons::getButton("space") && Input::getMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    rig.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    rig.frames();
    EXPECT_FALSE(Input::getKey('a'));
    EXPECT_FALSE(VirtualButtons::getButton("space"));
    EXPECT_FALSE(VirtualButtons::getButton("fire"));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(VirtualAxes::get("move").x, 0.0f);
    // A normal release over the button would count as a click, so zero shows that the press was
    // dropped and not completed.
    EXPECT_EQ(clicks, 0);
    // The releases SDL sends later find nothing held, and nothing is pressed twice.
    rig.mouseButton(at, false);
    rig.key(SDLK_a, false);
    rig.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    rig.frames();
    EXPECT_EQ(clicks, 0);
    // The key already went up with the focus, so SDL's late key-up must not give the game a second
    // release.
    EXPECT_FALSE(Input::getKeyUp('a'));
}

TEST(DesktopInput, WhileTheCursorIsLockedTheMouseAimsInsteadOfPointing) {
    DesktopRig rig("CanvasUI");
    engine::Cursor::setLockState(engine::CursorLockMode::Locked);
    engine::Cursor::setVisible(false);
    // A frame passes first so that the backend takes over the lock before the motion arrives;
    // otherwise the motion would still move the pointer.
    rig.frames();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 12;
    e.motion.yrel = -5;  // up on the screen
    rig.push(e);
    rig.frames();
    EXPECT_EQ(VirtualAxes::get("aim").x, 12.0f);
    // SDL counts y downwards and the aim counts it upwards, so -5 comes out as 5.
    EXPECT_EQ(VirtualAxes::get("aim").y, 5.0f);
    rig.frames();
    EXPECT_EQ(VirtualAxes::get("aim").x, 0.0f);  // one frame's movement
    rig.mouseButton({100, 100}, true);
    rig.frames();
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_TRUE(VirtualButtons::getButton("fire"));
    EXPECT_EQ(Input::touchCount(), 0);  // no pointer on the UI
    rig.mouseButton({100, 100}, false);
    rig.frames();
    EXPECT_FALSE(VirtualButtons::getButton("fire"));
    // The cursor state is static and would stay locked for the tests that follow.
    engine::Cursor::reset();
}

// A quick click (xdotool's "click", a trackpad tap) can press and let go between two frames: the trigger still
// reads as held for that frame, so the gun fires, and lets go in the next.
TEST(DesktopInput, AClickWithinOneFrameStillPullsTheTrigger) {
    DesktopRig rig("CanvasUI");
    engine::Cursor::setLockState(engine::CursorLockMode::Locked);
    engine::Cursor::setVisible(false);
    rig.frames();
    rig.mouseButton({100, 100}, true);
    rig.mouseButton({100, 100}, false);
    rig.frames();
    EXPECT_TRUE(VirtualButtons::getButton("fire"));
    EXPECT_TRUE(VirtualButtons::getButtonDown("fire"));
    rig.frames();
    EXPECT_FALSE(VirtualButtons::getButton("fire"));
    EXPECT_TRUE(VirtualButtons::getButtonUp("fire"));
    engine::Cursor::reset();
}

// With the cursor free a click is the pointer's: it presses what is under it on the UI and reaches the game as
// mouse button 0, but fires nothing (a click on an on-screen control must not also shoot).
TEST(DesktopInput, AClickWithTheCursorFreeFiresNothing) {
    DesktopRig rig("CanvasUI");
    engine::Cursor::setLockState(engine::CursorLockMode::None);
    rig.frames();
    rig.mouseButton({100, 100}, true);
    rig.frames();
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(VirtualButtons::getButton("fire"));
    rig.mouseButton({100, 100}, false);
    rig.frames();
    EXPECT_FALSE(Input::getMouseButton(0));
    engine::Cursor::reset();
}

// The kits turn by aim x turn speed x the frame's time: the same mouse travel must give the same turn whatever
// the frame rate, and a held stick the same turn each second.
TEST(DesktopInput, TheLookTurnsAlikeAtAnyFrameRate) {
    // The input object is driven directly, without a window or an event queue, so that the test
    // can choose the length of each frame.
    engine::InputBindings bindings;
    engine::DesktopInput input(bindings);
    input.setWindow(nullptr, 640, 360, 640, 360);
    input.setCursorLocked(true);
    for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        SCOPED_TRACE(dt);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = 12;
        input.handle(e);
        input.finishFrame(dt);
        // The travel is divided by the frame's time, with a sixtieth of a second as the unit. For
        // 12 pixels the aim is 6 at 30 frames a second, 12 at 60 and 28.8 at 144, and times dt
        // each gives 0.2.
        EXPECT_NEAR(VirtualAxes::get("aim").x * dt, 12.0 / 60, 1e-5);
        input.finishFrame(dt);
        EXPECT_EQ(VirtualAxes::get("aim").x, 0.0f);  // one frame's movement
    }
    // The axes are shared by the whole process, so nothing may be left in them for the next test.
    VirtualAxes::clear();
}

// The stored look settings shape the mouse's counts: sensitivity scales them, invert Y turns the vertical look
// over; a stick's small deflections aim finely past its dead zone and a full one turns at the full rate.
TEST(DesktopInput, TheStoredLookSettingsScaleAndInvertTheMouseAndTheStickHasADeadZoneAndACurve) {
    engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
    engine::InputBindings bindings;
    engine::DesktopInput input(bindings);
    input.setWindow(nullptr, 640, 360, 640, 360);
    input.setCursorLocked(true);
    struct Case {
        int sensitivity;  // -1: absent
        int invert;
        float x, y;  // the aim after a move of 10 right and 4 up
    };
    for (Case c : {Case{-1, 0, 10, 4}, Case{100, 0, 10, 4}, Case{50, 0, 5, 2}, Case{300, 1, 30, -12},
                   Case{-1, 1, 10, -4}, Case{5000, 0, 100, 40}}) {
        SCOPED_TRACE(c.sensitivity);
        if (c.sensitivity < 0)
            engine::Prefs::deleteKey("Aim.Sensitivity");
        else
            engine::Prefs::setInt("Aim.Sensitivity", c.sensitivity);
        engine::Prefs::setInt("Aim.InvertY", c.invert);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = 10;
        e.motion.yrel = -4;
        input.handle(e);
        input.finishFrame(1.0 / 60);
        EXPECT_NEAR(VirtualAxes::get("aim").x, c.x, 1e-4);
        EXPECT_NEAR(VirtualAxes::get("aim").y, c.y, 1e-4);
    }
    engine::Prefs::deleteKey("Aim.InvertY");
    engine::Prefs::deleteKey("Aim.Sensitivity");
    const float full = engine::DesktopInput::kStickAimRate / 60.0f;
    for (auto [stick, want] : {std::pair{0.1f, 0.0f}, std::pair{0.15f, 0.0f}, std::pair{0.575f, 0.25f},
                               std::pair{1.0f, 1.0f}, std::pair{-1.0f, -1.0f}}) {
        SCOPED_TRACE(stick);
        EXPECT_NEAR(engine::LookTuning::stickLook({stick, 0}).x, want, 1e-4);
    }
    EXPECT_GT(full, 100.0f);  // a full stick turns the robot far faster than a twitch of the mouse
    VirtualAxes::clear();
    engine::Prefs::useStore(nullptr);
}

TEST(DesktopInput, AGamepadDrivesTheSameControls) {
    DesktopRig rig("CanvasUI");
    VirtualPad pad;
    // Locked means flying: A then fires and the sticks move and aim. With a free cursor the same
    // pad works the pointer instead, as the next test shows.
    engine::Cursor::setLockState(engine::CursorLockMode::Locked);
    rig.frames(2);
    // The pad must have been noticed by now, or none of its input below would arrive.
    ASSERT_EQ(rig.backend->input().controllerCount(), 1);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);  // stick up: forward
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    rig.frames();
    EXPECT_TRUE(VirtualButtons::getButton("space"));
    EXPECT_GT(VirtualAxes::get("move").y, 0.99f);
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_TRUE(VirtualButtons::getButton("fire"));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
    rig.frames();
    // A full push gives the stick's rate for one sixtieth of a second. The margin of 0.5 leaves
    // room for rounding in the axis value.
    EXPECT_NEAR(VirtualAxes::get("aim").x, engine::DesktopInput::kStickAimRate / 60.0f, 0.5f);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0.1f);  // inside the dead zone
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    rig.frames();
    EXPECT_FALSE(VirtualButtons::getButton("space"));
    // Exactly zero, not merely small: inside the dead zone the stick's 0.1 is dropped altogether,
    // so a worn stick does not creep.
    EXPECT_EQ(VirtualAxes::get("move").y, 0.0f);
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getKey(KeyCode::Escape));
    engine::Cursor::reset();
}

TEST(DesktopInput, WithTheCursorFreeTheGamepadMovesThePointerAndATaps) {
    DesktopRig rig("CanvasUI");
    VirtualPad pad;
    int clicks = 0;
    rig.object("/Canvas/ToggleButton")->getComponent<engine::ui::Button>()->onClick.addListener([&] { ++clicks; });
    rig.frames(2);
    engine::Vec2 target = rig.rectOf("/Canvas/ToggleButton").center();
    // Start the pointer at the screen's centre, then push the stick left until it reaches the button's column.
    rig.mouseMove({320, target.y});
    rig.frames();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f);
    // Caps the loop at 120 frames. If the pointer never arrives, guard ends at 121 and the ASSERT
    // below fails instead of the test hanging.
    int guard = 0;
    while (rig.backend->input().pointer().x > target.x + 20 && guard++ < 120) rig.frames();
    // The stick is let go before the tap, or the pointer would drift on and could leave the button
    // between press and release.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    rig.frames();
    ASSERT_LT(guard, 120);
    EXPECT_TRUE(rig.rectOf("/Canvas/ToggleButton").contains(Input::pointerPosition()));
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    rig.frames();
    EXPECT_FALSE(VirtualButtons::getButton("space"));  // a tap, not the jet's fire
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    rig.frames();
    // Press and release came in separate frames over the same button and make a single click.
    EXPECT_EQ(clicks, 1);
}

TEST(DesktopInput, RebindingMovesAKeyToAnotherControlAndIsStored) {
    DesktopRig rig("CanvasUI");
    engine::InputBindings& b = rig.backend->bindings();
    // The new list replaces the old keys and keeps its order. It is stored as decimal codes joined
    // by commas: j is 106 and f is 102.
    ASSERT_TRUE(b.rebind("jet fire", {'j', 'f'}));
    EXPECT_EQ(engine::Prefs::getString("Controls.jet fire"), "106,102");
    // 'f' belonged to the form switch: it is taken from there, and that is stored too.
    EXPECT_TRUE(b.find("switch form")->keys.empty());
    EXPECT_EQ(engine::Prefs::getString("Controls.switch form"), "");
    EXPECT_EQ(b.keyNames("jet fire"), "J, F");
    rig.key(SDLK_j, true);
    rig.frames();
    EXPECT_TRUE(VirtualButtons::getButton("space"));
    rig.key(SDLK_j, false);
    rig.key(SDLK_SPACE, true);
    rig.frames();
    // Space was not in the new list, so it no longer drives the control.
    EXPECT_FALSE(VirtualButtons::getButton("space"));
    EXPECT_TRUE(Input::getKey(KeyCode::Space));  // the key itself still reaches the game

    // A new run reads the stored keys.
    engine::InputBindings next;
    // A new table starts from the defaults, and load lays the stored keys over them.
    next.load();
    EXPECT_EQ(next.keyNames("jet fire"), "J, F");
    // A control that lost its last key stays without one after loading; having no keys is a stored
    // choice and does not bring the default back.
    EXPECT_TRUE(next.find("switch form")->keys.empty());
    // Both refusals return false: the first names a control that does not exist, the second a code
    // that belongs to no key.
    EXPECT_FALSE(b.rebind("no such control", {'k'}));
    EXPECT_FALSE(b.rebind("reload", {0x12345}));
    next.resetToDefaults();
    EXPECT_EQ(next.keyNames("jet fire"), "Space");
    // Going back to the defaults also removes the stored entry, so a later load finds the default
    // too.
    EXPECT_FALSE(engine::Prefs::hasKey("Controls.jet fire"));
    // A stored value that does not parse leaves the default.
    engine::Prefs::setString("Controls.reload", "114,banana");
    engine::InputBindings third;
    third.load();
    EXPECT_EQ(third.keyNames("reload"), "R");
}

TEST(DesktopKeys, MapSdlKeysToTheEnginesCodesAndNames) {
    struct Case {
        SDL_Keycode sdl;
        int code;
        const char* name;
    };
    // Each case is checked both ways, by code and by name. Letters and digits use their character
    // as the code, the letters in lower case, while their names are upper case. The function keys
    // follow one another, so F5 is F1 + 4.
    for (const Case& c : {Case{SDLK_w, 'w', "W"}, Case{SDLK_SPACE, KeyCode::Space, "Space"},
                          Case{SDLK_ESCAPE, KeyCode::Escape, "Escape"}, Case{SDLK_UP, KeyCode::UpArrow, "Up"},
                          Case{SDLK_LSHIFT, KeyCode::LeftShift, "Left Shift"}, Case{SDLK_F5, KeyCode::F1 + 4, "F5"},
                          Case{SDLK_RETURN, KeyCode::Return, "Return"}, Case{SDLK_1, '1', "1"}}) {
        EXPECT_EQ(engine::DesktopKeys::toEngine(c.sdl), c.code) << c.name;
        EXPECT_EQ(engine::DesktopKeys::toSdl(c.code), c.sdl) << c.name;
        EXPECT_EQ(engine::DesktopKeys::name(c.code), c.name);
        EXPECT_EQ(engine::DesktopKeys::fromName(c.name), c.code) << c.name;
    }
    // A key or a name the engine does not know gives None in either direction, so callers can test
    // for that one value.
    EXPECT_EQ(engine::DesktopKeys::toEngine(SDLK_AUDIOPLAY), KeyCode::None);
    EXPECT_EQ(engine::DesktopKeys::fromName("no such key"), KeyCode::None);
    // Looking up a name accepts the lower-case letter as well, although name returns W.
    EXPECT_EQ(engine::DesktopKeys::fromName("w"), 'w');
}

namespace {

// The game's own scenes in a window: the controls page of the main menu and a mission, driven by SDL's events.
class DesktopControls : public gametest::GamePlayWorld {
protected:
    void SetUp() override {
        // SDL picks its drivers when it starts, so this has to come before the backend opens.
        useOffscreenDrivers();
        GamePlayWorld::SetUp();
        world.makeCurrent();
        engine::DesktopOptions o;
        o.width = 1280;
        o.height = 720;
        // Without vsync the frames run as fast as they can and do not wait for a display.
        o.vsync = false;
        backend = std::make_unique<engine::DesktopBackend>(o, TWINFORM_SOURCE_CONTENT_DIR);
        std::string error;
        ASSERT_TRUE(backend->open(error)) << error;
    }
    void TearDown() override {
        // The control table is shared by the process. Without this, a key rebound in one test
        // would still be bound in the next.
        engine::Controls::table() = engine::InputBindings();
        GamePlayWorld::TearDown();
        backend.reset();
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Events are read before the tick, so whatever was pushed before the call acts in its
            // first frame.
            backend->pollEvents(world);
            world.tick(gametest::kFrame);
            backend->renderFrame(world);
        }
    }
    void loadScene(const std::string& name) {
        ASSERT_TRUE(world.loadNow(world.buildList().indexOf(name))) << world.lastLoadError();
        // Two frames run before anything is clicked, so the new scene has started and been drawn.
        frames(2);
    }
    // A left click on the middle of a UI element, as the window reports it (top-left origin).
    void click(const std::string& path) {
        engine::GameObject* go = object(path);
        // A failed ASSERT leaves this helper but not the test that called it, so the path is
        // printed to show which click went wrong.
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(go->activeInHierarchy()) << path;
        engine::Vec2 at = go->getComponent<engine::RectTransform>()->screenRect().center();
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(backend->window());
        e.motion.x = static_cast<int>(at.x);
        // The engine's rows count from the bottom and the window's from the top: in a window 720
        // high, row 100 becomes 619.
        e.motion.y = backend->height() - 1 - static_cast<int>(at.y);
        // The motion shares a frame with the press below. The queue keeps its order, so the
        // pointer is already on the element when the button goes down.
        SDL_PushEvent(&e);
        for (bool down : {true, false}) {
            SDL_Event b{};
            b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            b.button.windowID = e.motion.windowID;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            b.button.x = e.motion.x;
            b.button.y = e.motion.y;
            SDL_PushEvent(&b);
            // A frame after each half, so that the UI sees the press and the release one after the
            // other. When click returns, the button is up and two frames have passed.
            frames();
        }
    }
    // A full key stroke over two frames, with nothing held afterwards. The key is given by its
    // symbol; the scancode stays zero.
    void press(SDL_Keycode k) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = SDL_GetWindowID(backend->window());
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = k;
            SDL_PushEvent(&e);
            frames();
        }
    }

    std::unique_ptr<engine::DesktopBackend> backend;
};

}  // namespace

TEST_F(DesktopControls, AKeyReboundOnTheControlsPageSwitchesTheFormInAMission) {
    loadScene("MainMenu");
    click("/Canvas/MainMenu/SettingsButton");
    click("/Canvas/SettingsPanel/Box/Controls/Choice");
    click("/Canvas/ControlsPanel/Box/SwitchForm/Button");
    // The row now waits, and the next key press is taken as its binding instead of acting as a
    // control.
    EXPECT_EQ(text("/Canvas/ControlsPanel/Box/SwitchForm/Keys"), "Press a key\u2026");
    press(SDLK_k);
    EXPECT_EQ(text("/Canvas/ControlsPanel/Box/SwitchForm/Keys"), "K");
    // The page stores the key in the same form as a direct rebind: k is 107.
    EXPECT_EQ(engine::Prefs::getString("Controls.switch form"), "107");

    // The level is stored before the scene loads, so that the mission finds it when it starts.
    engine::Prefs::setInt(StoredKeys::CurrentLevel, 1);
    loadScene("GamePlay");
    click("/Canvas/MissionPanel/Box/CloseButton");
    frames(5);
    // The mission must begin in the robot form, or the checks on switching would prove nothing.
    ASSERT_TRUE(active("/Canvas/RobotControls"));
    EXPECT_EQ(text("/Canvas/RobotControls/ToJet/KeyHint"), "K");
    press(SDLK_f);  // the old key does nothing now
    // Two further frames give a wrong switch time to show before its absence is checked.
    frames(2);
    EXPECT_TRUE(active("/Canvas/RobotControls"));
    EXPECT_FALSE(active("/Canvas/JetControls"));
    press(SDLK_k);
    frames(2);
    EXPECT_TRUE(active("/Canvas/JetControls"));
    EXPECT_FALSE(active("/Canvas/RobotControls"));
    // Both directions belong to the one control, so rebinding it changes the hint on either form's
    // button.
    EXPECT_EQ(text("/Canvas/JetControls/ToRobot/KeyHint"), "K");
    // A control that was not rebound keeps its default key and hint.
    EXPECT_EQ(text("/Canvas/JetControls/FireButton/KeyHint"), "Space");
}

TEST_F(DesktopControls, WhileARowWaitsThePauseKeyIsOnlyThatKey) {
    loadScene("MainMenu");
    click("/Canvas/MainMenu/SettingsButton");
    click("/Canvas/SettingsPanel/Box/Controls/Choice");
    click("/Canvas/ControlsPanel/Box/Reload/Button");
    // P is the pause control's, which sends Escape to the game; here it is P, and the page stays open.
    press(SDLK_p);
    EXPECT_EQ(text("/Canvas/ControlsPanel/Box/Reload/Keys"), "P");
    // P moved to the reload row, and a key serves one control at a time, so the pause row is left
    // with Escape.
    EXPECT_EQ(text("/Canvas/ControlsPanel/Box/Pause/Keys"), "Escape");
    EXPECT_TRUE(active("/Canvas/ControlsPanel"));
    // No row is waiting any more, so Escape is a control again: it closes this page and goes back
    // one level, to the settings.
    press(SDLK_ESCAPE);
    EXPECT_FALSE(active("/Canvas/ControlsPanel"));
    EXPECT_TRUE(active("/Canvas/SettingsPanel"));
}

// The desktop program played by a phone's rules (--platform android) on a touch screen: SDL's fingers are
// pointers of their own, so one holds the stick while another, dragged on the free screen, turns the robot.
TEST_F(DesktopControls, OnATouchScreenOneFingerHoldsTheStickWhileAnotherLooks) {
    engine::Application::setPlatform(engine::RuntimePlatform::Android);  // the fixture puts the desktop back
    engine::Prefs::setInt(StoredKeys::CurrentLevel, 7);
    loadScene("GamePlay");
    click("/Canvas/MissionPanel/Box/CloseButton");
    frames(5);
    ASSERT_TRUE(active("/Canvas/RobotControls/Joystick"));
    ASSERT_TRUE(active("/Canvas/RobotControls/LookPad"));
    const SDL_TouchID screen = 7;
    // SDL gives fingers in fractions of the window from its top left.
    auto finger = [&](Uint32 type, SDL_FingerID id, engine::Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = screen;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / static_cast<float>(backend->width());
        e.tfinger.y = 1.0f - at.y / static_cast<float>(backend->height());
        e.tfinger.windowID = SDL_GetWindowID(backend->window());
        SDL_PushEvent(&e);
    };
    engine::GameObject* robot = object("/Robot");
    const engine::Vec2 stick = object("/Canvas/RobotControls/Joystick")->getComponent<engine::RectTransform>()->screenRect().center();
    const engine::Vec2 look{backend->width() * 0.6f, backend->height() * 0.55f};
    finger(SDL_FINGERDOWN, 101, stick);
    finger(SDL_FINGERDOWN, 102, look);
    frames(2);
    const engine::Vec3 facing = robot->transform().forward();
    finger(SDL_FINGERMOTION, 102, look + engine::Vec2{120, 0});
    frames(2);
    const engine::Vec3 now = robot->transform().forward();
    const float turn = std::atan2(now.x, now.z) - std::atan2(facing.x, facing.z);
    EXPECT_GT(std::fabs(turn), 0.02f) << "the robot should turn with the finger";
    EXPECT_EQ(object("/Canvas/RobotControls/Joystick")->getComponent<kits::TouchJoystick>()->heldBy(), 1);
    finger(SDL_FINGERUP, 102, look + engine::Vec2{120, 0});
    finger(SDL_FINGERUP, 101, stick);
    frames(2);
    EXPECT_EQ(object("/Canvas/RobotControls/Joystick")->getComponent<kits::TouchJoystick>()->heldBy(), -1);
}

// In a sniper level (an empty magazine fails it) the click that locks the cursor is the lock's alone: after the
// briefing's Start, and after the pause screen (left by Escape or by Resume), the first click into the game
// locks the cursor and fires nothing, however the Start press came (within a frame, over two, held); a press
// made once the cursor is locked fires, for as long as it is held.
TEST_F(DesktopControls, TheClickThatLocksTheCursorFiresNoRound) {
    enum class Press { WithinAFrame, OverTwoFrames, Held };
    for (Press start : {Press::WithinAFrame, Press::OverTwoFrames, Press::Held}) {
        SCOPED_TRACE(static_cast<int>(start));
        engine::Prefs::setInt(StoredKeys::CurrentLevel, 1);
        loadScene("GamePlay");
        auto shots = [&] {
            int n = 0;
            for (auto* gun : object("/Robot")->getComponentsInChildren<kits::Gun>(true)) n += gun->shotsFired();
            return n;
        };
        auto button = [&](engine::Vec2 at, bool down) {
            SDL_Event m{};
            m.type = SDL_MOUSEMOTION;
            m.motion.windowID = SDL_GetWindowID(backend->window());
            m.motion.x = static_cast<int>(at.x);
            m.motion.y = backend->height() - 1 - static_cast<int>(at.y);
            SDL_PushEvent(&m);
            SDL_Event b{};
            b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            b.button.windowID = m.motion.windowID;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            b.button.x = m.motion.x;
            b.button.y = m.motion.y;
            SDL_PushEvent(&b);
        };
        auto pressFor = [&](engine::Vec2 at, int heldFrames) {
            button(at, true);
            if (heldFrames > 0) frames(heldFrames);
            button(at, false);
            frames();
        };
        const engine::Vec2 startAt =
            object("/Canvas/MissionPanel/Box/CloseButton")->getComponent<engine::RectTransform>()->screenRect().center();
        pressFor(startAt, start == Press::WithinAFrame ? 0 : start == Press::OverTwoFrames ? 1 : 12);
        frames(5);
        ASSERT_FALSE(active("/Canvas/MissionPanel"));
        ASSERT_TRUE(active("/Canvas/RobotControls/AmmoText"));
        const std::string ammo = text("/Canvas/RobotControls/AmmoText");
        EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None) << "the Start click locked the cursor";

        // The game view above the crosshair: no control lies there.
        const engine::Vec2 view{backend->width() * 0.5f, backend->height() * 0.62f};
        pressFor(view, 0);
        frames(3);
        EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
        EXPECT_EQ(shots(), 0);
        EXPECT_EQ(text("/Canvas/RobotControls/AmmoText"), ammo);

        // Locked, a click fires, and a held press goes on firing.
        pressFor(view, 0);
        frames(2);
        EXPECT_EQ(shots(), 1);
        pressFor(view, 250);  // a little over two of the sniper's two-second rounds
        frames(2);
        const int afterHeld = shots();
        EXPECT_GE(afterHeld, 3) << "a held press should go on firing";

        // Paused with Escape and resumed with Escape, paused and left by Resume, paused by the window's focus
        // going and left by Resume: each time the first click into the game locks again and fires nothing.
        enum class Pause { ByEscape, ResumedByTheButton, ByFocusLoss };
        for (Pause how : {Pause::ByEscape, Pause::ResumedByTheButton, Pause::ByFocusLoss}) {
            SCOPED_TRACE(static_cast<int>(how));
            const bool byResume = how != Pause::ByEscape;
            if (how == Pause::ByFocusLoss) {
                for (SDL_WindowEventID id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
                    SDL_Event f{};
                    f.type = SDL_WINDOWEVENT;
                    f.window.windowID = SDL_GetWindowID(backend->window());
                    f.window.event = static_cast<Uint8>(id);
                    SDL_PushEvent(&f);
                    frames(2);
                }
            } else {
                press(SDLK_ESCAPE);
            }
            ASSERT_TRUE(active("/Canvas/PausePanel"));
            EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
            if (byResume)
                click("/Canvas/PausePanel/Box/ResumeButton");
            else
                press(SDLK_ESCAPE);
            frames(3);
            ASSERT_FALSE(active("/Canvas/PausePanel"));
            EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
            const std::string before = text("/Canvas/RobotControls/AmmoText");
            pressFor(view, 0);
            frames(3);
            EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
            EXPECT_EQ(shots(), afterHeld);
            EXPECT_EQ(text("/Canvas/RobotControls/AmmoText"), before);
        }
    }
}

TEST(DesktopKeys, SdlNamesEveryEngineKeyAsTheEngineDoes) {
    // Goes through the engine's whole key list, so a key added there without an SDL counterpart,
    // or under another name, fails here.
    for (int code : engine::KeyNames::all()) {
        SDL_Keycode k = engine::DesktopKeys::toSdl(code);
        // Stops at a key without a counterpart, since the name of an unknown key would make the
        // comparisons below meaningless.
        ASSERT_NE(k, SDLK_UNKNOWN) << code;
        EXPECT_EQ(engine::DesktopKeys::toEngine(k), code);
        EXPECT_EQ(engine::KeyNames::name(code), SDL_GetKeyName(k)) << code;
        EXPECT_EQ(engine::KeyNames::fromName(SDL_GetKeyName(k)), code) << code;
    }
    EXPECT_FALSE(engine::KeyNames::known('W'));  // the engine's letters are lower-case
    // An unknown code gives an empty name, not a placeholder.
    EXPECT_EQ(engine::KeyNames::name(0x12345), "");
}

// Settings, Controls, Gamepad: a row's Change waits for the next button on the pad, which becomes that
// control's (taken from the control that had it) and is stored; the pad's Back keeps the old one; the button
// then drives its control; Reset to defaults puts the pad's table back, leaving the keys.
TEST_F(DesktopControls, AGamepadButtonReboundOnTheGamepadPageDrivesItsControl) {
    VirtualPad pad;
    auto tap = [&](SDL_GameControllerButton b) {
        pad.button(b, true);
        frames();
        pad.button(b, false);
        frames();
    };
    ASSERT_TRUE(engine::Controls::table().rebind("reload", {'t'}));  // a key rebound before: the pad page keeps it
    loadScene("MainMenu");
    click("/Canvas/MainMenu/SettingsButton");
    click("/Canvas/SettingsPanel/Box/Controls/Choice");
    click("/Canvas/ControlsPanel/Box/GamepadButton");
    ASSERT_TRUE(active("/Canvas/GamepadPanel"));
    EXPECT_FALSE(active("/Canvas/ControlsPanel"));
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/Title"), "Gamepad");
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/JetFire/Keys"), "A");
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/Pause/Keys"), "Start, B");
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/Fire/Keys"), "Right Trigger");

    click("/Canvas/GamepadPanel/Box/JetFire/Button");
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/JetFire/Keys"), "Press a button\u2026");
    tap(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/JetFire/Keys"), "Y");
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/ChangeWeapon/Keys"), "None");
    EXPECT_EQ(engine::Prefs::getString("Gamepad.jet fire"), "3");
    EXPECT_EQ(engine::Prefs::getString("Gamepad.change weapon"), "");

    // A, the menus' tap while the cursor is free, is taken as the button while a row waits.
    click("/Canvas/GamepadPanel/Box/Fire/Button");
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/Fire/Keys"), "A");
    EXPECT_TRUE(active("/Canvas/GamepadPanel"));

    // Back keeps the old button; so does Escape, without closing the page.
    click("/Canvas/GamepadPanel/Box/Reload/Button");
    tap(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/Reload/Keys"), "X");
    click("/Canvas/GamepadPanel/Box/Reload/Button");
    press(SDLK_ESCAPE);
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/Reload/Keys"), "X");
    EXPECT_TRUE(active("/Canvas/GamepadPanel"));

    // Not waiting, Y is the jet's fire now, and the weapon change has no button.
    pad.button(SDL_CONTROLLER_BUTTON_Y, true);
    frames();
    EXPECT_TRUE(VirtualButtons::getButton("space"));
    EXPECT_FALSE(VirtualButtons::getButton("weapon"));
    pad.button(SDL_CONTROLLER_BUTTON_Y, false);
    frames();
    EXPECT_FALSE(VirtualButtons::getButton("space"));

    // A new run reads the stored buttons.
    engine::InputBindings next;
    next.load();
    EXPECT_EQ(next.padButtonNames("jet fire"), "Y");
    EXPECT_EQ(next.padButtonNames("fire"), "A");
    EXPECT_EQ(next.padButtonNames("change weapon"), "");

    click("/Canvas/GamepadPanel/Box/ResetButton");
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/JetFire/Keys"), "A");
    EXPECT_EQ(text("/Canvas/GamepadPanel/Box/ChangeWeapon/Keys"), "Y");
    EXPECT_FALSE(engine::Prefs::hasKey("Gamepad.jet fire"));
    EXPECT_EQ(engine::Controls::table().keyNames("reload"), "T");
    // Escape leaves for the controls page.
    press(SDLK_ESCAPE);
    EXPECT_FALSE(active("/Canvas/GamepadPanel"));
    EXPECT_TRUE(active("/Canvas/ControlsPanel"));
}

TEST(InputBindings, GamepadButtonsRebindAndStoreLikeKeys) {
    engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
    engine::InputBindings b;
    EXPECT_FALSE(b.rebindPad("jet fire", {engine::PadButton::Guide}));  // the system's
    EXPECT_FALSE(b.rebindPad("jet fire", {99}));
    EXPECT_FALSE(b.rebindPad("no such control", {engine::PadButton::X}));
    ASSERT_TRUE(b.rebindPad("reload", {engine::PadButton::LeftTrigger, engine::PadButton::B}));
    EXPECT_EQ(b.padButtonNames("reload"), "Left Trigger, B");
    EXPECT_EQ(b.padButtonNames("pause"), "Start");  // B was the pause's
    EXPECT_EQ(engine::Prefs::getString("Gamepad.reload"), "100,1");
    EXPECT_EQ(engine::Prefs::getString("Gamepad.pause"), "6");
    // A stored value that does not parse, or names a button that cannot be given, leaves the default.
    engine::Prefs::setString("Gamepad.jet fire", "0,x");
    engine::Prefs::setString("Gamepad.switch form", "5");
    engine::InputBindings next;
    next.load();
    EXPECT_EQ(next.padButtonNames("jet fire"), "A");
    EXPECT_EQ(next.padButtonNames("switch form"), "Left Shoulder");
    EXPECT_EQ(next.padButtonNames("reload"), "Left Trigger, B");
    EXPECT_EQ(next.padButtonNames("pause"), "Start");
    engine::Prefs::useStore(nullptr);
}

// A pad SDL has no mapping for becomes a game controller through the data folder's gamecontrollerdb.txt.
TEST(DesktopInput, AGamecontrollerdbInTheDataFolderMapsAPadSdlDoesNotKnow) {
    useOffscreenDrivers();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.vendor_id = 0x7f01;
    desc.product_id = 0x0203;
    desc.name = "Unmapped stick";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    EXPECT_FALSE(SDL_IsGameController(index));
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tf-pads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Raw button 1 is this pad's Y (the weapon change), raw button 2 its A.
    std::ofstream(dir / "gamecontrollerdb.txt") << "# one mapping\n"
                                                << guid << ",Unmapped stick,a:b2,b:b3,x:b0,y:b1,leftx:a0,lefty:a1,platform:Linux,\n";
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::setPersistentDataPath(dir.string());
    {
        engine::ScopedLogCapture log;
        DesktopRig rig("CanvasUI");
        bool said = false;
        for (const auto& line : log.texts())
            said = said || line == "Gamepad mappings: 1 from " + (dir / "gamecontrollerdb.txt").string();
        EXPECT_TRUE(said);
        EXPECT_TRUE(SDL_IsGameController(index));
        SDL_Joystick* stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr);
        rig.frames(2);
        SDL_JoystickSetVirtualButton(stick, 1, 1);
        rig.frames();
        EXPECT_TRUE(VirtualButtons::getButton("weapon"));
        SDL_JoystickSetVirtualButton(stick, 1, 0);
        rig.frames();
        EXPECT_FALSE(VirtualButtons::getButton("weapon"));
        SDL_JoystickClose(stick);
    }
    engine::Application::setPersistentDataPath(before);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    std::filesystem::remove_all(dir);
}
