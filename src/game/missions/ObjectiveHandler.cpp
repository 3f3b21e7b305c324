/*
 * Drives a level's chain of objectives, one step at a time. awake reorders the level list and sets
 * up objective 0; after that Progressed or EnemyKilled raises Progress, runs level_caseScenerio
 * for the level's extras and starts a fade towards the next objective. update carries the fade,
 * and OutOfViewProcess swaps the finished objective's objects for the next one's while the fade
 * graphic is opaque, so Progress runs ahead of the scene until then. After the last objective no
 * fade starts: EnemyKilled reports success, while Progressed clears the last objects away.
 */
#include "game/missions/ObjectiveHandler.h"

#include <charconv>

#include "game/missions/LevelsOrder.h"
#include "game/missions/MissionController.h"
#include "game/scene/GameManager1.h"
#include "game/state/GlobalScripts.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/FloatChars.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"

namespace {

// Shortest text that reads back as the same float.
std::string numberText(float v) { return engine::FloatChars::shortest(v); }

// Neither helper tests for an empty reference, so callers check first wherever an object is
// optional.
void showObject(const engine::Ref<engine::GameObject>& go) { go->setActive(true); }
void hideObject(const engine::Ref<engine::GameObject>& go) { go->setActive(false); }

}  // namespace

// Instanced is visited with the others, although spawnOrShow fills it during play.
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
    // Copied before the reorder, so AllObjectivesTemp keeps the order the list had before it.
    AllObjectivesTemp = AllObjectives;
    // Has to come before InitObjeiveMech, which picks its objectives by slot from the reordered
    // list.
    levelsorder::reorder(AllObjectives, LevelsOrder, "ObjectiveHandler.AllObjectives");
    currentLevel = GlobalScripts::CurrLevelIndex;
    engine::Log::normal(std::to_string(currentLevel));
    InitObjeiveMech();
}

// currentLevel indexes the list directly, with no minus one: level 3 reads slot 3. The pointer
// leads into AllObjectives, so it holds only until that list is resized or replaced.
std::vector<Objective>* ObjectiveHandler::objectives() {
    if (currentLevel < 0 || static_cast<std::size_t>(currentLevel) >= AllObjectives.size()) return nullptr;
    return &AllObjectives[static_cast<std::size_t>(currentLevel)].All;
}

// Null covers both a level without a slot and a step off either end of the chain. Callers use it
// as their end-of-chain test, for instance when Progress has passed the last objective.
Objective* ObjectiveHandler::objectiveAt(int i) {
    std::vector<Objective>* all = objectives();
    if (!all || i < 0 || static_cast<std::size_t>(i) >= all->size()) return nullptr;
    return &(*all)[static_cast<std::size_t>(i)];
}

// Enabling comes before disabling, so an object named in both lists ends up hidden. Empty entries
// are skipped, and with Use off neither list has an effect.
void ObjectiveHandler::applySwitchLists(const Objective& o) {
    if (!o.Use) return;
    for (const auto& go : o.AsociatedObjectsToEnable)
        if (go) go->setActive(true);
    for (const auto& go : o.AsociatedObjectsToDisable)
        if (go) go->setActive(false);
}

// With a Template, AObject serves only as the place: a copy is made there and kept in Instanced,
// so that it can be destroyed when the step ends. Without one, AObject itself is shown.
// reportCreated is true for the first objective only, where an entry with neither is treated as an
// error; in later steps such an entry is passed over.
void ObjectiveHandler::spawnOrShow(AssociatedObject& a, bool reportCreated) {
    if (a.Template) {
        const engine::Transform& place = a.AObject->transform();
        a.Instanced = engine::instantiate(*a.Template, place.position(), place.rotation());
        if (reportCreated) engine::Log::normal("Object Created" + std::to_string(currentLevel));
    } else if (reportCreated) {
        showObject(a.AObject);  // at the start the place must be given
    } else if (a.AObject) {
        showObject(a.AObject);
    }
}

