/*
 * Enlarges its object briefly whenever the label's text changes, then eases it back to normal size
 * in unscaled time, optionally only while the mission time is under a limit.
 */
#include "game/feedback/TextPulse.h"

#include <algorithm>

#include "game/missions/MissionHandler.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"

void TextPulse::start() {
    if (label) last_ = label->text;
}

void TextPulse::lateUpdate() {
    if (!label) return;
    const float now = engine::Time::unscaledTime();
    if (label->text != last_) {
        last_ = label->text;
        // A limit of 0 or less pulses on every change; otherwise a mission handler must exist.
        const bool inRange = below <= 0 || (MissionHandler::instance && MissionHandler::instance->time < below);
        if (inRange) pulsedAt_ = now;
    }
    const float t = std::clamp((now - pulsedAt_) / seconds, 0.0f, 1.0f);
    // With scale 1.5, the size is 1.5 at the change, 1.125 halfway and 1 at the end.
    const float s = 1 + (scale - 1) * (1 - t) * (1 - t);
    if (transform().localScale().x != s) transform().setLocalScale({s, s, 1});
}

void TextPulse::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("label", label);
    v.field("scale", scale);
    v.field("seconds", seconds);
    v.field("below", below);
}

TF_COMPONENT(TextPulse);
