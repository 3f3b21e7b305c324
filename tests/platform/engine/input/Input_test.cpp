// Keys, mouse buttons, pointers and named touch buttons: held state and "went down / went up this frame".
#include <gtest/gtest.h>

#include "platform/engine/input/Cursor.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;
using probes::PhaseProbe;
using probes::PointerProbe;
using testing_support::clearTrace;
using testing_support::trace;
using Strings = std::vector<std::string>;

namespace {

// Exercises polled input state one frame at a time. A test queues raw events or sets named
// buttons, calls tick() to run a frame whose input step applies them, then reads held, went-down
// and went-up answers. Pointer events also travel on to UI elements or to colliders in front of
// the camera, whose probe components write what reached them into a shared trace. Tests that
// compare the trace clear it after any setup frame, so the expected strings cover just the frames
// that follow.
class InputTest : public uitest::UiWorld {
protected:
    // What the per-frame and physics-step callbacks of each frame saw, as "<phase> <answer>".
    void watch(std::function<bool()> query) {
        auto* p = world.createObject("Watcher")->addComponent<PhaseProbe>();
        p->onFixed = [query] { probes::note(std::string("fixed ") + (query() ? "1" : "0")); };
        p->onUpdate = [query] { probes::note(std::string("update ") + (query() ? "1" : "0")); };
        // The watcher's first frame runs here and its lines are then thrown away, so a test's
        // expected trace starts at its own first tick, with one fixed and one update line per
        // frame.
        tick();
        clearTrace();
    }
};

TEST_F(InputTest, AKeyWentDownOnlyInTheFrameItsEventWasApplied) {
    watch([] { return Input::getKeyDown(KeyCode::Escape); });
    Input::pushKeyDown(KeyCode::Escape);
    EXPECT_FALSE(Input::getKey(KeyCode::Escape));  // not before the input step
    tick();
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    // With no new event the held state carries over while the went-down answer lapses, which
    // separates getKey from getKeyDown.
    tick();
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
    // The physics step runs before the input step, so it never sees this frame's "went down".
    EXPECT_EQ(trace(), (Strings{"fixed 0", "update 1", "fixed 0", "update 0"}));

    Input::pushKeyUp(KeyCode::Escape);
    tick();
    EXPECT_FALSE(Input::getKey(KeyCode::Escape));
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
    tick();
    EXPECT_FALSE(Input::getKeyUp(KeyCode::Escape));
}

// A quick click (pressed and let go between two frames) holds the button for one frame, so code that asks
// "held?" each frame sees it; the release follows in the next frame. Other buttons' events are not held back.
TEST_F(InputTest, DownAndUpBetweenTwoFramesHoldForOneFrameThenRelease) {
    Input::pushMouseButtonDown(0);
    Input::pushMouseButtonUp(0);
    // These two events sit behind the held-back release of button 0 in the queue, yet must still
    // apply in the first frame.
    Input::pushKeyDown(32);
    Input::pushMouseButtonDown(1);
    tick();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getKeyDown(32));
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    // Nothing new was pushed, so the release seen here is the one kept over from the previous
    // frame. Button 1 stays held because no up was queued for it.
    tick();
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getMouseButton(1));
    tick();
    EXPECT_FALSE(Input::getMouseButtonUp(0));
}

// Named buttons follow the same rule as mouse buttons: the down applies in the first frame and the
// up waits for the second.
TEST_F(InputTest, AQuickTapOfAVirtualButtonIsHeldForOneFrame) {
    VirtualButtons::setDown("fire");
    VirtualButtons::setUp("fire");
    tick();
    EXPECT_TRUE(VirtualButtons::getButtonDown("fire"));
    EXPECT_TRUE(VirtualButtons::getButton("fire"));
    tick();
    EXPECT_FALSE(VirtualButtons::getButton("fire"));
    EXPECT_TRUE(VirtualButtons::getButtonUp("fire"));
}