void ObjectiveHandler::InitObjeiveMech() {
    Progress = 0;
    Started = true;
    engine::Log::normal("hello");
    currentLevel = GlobalScripts::CurrLevelIndex;
    Objective* first = objectiveAt(0);
    if (!first) {
        engine::Log::error("ObjectiveHandler: level " + std::to_string(currentLevel) + " has no objectives");
        return;
    }
    // One kill is expected per associated object: four entries make Enemies 4, however many
    // enemies stand under each entry.
    if (first->type == ObjectiveTypes::Kill) Enemies = static_cast<int>(first->AsociatedObjects.size());
    for (auto& a : first->AsociatedObjects) spawnOrShow(a, true);
    if (first->SwitchPlayer) {
        SwitchPlayerPosition(first->PositionRef.get());
        engine::Log::normal("switch");
    }
    // Applied last, so the switch lists have the final say over objects this step has just shown.
    applySwitchLists(*first);
}

// Goes back to step 0 but only reapplies its switch lists: nothing is spawned, the player is not
// moved and Enemies keeps its count.
void ObjectiveHandler::PreObjective() {
    Progress = 0;
    if (Objective* first = objectiveAt(0)) applySwitchLists(*first);
}

// Only the position is copied; the player's rotation stays as it is.
void ObjectiveHandler::SwitchPlayerPosition(engine::GameObject* Position) {
    const engine::Ref<engine::GameObject> place(Position);  // a missing place is reported, not followed
    if (Player) Player->transform().setPosition(place->transform().position());
    engine::Log::normal("func");
}

// The alpha is not reset here. The fade goes on from the value the graphic has, so one that is
// already opaque leads to the swap at the next update.
void ObjectiveHandler::startFade() {
    showObject(engine::Ref<engine::GameObject>(toFade->gameObject()));
    fading = true;
    fadeIn = true;
    fadeOut = false;
}

void ObjectiveHandler::Progressed() {
    // Raised first, so that level_caseScenerio and the code below see the number of finished
    // steps.
    ++Progress;
    level_caseScenerio();
    const std::vector<Objective>* all = objectives();
    const int count = all ? static_cast<int>(all->size()) : 0;
    if (Progress < count) {
        startFade();
        return;
    }
    // The chain is finished. Only the step that finishes it clears the last objective away; a further call
    // past the end has no objective left to clear.
    Objective* last = objectiveAt(Progress - 1);
    // In a chain of 3, the call that makes Progress 3 finds objective 2 and clears it. One more
    // call asks for objective 3, gets null and stops here.
    if (!last || Progress - 1 != count - 1) return;
    for (auto& a : last->AsociatedObjects) {
        if (!a.DisableOnNext) continue;
        if (a.Instanced)
            engine::destroy(a.Instanced.get());
        else
            hideObject(a.AObject);
    }
    if (last->type == ObjectiveTypes::Rescue) setCarry(false);
}

// A kill counts only while the current step is a Kill objective. With Enemies at 3, two calls just
// count down and the third finishes the step.
void ObjectiveHandler::EnemyKilled() {
    Objective* current = objectiveAt(Progress);
    if (!current || current->type != ObjectiveTypes::Kill) return;
    --Enemies;
    if (Enemies > 0) return;
    ++Progress;
    level_caseScenerio();
    // Needs no null check, because current was found through the same level's list.
    const std::vector<Objective>* all = objectives();
    if (Progress < static_cast<int>(all->size())) {
        startFade();
        return;
    }
    if (currentLevel + 1 >= static_cast<int>(AllObjectives.size())) engine::Log::normal("now");
    // Progress now lies past the end, so further kills stop at the check on current and success is
    // not reported again.
    GameManager1::instance->success(5);
}

// Hides the current Kill step's entries marked DisableOnNext. Progress and Enemies are left alone,
// so Resumeenemies can show the same entries and the count goes on from where it was. In a step of
// another type both do nothing.
void ObjectiveHandler::Pauseenemies() {
    Objective* current = objectiveAt(Progress);
    if (!current || current->type != ObjectiveTypes::Kill) return;
    for (auto& a : current->AsociatedObjects)
        if (a.DisableOnNext) hideObject(a.AObject);
}

void ObjectiveHandler::Resumeenemies() {
    Objective* current = objectiveAt(Progress);
    if (!current || current->type != ObjectiveTypes::Kill) return;
    for (auto& a : current->AsociatedObjects)
        if (a.DisableOnNext) showObject(a.AObject);
}

