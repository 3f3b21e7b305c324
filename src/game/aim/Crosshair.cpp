/*
 * Picks the reticle anew each frame from the zoom and the sniper panel; when both are off, the
 * open cross shows.
 */
#include "game/aim/Crosshair.h"

#include "platform/engine/core/Registration.h"

namespace {
// Calls setActive() only on a change, and skips an unset object.
void showOnly(engine::GameObject* g, bool shown) {
    if (g && g->activeSelf() != shown) g->setActive(shown);
}
}  // namespace

void Crosshair::lateUpdate() {
    const bool zoomed = zoom && zoom->zoomed();
    const bool panel = sniperPanel && sniperPanel->activeInHierarchy();
    showOnly(scoped.get(), zoomed);
    showOnly(open.get(), !zoomed && !panel);
}

void Crosshair::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("open", open);
    v.field("scoped", scoped);
    v.field("zoom", zoom);
    v.field("sniperPanel", sniperPanel);
}

TF_COMPONENT(Crosshair);
