#pragma once
// The briefing component of the game scene: orders its per-level lists by the objective chain's level order,
// shows the current level's intro object and starts the chain's first objective.

#include <string>
#include <vector>

#include "game/missions/ObjectiveHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Text.h"

class MissionController : public engine::Component {
public:
    static inline engine::Ref<MissionController> instance;

    engine::Ref<ObjectiveHandler> MH;  // only its LevelsOrder is read here
    std::vector<engine::Ref<engine::GameObject>> EnemyinLevels;  // indexed by the level number
    std::vector<engine::Ref<engine::GameObject>> IntroLevels;    // indexed by the level number, 0 to 20
    engine::Ref<engine::GameObject> Player;
    std::vector<std::string> Levels;  // mission statements, indexed by the level number
    engine::Ref<engine::ui::Text> missionstatement;

    void awake() override;  // creation
    void start() override;  // first frame

    void selectlevelIntro();
    void selectlevel();
    void selectlevelstart();
    std::string GetMissionText(int Mission);

    void visitFields(engine::FieldVisitor& v) override;
};
