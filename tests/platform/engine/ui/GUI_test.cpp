// The immediate-mode GUI: labels drawn in a frame's GUI pass are what the pass leaves; each pass starts empty.
#include <gtest/gtest.h>

#include "platform/engine/ui/GUI.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;
using engine::ui::GUI;

namespace {

// Draws one numbered label in each GUI pass, so the list that GUI holds after a tick shows whether
// labels of an earlier frame were carried over. The second test uses the same kind of world to
// check that sibling order decides which of two overlapping elements is hit.
class LabelDrawer : public Component {
public:
    int frames = 0;
    void onGUI() override {
        ++frames;
        ui::GUIStyle style;
        style.fontSize = 30;
        GUI::label(Rect(0, 0, 200, 40), "frame " + std::to_string(frames), style);
    }
};

class GuiPass : public uitest::UiWorld {};

}  // namespace

TEST_F(GuiPass, EachPassKeepsOnlyItsOwnLabels) {
    auto* drawer = world.createObject("Drawer")->addComponent<LabelDrawer>();
    tick();
    ASSERT_EQ(GUI::labels().size(), 1u);
    EXPECT_EQ(GUI::labels()[0].text, "frame 1");
    EXPECT_EQ(GUI::labels()[0].position, Rect(0, 0, 200, 40));
    EXPECT_EQ(GUI::labels()[0].style.fontSize, 30);
    tick();
    ASSERT_EQ(GUI::labels().size(), 1u);
    EXPECT_EQ(GUI::labels()[0].text, "frame 2");
    drawer->setEnabled(false);
    // With the drawer disabled, onGUI adds nothing, yet the list is still emptied; otherwise
    // "frame 2" would remain.
    tick();
    EXPECT_TRUE(GUI::labels().empty());
}

TEST_F(GuiPass, AnObjectMovedToTheEndOfItsSiblingsIsHitAboveThem) {
    GameObject* root = canvas();
    GameObject* a = element(root, "A", 0, 0, 100, 100);
    GameObject* b = element(root, "B", 50, 0, 100, 100);
    GameObject* c = element(root, "C", 300, 0, 10, 10);
    // A covers x 0 to 100 and B covers 50 to 150, so x 75 lies in both and the later sibling wins.
    // C lies clear of the point and only makes the new order visible.
    EXPECT_EQ(ui::UIRaycaster::topmostAt({75, 50}), b);
    a->setAsLastSibling();
    EXPECT_EQ(root->children(), (std::vector<GameObject*>{b, c, a}));
    EXPECT_EQ(root->child(2), a);
    EXPECT_EQ(ui::UIRaycaster::topmostAt({75, 50}), a);
    a->setAsLastSibling();  // already last: nothing moves
    EXPECT_EQ(root->children(), (std::vector<GameObject*>{b, c, a}));
    root->setAsLastSibling();  // a root keeps its place
    EXPECT_EQ(root->parent(), nullptr);
}
