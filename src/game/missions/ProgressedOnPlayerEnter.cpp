/*
 * Turns the first trigger contact by an object tagged Player, on the collider or its attached
 * body, into one ObjectiveHandler step, then ignores further contacts until onEnable clears the
 * flag.
 */
#include "game/missions/ProgressedOnPlayerEnter.h"

#include "game/missions/ObjectiveHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

void ProgressedOnPlayerEnter::onEnable() { fired_ = false; }

void ProgressedOnPlayerEnter::onTriggerEnter(engine::Collider& other) {
    if (fired_) return;
    const engine::Rigidbody* body = other.attachedRigidbody();
    const bool player = other.gameObject()->compareTag("Player") || (body && body->gameObject()->compareTag("Player"));
    if (!player) return;
    // Set before the call, so a contact raised while Progressed runs is already ignored.
    fired_ = true;
    if (ObjectiveHandler::instance) ObjectiveHandler::instance->Progressed();
}

TF_COMPONENT(ProgressedOnPlayerEnter, [](auto& c) { c.method("fired", &ProgressedOnPlayerEnter::fired); });
