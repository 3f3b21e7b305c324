// Buttons: taps delivered in the input step of the next frame, bindings and listeners, interactable flag.
#include <gtest/gtest.h>

#include "platform/engine/input/InputSystem.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;
using engine::ui::Button;
using probes::CallTarget;
using probes::PhaseProbe;
using probes::PointerProbe;
using testing_support::clearTrace;
using testing_support::trace;
using Strings = std::vector<std::string>;

namespace {

// A tap queued through InputSystem waits for the next tick, whose input step runs the button's
// bindings and then its listeners, and each call leaves a note in a shared trace that the tests
// compare. The fixture puts one button on a canvas and one labelled call target beside it. The
// same event is also reached without a frame, through click() or the method table. Notes pile up
// until clearTrace(), so a test clears them before a step it wants to compare alone.
class ButtonTest : public uitest::UiWorld {
protected:
    void SetUp() override {
        // The base step empties the shared trace, so it has to run for notes of an earlier test
        // not to show up in this one's comparisons.
        UiWorld::SetUp();
        root = canvas();
        buttonObject = element(root, "Play", 100, 100, 200, 80);
        button = buttonObject->addComponent<Button>();
        auto* t = world.createObject("Target");
        target = t->addComponent<CallTarget>();
        // The label becomes the prefix of the target's notes: hit writes "t.hit", and hitInt with
        // 7 writes "t.hit 7".
        target->label = "t";
    }
    GameObject* root = nullptr;
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
    CallTarget* target = nullptr;
};

TEST_F(ButtonTest, TapRunsBindingsThenListenersInTheInputStepOfTheNextFrame) {
    button->onClick.addBinding(target, "hitInt", 7);
    button->onClick.addBinding(target, "hit");
    button->onClick.addListener([] { probes::note("listener"); });
    auto* phases = world.createObject("Phases")->addComponent<PhaseProbe>();
    phases->onFixed = [] { probes::note("fixed"); };
    phases->onUpdate = [] { probes::note("update"); };
    // This frame runs with no tap queued. Its "fixed" and "update" notes are thrown away, so the
    // comparisons below start from an empty trace.
    tick();
    clearTrace();

    InputSystem::tap(*buttonObject);
    EXPECT_EQ(trace(), Strings{});  // queued, not delivered
    tick();
    // A frame lasts exactly one physics step, so "fixed" appears once. The click notes between it
    // and "update" pin down where in the frame input is delivered.
    EXPECT_EQ(trace(), (Strings{"fixed", "t.hit 7", "t.hit", "listener", "update"}));
    clearTrace();
    tick();
    EXPECT_EQ(trace(), (Strings{"fixed", "update"}));  // one tap, one click
}

TEST_F(ButtonTest, OnlyAnInteractableLiveButtonRunsItsClick) {
    struct Case {
        bool interactable, enabled, active, clicks;
    };
    // The first row is the live button; each later row switches off just one of the three
    // conditions, so a failure points at that condition.
    const Case cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    button->onClick.addBinding(target, "hit");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interactable " << c.interactable << " enabled " << c.enabled << " active "
                                        << c.active);
        button->interactable = c.interactable;
        button->setEnabled(c.enabled);
        buttonObject->setActive(c.active);
        clearTrace();
        InputSystem::tap(*buttonObject);
        tick();
        EXPECT_EQ(trace(), c.clicks ? Strings{"t.hit"} : Strings{});
        // click() runs the event at once and returns whether it ran. It comes after the trace
        // check because in the first row it adds a second "t.hit".
        EXPECT_EQ(button->click(), c.clicks);
        buttonObject->setActive(true);
        button->setEnabled(true);
    }
}

TEST_F(ButtonTest, MadeInteractableByCodeItClicks) {
    button->interactable = false;
    button->onClick.addBinding(target, "hit");
    InputSystem::tap(*buttonObject);
    tick();
    EXPECT_EQ(trace(), Strings{});
    const MethodInfo* m = button->classInfo().findMethod("setInteractable");
    ASSERT_NE(m, nullptr);
    Value on = true;
    // The arguments travel as a span over the local value, here one element long.
    m->invoke(button, std::span<const Value>(&on, 1));
    InputSystem::tap(*buttonObject);
    tick();
    // One note, not two: the tap made while the button was not interactable is dropped, not held
    // back until it becomes so.
    EXPECT_EQ(trace(), Strings{"t.hit"});
}

