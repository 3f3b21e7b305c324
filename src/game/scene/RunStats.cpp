/*
 * Gathers one play's figures for the result screens. Each late update samples the mission clock
 * and checks for a new hit, while kills and shots are read from their owners on request; summary
 * joins them into one line.
 */
#include "game/scene/RunStats.h"

#include <cmath>

#include "game/missions/MissionHandler.h"
#include "game/scene/RunReport.h"
#include "game/state/GlobalScripts.h"
#include "platform/engine/core/Registration.h"
#include "platform/kits/character/CharacterHit.h"
#include "platform/kits/character/Gun.h"

RunStats* RunStats::instance = nullptr;

void RunStats::awake() {
    instance = this;
    RunReport::magazineRanDry = false;  // a new play of the level
    // Hits recorded before this play are not counted.
    seen_ = kits::LastHit::serial;
}

void RunStats::onDestroy() {
    // A newer object may already have taken the pointer.
    if (instance == this) instance = nullptr;
}

void RunStats::lateUpdate() {
    if (MissionHandler::instance) {
        const float t = MissionHandler::instance->time;
        // Taken once, when play begins, so the briefing costs no time.
        if (startTime_ < 0 && GlobalScripts::GameStarted) startTime_ = t;
        lastTime_ = t;
    }
    if (kits::LastHit::serial != seen_) {
        seen_ = kits::LastHit::serial;
        engine::GameObject* from = kits::LastHit::source.get();
        engine::GameObject* to = kits::LastHit::target.get();
        // Comparing roots counts child objects as part of the player and leaves out hits on the
        // player itself.
        if (from && to && player && from->root() == player->root() && to->root() != player->root()) ++hits_;
    }
}

// The clock counts down: from 120 to 55 is 65 seconds used. A clock below zero counts as zero.
float RunStats::timeUsed() const { return startTime_ < 0 ? 0 : std::max(0.0f, startTime_ - std::max(lastTime_, 0.0f)); }

int RunStats::kills() const { return MissionHandler::robotCount; }

int RunStats::shots() const {
    if (!player) return 0;
    int n = 0;
    for (auto* gun : player->getComponentsInChildren<kits::Gun>(true)) n += gun->shotsFired();
    return n;
}

std::string RunStats::summary() const {
    const int used = static_cast<int>(std::lround(timeUsed()));
    const int s = used % 60;
    // 65 seconds gives 1:05; the padding keeps it from reading 1:5.
    std::string text = std::to_string(used / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s) + " used";
    text += " \u00b7 " + std::to_string(kills()) + (kills() == 1 ? " kill" : " kills");
    const int fired = shots();
    if (fired > 0) {
        // 2 hits of 3 shots is 66.7, rounded to 67.
        const int pct = static_cast<int>(std::lround(100.0 * hits_ / fired));
        text += " \u00b7 " + std::to_string(pct) + "% accuracy (" + std::to_string(hits_) + " of " +
                std::to_string(fired) + ")";
    } else {
        text += " \u00b7 no shots fired";
    }
    return text;
}

void RunStats::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("player", player);
}

TF_COMPONENT(RunStats, [](auto& c) {
    c.method("timeUsed", &RunStats::timeUsed);
    c.method("kills", &RunStats::kills);
    c.method("shots", &RunStats::shots);
    c.method("hits", &RunStats::hits);
    c.method("summary", &RunStats::summary);
});