void ObjectiveHandler::update() {
    if (!Started || !fading) return;
    if (fadeIn)
        FadingIn();
    else if (fadeOut)
        FadingOut();
}

// The alpha rises by the frame time, so a full fade takes about one second. It is tested before it
// is raised: with frames of 0.4 s it goes 0.4, 0.8, 1.2, and the fourth call makes the swap. The
// graphic has therefore been opaque since the frame before when the objects change. The colour is
// a copy and must be written back.
void ObjectiveHandler::FadingIn() {
    engine::Color c = toFade->color;
    engine::Log::normal("in: " + numberText(c.a));
    if (c.a >= 1) {
        fadeIn = false;
        fadeOut = true;
        OutOfViewProcess();
        return;
    }
    c.a += engine::Time::deltaTime();
    toFade->color = c;
}

// Counts down from wherever FadingIn ended, 1.2 in the example there, and hides the graphic's
// object once the alpha is at 0 or below. Clearing fading is what makes update idle again.
void ObjectiveHandler::FadingOut() {
    engine::Color c = toFade->color;
    engine::Log::normal("out: " + numberText(c.a));
    if (c.a <= 0) {
        fadeOut = false;
        fading = false;
        fadeIn = false;
        hideObject(engine::Ref<engine::GameObject>(toFade->gameObject()));
        return;
    }
    c.a -= engine::Time::deltaTime();
    toFade->color = c;
}

// Progress is already raised, so the finished step is Progress - 1. Clearing comes before showing:
// an object placed in both steps is hidden and then shown again, while the other order would leave
// it hidden.
void ObjectiveHandler::OutOfViewProcess() {
    Objective* done = objectiveAt(Progress - 1);
    Objective* next = objectiveAt(Progress);
    if (!done || !next) return;  // the fade only starts towards an objective that exists
    for (auto& a : done->AsociatedObjects) {
        if (!a.DisableOnNext) continue;
        // For a spawned entry only the copy is removed; AObject merely marked the place and is
        // left as it is.
        if (a.Template) {
            if (a.Instanced) engine::destroy(a.Instanced.get());
        } else {
            hideObject(a.AObject);
        }
    }
    for (auto& a : next->AsociatedObjects) spawnOrShow(a, false);
    if (next->type == ObjectiveTypes::Kill) Enemies = static_cast<int>(next->AsociatedObjects.size());
    // "Carry" follows the step just finished: off after a Rescue, on after a step of another type.
    setCarry(done->type != ObjectiveTypes::Rescue);
    if (next->SwitchPlayer) SwitchPlayerPosition(next->PositionRef.get());
    applySwitchLists(*next);
}

// The animator comes from the Player of MissionController, not from this component's own Player.
// If the controller, its player or the animator is missing, that is logged and the chain goes on
// without the change.
void ObjectiveHandler::setCarry(bool on) {
    MissionController* briefing = MissionController::instance.get();
    engine::Animator* animator = briefing && briefing->Player ? briefing->Player->getComponent<engine::Animator>() : nullptr;
    if (!animator) {
        engine::Log::error("ObjectiveHandler: the player has no animation controller for \"Carry\"");
        return;
    }
    animator->setBool("Carry", on);
}

// The tests run left to right, so the level slot is known to exist before its objectives are read,
// and objective 0 before its entries are counted.
void ObjectiveHandler::hideFirstObjectiveEntry(int level, int entry) {
    // The reactions address objective 0 of the level slot, whatever step the chain is at.
    if (level < 0 || static_cast<std::size_t>(level) >= AllObjectives.size() || AllObjectives[level].All.empty() ||
        entry < 0 || static_cast<std::size_t>(entry) >= AllObjectives[level].All[0].AsociatedObjects.size()) {
        engine::Log::error("ObjectiveHandler: level " + std::to_string(level) + " has no entry " +
                           std::to_string(entry) + " in its first objective");
        return;
    }
    hideObject(AllObjectives[level].All[0].AsociatedObjects[static_cast<std::size_t>(entry)].AObject);
}

