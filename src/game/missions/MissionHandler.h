#pragma once
// The game scene's mission component: sets the chosen level up from the level table (enemy group, spawn point,
// time limit, kill target, play-screen changes), counts the mission clock down and keeps the kill tally.

#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Text.h"

class MissionHandler : public engine::Component {
public:
    static inline engine::Ref<MissionHandler> instance;

    engine::Ref<engine::GameObject> dummyCar;  // wreck left by an enemy vehicle
    float time = 0;                            // seconds left on the clock
    std::string minutes;
    std::string seconds;
    engine::Ref<engine::ui::Text> timerText;
    std::vector<engine::Ref<engine::GameObject>> Player;  // entry 0 is placed at the spawn point

    static inline int totalRobotKilled = 0;  // kill target of the level
    static inline int totaljetKilled = 0;
    static inline int totalCarKilled = 0;
    static inline int robotCount = 0;  // zombies killed in this level
    static inline int jetCount = 0;    // flight-kit enemies killed, over the whole run
    static inline int carCount = 0;    // enemy vehicles killed, over the whole run

    engine::Ref<engine::ui::Text> totalRobottext;
    std::vector<engine::Ref<engine::GameObject>> enemiesList;      // templates, entry level - 1
    std::vector<engine::Ref<engine::GameObject>> robotEnemies;     // shown and hidden by the form switch
    std::vector<engine::Ref<engine::GameObject>> playerPositions;  // spawn points, entry level - 1

    void start() override;  // set-up
    void update() override;  // clock tick

    void levelSelection();
    void setText();
    void deathCounter();

    void visitFields(engine::FieldVisitor& v) override;

    // The clock's text for a time left: whole minutes truncated, the remaining seconds rounded, no padding.
    static std::string clockText(float secondsLeft);
};