TEST_F(InputTest, ARepeatedDownOfAHeldKeyIsNoNewPress) {
    Input::pushKeyDown(32);
    tick();
    // No up came in between, so the key was already held. Went-down follows the change of held
    // state, not the arrival of a down event.
    Input::pushKeyDown(32);
    tick();
    EXPECT_TRUE(Input::getKey(32));
    EXPECT_FALSE(Input::getKeyDown(32));
    EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputTest, AFingerTouchesBetweenPressAndRelease) {
    GameObject* root = canvas();
    GameObject* a = element(root, "A", 0, 0, 100, 100);
    EXPECT_FALSE(Input::touching());
    InputSystem::pressOn(*a);
    tick();
    EXPECT_TRUE(Input::touching());
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::getPointerDown(0));
    // An ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(Input::touches().size(), 1u);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(Input::pointerPosition(), (Vec2{50, 50}));  // the element's centre
    // Frames without pointer events move the touch from Began to Stationary and keep it listed.
    tick(3);
    EXPECT_TRUE(Input::touching());
    EXPECT_EQ(Input::touches().at(0).phase, TouchPhase::Stationary);
    // Pointer ids need not be consecutive: with 0 and 4 down, touchCount is 2.
    Input::pushPointerDown(4, {300, 300});  // a second finger
    tick();
    EXPECT_EQ(Input::touchCount(), 2);
    InputSystem::releaseOn(*a);
    tick();
    // touchCount leaves out the finger that ended this frame, while touches() still lists it: 1
    // against 2.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::getPointerUp(0));
    auto t = Input::touches();
    ASSERT_EQ(t.size(), 2u);  // the released one is still listed this frame, as ended
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    Input::pushPointerUp(4, {300, 300});
    tick();
    EXPECT_FALSE(Input::touching());
    // The last finger's ended entry outlives touching() by one frame; the next tick empties the
    // list.
    EXPECT_EQ(Input::touches().size(), 1u);
    tick();
    EXPECT_TRUE(Input::touches().empty());
}

TEST_F(InputTest, NamedButtonsSetBetweenFramesCountFromTheNextInputStep) {
    watch([] { return VirtualButtons::getButtonDown("space"); });
    VirtualButtons::setDown("space");
    EXPECT_FALSE(VirtualButtons::getButton("space"));
    tick();
    EXPECT_TRUE(VirtualButtons::getButton("space"));
    EXPECT_TRUE(VirtualButtons::getButtonDown("space"));
    tick();
    EXPECT_FALSE(VirtualButtons::getButtonDown("space"));
    VirtualButtons::setUp("space");
    tick();
    EXPECT_TRUE(VirtualButtons::getButtonUp("space"));
    EXPECT_FALSE(VirtualButtons::getButton("space"));
    // Three ticks give three pairs. The query asks for went-down, so only the press frame's update
    // answers 1; the release frame reads 0 in both phases.
    EXPECT_EQ(trace(), (Strings{"fixed 0", "update 1", "fixed 0", "update 0", "fixed 0", "update 0"}));
    EXPECT_FALSE(VirtualButtons::getButton("other"));
}

// A touch control: holding the element holds the named button.
class HoldButton : public Component {
public:
    void onPointerDown(const PointerEvent&) override { VirtualButtons::setDown("space"); }
    void onPointerUp(const PointerEvent&) override { VirtualButtons::setUp("space"); }
};

// Unlike a key pushed from a click handler, which waits a frame, a named button set while pointer
// events are being delivered counts in the same frame, in time for update.
TEST_F(InputTest, ANamedButtonPressedFromAPointerHandlerCountsInThatFrame) {
    GameObject* root = canvas();
    GameObject* fire = element(root, "Fire", 0, 0, 100, 100);
    fire->addComponent<HoldButton>();
    watch([] { return VirtualButtons::getButtonDown("space"); });
    InputSystem::pressOn(*fire);
    tick();
    EXPECT_TRUE(VirtualButtons::getButtonDown("space"));
    EXPECT_EQ(trace(), (Strings{"fixed 0", "update 1"}));
    InputSystem::releaseOn(*fire);
    tick();
    EXPECT_TRUE(VirtualButtons::getButtonUp("space"));
}

