/*
 * A tap writes this button's code into the animator's integer parameter, and OnUpdate polls the
 * same parameter, so buttons that share an animator need no links to each other.
 */
#include "game/combat/PlayAnimMecanim.h"

#include "platform/engine/core/Registration.h"

namespace {
const std::string kParameter = "AnimNum";
}

void PlayAnimMecanim::onPointerClick(const engine::PointerEvent&) {
    _animator->setInteger(kParameter, AnimCode);
    AnimText->setFontStyle(engine::ui::FontStyle::Bold);
}

// With AnimCode 2, a bold label turns normal once the parameter reads 3.
void PlayAnimMecanim::OnUpdate() {
    if (_animator->getInteger(kParameter) != AnimCode) AnimText->setFontStyle(engine::ui::FontStyle::Normal);
}

void PlayAnimMecanim::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("_animator", _animator);
    v.field("AnimText", AnimText);
    v.field("AnimCode", AnimCode);
}

TF_COMPONENT(PlayAnimMecanim, [](auto& c) { c.method("OnUpdate", &PlayAnimMecanim::OnUpdate); });
