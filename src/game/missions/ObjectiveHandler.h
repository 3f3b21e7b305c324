#pragma once
// The per-level objective chain of the game scene. Held here: the chain's data (levels, objectives and their
// objects), the set-up at creation (player, reordering by LevelsOrder, the current level) and PreObjective,
// which applies the switch lists of the current level's first objective when its intro starts. Advancing
// through the objectives, the fades between them and the checkpoint messages build on this.

#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

enum class ObjectiveTypes : int { Secure = 0, Kill = 1, Rescue = 2 };

struct AssociatedObject {
    bool DisableOnNext = false;
    engine::Ref<engine::GameObject> Template;  // optional: spawned when the objective becomes current
    engine::Ref<engine::GameObject> AObject;   // shown, or the place the copy is spawned at
    engine::Ref<engine::GameObject> Instanced;  // the spawned copy (run time)

    void visitFields(engine::FieldVisitor& v);
};

struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    bool SwitchPlayer = false;
    engine::Ref<engine::GameObject> PositionRef;
    bool Use = false;
    std::vector<engine::Ref<engine::GameObject>> AsociatedObjectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> AsociatedObjectsToDisable;
    std::vector<AssociatedObject> AsociatedObjects;

    void visitFields(engine::FieldVisitor& v);
};

struct Level {
    bool SwitchPlayer = false;
    engine::Ref<engine::GameObject> PositionRef;
    std::string Name;
    std::vector<Objective> All;

    void visitFields(engine::FieldVisitor& v);
};

class ObjectiveHandler : public engine::Component {
public:
    static inline engine::Ref<ObjectiveHandler> instance;

    std::vector<Level> AllObjectives;  // one slot per level number, reordered at creation
    engine::Ref<engine::ui::Image> toFade;
    int currentLevel = 0;
    int Progress = 0;
    int Enemies = 0;
    engine::Ref<engine::ui::Text> lastcheckpointtext;
    std::vector<int> LevelsOrder;
    std::vector<Level> AllObjectivesTemp;
    std::vector<engine::Ref<engine::GameObject>> missionobj;
    engine::Ref<engine::GameObject> players;
    engine::Ref<engine::GameObject> Player;  // set from players at creation

    void awake() override;  // creation

    void PreObjective();

    void visitFields(engine::FieldVisitor& v) override;

private:
    bool Started = false;
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
    int w = 0;
};

TF_ENUM_NAMES(ObjectiveTypes, "Secure", "Kill", "Rescue");