TEST_F(InputTest, APointerOnAColliderSeenByTheMainCameraTapsItsObject) {
    auto* cam = world.createObject("Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    auto* crate = world.createObject("Crate");
    crate->transform().setPosition({0, 0, 5});
    crate->addComponent<BoxCollider>();
    crate->addComponent<PointerProbe>()->label = "crate";
    auto* other = world.createObject("Other");
    // Three units to the side, so a pointer at the screen centre meets the crate and not this
    // object.
    other->transform().setPosition({3, 0, 5});
    other->addComponent<BoxCollider>();
    other->addComponent<PointerProbe>()->label = "other";

    Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
    Input::pushPointerDown(0, centre);
    Input::pushPointerUp(0, centre);
    tick();
    // Pointer down and up queued together are both delivered in one tick, with the click last.
    EXPECT_EQ(trace(), (Strings{"crate.down", "crate.up", "crate.click"}));
    clearTrace();
    Input::pushPointerDown(0, centre);
    Input::pushPointerUp(0, {1, 1});  // released off the crate
    tick();
    // The release still goes to the object that took the press, but a click also needs the pointer
    // to be over it at that moment.
    EXPECT_EQ(trace(), (Strings{"crate.down", "crate.up"}));
    clearTrace();
    InputSystem::tap(*other);  // aimed: a world object is reached through its own screen point
    tick();
    EXPECT_EQ(trace(), (Strings{"other.down", "other.up", "other.click"}));
}

TEST_F(InputTest, UiOnTopKeepsThePointerFromTheWorld) {
    auto* cam = world.createObject("Camera");
    cam->addComponent<Camera>();
    auto* crate = world.createObject("Crate");
    crate->transform().setPosition({0, 0, 5});
    crate->addComponent<BoxCollider>();
    crate->addComponent<PointerProbe>()->label = "crate";
    GameObject* root = canvas();
    element(root, "Hud", 0, 0, 2000, 2000)->addComponent<PointerProbe>()->label = "hud";
    Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
    Input::pushPointerDown(0, centre);
    Input::pushPointerUp(0, centre);
    tick();
    // The whole trace is compared, so a crate line would fail the test as surely as a missing hud
    // line.
    EXPECT_EQ(trace(), (Strings{"hud.down", "hud.up", "hud.click"}));
}

TEST_F(InputTest, EventsQueuedDuringTheInputStepWaitForTheNextFrame) {
    GameObject* root = canvas();
    GameObject* a = element(root, "A", 0, 0, 100, 100);
    a->addComponent<PointerProbe>()->label = "a";
    struct Requeue : Component {
        // Runs while the input step is delivering the tap, so the key enters the queue mid-step.
        void onPointerClick(const PointerEvent&) override { Input::pushKeyDown(65); }
    };
    a->addComponent<Requeue>();
    InputSystem::tap(*a);
    tick();
    EXPECT_FALSE(Input::getKey(65));
    tick();
    EXPECT_TRUE(Input::getKeyDown(65));
}

TEST_F(InputTest, CursorStateReadsAsTheDriverWritesIt) {
    EXPECT_EQ(Cursor::describe(), "free shown");
    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setVisible(false);
    EXPECT_EQ(Cursor::describe(), "locked hidden");
    // Restores the free, shown state that this test's first check expects.
    Cursor::reset();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
}

}  // namespace

namespace {

// Sees every event entering the queue; keeps out those whose code is odd.
class EvenOnly : public InputListener {
public:
    bool inputPushed(const InputEvent& e) override {
        // Named-button events are recorded as -1 in place of their code. Recording comes before
        // the verdict, so refused events are listed too.
        seen.push_back(e.kind == InputEvent::Kind::VirtualButtonDown ? -1 : e.code);
        return e.code % 2 == 0;
    }
    std::vector<int> seen;
};

TEST_F(InputTest, AListenerSeesEveryEventEnteringTheQueueAndCanKeepItOut) {
    EvenOnly listener;
    Input::setListener(&listener);
    Input::pushKeyDown('b');  // 98
    Input::pushKeyDown('a');  // 97: kept out
    VirtualButtons::setDown("space");
    Input::pushPointerDown(3, {5, 5});
    // Four events were offered; 97 and pointer 3 are odd and were refused, leaving 98 and the
    // named button.
    EXPECT_EQ(Input::queuedEvents(), 2u);
    tick();
    // The listener is a local whose address was handed over, so it must be detached before the
    // test returns.
    Input::setListener(nullptr);
    EXPECT_EQ(listener.seen, (std::vector<int>{98, 97, -1, 3}));
    EXPECT_TRUE(Input::getKey('b'));
    EXPECT_FALSE(Input::getKey('a'));
    EXPECT_TRUE(VirtualButtons::getButton("space"));
    EXPECT_FALSE(Input::getPointer(3));
    Input::pushKeyDown('a');  // no listener: queued
    // The tick drained the earlier two, so the count is 1 for this key alone, accepted now
    // although its code is odd.
    EXPECT_EQ(Input::queuedEvents(), 1u);
}

}  // namespace
