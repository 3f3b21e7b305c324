#pragma once
// The per-level objective chain of the game scene. Each level slot holds its objectives in order; an objective
// shows (or spawns from templates) its own objects when it becomes current and hides (or destroys) those marked
// DisableOnNext when it is done. Between two objectives a full-screen image fades in, the scene is switched
// while the screen is covered (OutOfViewProcess) and the image fades out. A kill objective counts its enemies
// down; some levels react to reaching a step with a checkpoint message or by clearing objects away.
//
// The fade driver runs while a level's chain is active: Started is set when the chain starts and the first
// frame leaves it set, so an advance always reveals the next objective instead of leaving the screen covered.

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
    std::vector<AssociatedObject> AsociatedObjects;  // a kill objective: one entry per enemy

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
    int Progress = 0;  // index of the current objective in the level's list
    int Enemies = 0;   // enemies still to kill in the current kill objective
    engine::Ref<engine::ui::Text> lastcheckpointtext;  // its parent is the message panel
    std::vector<int> LevelsOrder;
    std::vector<Level> AllObjectivesTemp;
    std::vector<engine::Ref<engine::GameObject>> missionobj;
    engine::Ref<engine::GameObject> players;
    engine::Ref<engine::GameObject> Player;  // set from players at creation

    void awake() override;   // creation
    void update() override;  // fade driver

    void PreObjective();
    void InitObjeiveMech();
    void Progressed();
    void EnemyKilled();
    void Pauseenemies();
    void Resumeenemies();
    void SwitchPlayerPosition(engine::GameObject* Position);
    void level_caseScenerio();
    void checklastobjective(const std::string& text);
    void settextontext(const std::string& settext);
    void on_highlightedtext();
    void off_highlightedtext();

    // Fade state, for tests and the driver.
    bool started() const { return Started; }
    bool isFading() const { return fading; }
    bool isFadingIn() const { return fadeIn; }
    bool isFadingOut() const { return fadeOut; }

    void visitFields(engine::FieldVisitor& v) override;

private:
    // The current level's objectives, or null when the scene gave no slot for it.
    std::vector<Objective>* objectives();
    // Objective i of the current level, or null past either end of its list.
    Objective* objectiveAt(int i);
    void startFade();
    void FadingIn();
    void FadingOut();
    void OutOfViewProcess();
    void applySwitchLists(const Objective& o);
    void spawnOrShow(AssociatedObject& a, bool reportCreated);
    void setCarry(bool on);
    void hideFirstObjectiveEntry(int level, int entry);

    bool Started = false;
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
    int w = 0;
};

TF_ENUM_NAMES(ObjectiveTypes, "Secure", "Kill", "Rescue");
