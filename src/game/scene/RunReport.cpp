/*
 * Fills a result screen's texts each time it is shown, from the run's figures and the shared game
 * state.
 */
#include "game/scene/RunReport.h"

#include "game/scene/GameManager1.h"
#include "game/state/GlobalScripts.h"
#include "platform/engine/core/Registration.h"

std::string RunReport::failReason() {
    // The first cause that holds wins: with health at 0 and the time over, health is named.
    if (GameManager1::healthval <= 0) return "Your health ran out.";
    if (GlobalScripts::timeOver) return "Time ran out.";
    if (magazineRanDry) return "Your magazine ran dry.";
    return "";
}

void RunReport::onEnable() {
    if (statsText) statsText->setText(stats ? stats->summary() : "");
    if (reasonText) reasonText->setText(failReason());
}

void RunReport::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("stats", stats);
    v.field("statsText", statsText);
    v.field("reasonText", reasonText);
}

TF_COMPONENT(RunReport);
