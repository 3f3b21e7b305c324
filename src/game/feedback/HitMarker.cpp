/*
 * Watches the shared record of the last character hit and shows one of two markers when the
 * player's side dealt it to someone else. The record's serial number tells a new hit from one
 * already handled, and a single deadline in unscaled time hides both markers.
 */
#include "game/feedback/HitMarker.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"
#include "platform/kits/character/CharacterHit.h"

namespace {
void setShown(engine::GameObject* g, bool shown) {
    if (g && g->activeSelf() != shown) g->setActive(shown);
}
}  // namespace

void HitMarker::start() {
    // Hits recorded before this component started are not shown.
    seen_ = kits::LastHit::serial;
    setShown(hit.get(), false);
    setShown(kill.get(), false);
}

void HitMarker::lateUpdate() {
    const double now = engine::Time::unscaledTime();
    if (kits::LastHit::serial != seen_) {
        seen_ = kits::LastHit::serial;
        engine::GameObject* from = kits::LastHit::source.get();
        // Comparing roots lets any object under the shooter count as the source, and leaves out
        // hits on the shooter itself.
        if (from && shooter && from->root() == shooter->root() && kits::LastHit::target &&
            kits::LastHit::target->root() != shooter->root()) {
            const bool killed = kits::LastHit::killed;
            ++(killed ? kills_ : hits_);
            setShown(hit.get(), !killed);
            setShown(kill.get(), killed);
            // A further hit moves the deadline, so the marker stays up through rapid fire.
            hideAt_ = now + seconds;
        }
    }
    if (hideAt_ >= 0 && now >= hideAt_) {
        setShown(hit.get(), false);
        setShown(kill.get(), false);
        hideAt_ = -1;
    }
}

void HitMarker::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("shooter", shooter);
    v.field("hit", hit);
    v.field("kill", kill);
    v.field("seconds", seconds);
}

TF_COMPONENT(HitMarker, [](auto& c) {
    c.method("hitsShown", &HitMarker::hitsShown);
    c.method("killsShown", &HitMarker::killsShown);
});
