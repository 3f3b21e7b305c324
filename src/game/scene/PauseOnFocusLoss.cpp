#include "game/scene/PauseOnFocusLoss.h"

#include "game/scene/GameManager1.h"
#include "game/state/GlobalScripts.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/time/Time.h"

void PauseOnFocusLoss::start() { seen_ = engine::Application::focusLosses(); }

void PauseOnFocusLoss::update() {
    const unsigned losses = engine::Application::focusLosses();
    if (losses == seen_) return;
    seen_ = losses;
    // Only a level in play: not the briefing, not a result screen (time frozen), not an open pause screen.
    if (!GlobalScripts::GameStarted || engine::Time::timeScale() <= 0 || !GameManager1::instance) return;
    GameManager1::instance->pause();
    engine::Log::normal("Paused: the window lost the focus");
}

TF_COMPONENT(PauseOnFocusLoss);
