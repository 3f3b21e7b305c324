#pragma once
// The level selection screen: the player picks level mode or story mode, then an unlocked level, and the game
// scene loads behind a bar. At its start the screen repairs the stored progress of a fresh or damaged install
// (level 1 and level 11 always open, a level always chosen) and marks every level button as locked, passed or
// newest. The stored "CurrentLevel" it writes is what the game scene plays.

#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/tasks/Routine.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

class LevelSelection_Script : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> levelsContent;   // entry i is level i + 1
    std::vector<engine::Ref<engine::GameObject>> levelsContent1;  // entry i is level 11 + i
    engine::Ref<engine::GameObject> loadingPannel;
    engine::Ref<engine::GameObject> level_selection;
    engine::Ref<engine::GameObject> level_selection1;
    engine::Ref<engine::GameObject> particals;
    engine::Ref<engine::GameObject> storymode_panel;
    engine::Ref<engine::GameObject> MODE_SELECTION;
    engine::Ref<engine::ui::Slider> loadingSlider;
    engine::Ref<engine::ui::Text> loadingText;

    void start() override;

    void levelmode();
    void storymode();
    void Levels(int n);
    void back();
    void levelback();
    engine::Routine LoadScene();

    bool isPressed() const { return pressed; }
    int unlockedLevels() const { return unlocklevels; }
    int unlockedStoryLevels() const { return unlockstorymode; }

    void visitFields(engine::FieldVisitor& v) override;

private:
    // Marks the first `unlocked` buttons of a list open; entry `newest` keeps the newest-level marker.
    static void markButtons(const std::vector<engine::Ref<engine::GameObject>>& list, int unlocked, int newest);

    bool pressed = false;  // a level was accepted and its load started: later picks are ignored
    int unlocklevels = 0;
    int unlockstorymode = 0;
};
