#include "game/scene/Success_Next.h"

#include "platform/engine/core/Registration.h"

// The screen's own binding does the work.
void Success_Next::SuccessNext() {}

TF_COMPONENT(Success_Next, [](auto& c) { c.method("SuccessNext", &Success_Next::SuccessNext); });
