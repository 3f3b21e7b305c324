#include "game/scene/Success_Home.h"

#include "platform/engine/core/Registration.h"

// The screen's own binding does the work.
void Success_Home::SuccessHome() {}

TF_COMPONENT(Success_Home, [](auto& c) { c.method("SuccessHome", &Success_Home::SuccessHome); });