TEST_F(ButtonTest, AFaultyBindingLogsOneLineAndTheRestStillRun) {
    ScopedLogCapture log;
    button->onClick.addBinding(target, "explode");
    button->onClick.addBinding(target, "hit");
    auto* doomed = world.createObject("Doomed")->addComponent<CallTarget>();
    button->onClick.addBinding(doomed, "hit");
    button->onClick.addListener([] { probes::note("listener"); });
    // The binding stays in the list after its target is destroyed. The tick that follows gives the
    // destruction a whole frame before the tap is queued.
    world.destroy(doomed->gameObject());
    tick();
    clearTrace();
    InputSystem::tap(*buttonObject);
    tick();
    EXPECT_EQ(trace(), (Strings{"t.hit", "listener"}));
    // Two of the four calls fail, one by throwing and one for its missing target, and each logs
    // one line. The assert also guards the indexing below.
    ASSERT_EQ(log.sink().lines().size(), 2u);
    EXPECT_EQ(log.sink().lines()[0].text, "Error in Button on 'Play' during onClick: boom");
    EXPECT_EQ(log.sink().lines()[1].level, LogLevel::Error);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line begins with this text. What follows it is left open.
    EXPECT_EQ(log.sink().lines()[1].text.rfind("MissingReferenceError in Button on 'Play' during onClick", 0), 0u);
}

TEST_F(ButtonTest, TheClickMethodIsInTheMethodTable) {
    button->onClick.addBinding(target, "hit");
    const MethodInfo* m = button->classInfo().findMethod("onClick");
    ASSERT_NE(m, nullptr);
    // Invoking the entry with no arguments runs the event immediately; no tick is needed before
    // the trace is read.
    m->invoke(button, {});
    EXPECT_EQ(trace(), Strings{"t.hit"});
}

TEST_F(ButtonTest, ACopyKeepsItsBindingsRemappedButNotCodeListeners) {
    // A template: a button whose binding points at a target inside the template.
    auto* tpl = world.createObject("Panel", &world.templateScene());
    auto* inner = world.createObject("Inner", &world.templateScene());
    inner->setParent(tpl, false);
    auto* innerTarget = inner->addComponent<CallTarget>();
    innerTarget->label = "inner";
    auto* tplButton = tpl->addComponent<Button>();
    tplButton->onClick.addBinding(innerTarget, "hit");
    tplButton->onClick.addBinding(target, "hit");
    tplButton->onClick.addListener([] { probes::note("template listener"); });

    GameObject* copy = world.instantiate(*tpl);
    auto* b = copy->getComponent<Button>();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->onClick.bindings.size(), 2u);
    // A target inside the copied tree is replaced by its counterpart in the copy, while the next
    // line shows that a target outside the tree is kept as it is.
    EXPECT_EQ(b->onClick.bindings[0].target.get(), copy->child(0)->getComponent<CallTarget>());
    EXPECT_EQ(b->onClick.bindings[1].target.get(), target);
    EXPECT_EQ(b->onClick.listenerCount(), 0u);
    // Only the copy's target is renamed. The note "copy.hit" therefore proves that the call
    // reached the copy, since the template's own target would write "inner.hit".
    copy->child(0)->getComponent<CallTarget>()->label = "copy";
    b->click();
    EXPECT_EQ(trace(), (Strings{"copy.hit", "t.hit"}));
}

TEST_F(ButtonTest, ListenersCanBeRemoved) {
    int a = button->onClick.addListener([] { probes::note("a"); });
    button->onClick.addListener([] { probes::note("b"); });
    // The number returned by addListener is the handle for removal, as two lambdas cannot be
    // compared with each other.
    button->onClick.removeListener(a);
    button->click();
    EXPECT_EQ(trace(), Strings{"b"});
    button->onClick.removeAllListeners();
    clearTrace();
    button->click();
    EXPECT_EQ(trace(), Strings{});
}

}  // namespace