// Called right after Progress is raised, so Progress == 2 means that two steps are finished. The
// case numbers are values of currentLevel, and a level without a case gets no extras.
void ObjectiveHandler::level_caseScenerio() {
    auto currentLines = [&] {
        engine::Log::normal("Current " + std::to_string(Progress));
        if (Progress == 1) engine::Log::normal("Current Progress 1");
    };
    switch (currentLevel) {
        case 0:
            currentLines();
            break;
        case 1:
            if (Progress == 1) engine::Log::normal("Current Progress 1");
            if (Progress == 3) checklastobjective(" Now Shoot Barral to Destroy Tank ");
            if (Progress == 4) checklastobjective(" Go to the Final Check Point. ");
            break;
        case 2:
            if (Progress == 3) {
                checklastobjective("Congratulations All prisoners are free Now");
                // The chain moves on by itself after the delay. Progress is then 4, which matches
                // nothing in this case, so the call is not scheduled again.
                invoke("Progressed", 3);
            }
            break;
        case 10:
            if (Progress == 1) {
                currentLines();
                checklastobjective("Nice Work Now Get to the Next Station ");
            }
            if (Progress == 2) checklastobjective(" \nYou Completed the mission");
            if (Progress == 3) checklastobjective(" \nCongurlate You Saved Station");
            break;
        case 11:
        case 12:
            if (Progress == 2) {
                // Entry 1 is the second object of objective 0. As in case 2, the delayed call
                // takes Progress to 3, where no test matches.
                hideFirstObjectiveEntry(currentLevel, 1);
                invoke("Progressed", 3);
            }
            break;
        case 13:
            if (Progress == 2) {
                hideFirstObjectiveEntry(13, 2);
                hideFirstObjectiveEntry(13, 3);
            }
            break;
        case 14:
            if (Progress == 2) hideFirstObjectiveEntry(14, 1);
            break;
        default:
            break;
    }
}

// The text changes at once, but its panel opens after a delay of 3 and closes after 8, both
// counted from this call, so it stays up for 5.
void ObjectiveHandler::checklastobjective(const std::string& text) {
    lastcheckpointtext->text = text;
    invoke("on_highlightedtext", 3);
    invoke("off_highlightedtext", 8);
}

// The quicker form of checklastobjective: the panel opens almost at once, after 0.1, and closes
// after 3.
void ObjectiveHandler::settextontext(const std::string& settext) {
    lastcheckpointtext->text = settext;
    invoke("on_highlightedtext", 0.1f);
    invoke("off_highlightedtext", 3);
}

// The message panel is the text's parent; a text placed at a scene root has no panel to show, and the call
// does nothing (an empty text reference is the usual missing-reference error).
void ObjectiveHandler::on_highlightedtext() {
    if (engine::GameObject* panel = lastcheckpointtext->gameObject()->parent()) panel->setActive(true);
}

void ObjectiveHandler::off_highlightedtext() {
    if (engine::GameObject* panel = lastcheckpointtext->gameObject()->parent()) panel->setActive(false);
}

// Progress and Enemies are visited, but the fade flags and Started are not.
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

// The names passed to invoke above ("Progressed", "on_highlightedtext", "off_highlightedtext") are
// among those registered here, so a rename has to be made in both places.
TF_COMPONENT(ObjectiveHandler, [](auto& c) {
    c.method("PreObjective", &ObjectiveHandler::PreObjective);
    c.method("InitObjeiveMech", &ObjectiveHandler::InitObjeiveMech);
    c.method("Progressed", &ObjectiveHandler::Progressed);
    c.method("EnemyKilled", &ObjectiveHandler::EnemyKilled);
    c.method("Pauseenemies", &ObjectiveHandler::Pauseenemies);
    c.method("Resumeenemies", &ObjectiveHandler::Resumeenemies);
    c.method("level_caseScenerio", &ObjectiveHandler::level_caseScenerio);
    c.method("checklastobjective", &ObjectiveHandler::checklastobjective);
    c.method("settextontext", &ObjectiveHandler::settextontext);
    c.method("on_highlightedtext", &ObjectiveHandler::on_highlightedtext);
    c.method("off_highlightedtext", &ObjectiveHandler::off_highlightedtext);
    c.method("isFading", &ObjectiveHandler::isFading);
    c.method("started", &ObjectiveHandler::started);
});

TF_STATICS("ObjectiveHandler", [](engine::StaticClassBuilder& s) {
    s.property("instance", +[]() -> ObjectiveHandler* { return ObjectiveHandler::instance.get(); });
});
