// Pointer routing to UI elements: hit testing by position, taps as release on the pressed element, bubbling
// to the nearest handler, drags.
#include <gtest/gtest.h>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;
using probes::CallTarget;
using probes::PointerProbe;
using testing_support::clearTrace;
using testing_support::trace;
using Strings = std::vector<std::string>;

namespace {

// Drives the UI with queued pointer events and compares the trace that the handlers write with the
// expected order of calls. Pushing an event or calling InputSystem's press, release and tap only
// has a visible effect once tick runs a frame. Probes log down, up and click under their label,
// while CallTarget logs calls made through event bindings. The trace is shared and keeps growing,
// so tests clear it between steps.
class PointerTest : public uitest::UiWorld {
protected:
    PointerProbe* probe(GameObject* go, const std::string& label) {
        auto* p = go->addComponent<PointerProbe>();
        p->label = label;
        return p;
    }
    // Press and release are queued at the same point and handled in a single frame, which must
    // still count as a full tap.
    void tapAt(Vec2 p, int id = 0) {
        Input::pushPointerDown(id, p);
        Input::pushPointerUp(id, p);
        tick();
    }
};

TEST_F(PointerTest, TheTopmostElementUnderThePointerGetsTheTap) {
    GameObject* root = canvas();
    GameObject* panel = element(root, "Panel", 0, 0, 400, 400);
    GameObject* front = element(panel, "Front", 100, 100, 100, 100);
    GameObject* later = element(root, "Later", 150, 150, 100, 100);  // drawn after the panel's subtree
    probe(panel, "panel");
    probe(front, "front");
    probe(later, "later");

    // Inside Front (100 to 200) and its parent Panel, but short of Later, which starts at 150. The
    // child wins over its parent.
    tapAt({120, 120});
    EXPECT_EQ(trace(), (Strings{"front.down", "front.up", "front.click"}));
    clearTrace();
    // All three elements cover this point. Later wins because it is drawn last, even though Front
    // is nested deeper.
    tapAt({160, 160});
    EXPECT_EQ(trace(), (Strings{"later.down", "later.up", "later.click"}));
    clearTrace();
    tapAt({10, 10});
    EXPECT_EQ(trace(), (Strings{"panel.down", "panel.up", "panel.click"}));
    clearTrace();
    tapAt({900, 600});  // nothing there
    EXPECT_EQ(trace(), Strings{});
}

TEST_F(PointerTest, AnElementThatIsNoRaycastTargetLetsThePointerThrough) {
    GameObject* root = canvas();
    GameObject* back = element(root, "Back", 0, 0, 200, 200);
    GameObject* glass = element(root, "Glass", 0, 0, 200, 200);
    probe(back, "back");
    probe(glass, "glass");
    // Glass covers the same square and is drawn after Back, so it would otherwise take the tap.
    glass->getComponent<ui::Image>()->raycastTarget = false;
    tapAt({50, 50});
    EXPECT_EQ(trace(), (Strings{"back.down", "back.up", "back.click"}));
    clearTrace();
    // Made a target again so that only the disabled image can explain the pointer passing through.
    glass->getComponent<ui::Image>()->raycastTarget = true;
    glass->getComponent<ui::Image>()->setEnabled(false);  // a switched-off image is not hit either
    tapAt({50, 50});
    EXPECT_EQ(trace(), (Strings{"back.down", "back.up", "back.click"}));
}

TEST_F(PointerTest, AHigherSortingOrderCanvasIsOnTop) {
    // The overlay is created first, so creation order alone would put Base on top; the sorting
    // order of 5 against 0 has to decide.
    GameObject* overlay = canvas("Overlay", 5);
    GameObject* base = canvas("Base", 0);
    probe(element(overlay, "Top", 0, 0, 100, 100), "top");
    probe(element(base, "Bottom", 0, 0, 100, 100), "bottom");
    tapAt({10, 10});
    EXPECT_EQ(trace(), (Strings{"top.down", "top.up", "top.click"}));
}

TEST_F(PointerTest, ATapIsAReleaseOnTheElementItWasPressedOn) {
    GameObject* root = canvas();
    GameObject* a = element(root, "A", 0, 0, 100, 100);
    GameObject* b = element(root, "B", 200, 0, 100, 100);
    probe(a, "a");
    probe(b, "b");
    Input::pushPointerDown(0, {50, 50});
    tick();
    EXPECT_EQ(trace(), Strings{"a.down"});
    // A still receives the up for its own press but no click, and B, which was never pressed,
    // receives nothing.
    Input::pushPointerUp(0, {250, 50});  // released over B
    tick();
    EXPECT_EQ(trace(), (Strings{"a.down", "a.up"}));

    clearTrace();
    // The same rule holds when press and release are aimed at objects instead of positions, even
    // with both in one frame.
    InputSystem::pressOn(*a);
    InputSystem::releaseOn(*b);
    tick();
    EXPECT_EQ(trace(), (Strings{"a.down", "a.up"}));

    clearTrace();
    // A frame between press and release does not break the tap.
    InputSystem::pressOn(*a);
    tick();
    InputSystem::releaseOn(*a);
    tick();
    EXPECT_EQ(trace(), (Strings{"a.down", "a.up", "a.click"}));
}

TEST_F(PointerTest, APressOnAChildGoesToTheNearestHandlerAbove) {
    GameObject* root = canvas();
    GameObject* buttonObject = element(root, "Level", 0, 0, 200, 100);
    auto* button = buttonObject->addComponent<ui::Button>();
    auto* target = world.createObject("Target")->addComponent<CallTarget>();
    button->onClick.addBinding(target, "hitInt", 3);
    GameObject* label = element(buttonObject, "Label", 10, 10, 100, 50);
    // With its image off, the label can only be hit through its Text.
    label->getComponent<ui::Image>()->setEnabled(false);
    label->addComponent<ui::Text>()->text = "3";
    // The hit test reports the raw element, here the label without a handler. Finding the object
    // that takes the event is a separate step that climbs to the button.
    EXPECT_EQ(ui::UIRaycaster::topmostAt({20, 20}), label);
    EXPECT_EQ(ui::UIRaycaster::pointerHandlerFor(label), buttonObject);

    tapAt({20, 20});  // on the label
    EXPECT_EQ(trace(), Strings{"t.hit 3"});
    clearTrace();
    // The label ends at x = 110 and y = 60, so the release at (150, 80) hits a different element.
    // It still clicks, since both ends lead to the same handler.
    Input::pushPointerDown(0, {20, 20});  // pressed on the label, released on the button's own image
    Input::pushPointerUp(0, {150, 80});
    tick();
    EXPECT_EQ(trace(), Strings{"t.hit 3"});
    clearTrace();
    InputSystem::tap(*label);  // aimed at the child: the same routing
    tick();
    EXPECT_EQ(trace(), Strings{"t.hit 3"});
}

TEST_F(PointerTest, AHiddenElementCannotBeTapped) {
    GameObject* root = canvas();
    GameObject* a = element(root, "A", 0, 0, 100, 100);
    probe(a, "a");
    a->setActive(false);
    // Tried both ways: aimed at the object itself, then by position.
    InputSystem::tap(*a);
    tapAt({50, 50});
    EXPECT_EQ(trace(), Strings{});
}

TEST_F(PointerTest, HidingThePressedElementBeforeTheReleaseCancelsTheTap) {
    GameObject* root = canvas();
    GameObject* a = element(root, "A", 0, 0, 100, 100);
    probe(a, "a");
    InputSystem::pressOn(*a);
    tick();
    // No frame runs between hiding and showing, and the element is active when the release is
    // handled, so the tap survives.
    a->setActive(false);
    a->setActive(true);
    InputSystem::releaseOn(*a);
    tick();
    EXPECT_EQ(trace(), (Strings{"a.down", "a.up", "a.click"}));  // shown again: it is the same element
    clearTrace();
    InputSystem::pressOn(*a);
    tick();
    // This time the element is still hidden when the release is handled, so not even the up is
    // delivered.
    a->setActive(false);
    InputSystem::releaseOn(*a);
    tick();
    EXPECT_EQ(trace(), Strings{"a.down"});
}

TEST_F(PointerTest, DraggingAScrollViewMovesItsContentSetsItsBarAndRunsTheDragEvent) {
    GameObject* root = canvas();
    GameObject* view = element(root, "View", 0, 0, 200, 100);
    GameObject* content = element(view, "Content", 0, 0, 600, 100);
    // Placed above the view, which ends at y = 100, so the drag at y = 50 never touches the bar
    // itself.
    GameObject* barObject = element(root, "Bar", 0, 120, 200, 20);
    auto* bar = barObject->addComponent<ui::Scrollbar>();
    auto* scroll = view->addComponent<ui::ScrollRect>();
    scroll->content = content->getComponent<RectTransform>();
    scroll->vertical = false;
    scroll->horizontalScrollbar = bar;
    auto* target = world.createObject("Menu")->addComponent<CallTarget>();
    target->label = "menu";
    view->addComponent<ui::EventTrigger>()->drag.addBinding(target, "hit");
    // A button on a slide: dragging across it scrolls instead of tapping it.
    auto* slide = content->addComponent<ui::Button>();
    slide->onClick.addBinding(target, "hitInt", 1);
    // Runs a frame before the drag so that the bar is checked at its starting value, then clears
    // the trace.
    tick();
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    clearTrace();

    Input::pushPointerDown(0, {150, 50});
    // Only 5 px from the press, so no drag event runs yet.
    Input::pushPointerMove(0, {145, 50});  // under the drag threshold
    tick();
    EXPECT_EQ(trace(), Strings{});
    Input::pushPointerMove(0, {50, 50});  // 100 px to the left: 100 of the 400 px the content can travel
    tick();
    EXPECT_EQ(trace(), Strings{"menu.hit"});
    // The travel counts from the press at x = 150, not from the last move at 145: the content
    // shifts by 100, not 95.
    EXPECT_NEAR(content->getComponent<RectTransform>()->anchoredPosition().x, -100.0f, 1e-3f);
    EXPECT_NEAR(bar->value(), 0.25f, 1e-5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-5f);
    // The content can travel 600 - 200 = 400 px, so the bar stops at 1 however far the pointer
    // goes.
    Input::pushPointerMove(0, {-1000, 50});  // far past the end: clamped
    Input::pushPointerUp(0, {-1000, 50});
    tick();
    EXPECT_NEAR(bar->value(), 1.0f, 1e-5f);
    EXPECT_EQ(trace(), (Strings{"menu.hit", "menu.hit"}));  // the slide's button was never tapped

    // Code moving the bar moves the content after the frame's updates.
    bar->setValue(0.5f);
    tick();
    // Half of the 400 px of travel gives -200.
    EXPECT_NEAR(content->getComponent<RectTransform>()->anchoredPosition().x, -200.0f, 1e-3f);
    // The bar's size is the visible share of the content: 200 of 600 px.
    EXPECT_NEAR(bar->size(), 200.0f / 600.0f, 1e-5f);
}

TEST_F(PointerTest, AnElementScrolledOutOfItsViewIsNotHit) {
    GameObject* root = canvas();
    GameObject* under = element(root, "Under", 0, 0, 400, 100);  // beside the view, drawn below it
    GameObject* view = element(root, "View", 0, 0, 200, 100);
    GameObject* content = element(view, "Content", 0, 0, 600, 100);
    GameObject* slide = element(content, "Slide", 300, 0, 100, 100);  // past the viewport's right edge
    view->addComponent<ui::ScrollRect>()->content = content->getComponent<RectTransform>();
    probe(under, "under");
    probe(slide, "slide");
    tick();
    // The slide spans x = 300 to 400 and would cover this point, but the view ends at 200, so the
    // tap falls to Under.
    tapAt({350, 50});
    EXPECT_EQ(trace(), (Strings{"under.down", "under.up", "under.click"}));
    EXPECT_EQ(ui::UIRaycaster::topmostAt({350, 50}), under);
    // Scrolled into the view, the same slide is hit where it is drawn.
    content->getComponent<RectTransform>()->setAnchoredPosition({-250, 0});
    tick();
    clearTrace();
    // Moving the content by -250 puts the slide at x = 50 to 150, inside the view and above Under.
    tapAt({100, 50});
    EXPECT_EQ(trace(), (Strings{"slide.down", "slide.up", "slide.click"}));
}

}  // namespace
