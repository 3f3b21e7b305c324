#pragma once
// The programs link the game's layers as plain static libraries for now, which leaves out every object file that
// nothing in the program names, and with it the registration of the components inside. The real content
// folder names those components, so programs that load it (the test suites through GameLayersLink.cpp, the
// benchmarks) name one symbol of each such object file. Drop this once the programs link every layer whole.

#include <typeinfo>

#include "game/missions/MissionController.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/ObjectiveHandler.h"
#include "game/scene/Fail_Home.h"
#include "game/scene/Fail_Restart.h"
#include "game/scene/GameManager1.h"
#include "game/scene/SceneHandOff.h"
#include "game/scene/Success_Home.h"
#include "game/scene/Success_Next.h"
#include "game/scene/Success_Restart.h"
#include "game/scene/pause_Home.h"
#include "game/scene/pause_restart.h"
#include "game/scene/pause_resume.h"
#include "game/state/GlobalScripts.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/MouseLock.h"
#include "platform/kits/flight/FlightDamage.h"
#include "platform/kits/minimap/MinimapController.h"
#include "platform/kits/touch/TouchControlRig.h"
#include "platform/kits/touch/TouchCursor.h"
#include "platform/kits/touch/TouchInput.h"

namespace testing_support {

struct GameLayerAnchors {
    const std::type_info* classes[9];
    void (*functions[3])();
    void (Fail_Home::*failHome)();
    void (Fail_Restart::*failRestart)();
    void (Success_Home::*successHome)();
    void (Success_Next::*successNext)();
    void (Success_Restart::*successRestart)();
    void (pause_Home::*pauseHome)();
    void (pause_restart::*pauseRestart)();
    void (pause_resume::*pauseResume)();
    bool (kits::TouchControlRig::*rig)(std::string_view) const;
};

// One symbol of each object file; a program that uses the result links them all.
inline GameLayerAnchors gameLayerAnchors() {
    return {
        {&typeid(GameManager1), &typeid(MissionHandler), &typeid(MissionController), &typeid(ObjectiveHandler),
         &typeid(SceneHandOff), &typeid(kits::CharacterHealth), &typeid(kits::FlightDamage),
         &typeid(kits::MouseLock), &typeid(kits::MinimapController)},
        {&GlobalScripts::resetForTests, reinterpret_cast<void (*)()>(&kits::TouchInput::getKeyDown),
         reinterpret_cast<void (*)()>(&kits::TouchCursor::setVisible)},
        &Fail_Home::FailHome,
        &Fail_Restart::FailRestart,
        &Success_Home::SuccessHome,
        &Success_Next::SuccessNext,
        &Success_Restart::SuccessRestart,
        &pause_Home::pausemain,
        &pause_restart::pauserestart,
        &pause_resume::pauseresume,
        &kits::TouchControlRig::getButtonDown,
    };
}

}  // namespace testing_support
