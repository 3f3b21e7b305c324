#include "game/missions/ObjectiveHandler.h"

#include "game/missions/LevelsOrder.h"
#include "game/state/GlobalScripts.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"

void AssociatedObject::visitFields(engine::FieldVisitor& v) {
    v.field("DisableOnNext", DisableOnNext);
    v.field("Template", Template);
    v.field("AObject", AObject);
    v.field("Instanced", Instanced);
}

void Objective::visitFields(engine::FieldVisitor& v) {
    v.field("type", type);
    v.field("SwitchPlayer", SwitchPlayer);
    v.field("PositionRef", PositionRef);
    v.field("Use", Use);
    v.field("AsociatedObjectsToEnable", AsociatedObjectsToEnable);
    v.field("AsociatedObjectsToDisable", AsociatedObjectsToDisable);
    v.field("AsociatedObjects", AsociatedObjects);
}

void Level::visitFields(engine::FieldVisitor& v) {
    v.field("SwitchPlayer", SwitchPlayer);
    v.field("PositionRef", PositionRef);
    v.field("Name", Name);
    v.field("All", All);
}

void ObjectiveHandler::awake() {
    Player = players;
    instance = this;
    AllObjectivesTemp = AllObjectives;
    levelsorder::reorder(AllObjectives, LevelsOrder, "ObjectiveHandler.AllObjectives");
    currentLevel = GlobalScripts::CurrLevelIndex;
    engine::Log::normal(std::to_string(currentLevel));
}

void ObjectiveHandler::PreObjective() {
    Progress = 0;
    if (currentLevel < 0 || static_cast<std::size_t>(currentLevel) >= AllObjectives.size()) return;
    const Level& slot = AllObjectives[static_cast<std::size_t>(currentLevel)];
    if (slot.All.empty()) return;
    const Objective& first = slot.All.front();
    if (!first.Use) return;
    for (const auto& go : first.AsociatedObjectsToEnable)
        if (go) go->setActive(true);
    for (const auto& go : first.AsociatedObjectsToDisable)
        if (go) go->setActive(false);
}

void ObjectiveHandler::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("AllObjectives", AllObjectives);
    v.field("toFade", toFade);
    v.field("currentLevel", currentLevel);
    v.field("Progress", Progress);
    v.field("Enemies", Enemies);
    v.field("lastcheckpointtext", lastcheckpointtext);
    v.field("LevelsOrder", LevelsOrder);
    v.field("AllObjectivesTemp", AllObjectivesTemp);
    v.field("missionobj", missionobj);
    v.field("players", players);
    v.field("Player", Player);
}

TF_COMPONENT(ObjectiveHandler, [](auto& c) { c.method("PreObjective", &ObjectiveHandler::PreObjective); });

TF_STATICS("ObjectiveHandler", [](engine::StaticClassBuilder& s) {
    s.property("instance", +[]() -> ObjectiveHandler* { return ObjectiveHandler::instance.get(); });
});
