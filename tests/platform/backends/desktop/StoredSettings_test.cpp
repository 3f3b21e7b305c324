// The window follows the stored settings the settings panel writes while it runs, and draws the immediate-mode
// GUI's labels over everything.

#include <gtest/gtest.h>

#include "DesktopRig.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/ui/GUI.h"

using desktoptest::DesktopRig;

namespace {

// Switching draw off gives a frame of the same scene without the label, to compare against.
class CornerLabel : public engine::Component {
public:
    bool draw = true;
    void onGUI() override {
        if (!draw) return;
        engine::ui::GUIStyle style;
        style.fontSize = 32;
        engine::ui::GUI::label(engine::Rect(0, 0, 300, 40), "MMMMMM", style);
    }
};

// The rectangle is in screen coordinates with y up, its far edges excluded. Points outside the
// frame read as black and are not counted.
int whitePixels(const DesktopRig& rig, engine::Rect r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            desktoptest::Rgb c = rig.at(static_cast<float>(x), static_cast<float>(y));
            if (c.r > 200 && c.g > 200 && c.b > 200) ++n;
        }
    return n;
}

}  // namespace

TEST(DesktopStoredSettings, GuiLabelsAreDrawnFromTheTopLeftCorner) {
    DesktopRig rig("Lit3D");
    ASSERT_TRUE(rig.opened);
    auto* label = rig.world.createObject("Label")->addComponent<CornerLabel>();
    label->draw = false;
    rig.frames();
    // Without a font no label could appear, and the pixel counts would say nothing about its
    // position.
    ASSERT_TRUE(rig.backend->uiRenderer().hasFont()) << rig.backend->uiRenderer().fontMessage();
    const float h = static_cast<float>(rig.backend->height());
    // GUI y runs down from the top, screen y up from the bottom. At height 360 the label's 0 to 40
    // is screen 320 to 360, and the lower band is 240 to 300.
    const engine::Rect top(0, h - 40, 300, 40), below(0, h - 120, 300, 60);
    const int before = whitePixels(rig, top);
    label->draw = true;
    rig.frames();
    EXPECT_GT(whitePixels(rig, top), before + 200);
    EXPECT_EQ(whitePixels(rig, below), 0);
}

TEST(DesktopStoredSettings, TheWindowFollowsTheStoredFullscreenAndVolume) {
    DesktopRig rig("Lit3D");
    ASSERT_TRUE(rig.opened);
    rig.frames();
    EXPECT_EQ(SDL_GetWindowFlags(rig.backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_FLOAT_EQ(engine::Audio::volume(), 1.0f);

    // The rig keeps preferences in memory, so the user's own settings stay untouched. Nothing
    // notifies the backend: the next frame has to pick the values up.
    engine::Prefs::setInt("Display.Fullscreen", 1);
    engine::Prefs::setFloat("Audio.Volume", 0.25f);
    rig.frames();
    // The desktop fullscreen flag has more than one bit and includes the plain fullscreen bit, so
    // the whole value is compared, not just tested for nonzero.
    EXPECT_EQ(SDL_GetWindowFlags(rig.backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    EXPECT_FLOAT_EQ(engine::Audio::volume(), 0.25f);

    engine::Prefs::setInt("Display.Fullscreen", 0);
    engine::Prefs::setFloat("Audio.Volume", 1.0f);
    rig.frames();
    EXPECT_EQ(SDL_GetWindowFlags(rig.backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_FLOAT_EQ(engine::Audio::volume(), 1.0f);
}
