/*
 * Prepares the per-level lists on creation and shows the briefing on the first frame. The two
 * stages matter: the lists must be in level order before start indexes them with the current
 * level, and ObjectiveHandler must have set its instance by then.
 */
#include "game/missions/MissionController.h"

#include "game/missions/LevelsOrder.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SceneObjects.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/time/Time.h"

using sceneobjects::entry;
using sceneobjects::hide;
using sceneobjects::show;

void MissionController::awake() {
    engine::Time::setTimeScale(1);
    instance = this;
    // One order serves all three lists, so an index means the same level in each. With order {2,
    // 0, 1}, entry 0 takes what stood at index 2.
    const std::vector<int>& order = MH->LevelsOrder;
    levelsorder::reorder(EnemyinLevels, order, "MissionController.EnemyinLevels");
    levelsorder::reorder(IntroLevels, order, "MissionController.IntroLevels");
    levelsorder::reorder(Levels, order, "MissionController.Levels");
}

void MissionController::start() { selectlevelIntro(); }

void MissionController::selectlevelIntro() {
    const int level = GlobalScripts::CurrLevelIndex;
    // Level 0 has no earlier intro to hide; level 3 hides entry 2 and shows entry 3.
    if (level - 1 >= 0) hide(entry(IntroLevels, level - 1));
    show(entry(IntroLevels, level));
    ObjectiveHandler::instance->PreObjective();
    engine::Time::setTimeScale(1);
}

void MissionController::selectlevel() { show(entry(EnemyinLevels, GlobalScripts::CurrLevelIndex)); }

void MissionController::selectlevelstart() {
    const int level = GlobalScripts::CurrLevelIndex;
    // Outside the list the statement keeps its present text.
    if (level >= 0 && static_cast<std::size_t>(level) < Levels.size())
        missionstatement->text = Levels[static_cast<std::size_t>(level)];
}

// The draw gives 0, 1 or 2, so "Good Work !" comes up one time in three; Mission has no influence.
std::string MissionController::GetMissionText(int Mission) {
    return engine::Random::range(0, 3) == 0 ? "Good Work !" : "Nice Work!";
}

void MissionController::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("MH", MH);
    v.field("EnemyinLevels", EnemyinLevels);
    v.field("IntroLevels", IntroLevels);
    v.field("Player", Player);
    v.field("Levels", Levels);
    v.field("missionstatement", missionstatement);
}

TF_COMPONENT(MissionController, [](auto& c) {
    c.method("selectlevelIntro", &MissionController::selectlevelIntro);
    c.method("selectlevel", &MissionController::selectlevel);
    c.method("selectlevelstart", &MissionController::selectlevelstart);
    c.method("GetMissionText", &MissionController::GetMissionText);
});

TF_STATICS("MissionController", [](engine::StaticClassBuilder& s) {
    s.property("instance", +[]() -> MissionController* { return MissionController::instance.get(); });
});
