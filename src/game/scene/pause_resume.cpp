#include "game/scene/pause_resume.h"

#include "platform/engine/core/Registration.h"

// The screen's own binding does the work.
void pause_resume::pauseresume() {}

TF_COMPONENT(pause_resume, [](auto& c) { c.method("pauseresume", &pause_resume::pauseresume); });
