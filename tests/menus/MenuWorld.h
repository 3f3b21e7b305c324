#pragma once
// The game's real content folder with the menus' scenes: the game world of the game tests, plus what the menu
// tests ask of level buttons and widgets.

#include <string>

#include "game/GamePlayWorld.h"
#include "menus/LevelSelection_Script.h"
#include "menus/MenuFormat.h"
#include "menus/sliderloading.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/kits/ui/TweenRotation.h"
#include "platform/kits/ui/TweenScale.h"

namespace menutest {

class MenuWorld : public gametest::GamePlayWorld {
protected:
    // Loads a scene of the build list by name and runs its first frame.
    void load(const std::string& name) {
        ASSERT_TRUE(world.loadNow(world.buildList().indexOf(name))) << world.lastLoadError();
        step();
    }
    // The level button of level n (1 to 20) on the level selection screen.
    std::string levelPath(int n) const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "/Canvas/%s/Level%02d", n <= 10 ? "LevelPanel" : "StoryPanel", n);
        return buf;
    }
    bool interactable(const std::string& path) const {
        auto* b = object(path)->getComponent<engine::ui::Button>();
        return b && b->interactable;
    }
    bool spinning(int n) const {
        return object(levelPath(n) + "/Newest")->getComponent<kits::TweenRotation>()->enabled();
    }
    bool pulsing(int n) const { return object(levelPath(n))->getComponent<kits::TweenScale>()->enabled(); }
    LevelSelection_Script& selection() const { return *world.findObjectOfType<LevelSelection_Script>(); }
    engine::ui::Slider& slider(const std::string& path) const {
        return *object(path)->getComponent<engine::ui::Slider>();
    }
};

}  // namespace menutest
