/*
 * A tap hands the clip name straight to the animation player; the button keeps no playing state of
 * its own.
 */
#include "game/combat/PlayAnimLegacy.h"

#include "platform/engine/core/Registration.h"

void PlayAnimLegacy::onPointerClick(const engine::PointerEvent&) { Char->play(CharAnim); }

void PlayAnimLegacy::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("Char", Char);
    v.field("CharAnim", CharAnim);
}

TF_COMPONENT(PlayAnimLegacy);
