#include "game/scene/SceneHandOff.h"

#include "game/state/LevelNumbers.h"
#include "game/state/SceneNames.h"
#include "game/state/StoredKeys.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/scenes/SceneManager.h"

using engine::Prefs;

void SceneHandOff::start() {
    if (autoStart) play();
}

void SceneHandOff::play() {
    if (Prefs::getInt(StoredKeys::LevelLock) == 0) Prefs::setInt(StoredKeys::LevelLock, LevelNumbers::First);
    const int storyLock = Prefs::getInt(StoredKeys::storymodeLock);
    if (storyLock < LevelNumbers::FirstOfStoryMode)
        Prefs::setInt(StoredKeys::storymodeLock, LevelNumbers::FirstOfStoryMode);
    else if (storyLock > LevelNumbers::Last)
        Prefs::setInt(StoredKeys::storymodeLock, LevelNumbers::Last);
    if (Prefs::getInt(StoredKeys::CurrentLevel) == 0) Prefs::setInt(StoredKeys::CurrentLevel, LevelNumbers::First);
    engine::SceneManager::loadScene(SceneNames::GamePlay);
}

void SceneHandOff::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("autoStart", autoStart);
}

TF_COMPONENT(SceneHandOff, [](auto& c) { c.method("play", &SceneHandOff::play); });
